/*
 * Answers walkability and path questions on the current mesh through one Detour query object, and
 * steps the registered agents. CalculatePath snaps both ends with SamplePosition and passes the
 * polygons found to StraightPath, which finds a polygon corridor and then its corners. SetMesh has
 * to succeed first: while query_ is null, these questions answer false. Though const, they write
 * the sample cache and use the query's search state, so one Navigation must not be asked from two
 * threads at once.
 */
#include "engine/nav/navigation.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <deque>

#include <glm/geometric.hpp>

#include "engine/clock.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/same_bits.h"
#include "engine/world.h"

namespace engine::nav {

namespace {

constexpr int kMaxNodes = 4096;
constexpr int kMaxPolys = 512;

// The filter of an area mask, made once per mask (making one fills its 64 area costs): the
// agents ask with one or two masks.
const dtQueryFilter& FilterFor(int area_mask) {
    struct Kept {
        int mask;
        dtQueryFilter filter;
    };
    thread_local std::deque<Kept> kept;  // stays in place as it grows
    for (const Kept& k : kept)
        if (k.mask == area_mask) return k.filter;
    dtQueryFilter f;
    // A polygon passes when it shares a flag bit with the mask: mask 5 admits flags with bit 0 or
    // bit 2 set. Only the low 16 bits count, the width of Detour's polygon flags.
    f.setIncludeFlags(static_cast<unsigned short>(area_mask == kAllAreas ? 0xFFFF : (area_mask & 0xFFFF)));
    f.setExcludeFlags(0);
    kept.push_back(Kept{area_mask, f});
    return kept.back().filter;
}

}  // namespace

float NavMeshPath::Length() const {
    float d = 0.0f;
    // Starts at the second corner, so zero or one corner gives length 0.
    for (std::size_t i = 1; i < corners.size(); ++i) d += glm::distance(corners[i - 1], corners[i]);
    return d;
}

Navigation::Navigation(World& world) : WorldSystem(world) {}

Navigation::~Navigation() {
    // Unregister erases from agents_, so the walk needs a copy.
    const auto left = agents_;
    for (NavMeshAgent* a : left) Unregister(a);
    dtFreeNavMeshQuery(query_);
}

void Navigation::SetMesh(std::shared_ptr<const NavMesh> mesh) {
    // The query points into the old mesh, so it goes before mesh_ lets that mesh go.
    dtFreeNavMeshQuery(query_);
    query_ = nullptr;
    mesh_ = std::move(mesh);
    ++version_;
    // Kept answers hold polygon references of the old mesh; a default Sample has max_distance -1,
    // which no accepted ask can match.
    for (Sample& s : samples_) s = Sample{};
    if (mesh_ && mesh_->detour()) {
        query_ = dtAllocNavMeshQuery();
        if (!query_ || dtStatusFailed(query_->init(mesh_->detour(), kMaxNodes))) {
            dtFreeNavMeshQuery(query_);
            query_ = nullptr;
            mesh_.reset();
        }
    }
}

bool Navigation::SamplePosition(const glm::vec3& p, float max_distance, NavMeshHit* hit,
                                int area_mask) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!query_ || !(max_distance >= 0.0f)) return false;
    ++asks_;
    Sample* oldest = &samples_[0];
    for (Sample& s : samples_) {
        if (s.max_distance == max_distance && s.area_mask == area_mask &&
            SameBits(s.p, p)) {  // a zero's sign too
            s.used = asks_;
            if (s.found && hit) *hit = s.hit;
            return s.found;
        }
        // Unused slots have used 0, so they fill before an answer is pushed out.
        if (s.used < oldest->used) oldest = &s;
    }
    Sample& s = *oldest;
    s.used = asks_;
    s.p = p;
    s.max_distance = max_distance;
    s.area_mask = area_mask;
    // Set before the search so that a miss is remembered too and not searched again.
    s.found = false;
    const dtQueryFilter& filter = FilterFor(area_mask);
    const float ext[3] = {max_distance, max_distance, max_distance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&p.x, ext, &filter, &ref, nearest)) || !ref) return false;
    const glm::vec3 at(nearest[0], nearest[1], nearest[2]);
    const float d = glm::distance(at, p);
    // Detour looks for polygons in a box, whose corners lie beyond the radius: with max_distance
    // 2, a point 1.5 away on each axis is in the box but about 2.6 away.
    if (d > max_distance) return false;
    s.found = true;
    s.hit.position = at;
    s.hit.distance = d;
    s.hit.polygon = ref;
    if (hit) *hit = s.hit;
    return true;
}

bool Navigation::StraightPath(std::uint64_t from_poly, const glm::vec3& from, std::uint64_t to_poly,
                              const glm::vec3& to, NavMeshPath* path, int area_mask) const {
    if (!query_ || !from_poly || !to_poly || !path) return false;
    const dtQueryFilter& filter = FilterFor(area_mask);
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    const dtPolyRef start = static_cast<dtPolyRef>(from_poly);
    const dtPolyRef end = static_cast<dtPolyRef>(to_poly);
    if (dtStatusFailed(query_->findPath(start, end, &from.x, &to.x, &filter, polys, &npolys, kMaxPolys)) ||
        npolys == 0) {
        path->corners.clear();
        path->status = PathStatus::kInvalid;
        return false;
    }
    glm::vec3 goal = to;
    // findPath ends at the polygon nearest the goal that it could reach, or at the 512th when the
    // corridor is longer, so a last polygon other than end means partial. The goal then moves onto
    // that polygon, so that the corners end inside the corridor.
    const bool partial = polys[npolys - 1] != end;
    if (partial) {
        float closest[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(polys[npolys - 1], &to.x, closest, nullptr)))
            goal = glm::vec3(closest[0], closest[1], closest[2]);
    }
    float pts[kMaxPolys * 3];
    unsigned char flags[kMaxPolys];
    dtPolyRef refs[kMaxPolys];
    int n = 0;
    if (dtStatusFailed(
            query_->findStraightPath(&from.x, &goal.x, polys, npolys, pts, flags, refs, &n, kMaxPolys, 0)) ||
        n == 0) {
        path->corners.clear();
        path->status = PathStatus::kInvalid;
        return false;
    }
    path->corners.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        path->corners[static_cast<std::size_t>(i)] = glm::vec3(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]);
    path->status = partial ? PathStatus::kPartial : PathStatus::kComplete;
    return true;
}

bool Navigation::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath* path, int area_mask,
                               float snap) const {
    NavMeshHit a, b;
    if (!SamplePosition(from, snap, &a, area_mask) || !SamplePosition(to, snap, &b, area_mask)) {
        if (path) {
            path->corners.clear();
            path->status = PathStatus::kInvalid;
        }
        return false;
    }
    return StraightPath(a.polygon, a.position, b.polygon, b.position, path, area_mask);
}

void Navigation::OnPhysicsStep() {
    const float dt = world().clock().PhysicsStepSeconds();
    // An agent's move may switch others off: walk a copy, and once the list changed, step only
    // those still in it.
    stepping_.assign(agents_.begin(), agents_.end());
    const std::uint64_t version = agents_version_;
    for (NavMeshAgent* a : stepping_)
        if (agents_version_ == version || std::find(agents_.begin(), agents_.end(), a) != agents_.end())
            a->Step(*this, dt);
}

void Navigation::Register(NavMeshAgent* a) {
    // A second registration is ignored, so an agent steps once per physics step.
    if (a && std::find(agents_.begin(), agents_.end(), a) == agents_.end()) {
        agents_.push_back(a);
        ++agents_version_;
    }
}

void Navigation::Unregister(NavMeshAgent* a) {
    auto it = std::find(agents_.begin(), agents_.end(), a);
    if (it != agents_.end()) {
        agents_.erase(it);
        ++agents_version_;
    }
}

}  // namespace engine::nav
