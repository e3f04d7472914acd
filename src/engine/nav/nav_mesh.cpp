/*
 * Collects a scene's area as triangles and turns them into a Detour navigation mesh by way of
 * Recast. A source is filled by hand or from JSON; both ways end in AddTriangle, which keeps the
 * vertex, index and walkable lists in step. The build checks source and settings, voxelises the
 * triangles, strips what the agent cannot use, then derives regions, contours, polygons and the
 * one tile Detour works on. The cached way in hashes source and settings first and builds only on
 * a miss. Bad input and failed stages come back as an Expected with a message.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <tuple>
#include <utility>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

namespace engine::nav {

// ---------------------------------------------------------------- source

void NavMeshSource::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                bool is_walkable) {
    // Vertices are not shared between triangles: each call appends three, so the second triangle
    // added to an empty source gets indices 3, 4 and 5.
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    // Recast wants walkable faces wound so that their normal points up: order them so.
    const glm::vec3 n = glm::cross(b - a, c - a);
    // Swapping b and c negates the normal. A vertical or degenerate face has n.y of 0 and keeps
    // its order.
    if (n.y >= 0.0f) {
        triangles.insert(triangles.end(), {base, base + 1, base + 2});
    } else {
        triangles.insert(triangles.end(), {base, base + 2, base + 1});
    }
    // One flag per three indices: Build refuses a source whose flag count differs from its
    // triangle count.
    walkable.push_back(is_walkable ? 1 : 0);
}

// Splits along the a-c diagonal, so corners given crosswise would make overlapping halves. Each
// half gets its winding on its own.
void NavMeshSource::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                            bool is_walkable) {
    AddTriangle(a, b, c, is_walkable);
    AddTriangle(a, c, d, is_walkable);
}

void NavMeshSource::AddBox(const glm::vec3& center, const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    // The arguments are signs that pick a corner: with centre (0, 1, 0) and size (2, 2, 2), p(-1,
    // 1, -1) is (-1, 2, -1).
    auto p = [&](float x, float y, float z) { return center + glm::vec3(x * h.x, y * h.y, z * h.z); };
    AddQuad(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), false);      // top
    AddQuad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), false);  // bottom
    AddQuad(p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), false);
    AddQuad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), false);
    AddQuad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), false);
    AddQuad(p(1, -1, -1), p(1, -1, 1), p(1, 1, 1), p(1, 1, -1), false);
}

// Reads the vertices first, because the faces are checked against them. The first bad entry ends
// the read and nothing of the half-filled source is returned.
Expected<NavMeshSource> NavMeshSource::FromJson(const nlohmann::json& j) {
    using R = Expected<NavMeshSource>;
    if (!j.is_object()) return R::Fail("walkable area: not an object");
    NavMeshSource src;
    std::vector<glm::vec3> verts;
    const auto vit = j.find("vertices");
    if (vit == j.end() || !vit->is_array()) return R::Fail("walkable area: no vertex list");
    for (const auto& v : *vit) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return R::Fail("walkable area: a vertex is not three numbers");
        const glm::vec3 p(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        // A JSON number beyond float's range would otherwise enter as infinity and spoil the
        // bounds computed in Build.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return R::Fail("walkable area: a vertex is not finite");
        verts.push_back(p);
    }
    // Appends one face list to src and returns an error text, empty on success; a missing key
    // counts as success. Without fan a face must have exactly three indices, with it min_size or
    // more.
    auto read = [&](const char* key, std::size_t min_size, bool walkable_faces, bool fan) -> std::string {
        const auto it = j.find(key);
        if (it == j.end()) return {};
        if (!it->is_array()) return std::string("walkable area: ") + key + " is not a list";
        for (const auto& face : *it) {
            if (!face.is_array() || face.size() < min_size || (!fan && face.size() != 3))
                return std::string("walkable area: a face of ") + key + " has the wrong size";
            std::vector<int> idx;
            for (const auto& i : face) {
                if (!i.is_number_integer())
                    return std::string("walkable area: a face of ") + key + " is not indices";
                const auto n = i.get<std::int64_t>();
                // Checked at 64 bits, before narrowing: 4294967296 would become 0 as an int and
                // pass for a real index.
                if (n < 0 || n >= static_cast<std::int64_t>(verts.size()))
                    return std::string("walkable area: a face of ") + key + " points past the vertices";
                idx.push_back(static_cast<int>(n));
            }
            // Every triangle of the fan starts at the first index: [0, 1, 2, 3] gives (0, 1, 2)
            // and (0, 2, 3).
            for (std::size_t k = 1; k + 1 < idx.size(); ++k)
                src.AddTriangle(verts[static_cast<std::size_t>(idx[0])],
                                verts[static_cast<std::size_t>(idx[k])],
                                verts[static_cast<std::size_t>(idx[k + 1])], walkable_faces);
        }
        return {};
    };
    for (auto [key, min_size, walk, fan] : {std::tuple{"triangles", std::size_t{3}, true, false},
                                            std::tuple{"polygons", std::size_t{3}, true, true},
                                            std::tuple{"blocked", std::size_t{3}, false, false}}) {
        const std::string err = read(key, min_size, walk, fan);
        if (!err.empty()) return R::Fail(err);
    }
    if (src.triangles.empty()) return R::Fail("walkable area: no faces");
    return src;
}

// Mixes byte by byte, so order and exact float bits count: the same area with its triangles listed
// differently gets another key and is built again.
std::uint64_t NavMeshSource::Hash(const NavMeshBuildSettings& s) const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    mix(vertices.data(), vertices.size() * sizeof(glm::vec3));
    mix(triangles.data(), triangles.size() * sizeof(int));
    mix(walkable.data(), walkable.size());
    // Every build setting has to be in this list or the integer one below. One left out would let
    // BuildCached return a mesh built with a different value of it.
    const float f[] = {s.cell_size,
                       s.cell_height,
                       s.agent_height,
                       s.agent_radius,
                       s.agent_max_climb,
                       s.agent_max_slope,
                       s.edge_max_length,
                       s.edge_max_error,
                       s.detail_sample_distance,
                       s.detail_sample_max_error};
    mix(f, sizeof(f));
    const int i[] = {s.region_min_size, s.region_merge_size, s.verts_per_poly};
    mix(i, sizeof(i));
    return h;
}

// ---------------------------------------------------------------- build

namespace {

// Owns one Recast object and releases it with its matching free function, so each early return in
// Build cleans up the stages before it. The pointer may be null after a failed allocation; test p
// before dereferencing.
template <class T, void (*Free)(T*)>
struct RcPtr {
    T* p;
    explicit RcPtr(T* ptr) : p(ptr) {}
    ~RcPtr() { Free(p); }
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
};

}  // namespace

// Also releases the tile data, which Build hands to the mesh with DT_TILE_FREE_DATA.
NavMesh::~NavMesh() { dtFreeNavMesh(mesh_); }

// Runs the Recast stages in their fixed order, each working on the result of the one before. The
// intermediate objects die on return; what Detour needs has been copied into its own tile data by
// then.
Expected<std::shared_ptr<const NavMesh>> NavMesh::Build(const NavMeshSource& src,
                                                        const NavMeshBuildSettings& s) {
    using R = Expected<std::shared_ptr<const NavMesh>>;
    const int nv = static_cast<int>(src.vertices.size());
    const int nt = static_cast<int>(src.triangles.size() / 3);
    if (nt == 0 || src.walkable.size() != static_cast<std::size_t>(nt))
        return R::Fail("navigation mesh: no triangles");
    // With at least one triangle present, passing this check also proves that there is a first
    // vertex to point to below.
    for (int idx : src.triangles)
        if (idx < 0 || idx >= nv) return R::Fail("navigation mesh: a triangle points past the vertices");
    // The negated comparisons refuse NaN as well as zero and negative sizes, before anything is
    // divided by them.
    if (!(s.cell_size > 0.0f) || !(s.cell_height > 0.0f) || s.verts_per_poly < 3 ||
        s.verts_per_poly > DT_VERTS_PER_POLYGON)
        return R::Fail("navigation mesh: bad build settings");

    rcContext ctx(false);
    const float* verts = &src.vertices[0].x;
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.agent_max_slope;
    // Lengths become whole cells, rounded to the cautious side: height and radius up, climb down.
    // The defaults give 2.0 / 0.1 = 20 cells of height, 0.5 / 0.1 = 5 of climb and 0.3 / 0.2 =
    // 1.5, so 2, of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edge_max_length / cfg.cs);
    cfg.maxSimplificationError = s.edge_max_error;
    // The settings give the side of a square in cells, Recast wants its area: 2 becomes 4 and 20
    // becomes 400.
    cfg.minRegionArea = s.region_min_size * s.region_min_size;
    cfg.mergeRegionArea = s.region_merge_size * s.region_merge_size;
    cfg.maxVertsPerPoly = s.verts_per_poly;
    // A distance of 0 turns off the sampling of inner heights. The default of 6 cells gives 1.2
    // units.
    cfg.detailSampleDist = s.detail_sample_distance < 0.9f ? 0.0f : cfg.cs * s.detail_sample_distance;
    cfg.detailSampleMaxError = cfg.ch * s.detail_sample_max_error;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agent_height;  // room above the highest floor
    // Recast turns the extents in cells into ints: an area far too large for its cells is refused
    // before that conversion could overflow.
    constexpr double kMaxCellsAcross = 1e7;
    const double cells[] = {(double{cfg.bmax[0]} - cfg.bmin[0]) / cfg.cs,
                            (double{cfg.bmax[1]} - cfg.bmin[1]) / cfg.ch,
                            (double{cfg.bmax[2]} - cfg.bmin[2]) / cfg.cs};
    // Written as a negation so that a NaN extent is refused too.
    for (double c : cells)
        if (!(c < kMaxCellsAcross))
            return R::Fail("navigation mesh: the area is empty or too large for the cell size");
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The product is taken in 64 bits so that it cannot overflow. The limit is 16 million columns,
    // a square of 800 by 800 units at the default cell size.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 4000LL * 4000LL)
        return R::Fail("navigation mesh: the area is empty or too large for the cell size");

    RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid.p ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return R::Fail("navigation mesh: no height field");
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, src.triangles.data(), nt, areas.data());
    // The marking above goes by slope alone, so a flat box top would count as floor. Blocking
    // faces lose that mark here but are still rasterised, which makes them obstacles instead of
    // holes.
    for (int t = 0; t < nt; ++t)
        if (!src.walkable[static_cast<std::size_t>(t)]) areas[static_cast<std::size_t>(t)] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&ctx, verts, nv, src.triangles.data(), areas.data(), nt, *solid,
                              cfg.walkableClimb))
        return R::Fail("navigation mesh: rasterising failed");
    // The order matters: this filter can make a span walkable again when it stands within climbing
    // height above a walkable one, and the next two then take away ledges and places with too
    // little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return R::Fail("navigation mesh: no compact height field");
    // Pulls the walkable area back from walls and edges by the agent's radius, so that paths can
    // later treat the agent as a point. It must come before the regions, which are cut from what
    // is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return R::Fail("navigation mesh: erosion failed");
    // rcBuildRegions works on this field, so it cannot run without it.
    if (!rcBuildDistanceField(&ctx, *chf)) return R::Fail("navigation mesh: no distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return R::Fail("navigation mesh: no regions");
    RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset.p || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return R::Fail("navigation mesh: no contours");
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return R::Fail("navigation mesh: no polygons");
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh.p ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return R::Fail("navigation mesh: no detail mesh");
    // Steep, blocked or too narrow areas can pass every stage and still leave no polygon. That is
    // an error here, not an empty mesh.
    if (pmesh->npolys == 0) return R::Fail("navigation mesh: nothing walkable");

    // Translates Recast's area ids to the engine's. Queries select polygons by flag bits, so a
    // polygon with flags 0 matches no filter.
    for (int i = 0; i < pmesh->npolys; ++i) {
        const bool walk = pmesh->areas[i] == RC_WALKABLE_AREA;
        pmesh->areas[i] = walk ? 0 : RC_NULL_AREA;
        pmesh->flags[i] = walk ? 1 : 0;
    }
    dtNavMeshCreateParams params;
    // Zeroing leaves the optional inputs, such as off-mesh connections, empty.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units again, unlike the cell counts in cfg.
    params.walkableHeight = s.agent_height;
    params.walkableRadius = s.agent_radius;
    params.walkableClimb = s.agent_max_climb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return R::Fail("navigation mesh: Detour data failed");
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh) {
        dtFree(data);
        return R::Fail("navigation mesh: out of memory");
    }
    // On success the mesh owns data and frees it with the tile; until then it belongs to this
    // function.
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        return R::Fail("navigation mesh: Detour init failed");
    }
    // The constructor is private, so make_shared cannot be used. From here on the destructor frees
    // the mesh.
    std::shared_ptr<NavMesh> out(new NavMesh());
    out->mesh_ = mesh;
    out->polygons_ = pmesh->npolys;
    out->settings_ = s;
    return std::shared_ptr<const NavMesh>(std::move(out));
}

// Keeps the list ordered by last use, newest first. The key alone decides a hit.
Expected<std::shared_ptr<const NavMesh>> NavMesh::BuildCached(const NavMeshSource& src,
                                                              const NavMeshBuildSettings& s) {
    // Main thread only, like the rest of the engine. The few last meshes are kept.
    static std::list<std::pair<std::uint64_t, std::shared_ptr<const NavMesh>>> cache;
    constexpr std::size_t kKeep = 8;
    const std::uint64_t key = src.Hash(s);
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->first == key) {
            // Moves the entry to the front without copying it, so it is the last in line to be
            // dropped.
            cache.splice(cache.begin(), cache, it);
            return cache.front().second;
        }
    // A failure is returned but not stored, so the next call with the same input tries again.
    auto built = Build(src, s);
    if (!built) return built;
    cache.emplace_front(key, *built);
    // A ninth mesh pushes out the one unused for longest. Whoever still holds that mesh keeps it
    // alive through the shared pointer.
    if (cache.size() > kKeep) cache.pop_back();
    return built;
}

}  // namespace engine::nav
