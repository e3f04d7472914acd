// The physics world's queries: rays (one at a time, all hits, and batches of rays in one box),
// sphere casts and overlaps, each in a stable order.

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletCollisionCommon.h>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray_memo.h"

namespace engine::physics {

namespace {

// Rays and sweeps longer than this are cut to it (a stage is far smaller).
constexpr float kMaxQueryDistance = 10000.0f;

// The squared distance of the segments p0..p1 and q0..q1, in double precision.
double SegmentDistanceSquared(const glm::dvec3& p0, const glm::dvec3& p1, const glm::dvec3& q0,
                              const glm::dvec3& q1) {
    const glm::dvec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const double a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr double eps = 1e-12;
    double s = 0.0, u = 0.0;
    if (a <= eps && e <= eps) {
        s = u = 0.0;
    } else if (a <= eps) {
        u = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = glm::dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = glm::dot(d1, d2), den = a * e - b * b;
            s = den > eps ? std::clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
            u = (b * s + f) / e;
            if (u < 0.0) {
                u = 0.0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (u > 1.0) {
                u = 1.0;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    const glm::dvec3 gap = (p0 + d1 * s) - (q0 + d2 * u);
    return glm::dot(gap, gap);
}

// What a query takes in: registered colliders on a layer of the mask, triggers when asked.
struct QueryFilter {
    std::uint32_t mask = Layers::kAll;
    bool triggers = true;
    const std::function<bool(const Collider&)>* skip = nullptr;  // colliders passed over
    bool Accept(const btBroadphaseProxy* proxy) const {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!o->getUserPointer()) return false;
        if (!triggers && o->getUserIndex2()) return false;
        if ((Layers::MaskOf(o->getUserIndex()) & mask) == 0) return false;
        return !skip || !*skip || !(*skip)(*ColliderOf(o));
    }
};

struct RawHit {
    Collider* collider;
    float fraction;
    btVector3 normal;
};

struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    QueryFilter filter;
    bool all = false;
    std::vector<RawHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const btCollisionObject* o = r.m_collisionObject;
        const btVector3 n =
            normal_in_world ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back(RawHit{ColliderOf(o), static_cast<float>(r.m_hitFraction), n});
        m_collisionObject = o;
        // Keep near ties in play, so the stable order (not Bullet's walk) decides between them.
        if (!all)
            m_closestHitFraction =
                std::min<btScalar>(m_closestHitFraction, r.m_hitFraction * 1.0001f + 1e-6f);
        return m_closestHitFraction;
    }
};

// The broadphase walk of a ray. Bullet's own test of a convex shape is an iterative cast whose
// tolerance grows with the shape, so a long, thin box (a stage's ground) lets some rays through
// it. Boxes are tested exactly here (ray against the box in its own frame; a ray starting inside a box
// does not hit it, as Bullet's test has it); every other shape goes to Bullet's test.
struct RayWalk : btBroadphaseRayCallback {
    RayWalk(const btVector3& from, const btVector3& to, RayCollector& cb, RayMemo& memo)
        : from_(from), to_(to), cb_(cb), memo_(memo) {
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (cb_.m_closestHitFraction == btScalar(0)) return false;
        if (!cb_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = obj->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            Box(obj, static_cast<const btBoxShape&>(*shape));
            return true;
        }
        const bool capsule = shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
        if (capsule || shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            const auto& convex = static_cast<const btConvexInternalShape&>(*shape);
            if (capsule && Clear(obj, static_cast<const btCapsuleShape&>(*shape))) return true;
            Remembered(obj, convex);
            return true;
        }
        Cast(obj, shape);
        return true;
    }

private:
    void Cast(btCollisionObject* obj, const btCollisionShape* shape) {
        btTransform a, b;
        a.setIdentity();
        a.setOrigin(from_);
        b.setIdentity();
        b.setOrigin(to_);
        btCollisionWorld::rayTestSingle(a, b, obj, shape, obj->getWorldTransform(), cb_);
    }

    static glm::dvec3 D(const btVector3& v) { return glm::dvec3(v.x(), v.y(), v.z()); }

    // Bullet's test through the memo: a convex shape's test adds one hit or none.
    void Remembered(btCollisionObject* obj, const btConvexInternalShape& shape) {
        RayMemo::Ask ask;
        ask.from = from_;
        ask.to = to_;
        ask.object = obj;
        ask.pose = obj->getWorldTransform();
        ask.shape = &shape;
        ask.dims = shape.getImplicitShapeDimensions();
        ask.scaling = shape.getLocalScaling();
        ask.margin = shape.getMargin();
        ask.axis = shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE
                       ? static_cast<const btCapsuleShape&>(shape).getUpAxis()
                       : 0;
        ask.closest = cb_.m_closestHitFraction;
        ask.all = cb_.all;
        if (const RayMemo::Answer* known = memo_.Find(ask)) {
            if (known->hit) {
                cb_.hits.push_back(
                    RawHit{ColliderOf(obj), static_cast<float>(known->fraction), known->normal});
                cb_.m_collisionObject = obj;
                cb_.m_closestHitFraction = known->closest;
            }
            return;
        }
        const std::size_t before = cb_.hits.size();
        Cast(obj, &shape);
        RayMemo::Answer answer;
        if (cb_.hits.size() == before + 1) {
            answer.hit = true;
            answer.fraction = cb_.hits.back().fraction;
            answer.normal = cb_.hits.back().normal;
            answer.closest = cb_.m_closestHitFraction;
        } else if (cb_.hits.size() != before || cb_.m_closestHitFraction != ask.closest) {
            return;  // not the one hit or none a convex test gives: not kept
        }
        memo_.Keep(ask, answer);
    }

    // Whether the ray passes the capsule clearly outside it, so that Bullet's cast cannot report
    // a hit: the cast reports one only where the ray comes within a thousandth of a unit of the
    // surface (its distances, those of a point on the ray to the capsule's segment less the
    // radius, are never below the true ones but for single-precision rounding). The segments'
    // distance is taken here in double precision, with another thousandth to spare and a bound
    // of that rounding (many ulps of the largest coordinate) on top. A melee swing's rays cross
    // many bodies' tree leaves (stretched ahead of their motion) and pass most bodies by, many
    // within a hundredth of a unit (a fighter's side rays at its striking distance); each cast
    // that misses is an iterative search.
    bool Clear(const btCollisionObject* obj, const btCapsuleShape& capsule) const {
        const btTransform& t = obj->getWorldTransform();
        const btVector3 half = t.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
        const btVector3 p = t.getOrigin() - half, q = t.getOrigin() + half;
        const double largest = std::max({Largest(from_), Largest(to_), Largest(p), Largest(q)});
        const double reach = static_cast<double>(capsule.getRadius()) + kCastTolerance + kCastTolerance +
                             kRoundingUlps * std::numeric_limits<float>::epsilon() * largest;
        return SegmentDistanceSquared(D(from_), D(to_), D(p), D(q)) > reach * reach;
    }
    static double Largest(const btVector3& v) {
        return std::max({std::fabs(static_cast<double>(v.x())), std::fabs(static_cast<double>(v.y())),
                         std::fabs(static_cast<double>(v.z()))});
    }
    // How near Bullet's cast must come to a convex surface to report a hit, and the ulps of the
    // largest coordinate allowed for its rounding.
    static constexpr double kCastTolerance = 0.001;
    static constexpr double kRoundingUlps = 64.0;

    void Box(const btCollisionObject* obj, const btBoxShape& box) {
        const btTransform& t = obj->getWorldTransform();
        const btTransform inv = t.inverse();
        const btVector3 o = inv * from_, e = inv * to_;
        const btVector3 half = box.getHalfExtentsWithMargin();
        if (btOutcode(o, half) == 0) return;  // starts inside: no hit
        btScalar enter = cb_.m_closestHitFraction;
        btVector3 n;
        if (!btRayAabb(o, e, -half, half, enter, n) || enter >= cb_.m_closestHitFraction) return;
        // Bullet gives the normal of the face entered pointing into the box: turned outwards.
        btCollisionWorld::LocalRayResult r(obj, nullptr, t.getBasis() * -n, enter);
        cb_.addSingleResult(r, true);
    }

    btVector3 from_, to_;
    RayCollector& cb_;
    RayMemo& memo_;
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    bool all = false;
    std::vector<RawHit> hits;
    std::vector<btVector3> points;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        const btVector3 n =
            normal_in_world ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back(RawHit{ColliderOf(o), static_cast<float>(r.m_hitFraction), n});
        points.push_back(r.m_hitPointLocal);
        if (!all)
            m_closestHitFraction =
                std::min<btScalar>(m_closestHitFraction, r.m_hitFraction * 1.0001f + 1e-6f);
        return m_closestHitFraction;
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* self = nullptr;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const btCollisionObject* o =
            w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
        if (Collider* c = ColliderOf(o)) found.push_back(c);
        return 0;
    }
};

bool ByDistanceThenId(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    const Collider* ca = a.collider.Get();
    const Collider* cb = b.collider.Get();
    return (ca ? ca->id() : 0) < (cb ? cb->id() : 0);
}

// Adds the hit of `h` at distance d (at `point`) to `out`, which keeps one hit per collider: its
// nearest.
void KeepNearest(std::vector<RaycastHit>& out, const RawHit& h, float d, const glm::vec3& point) {
    auto same = std::find_if(out.begin(), out.end(),
                             [&](const RaycastHit& r) { return r.collider.Get() == h.collider; });
    if (same != out.end()) {
        if (d >= same->distance) return;
        out.erase(same);
    }
    RaycastHit r;
    r.distance = d;
    r.point = point;
    r.normal = glm::normalize(Glm(h.normal));
    r.collider = h.collider;
    out.push_back(r);
}

void RayTest(BulletWorld& bt, const btVector3& from, const btVector3& to, RayCollector& cb) {
    RayWalk walk(from, to, cb, bt.rays);
    bt.broadphase.rayTest(from, to, walk);
}

// RayTest over the given proxies alone: each one whose tree leaf the ray crosses, by the test of
// the broad phase's own walk, goes to the same callback. With every hit kept (cb.all) the order
// of the visits changes nothing, so given all proxies whose leaves the ray can cross this is
// RayTest.
void RayTestListed(BulletWorld& bt, const btVector3& from, const btVector3& to, RayCollector& cb,
                   const std::vector<const void*>& proxies) {
    RayWalk walk(from, to, cb, bt.rays);
    for (const void* p : proxies) {
        const auto* proxy = static_cast<const btDbvtProxy*>(p);
        btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
        btScalar tmin = 1.0f;
        if (btRayAabb2(from, walk.m_rayDirectionInverse, walk.m_signs, bounds, tmin, 0.0f, walk.m_lambda_max))
            walk.process(proxy);
    }
}

// A ray's walk: through the listed proxies alone (a batch's, holding the ray) or the whole broad phase.
void WalkRay(BulletWorld& bt, const glm::vec3& origin, const glm::vec3& end, RayCollector& cb,
             const std::vector<const void*>* listed) {
    if (listed)
        RayTestListed(bt, Bt(origin), Bt(end), cb, *listed);
    else
        RayTest(bt, Bt(origin), Bt(end), cb);
}

constexpr float kBatchRoom = 0.1f;
// Up to this many colliders on a batch's layers are listed without the broad phase.
constexpr std::size_t kFewOnMask = 4;

// The broad phase's proxies whose tree leaves meet a box and that a query on `filter` may test.
struct BoxGather : btBroadphaseAabbCallback {
    QueryFilter filter;
    std::vector<const void*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        if (filter.Accept(proxy)) out->push_back(proxy);
        return true;
    }
};

}  // namespace

bool PhysicsWorld::SeesTriggers(QueryTriggers t) const {
    return t == QueryTriggers::kCollide || (t == QueryTriggers::kUseGlobal && queries_hit_triggers_);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                           float max_distance, std::uint32_t layer_mask, QueryTriggers triggers) {
    // The first hit is the first of all hits; ties go to the lower id.
    RayCollector cb;
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(max_distance > 0.0f)) return false;
    const glm::vec3 dir = direction / len;
    const float dist = std::min(max_distance, kMaxQueryDistance);
    cb.filter = QueryFilter{layer_mask, SeesTriggers(triggers)};
    const btVector3 from = Bt(origin), to = Bt(origin + dir * dist);
    cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    RayTest(*bt_, from, to, cb);
    const RawHit* best = nullptr;
    for (const RawHit& h : cb.hits) {
        if (!h.collider) continue;
        if (!best || h.fraction < best->fraction ||
            (h.fraction == best->fraction && h.collider->id() < best->collider->id()))
            best = &h;
    }
    if (!best) return false;
    if (hit) {
        hit->distance = best->fraction * dist;
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(Glm(best->normal));
        hit->collider = best->collider;
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float max_distance, std::uint32_t layer_mask,
                                                 QueryTriggers triggers) {
    return RaycastAll(origin, direction, max_distance, layer_mask, triggers, {});
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float max_distance, std::uint32_t layer_mask,
                                                 QueryTriggers triggers,
                                                 const std::function<bool(const Collider&)>& skip) {
    return RaycastAllOf(origin, direction, max_distance, layer_mask, triggers, skip, nullptr);
}

RayBatch PhysicsWorld::BatchRays(const glm::vec3& lo, const glm::vec3& hi, std::uint32_t layer_mask,
                                 QueryTriggers triggers) {
    RayBatch batch;
    batch.physics_ = this;
    batch.mask_ = layer_mask;
    batch.triggers_ = triggers;
    batch.lo_ = lo;
    batch.hi_ = hi;
    BoxGather gather;
    gather.filter = QueryFilter{layer_mask, SeesTriggers(triggers)};
    gather.out = &batch.proxies_;
    // With few colliders on the mask's layers (a monster's swing, at the player) the batch lists
    // them all without the broad phase's walk of the box: each ray of the batch tests each one's
    // tree leaf as the walk would.
    std::size_t on_mask = 0;
    for (std::uint32_t m = layer_mask; m != 0; m &= m - 1) on_mask += on_layer_[std::countr_zero(m)].size();
    if (on_mask <= kFewOnMask) {
        for (std::uint32_t m = layer_mask; m != 0; m &= m - 1)
            for (ColliderBody* body : on_layer_[std::countr_zero(m)])
                gather.process(body->object.getBroadphaseHandle());
        return batch;
    }
    // Gathered with room to spare, so that a ray inside the box finds every leaf it can cross.
    const glm::vec3 room(kBatchRoom);
    bt_->broadphase.aabbTest(Bt(lo - room), Bt(hi + room), gather);
    return batch;
}

std::vector<RaycastHit> RayBatch::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                             float max_distance,
                                             const std::function<bool(const Collider&)>& skip) {
    return physics_->RaycastAllOf(origin, direction, max_distance, mask_, triggers_, skip, this);
}

void RayBatch::PassOver(const std::function<bool(const Collider&)>& skip) {
    std::erase_if(proxies_, [&](const void* p) {
        return skip(*ColliderOf(
            static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(p)->m_clientObject)));
    });
}

const std::vector<const void*>* RayBatch::Listed(const glm::vec3& origin, const glm::vec3& end) const {
    const auto inside = [this](const glm::vec3& p) {
        return p.x >= lo_.x && p.y >= lo_.y && p.z >= lo_.z && p.x <= hi_.x && p.y <= hi_.y && p.z <= hi_.z;
    };
    // A leaf the segment crosses meets the box that holds the segment (and so was gathered).
    return inside(origin) && inside(end) ? &proxies_ : nullptr;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAllOf(const glm::vec3& origin, const glm::vec3& direction,
                                                   float max_distance, std::uint32_t layer_mask,
                                                   QueryTriggers triggers,
                                                   const std::function<bool(const Collider&)>& skip,
                                                   const RayBatch* batch) {
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(max_distance > 0.0f)) return out;
    const glm::vec3 dir = direction / len;
    const float dist = std::min(max_distance, kMaxQueryDistance);
    const glm::vec3 end = origin + dir * dist;
    const std::vector<const void*>* listed = batch ? batch->Listed(origin, end) : nullptr;
    if (listed && listed->empty()) return out;  // a batch with nothing left to hit
    RayCollector cb;
    cb.all = true;
    cb.filter = QueryFilter{layer_mask, SeesTriggers(triggers), &skip};
    WalkRay(*bt_, origin, end, cb, listed);
    out.reserve(cb.hits.size());
    for (const RawHit& h : cb.hits) {
        if (!h.collider) continue;
        const float d = h.fraction * dist;
        KeepNearest(out, h, d, origin + dir * d);
    }
    std::sort(out.begin(), out.end(), ByDistanceThenId);
    return out;
}

std::vector<RaycastHit> PhysicsWorld::Sweep(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                            float max_distance, std::uint32_t mask, QueryTriggers triggers,
                                            bool all) {
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(max_distance > 0.0f) || !(radius > 0.0f)) return out;
    const glm::vec3 dir = direction / len;
    const float dist = std::min(max_distance, kMaxQueryDistance);
    btSphereShape sphere(radius);
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(Bt(origin));
    to.setOrigin(Bt(origin + dir * dist));
    SweepCollector cb;
    cb.all = all;
    cb.filter = QueryFilter{mask, SeesTriggers(triggers)};
    bt_->world.convexSweepTest(&sphere, from, to, cb);
    for (std::size_t i = 0; i < cb.hits.size(); ++i) {
        const RawHit& h = cb.hits[i];
        if (!h.collider || h.fraction <= 0.0f) continue;  // started inside: not a hit
        KeepNearest(out, h, h.fraction * dist, Glm(cb.points[i]));
    }
    std::sort(out.begin(), out.end(), ByDistanceThenId);
    if (!all && out.size() > 1) out.resize(1);
    return out;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              RaycastHit* hit, float max_distance, std::uint32_t layer_mask,
                              QueryTriggers triggers) {
    auto hits = Sweep(origin, radius, direction, max_distance, layer_mask, triggers, false);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const glm::vec3& origin, float radius,
                                                    const glm::vec3& direction, float max_distance,
                                                    std::uint32_t layer_mask, QueryTriggers triggers) {
    return Sweep(origin, radius, direction, max_distance, layer_mask, triggers, true);
}

std::vector<Collider*> PhysicsWorld::Overlap(const void* shape, const glm::vec3& pos, const glm::quat& rot,
                                             std::uint32_t mask, QueryTriggers triggers) {
    btCollisionObject query;
    query.setCollisionShape(const_cast<btCollisionShape*>(static_cast<const btCollisionShape*>(shape)));
    btTransform t;
    t.setOrigin(Bt(pos));
    t.setRotation(Bt(rot));
    query.setWorldTransform(t);
    OverlapCollector cb;
    cb.self = &query;
    cb.filter = QueryFilter{mask, SeesTriggers(triggers)};
    bt_->world.contactTest(&query, cb);
    auto& f = cb.found;
    std::sort(f.begin(), f.end(), [](const Collider* a, const Collider* b) { return a->id() < b->id(); });
    f.erase(std::unique(f.begin(), f.end()), f.end());
    return f;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   std::uint32_t layer_mask, QueryTriggers triggers) {
    if (!(radius >= 0.0f)) return {};
    btSphereShape s(std::max(radius, 1e-4f));
    return Overlap(&s, center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), layer_mask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapCapsule(const glm::vec3& point0, const glm::vec3& point1,
                                                    float radius, std::uint32_t layer_mask,
                                                    QueryTriggers triggers) {
    if (!(radius >= 0.0f)) return {};
    const glm::vec3 axis = point1 - point0;
    const float len = glm::length(axis);
    if (len < 1e-6f) return OverlapSphere(point0, radius, layer_mask, triggers);
    // Bullet's capsule lies along y: turn y onto the axis.
    const glm::quat rot = glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), axis / len);
    btCapsuleShape s(std::max(radius, 1e-4f), len);
    return Overlap(&s, (point0 + point1) * 0.5f, rot, layer_mask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& half_extents,
                                                const glm::quat& rotation, std::uint32_t layer_mask,
                                                QueryTriggers triggers) {
    const glm::vec3 half = glm::max(glm::abs(half_extents), glm::vec3(1e-4f));
    btBoxShape s(Bt(half));
    s.setMargin(std::min(0.001f, 0.2f * std::min({half.x, half.y, half.z})));
    return Overlap(&s, center, rotation, layer_mask, triggers);
}

}  // namespace engine::physics
