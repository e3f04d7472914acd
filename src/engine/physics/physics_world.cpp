#include "engine/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletCollisionCommon.h>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "engine/clock.h"
#include "engine/engine_log.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_body.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/touch_result.h"
#include "engine/same_bits.h"
#include "engine/world.h"

namespace engine::physics {

namespace {

// Rays and sweeps longer than this are cut to it (a stage is far smaller).
constexpr float kMaxQueryDistance = 10000.0f;

btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 Glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }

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

btQuaternion Bt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

Collider* ColliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

std::unique_ptr<btCollisionShape> MakeShape(ShapeKind kind, const glm::vec3& dims) {
    constexpr float kMin = 1e-4f;
    switch (kind) {
        case ShapeKind::kSphere:
            return std::make_unique<btSphereShape>(std::max(dims.x, kMin));
        case ShapeKind::kCapsule: {
            const float r = std::max(dims.x, kMin);
            const float h = dims.y * 2.0f;
            const int axis = static_cast<int>(dims.z);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        case ShapeKind::kBox: {
            const glm::vec3 half = glm::max(dims, glm::vec3(kMin));
            auto box = std::make_unique<btBoxShape>(Bt(half));
            box->setMargin(std::min(0.001f, 0.2f * std::min({half.x, half.y, half.z})));
            return box;
        }
    }
    return nullptr;
}

// Only pairs with a trigger whose layers may meet reach the narrow phase.
struct TriggerPairFilter : btOverlapFilterCallback {
    const Layers* layers = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // The layer and the trigger switch are kept on Bullet's object (user index and index 2).
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!o0->getUserPointer() || !o1->getUserPointer()) return false;
        if (!o0->getUserIndex2() && !o1->getUserIndex2()) return false;
        return layers->Collide(o0->getUserIndex(), o1->getUserIndex());
    }
};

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

// The answers of Bullet's test of a ray against a capsule or a sphere, for many asked lately. The
// test is an iterative search (the costliest part of a melee swing) and a pure function of the ray,
// the body's pose and shape and the nearest hit the callback holds so far, all kept here bit for
// bit: an answer kept is the answer the test would give. Attacks ask the same ones again (a
// swing's event reached twice, a fighter striking one who stands still, swing after swing while
// the crowd's other fighters strike too). Each answer is kept in the place its ray and body lead
// to, where a later answer leading there takes over.
class RayMemo {
public:
    struct Ask {
        btVector3 from, to;
        const btCollisionObject* object = nullptr;
        btTransform pose;
        const btCollisionShape* shape = nullptr;
        btVector3 dims, scaling;
        btScalar margin = 0;
        int axis = 0;
        btScalar closest = 0;  // the callback's nearest hit before the test
        bool all = false;
        bool operator==(const Ask& o) const {
            return object == o.object && shape == o.shape && all == o.all && axis == o.axis &&
                   Same(&margin, &o.margin, 1) && Same(&closest, &o.closest, 1) && Same(from, o.from) &&
                   Same(to, o.to) && Same(pose.getOrigin(), o.pose.getOrigin()) &&
                   Same(pose.getBasis()[0], o.pose.getBasis()[0]) &&
                   Same(pose.getBasis()[1], o.pose.getBasis()[1]) &&
                   Same(pose.getBasis()[2], o.pose.getBasis()[2]) && Same(dims, o.dims) &&
                   Same(scaling, o.scaling);
        }
    };
    // What the test did to the callback: no hit, or one hit with the nearest hit after it.
    struct Answer {
        bool hit = false;
        btScalar fraction = 0;
        btVector3 normal{0, 0, 0};
        btScalar closest = 0;
    };

    const Answer* Find(const Ask& ask) const {
        const Entry& e = entries_[Place(ask)];
        return e.used && e.ask == ask ? &e.answer : nullptr;
    }
    void Keep(const Ask& ask, const Answer& answer) { entries_[Place(ask)] = Entry{true, ask, answer}; }

private:
    static constexpr int kPlaceBits = 8;
    // A mix of the ray's ends, the body and its position.
    static std::size_t Place(const Ask& ask) {
        static_assert(sizeof(btScalar) == sizeof(std::uint32_t));
        std::uint32_t words[9];
        std::memcpy(words, ask.from.m_floats, sizeof(btScalar) * 3);
        std::memcpy(words + 3, ask.to.m_floats, sizeof(btScalar) * 3);
        std::memcpy(words + 6, ask.pose.getOrigin().m_floats, sizeof(btScalar) * 3);
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(ask.object);
        for (std::uint32_t w : words) h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        return static_cast<std::size_t>(h >> (64 - kPlaceBits));
    }
    static bool Same(const btScalar* a, const btScalar* b, int n) {
        return std::memcmp(a, b, sizeof(btScalar) * n) == 0;
    }
    static bool Same(const btVector3& a, const btVector3& b) { return Same(a.m_floats, b.m_floats, 3); }
    struct Entry {
        bool used = false;
        Ask ask;
        Answer answer;
    };
    std::array<Entry, std::size_t{1} << kPlaceBits> entries_;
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

}  // namespace

// A touching pair found by the narrow phase in this contact stage.
struct Touch {
    Touch() {}  // filled in by the narrow phase (a list of them is sized before it runs)
    Touch(Collider* a_, Collider* b_, const btVector3& point_) : a(a_), b(b_), point(point_) {}
    Collider* a;
    Collider* b;
    btVector3 point;
};

// The answer of a sphere-capsule or sphere-sphere pair, kept on the pair as its collision
// algorithm (Bullet frees it with the pair), with the update revisions of both objects it was
// found for: while neither object got a new transform or shape, the same shapes at the same
// places give the same answer. (These tests keep no state of their own; the iterative tests of
// other pairs start from what they found last, and are run every step.)
struct KeptTouch : btCollisionAlgorithm {
    explicit KeptTouch(const btCollisionAlgorithmConstructionInfo& ci) : btCollisionAlgorithm(ci) {}
    void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*,
                          const btDispatcherInfo&, btManifoldResult*) override {}
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray&) override {}

    // What follows stands while the pair does: a collider's id never changes, and a new shape or
    // trigger switch makes its pairs anew.
    // The pair's colliders in the order of its touch (see TouchDispatcher::Order).
    Collider* a = nullptr;
    Collider* b = nullptr;
    // The pair's objects as its test takes them: two spheres in the pair's order, a sphere and a
    // capsule with the sphere first; then also both radii (as the shapes give them) and the
    // capsule's kept segment (none for two spheres).
    const btCollisionObject* first = nullptr;
    const btCollisionObject* second = nullptr;
    CapsuleSegment* segment = nullptr;
    btScalar radius0 = 0, radius1 = 0;
    // The update revisions of `first` and `second` the answer was found for (-1: not found yet).
    int revision0 = -1, revision1 = -1;
    bool touching = false;
    btVector3 point{0, 0, 0};
};

// Whether the pair's answer may be kept (see KeptTouch): a sphere with a capsule or a sphere.
bool Keepable(const btCollisionObject* o0, const btCollisionObject* o1) {
    const int t0 = o0->getCollisionShape()->getShapeType(), t1 = o1->getCollisionShape()->getShapeType();
    if (t0 == SPHERE_SHAPE_PROXYTYPE) return t1 == SPHERE_SHAPE_PROXYTYPE || t1 == CAPSULE_SHAPE_PROXYTYPE;
    return t0 == CAPSULE_SHAPE_PROXYTYPE && t1 == SPHERE_SHAPE_PROXYTYPE;
}

// Bullet's narrow phase of one broad-phase pair (the contact stage walks the pairs itself).
struct TouchDispatcher : btCollisionDispatcher {
    explicit TouchDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}

    // The capsule's segment between the centres of its end spheres, kept while its pose stands.
    [[gnu::always_inline]] static const CapsuleSegment& SegmentOf(const btCollisionObject* o,
                                                                  CapsuleSegment& s) {
        if (s.stale) {
            const auto* capsule = static_cast<const btCapsuleShape*>(o->getCollisionShape());
            const btTransform& t = o->getWorldTransform();
            const btVector3 half = t.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
            s.a = Glm(t.getOrigin() - half);
            s.b = Glm(t.getOrigin() + half);
            s.length = glm::distance(s.a, s.b);
            s.direction = (s.b - s.a) / s.length;
            s.stale = false;
        }
        return s;
    }

    // A sphere against a capsule, the pair a character's sensing sphere makes with every body near it
    // (Bullet would run GJK and, once they overlap, EPA): the distance of the sphere's centre from the
    // capsule's segment. Sets `touching` and, where they touch, the point midway between the two
    // surfaces.
    [[gnu::always_inline]] static void SphereCapsule(KeptTouch& kept) {
        const btVector3 c = kept.first->getWorldTransform().getOrigin();
        // The closest point of the segment, as glm::closestPointOnLine finds it.
        const CapsuleSegment& s = SegmentOf(kept.second, *kept.segment);
        const float along = glm::dot(Glm(c) - s.a, s.direction);
        const btVector3 p = Bt(along <= 0.0f ? s.a : along >= s.length ? s.b : s.a + s.direction * along);
        const btVector3 d = c - p;
        const btScalar dist = d.length();
        const btScalar r0 = kept.radius0;
        const btScalar r1 = kept.radius1;
        kept.touching = dist <= r0 + r1;
        if (kept.touching) {
            const btVector3 n = dist > SIMD_EPSILON ? d / dist : btVector3(0, 1, 0);
            kept.point = ((c - n * r0) + (p + n * r1)) * btScalar(0.5);
        }
    }

    // Two spheres, as Bullet's sphere-sphere test (btSphereSphereCollisionAlgorithm) answers
    // through TouchResult, worked out here on the same values in the same operations (Bullet's
    // vector arithmetic): they touch unless the centres lie further apart than the radii
    // together, at the point half the depth out from the second sphere's surface along the
    // normal from its centre to the first's ((1, 0, 0) for centres closer than SIMD_EPSILON).
    [[gnu::always_inline]] static void Spheres(KeptTouch& kept) {
        const btVector3& c0 = kept.first->getWorldTransform().getOrigin();
        const btVector3& c1 = kept.second->getWorldTransform().getOrigin();
        const btVector3 diff = c0 - c1;
        const btScalar len = diff.length();
        const btScalar r0 = kept.radius0;
        const btScalar r1 = kept.radius1;
        const btScalar dist = len - (r0 + r1);
        kept.touching = !(len > r0 + r1) && !(dist > 0);
        if (kept.touching) {
            btVector3 normal(1, 0, 0);
            if (len > SIMD_EPSILON) normal = diff / len;
            const btVector3 on_second = c1 + r1 * normal;
            kept.point = on_second + normal * (dist * btScalar(0.5));
        }
    }

    // A touch's colliders in their order: the trigger first (the lower id when both are).
    static void Order(Collider*& a, Collider*& b) {
        if (!a->is_trigger() || (b->is_trigger() && b->id() < a->id())) std::swap(a, b);
    }

    // The kept answer of a keepable pair of colliders, made when the pair is first tested.
    [[gnu::noinline]] static KeptTouch* Make(btBroadphasePair& pair, btCollisionDispatcher& d) {
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        btCollisionAlgorithmConstructionInfo ci(&d, 0);
        const btCollisionShape* s0 = o0->getCollisionShape();
        const btCollisionShape* s1 = o1->getCollisionShape();
        auto* kept = new (d.allocateCollisionAlgorithm(sizeof(KeptTouch))) KeptTouch(ci);
        kept->a = ColliderOf(o0);
        kept->b = ColliderOf(o1);
        Order(kept->a, kept->b);
        if (s0->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            std::swap(o0, o1);
            std::swap(s0, s1);
        }
        kept->first = o0;
        kept->second = o1;
        kept->radius0 = static_cast<const btSphereShape*>(s0)->getRadius();
        if (s1->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            kept->segment = &ColliderOf(o1)->body_->segment;
            kept->radius1 = static_cast<const btCapsuleShape*>(s1)->getRadius();
        } else {
            kept->radius1 = static_cast<const btSphereShape*>(s1)->getRadius();
        }
        pair.m_algorithm = kept;
        return kept;
    }

    static btCollisionObjectWrapper Wrap(const btCollisionObject* o) {
        return btCollisionObjectWrapper(nullptr, o->getCollisionShape(), o, o->getWorldTransform(), -1, -1);
    }

    // The narrow phase of one pair: a keepable pair's (see Keepable; the walk's record of the slot
    // says it) kept answer while neither collider got a new transform or shape since it was found
    // (else it is tested and the answer kept: each moved collider's pairs are tested here, every
    // step it moves), any other pair's test. True when it touches, with `out` filled in (its
    // colliders in their order).
    [[gnu::always_inline]] static bool Answer(btBroadphasePair& pair, bool keepable, btCollisionDispatcher& d,
                                              const btDispatcherInfo& info, Touch& out) {
        if (!keepable) return Test(pair, d, info, out);
        auto* kept = pair.m_algorithm ? static_cast<KeptTouch*>(pair.m_algorithm) : Make(pair, d);
        const int r0 = kept->first->getUpdateRevisionInternal(),
                  r1 = kept->second->getUpdateRevisionInternal();
        if (kept->revision0 != r0 || kept->revision1 != r1) {
            Retest(*kept);
            kept->revision0 = r0;
            kept->revision1 = r1;
        }
        return Kept(*kept, out);
    }

    // Answer for a keepable pair one of whose colliders is known to have moved since its answer
    // was found (a moved collider's slots, as the partial walk takes them): tested at once, without
    // reading the objects' revisions. The revisions kept on the pair stay those of an earlier
    // answer, which only makes a later Answer test it again (they never move back).
    [[gnu::always_inline]] static bool AnswerMoved(btBroadphasePair& pair, btCollisionDispatcher& d,
                                                   Touch& out) {
        auto* kept = pair.m_algorithm ? static_cast<KeptTouch*>(pair.m_algorithm) : Make(pair, d);
        Retest(*kept);
        return Kept(*kept, out);
    }

    [[gnu::always_inline]] static void Retest(KeptTouch& kept) {
        if (kept.segment)
            SphereCapsule(kept);
        else
            Spheres(kept);
    }

    [[gnu::always_inline]] static bool Kept(const KeptTouch& kept, Touch& out) {
        if (!kept.touching) return false;
        out.a = kept.a;
        out.b = kept.b;
        out.point = kept.point;
        return true;
    }

    // The narrow phase of a pair whose answer is not kept: true when it touches, with `out` filled in.
    static bool Test(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info,
                     Touch& out) {
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        Collider* a = ColliderOf(o0);
        Collider* b = ColliderOf(o1);
        if (!a || !b) return false;
        const btCollisionObjectWrapper w0 = Wrap(o0), w1 = Wrap(o1);
        if (!pair.m_algorithm)
            pair.m_algorithm = d.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (!pair.m_algorithm) return false;
        TouchResult r(&w0, &w1);
        pair.m_algorithm->processCollision(&w0, &w1, info, &r);
        if (!r.touching) return false;
        Order(a, b);
        out = Touch(a, b, r.point);
        return true;
    }
};

// Counts the pairs the broad phase adds to its list and removes from it: while the count stands,
// each slot of the list holds the pair it held (Bullet adds at the end and fills a gap with the
// last pair, and calls this for each).
struct PairWatch : btOverlappingPairCallback {
    std::uint64_t changes = 0;
    // Told of each pair removed, as it goes (both objects are still there).
    std::function<void(const btCollisionObject*, const btCollisionObject*)> on_removed;
    // Since the last walk of the list: the pairs it held then, now and at the fewest, and whether
    // pairs left unnamed.
    std::size_t walked = 0, count = 0, fewest = 0;
    bool unnamed = false;
    void Walked(std::size_t size) {
        walked = count = fewest = size;
        unnamed = false;
    }
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*) override {
        ++changes;
        ++count;
        return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) override {
        ++changes;
        if (on_removed)
            on_removed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                       static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (count == 0) unnamed = true;
        count = count == 0 ? 0 : count - 1;
        fewest = std::min(fewest, count);
        return nullptr;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {
        ++changes;
        unnamed = true;
    }
};

struct BulletWorld {
    PairWatch pair_watch;  // outlives the broad phase
    btDefaultCollisionConfiguration config;
    TouchDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    TriggerPairFilter pair_filter;
    std::vector<Touch> touches;
    RayMemo rays;
};

namespace {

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

PhysicsWorld::PhysicsWorld(World& world) : WorldSystem(world), bt_(std::make_unique<BulletWorld>()) {
    bt_->pair_filter.layers = &layers_;
    bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->pair_filter);
    bt_->broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&bt_->pair_watch);
    bt_->pair_watch.on_removed = [this](const btCollisionObject* o0, const btCollisionObject* o1) {
        Removed(o0, o1);
    };
    // Bounds are brought up to date by Place, for the colliders that moved.
    bt_->world.setForceUpdateAllAabbs(false);
    // Pairs are found when a collider's bounds leave their tree leaf, which is stretched ahead
    // along the motion by a half size: a collider walking on meets the tree every few steps,
    // one standing still never (instead of every moved collider against the tree each step).
    // The pair list is thus whole after each bounds change; the broad phase's round of upkeep
    // (FindContacts) only trims stale pairs and moves colliders whose bounds did not change in
    // the last round into its tree of standing ones. Moving back costs a fresh search with
    // unstretched bounds, so a round runs only after bounds changed, and a collider that moves
    // each frame while the steps run more often stays among the moving (KeepMoving).
    bt_->broadphase.m_deferedcollide = false;
    bt_->broadphase.setVelocityPrediction(1.0f);
    // A round trims the stale pairs (whose leaves no longer meet) among as many of the list as the
    // broad phase's searches found new pairs since the last round, and at least a hundredth of it
    // (not a tenth): a stale pair costs only its kept test while a side moves, less than looking a
    // tenth of the list over each round.
    bt_->broadphase.m_cupdates = 1;
}

PhysicsWorld::~PhysicsWorld() {
    const auto left = colliders_;
    for (Collider* c : left) Unregister(c);
    const auto bodies = bodies_;
    for (RigidBody* b : bodies) Unregister(b);
    bt_->pair_watch.on_removed = nullptr;  // the walk's records go before Bullet's world
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider* c) {
    if (!c || c->physics_) return;
    if (c->id_ == 0) c->id_ = next_id_++;
    c->epoch_ = next_epoch_++;
    c->physics_ = this;
    handles::MoveSwitchStamp();
    if (!c->body_) {
        c->body_ = std::make_unique<ColliderBody>();
        c->body_->object.setUserPointer(c);
        c->body_->object.setActivationState(DISABLE_DEACTIVATION);
        c->body_->object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    c->body_->epoch = c->epoch_;
    // Back since the last walk: its pairs found next must not pass for those it left with.
    if (c->body_->left_in == stage_ + 1) walk_.whole = true;
    c->body_->index = colliders_.size();
    colliders_.push_back(c);
    body_at_.push_back(c->body_.get());
    walk_.slots_of.resize(colliders_.size());
    Place(c);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (!c || c->physics_ != this) return;
    ColliderBody& body = *c->body_;
    if (body.in_world) {
        Leave(body);
        BoundsChanged(body);
    }
    body.in_world = false;
    const std::size_t i = body.index;
    Unlist(i);
    if (i + 1 != colliders_.size()) {
        colliders_[i] = colliders_.back();
        body_at_[i] = body_at_.back();
        body_at_[i]->index = i;
    }
    colliders_.pop_back();
    body_at_.pop_back();
    c->physics_ = nullptr;
    body.left_in = stage_ + 1;
    walk_.left = true;
    stays_current_ = false;  // the stays hold their sides' places: the last collider may take this one's
    handles::MoveSwitchStamp();
}

void PhysicsWorld::Unlist(std::size_t place) {
    std::vector<std::vector<std::uint32_t>>& slots_of = walk_.slots_of;
    if (walk_.whole || slots_of.size() != colliders_.size()) {
        walk_.whole = true;
        return;
    }
    // Its slots leave the lists; they read as holding other pairs (its pairs leave the broad
    // phase's list, and another collider's object may later take the place of its own).
    for (const std::uint32_t k : slots_of[place]) {
        walk_.unlisted.push_back(k);
        const auto [b0, b1] = walk_.bodies[k];
        Drop(slots_of[b0 == place ? b1 : b0], k);
        if (walk_.every[k]) Drop(walk_.always, k);
        walk_.objects[k] = {nullptr, nullptr};
        walk_.bodies[k] = {kNone, kNone};
        walk_.every[k] = 0;
    }
    slots_of[place].clear();
    // The last collider's slots go with it to the place.
    const std::size_t last = colliders_.size() - 1;
    if (place != last) {
        std::swap(slots_of[place], slots_of[last]);
        for (const std::uint32_t k : slots_of[place]) {
            auto& [b0, b1] = walk_.bodies[k];
            if (b0 == last) b0 = place;
            if (b1 == last) b1 = place;
        }
    }
    slots_of.pop_back();
}

void PhysicsWorld::ShapeChanged(Collider* c) {
    if (!c || c->physics_ != this) return;
    c->body_->dims = glm::vec3(-1.0f);  // rebuilt at once
    Place(c);
}

void PhysicsWorld::Register(RigidBody* b) {
    if (b && std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) {
        bodies_.push_back(b);
        ++bodies_version_;
    }
}

void PhysicsWorld::Unregister(RigidBody* b) {
    auto it = std::find(bodies_.begin(), bodies_.end(), b);
    if (it != bodies_.end()) {
        bodies_.erase(it);
        ++bodies_version_;
    }
}

// ---------------------------------------------------------------- placing

namespace {

// Whether the object chain stands as it did when the collider was last placed: each level the
// same object with the very pose kept (a pose set anew to equal values, or to zeros of the
// other sign, is placed anew, to the same place).
[[gnu::always_inline]] inline bool ChainUnchanged(const ColliderBody& body, const Object& o) {
    if (body.chain_depth == 0) return false;
    const Object* at = &o;
    for (int i = 0; i < body.chain_depth; ++i, at = at->Parent()) {
        const PlacedLevel& l = body.chain[i];
        if (at != l.object || !SameBits(at->LocalPosition(), l.position) ||
            !SameBits(at->LocalRotation(), l.rotation) || !SameBits(at->LocalScale(), l.scale))
            return false;
    }
    return at == nullptr;
}

bool Uniform(const glm::vec3& s) { return s.x == s.y && s.y == s.z; }

// The world pose of a point in the object's space, the object's world rotation and scale, in one
// walk of the object chain that keeps it in the body (see ChainUnchanged; a chain deeper than
// the body holds is kept as not known). With uniform scales along the chain (no shear) this
// composes position, rotation and scale level by level, else it goes through the matrices.
void PlaceChain(ColliderBody& body, const Object& o, const glm::vec3& local, glm::vec3* pos, glm::quat* rot,
                glm::vec3* scale) {
    glm::vec3 p = local;
    glm::quat r = o.LocalRotation();
    glm::vec3 sc = o.LocalScale();
    bool uniform = true;
    int depth = 0;
    for (const Object* at = &o; at; at = at->Parent(), ++depth) {
        const glm::vec3& level_scale = at->LocalScale();
        if (depth < ColliderBody::kChain)
            body.chain[depth] = PlacedLevel{at, at->LocalPosition(), at->LocalRotation(), level_scale};
        uniform = uniform && Uniform(level_scale);
        if (!uniform) continue;
        p = at->LocalPosition() + at->LocalRotation() * (level_scale * p);
        if (at != &o) {
            r = at->LocalRotation() * r;
            sc = level_scale * sc;
        }
    }
    body.chain_depth = depth <= ColliderBody::kChain ? depth : 0;
    if (!uniform) {
        *pos = glm::vec3(o.LocalToWorldMatrix() * glm::vec4(local, 1.0f));
        *rot = o.Rotation();
        *scale = o.LossyScale();
        return;
    }
    *pos = p;
    *rot = r;
    *scale = sc;
}

// Whether the two hold the same bits in x, y and z.
bool SameXyz(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, sizeof(btScalar) * 3) == 0;
}

// Whether the kept tests of the object's pairs (see KeptTouch) read of it at the pose what they
// read at its pose now: a sphere's centre (Bullet's sphere-sphere test reads the centres alone)
// or a capsule's centre and axis (the ends of its segment).
bool ReadAsBefore(const btCollisionObject& o, const btTransform& pose) {
    const btTransform& now = o.getWorldTransform();
    if (!SameXyz(now.getOrigin(), pose.getOrigin())) return false;
    const btCollisionShape* shape = o.getCollisionShape();
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) return true;
    if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const int axis = static_cast<const btCapsuleShape*>(shape)->getUpAxis();
    return SameXyz(now.getBasis().getColumn(axis), pose.getBasis().getColumn(axis));
}

}  // namespace

// Most colliders stand still in a step: their check is compiled into the contact stage's walk of
// the colliders.
[[gnu::always_inline]] inline bool PhysicsWorld::Place(Collider* c) { return Place(c, *c->body_); }

[[gnu::always_inline]] inline bool PhysicsWorld::Place(Collider* c, const ColliderBody& body) {
    const Object& o = c->object();
    // Unmoved and unchanged (a shape change, a trigger switch's too, clears the size and places the
    // collider at once): Bullet's object stands as it is.
    if (body.in_world && body.dims.x >= 0.0f && body.layer == o.layer() && ChainUnchanged(body, o))
        return false;
    return PlaceAnew(c);
}

bool PhysicsWorld::PlaceAnew(Collider* c) {
    ColliderBody& body = *c->body_;
    const Object& o = c->object();
    glm::vec3 pos, scale;
    glm::quat rot;
    PlaceChain(body, o, c->center(), &pos, &rot, &scale);
    const glm::vec3 dims = c->WorldDims(scale);
    const bool refilter = body.layer != o.layer() || body.trigger != c->is_trigger();
    const bool reshape = dims != body.dims || !body.shape;
    if (!reshape && !refilter && body.in_world && pos == body.position && rot == body.rotation) return false;
    if (reshape || refilter) {
        // Its pairs are made anew, in slots the next walk finds changed.
        if (body.in_world) Leave(body);
        body.in_world = false;
        if (reshape) {
            body.shape = MakeShape(c->kind(), dims);
            body.dims = dims;
            body.object.setCollisionShape(body.shape.get());
        }
        body.layer = o.layer();
        body.trigger = c->is_trigger();
        body.object.setUserIndex(body.layer);
        body.object.setUserIndex2(body.trigger ? 1 : 0);
    }
    body.position = pos;
    body.rotation = rot;
    btTransform t;
    t.setOrigin(Bt(pos));
    t.setRotation(Bt(rot));
    if (!body.in_world || !ReadAsBefore(body.object, t)) body.reread = true;
    body.object.setWorldTransform(t);
    body.revised = true;
    body.segment.stale = true;
    if (!body.in_world) {
        Join(body);
        body.in_world = true;
    } else {
        bt_->world.updateSingleAabb(&body.object);
    }
    BoundsChanged(body);
    return true;
}

void PhysicsWorld::Join(ColliderBody& body) {
    bt_->world.addCollisionObject(&body.object);
    if (std::vector<ColliderBody*>* listed = LayerList(body)) {
        body.layer_place = listed->size();
        listed->push_back(&body);
    }
}

void PhysicsWorld::Leave(ColliderBody& body) {
    // Every pair of its proxy leaves the broad phase's list: the slots of its pairs as last walked
    // are noted at once (Removed passes over them).
    if (body.index < walk_.slots_of.size()) {
        const std::vector<std::uint32_t>& slots = walk_.slots_of[body.index];
        walk_.gaps.insert(walk_.gaps.end(), slots.begin(), slots.end());
    }
    leaving_ = &body.object;
    // Bullet's removal of the object frees the tests of its pairs in one walk of the pair list,
    // then removes them in another (destroying the proxy, each test freed as its pair goes): the
    // proxy is destroyed first, so that the removal only takes the object out of the world's list.
    if (btBroadphaseProxy* proxy = body.object.getBroadphaseHandle()) {
        bt_->broadphase.destroyProxy(proxy, &bt_->dispatcher);
        body.object.setBroadphaseHandle(nullptr);
    }
    bt_->world.removeCollisionObject(&body.object);
    leaving_ = nullptr;
    if (std::vector<ColliderBody*>* listed = LayerList(body)) {
        (*listed)[body.layer_place] = listed->back();
        (*listed)[body.layer_place]->layer_place = body.layer_place;
        listed->pop_back();
    }
}

std::vector<ColliderBody*>* PhysicsWorld::LayerList(const ColliderBody& body) {
    // The layer Bullet's object holds (the one queries read), kept while it is in the world.
    const int layer = body.object.getUserIndex();
    return Layers::MaskOf(layer) != 0 ? &on_layer_[static_cast<std::size_t>(layer)] : nullptr;
}

void PhysicsWorld::BoundsChanged(ColliderBody& body) {
    body.moved_in = round_;
    bounds_changed_ = true;
}

void PhysicsWorld::KeepMoving(ColliderBody& body) {
    // Bullet moves the colliders whose bounds it was not given in the last round to its tree of
    // standing ones; the same bounds given again keep them in the moving tree, without a search.
    btBroadphaseProxy* proxy = body.object.getBroadphaseHandle();
    if (!body.in_world || !proxy) return;
    const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
    bt_->broadphase.setAabb(proxy, lo, hi, &bt_->dispatcher);
}

void PhysicsWorld::SyncTransforms() {
    for (std::size_t i = 0; i < colliders_.size(); ++i) Place(colliders_[i]);
}

// ---------------------------------------------------------------- queries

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
        // One hit per collider: its nearest.
        auto same = std::find_if(out.begin(), out.end(),
                                 [&](const RaycastHit& r) { return r.collider.Get() == h.collider; });
        const float d = h.fraction * dist;
        if (same != out.end()) {
            if (d >= same->distance) continue;
            out.erase(same);
        }
        RaycastHit r;
        r.distance = d;
        r.point = origin + dir * d;
        r.normal = glm::normalize(Glm(h.normal));
        r.collider = h.collider;
        out.push_back(r);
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
        auto same = std::find_if(out.begin(), out.end(),
                                 [&](const RaycastHit& r) { return r.collider.Get() == h.collider; });
        const float d = h.fraction * dist;
        if (same != out.end()) {
            if (d >= same->distance) continue;
            out.erase(same);
        }
        RaycastHit r;
        r.distance = d;
        r.point = Glm(cb.points[i]);
        r.normal = glm::normalize(Glm(h.normal));
        r.collider = h.collider;
        out.push_back(r);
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

// ---------------------------------------------------------------- the step

void PhysicsWorld::OnPhysicsStep() {
    const float dt = world().clock().PhysicsStepSeconds();
    // A body's move may switch others off: walk a copy, and once the list changed, move only
    // those still in it.
    stepping_.assign(bodies_.begin(), bodies_.end());
    const std::uint64_t version = bodies_version_;
    for (RigidBody* b : stepping_)
        if (bodies_version_ == version || std::find(bodies_.begin(), bodies_.end(), b) != bodies_.end())
            b->Step(dt, gravity_);
}

namespace {

// The narrow phase's answer for one slot of the broad phase's pair list into `t` (the trigger as
// `a`); the pair's ids, {0, 0} when it does not touch.
[[gnu::always_inline]] inline std::pair<std::uint64_t, std::uint64_t> IdsOf(bool touching, const Touch& t) {
    // Touches of colliders no longer registered are skipped.
    if (!touching || !t.a->IsRegistered() || !t.b->IsRegistered()) return {0, 0};
    return {t.a->id(), t.b->id()};
}

[[gnu::always_inline]] inline std::pair<std::uint64_t, std::uint64_t> TouchIds(
    btBroadphasePair& pair, bool keepable, btCollisionDispatcher& d, const btDispatcherInfo& info, Touch& t) {
    return IdsOf(TouchDispatcher::Answer(pair, keepable, d, info, t), t);
}

}  // namespace

std::pair<std::uint64_t, std::uint64_t> PhysicsWorld::TouchAt(btBroadphasePair& pair, bool keepable,
                                                              Touch& t) {
    return TouchIds(pair, keepable, bt_->dispatcher, bt_->world.getDispatchInfo(), t);
}

[[gnu::always_inline]] inline void PhysicsWorld::Note(std::size_t k,
                                                      std::pair<std::uint64_t, std::uint64_t> ids) {
    std::pair<std::uint64_t, std::uint64_t>& was = slot_ids_[k];
    if (ids != was) {
        changes_.push_back(SlotChange{k, was, ids});
        was = ids;
    }
    if (ids.first != 0) walk_.walked.push_back(k);
}

void PhysicsWorld::WalkSlots(btBroadphasePair* pairs, const std::vector<std::uint32_t>& slots) {
    // The walk of a moved collider's slots runs the narrow phase for most of them: its test is
    // compiled in. A keepable pair of these slots has a side that moved since its answer was found:
    // it is tested again without asking.
    btCollisionDispatcher& d = bt_->dispatcher;
    const btDispatcherInfo& info = bt_->world.getDispatchInfo();
    Touch* touches = bt_->touches.data();
    std::uint64_t* stamp = walk_.stamp.data();
    const char* every = walk_.every.data();
    for (const std::uint32_t k : slots) {
        if (stamp[k] == stage_) continue;
        stamp[k] = stage_;
        Touch& t = touches[k];
        const bool touching = every[k] ? TouchDispatcher::Test(pairs[k], d, info, t)
                                       : TouchDispatcher::AnswerMoved(pairs[k], d, t);
        Note(k, IdsOf(touching, t));
    }
}

void PhysicsWorld::IndexSlots() {
    walk_.always.clear();
    walk_.slots_of.resize(colliders_.size());
    for (std::vector<std::uint32_t>& slots : walk_.slots_of) slots.clear();
    for (std::size_t k = 0; k < walk_.bodies.size(); ++k) Index(k);
}

void PhysicsWorld::Index(std::size_t k) {
    const auto slot = static_cast<std::uint32_t>(k);
    if (walk_.every[k]) walk_.always.push_back(slot);
    const auto [b0, b1] = walk_.bodies[k];
    if (b0 == kNone) return;
    walk_.slots_of[b0].push_back(slot);
    walk_.slots_of[b1].push_back(slot);
}

void PhysicsWorld::Unindex(std::size_t k) {
    if (walk_.every[k]) Drop(walk_.always, k);
    const auto [b0, b1] = walk_.bodies[k];
    if (b0 == kNone) return;
    Drop(walk_.slots_of[b0], k);
    Drop(walk_.slots_of[b1], k);
}

void PhysicsWorld::Drop(std::vector<std::uint32_t>& slots, std::size_t k) {
    const auto at = std::find(slots.begin(), slots.end(), static_cast<std::uint32_t>(k));
    *at = slots.back();
    slots.pop_back();
}

void PhysicsWorld::Removed(const btCollisionObject* o0, const btCollisionObject* o1) {
    if (o0 == leaving_ || o1 == leaving_) return;  // noted by Leave
    // Where the pair was when last walked, found among the slots of a side still listed (those of
    // a side that left are out of the lists and listed apart; both sides list the slot): the side
    // with fewer slots.
    const std::vector<std::uint32_t>* slots = nullptr;
    for (const btCollisionObject* o : {o0, o1}) {
        const Collider* c = ColliderOf(o);
        if (!c || c->physics_ != this || c->body_->index >= walk_.slots_of.size()) continue;
        const std::vector<std::uint32_t>& of = walk_.slots_of[c->body_->index];
        if (!slots || of.size() < slots->size()) slots = &of;
    }
    if (!slots) return;
    for (const std::uint32_t k : *slots) {
        const auto& objects = walk_.objects[k];
        if ((objects.first == o0 && objects.second == o1) || (objects.first == o1 && objects.second == o0))
            walk_.gaps.push_back(k);
    }
}

bool PhysicsWorld::ReportedSlots(std::size_t before, std::size_t slots) {
    const PairWatch& watch = bt_->pair_watch;
    if (watch.unnamed || watch.walked != before || watch.count != slots) return false;
    // Bullet adds a pair at the end of the list and fills a removed one's gap with the last pair:
    // a slot holds another pair than when walked only where a removed pair was (as walked, or in
    // a gap filled since) or from the fewest pairs the list held on.
    std::vector<std::size_t>& out = walk_.changed;
    out.insert(out.end(), walk_.gaps.begin(), walk_.gaps.end());
    out.insert(out.end(), walk_.unlisted.begin(), walk_.unlisted.end());
    for (std::size_t k = watch.fewest; k < slots; ++k) out.push_back(k);
    return true;
}

PhysicsWorld::Found PhysicsWorld::FindContacts() {
    std::vector<Touch>& touches = bt_->touches;
    // Bullet's collision pass without its bounds pass (Place keeps the bounds) and without the
    // persistent contact points: the narrow phase reports straight into `touches`.
    btOverlappingPairCache* cache = bt_->broadphase.getOverlappingPairCache();
    if (bounds_changed_) {
        for (ColliderBody* body : still_) KeepMoving(*body);
        bt_->broadphase.calculateOverlappingPairs(&bt_->dispatcher);
        bounds_changed_ = false;
        ++round_;
    }
    // The pairs in the list's order, as Bullet's own dispatch walks them (its walk removes none).
    btBroadphasePairArray& list = cache->getOverlappingPairArray();
    const std::size_t slots = static_cast<std::size_t>(list.size());
    // Outside component code (as the contact stage runs) every Ref holds its target's life.
    const bool outside = handles::Running() == nullptr;
    // The slots' records stand while no collider came back since it left (one that comes takes the next
    // place, one that leaves gives its place to the last one, and one whose shape or filter changed keeps its
    // place; the pairs they make or leave are in slots that changed). With the list as it was walked last,
    // only the slots of colliders that got a new transform or shape since (Bullet's update revision) can
    // answer anew, and of those only where the collider moved what its pairs' kept tests read of it (a
    // sphere's centre, a capsule's centre and axis: ColliderBody::reread), and the pairs whose test runs
    // every step. Where the broad phase added or removed pairs, the slots holding another pair than they
    // did are walked too, unless they are many. Such a partial walk notes each slot whose answer changed
    // (changes_); a whole one finds every answer anew.
    const bool listed = !walk_.whole && outside && walk_.objects.size() == slot_ids_.size();
    const bool list_same = walk_.changes == bt_->pair_watch.changes && slots == slot_ids_.size();
    const bool left = walk_.left, renewed = walk_.renewed;
    walk_.whole = false;
    walk_.left = walk_.renewed = false;
    walk_.changes = bt_->pair_watch.changes;
    walk_.walked.clear();
    changes_.clear();
    auto record = [&](std::size_t k) {
        // What the slot's pair is: its objects, its colliders' places and whether its test runs
        // every step.
        const btBroadphasePair& pair = list[static_cast<int>(k)];
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const Collider* c0 = ColliderOf(o0);
        const Collider* c1 = ColliderOf(o1);
        walk_.objects[k] = {o0, o1};
        walk_.every[k] = !c0 || !c1 || !Keepable(o0, o1);
        walk_.bodies[k] = c0 && c1 ? std::pair<std::size_t, std::size_t>{c0->body_->index, c1->body_->index}
                                   : std::pair<std::size_t, std::size_t>{kNone, kNone};
    };
    // A partial walk's answer for a slot, noted where it changed.
    auto answer = [&](std::size_t k) {
        Note(k, TouchAt(list[static_cast<int>(k)], !walk_.every[k], touches[k]));
    };
    bool patched = false;
    if (listed && !list_same) {
        const std::size_t before = slot_ids_.size();
        walk_.changed.clear();
        auto other_pair = [&](std::size_t k) {
            const btBroadphasePair& pair = list[static_cast<int>(k)];
            return walk_.objects[k] != std::pair<const void*, const void*>{pair.m_pProxy0->m_clientObject,
                                                                           pair.m_pProxy1->m_clientObject};
        };
        if (ReportedSlots(before, slots)) {
            // Of the slots that may hold another pair, those that do.
            std::vector<std::size_t>& changed = walk_.changed;
            std::sort(changed.begin(), changed.end());
            changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
            changed.erase(
                std::remove_if(changed.begin(), changed.end(),
                               [&](std::size_t k) { return k >= slots || (k < before && !other_pair(k)); }),
                changed.end());
        } else {
            for (std::size_t k = 0; k < std::min(before, slots); ++k)
                if (other_pair(k)) walk_.changed.push_back(k);
            for (std::size_t k = before; k < slots; ++k) walk_.changed.push_back(k);
        }
        patched = walk_.changed.size() * 4 <= slots;
        if (patched) {
            // The pairs of slots past the list's end left it (or moved into a gap).
            for (std::size_t k = slots; k < before; ++k) {
                if (slot_ids_[k].first != 0) changes_.push_back(SlotChange{k, slot_ids_[k], {0, 0}});
                Unindex(k);
            }
            touches.resize(slots);
            slot_ids_.resize(slots, {0, 0});
            walk_.stamp.resize(slots, 0);
            walk_.place_of.resize(slots, kNoPlace);
            walk_.objects.resize(slots);
            walk_.every.resize(slots);
            walk_.bodies.resize(slots);
            for (std::size_t k : walk_.changed) {
                if (k < before) Unindex(k);
                record(k);
                Index(k);
                walk_.stamp[k] = stage_;
                answer(k);
            }
        }
    }
    bt_->pair_watch.Walked(slots);
    walk_.gaps.clear();
    walk_.unlisted.clear();
    bool same = true;
    if (!patched && !(listed && list_same)) {
        touches.resize(slots);  // by slot
        std::swap(slot_ids_, last_slot_ids_);
        slot_ids_.resize(slots);
        std::pair<std::uint64_t, std::uint64_t>* ids_at = slot_ids_.data();
        const std::pair<std::uint64_t, std::uint64_t>* last_at = last_slot_ids_.data();
        same = slots == last_slot_ids_.size();
        walk_.objects.resize(slots);
        walk_.every.resize(slots);
        walk_.bodies.resize(slots);
        for (std::size_t k = 0; k < slots; ++k) {
            record(k);
            const auto ids = TouchAt(list[static_cast<int>(k)], !walk_.every[k], touches[k]);
            ids_at[k] = ids;
            same = same && last_at[k] == ids;
        }
        IndexSlots();
        walk_.stamp.assign(slots, 0);
        // The same pairs touching in the same slots: last stage's order stands.
        if (!same) Resort(slots);
    } else {
        btBroadphasePair* const pairs = slots != 0 ? &list[0] : nullptr;
        for (std::size_t index : walk_.moved)
            if (index < walk_.slots_of.size()) WalkSlots(pairs, walk_.slots_of[index]);
        WalkSlots(pairs, walk_.always);
        const bool pairs_current = walk_.pairs_current;
        const bool keys_same = PatchKeys(pairs_current);
        if (pairs_current && (left || (renewed && !keys_same))) {
            for (const PairKey& key : keys_) {
                const Touch& t = touches[key.slot];
                // Colliders left, and others took their places in colliders_.
                live_[key.place] = LiveOf(t);
                // Where the pairs changed, those held are taken anew, as the sorted path takes
                // them: a reference to a collider that began a new life reads it again.
                if (renewed && !keys_same) {
                    pairs_[key.place].a = t.a;
                    pairs_[key.place].b = t.b;
                }
            }
        }
        if (keys_same) {
            // The same pairs with the same colliders as found last (some in other slots): what
            // was found of them stands.
            walk_.keys_same = true;
            return pairs_current ? Found::kAllStay : Found::kSorted;
        }
        walk_.keys_same = false;
        if (pairs_current) return Found::kPatched;
    }
    walk_.keys_same = false;
    // Whether the pairs found are exactly those held, with the same registrations.
    const Touch* found_at = touches.data();
    bool all_stay = Held() == keys_.size();
    for (std::size_t k = 0; all_stay && k < keys_.size(); ++k) {
        const PairKey& key = keys_[k];
        const ContactPair* p = key.place == kNoPlace ? nullptr : &pairs_[key.place];
        const Touch& t = found_at[key.slot];
        all_stay = p && p->id_a == key.id_a && p->id_b == key.id_b && p->epoch_a == t.a->epoch_ &&
                   p->epoch_b == t.b->epoch_;
    }
    if (!all_stay) return Found::kSorted;
    // Where each touching slot's pair is held.
    walk_.place_of.assign(slots, kNoPlace);
    for (const PairKey& key : keys_) {
        live_[key.place] = LiveOf(found_at[key.slot]);
        walk_.place_of[key.slot] = key.place;
    }
    return Found::kAllStay;
}

PhysicsWorld::LivePair PhysicsWorld::LiveOf(const Touch& t) {
    return LivePair{t.a, t.b, static_cast<std::uint32_t>(t.a->body_->index),
                    static_cast<std::uint32_t>(t.b->body_->index)};
}

ContactPair PhysicsWorld::PairOf(const PairKey& key, const Touch& t) {
    ContactPair p;
    p.id_a = key.id_a;
    p.id_b = key.id_b;
    p.epoch_a = t.a->epoch_;
    p.epoch_b = t.b->epoch_;
    p.a = t.a;
    p.b = t.b;
    p.point = Glm(t.point);
    return p;
}

bool PhysicsWorld::PatchKeys(bool pairs_current) {
    // A partial walk: no collider came back since it left, so a pair found again has the
    // colliders and registrations it had. The changed slots give the pairs that
    // left (their slots' last pairs) and those that came (their slots' pairs now); one in both
    // only moved to another slot of the list (Bullet fills a gap with its last pair).
    removed_.clear();
    added_.clear();
    for (const SlotChange& c : changes_) {
        const auto slot = static_cast<std::uint32_t>(c.slot);
        if (c.was.first != 0) removed_.push_back(PairKey{c.was.first, c.was.second, slot, kNoPlace});
        if (c.now.first != 0) added_.push_back(PairKey{c.now.first, c.now.second, slot, kNoPlace});
    }
    std::sort(removed_.begin(), removed_.end(), ByIds);
    std::sort(added_.begin(), added_.end(), ByIds);
    // The moved pairs: their keys take their new slots, and they leave both lists.
    std::size_t r = 0, a = 0, kept_r = 0, kept_a = 0;
    while (r < removed_.size() || a < added_.size()) {
        if (a == added_.size() || (r < removed_.size() && ByIds(removed_[r], added_[a]))) {
            removed_[kept_r++] = removed_[r++];
        } else if (r == removed_.size() || ByIds(added_[a], removed_[r])) {
            added_[kept_a++] = added_[a++];
        } else {
            const auto at = std::lower_bound(keys_.begin(), keys_.end(), added_[a], ByIds);
            at->slot = added_[a].slot;
            walk_.place_of[at->slot] = at->place;
            ++r;
            ++a;
        }
    }
    removed_.resize(kept_r);
    added_.resize(kept_a);
    if (removed_.empty() && added_.empty()) return true;
    // The new delivery order: last stage's keys without the pairs that left, the new ones in
    // their places in it (entered_); with pairs_ current, the pairs that left free their places
    // in pairs_ (and go to exits_), those that came take places.
    const std::vector<Touch>& touches = bt_->touches;
    gone_at_.clear();
    for (const PairKey& key : removed_)
        gone_at_.push_back(static_cast<std::size_t>(std::lower_bound(keys_.begin(), keys_.end(), key, ByIds) -
                                                    keys_.begin()));
    entered_.clear();
    for (std::size_t j = 0, g = 0; j < added_.size(); ++j) {
        const auto at = static_cast<std::size_t>(
            std::lower_bound(keys_.begin(), keys_.end(), added_[j], ByIds) - keys_.begin());
        while (g < gone_at_.size() && gone_at_[g] < at) ++g;
        entered_.push_back(at - g + j);
    }
    if (pairs_current) {
        exits_.clear();
        for (std::size_t at : gone_at_) {
            const std::uint32_t place = keys_[at].place;
            exits_.push_back(pairs_[place]);
            pairs_[place].id_a = 0;
            free_.push_back(place);
        }
        for (PairKey& key : added_) {
            key.place = TakePlace();
            pairs_[key.place] = PairOf(key, touches[key.slot]);
            live_[key.place] = LiveOf(touches[key.slot]);
            walk_.place_of[key.slot] = key.place;
        }
        // The points where the pairs were walked again.
        for (std::size_t k : walk_.walked) pairs_[walk_.place_of[k]].point = Glm(touches[k].point);
    }
    // keys_ is patched in place: each stretch between the changes moves by the number of keys
    // entered less the number gone before it (where that is 0 it stays), those moving down in
    // order, then those moving up in reverse order (so that none overwrites a stretch still to
    // move), and the new keys go into the gaps left.
    const std::size_t count = keys_.size() - removed_.size() + added_.size();
    stretches_.clear();
    std::size_t i = 0, g = 0, j = 0;
    for (std::size_t k = 0; k < count;) {
        if (j < entered_.size() && entered_[j] == k) {
            ++k;
            ++j;
            continue;
        }
        if (g < gone_at_.size() && gone_at_[g] == i) {
            ++i;
            ++g;
            continue;
        }
        std::size_t n = (g < gone_at_.size() ? gone_at_[g] : keys_.size()) - i;
        if (j < entered_.size()) n = std::min(n, entered_[j] - k);
        if (i != k) stretches_.push_back(Stretch{i, k, n});
        i += n;
        k += n;
    }
    Patch(keys_, count, [this](std::size_t e) { return added_[e]; });
    // With pairs_ current the stays follow keys_ alike (those that came stay from the next stage on).
    if (pairs_current && stays_current_)
        Patch(stays_, count, [this](std::size_t e) { return StayOf(added_[e].place); });
    else
        stays_current_ = false;
    return false;
}

template <class T, class Added>
void PhysicsWorld::Patch(std::vector<T>& list, std::size_t count, const Added& added) const {
    if (count > list.size()) list.resize(count);
    const auto at = [&list](std::size_t k) { return list.begin() + static_cast<std::ptrdiff_t>(k); };
    for (const Stretch& s : stretches_)
        if (s.to < s.from) std::copy(at(s.from), at(s.from + s.n), at(s.to));
    for (auto s = stretches_.rbegin(); s != stretches_.rend(); ++s)
        if (s->to > s->from) std::copy_backward(at(s->from), at(s->from + s->n), at(s->to + s->n));
    for (std::size_t e = 0; e < entered_.size(); ++e) list[entered_[e]] = added(e);
    list.resize(count);
}

std::uint32_t PhysicsWorld::TakePlace() {
    if (free_.empty()) {
        pairs_.emplace_back();
        live_.emplace_back();
        return static_cast<std::uint32_t>(pairs_.size() - 1);
    }
    const std::uint32_t place = free_.back();
    free_.pop_back();
    return place;
}

void PhysicsWorld::Resort(std::size_t slots) {
    // Bullet keeps a pair in its slot until pairs are removed (the last one moves into the gap)
    // or added (at the end): the pairs found in the slot they had keep their order from the last
    // stage, the others are sorted and merged in. Each pair is touching once, so its key orders
    // it alone: this is the order of a whole sort.
    const std::size_t last = std::min(last_slot_ids_.size(), slots);
    const std::pair<std::uint64_t, std::uint64_t>* now = slot_ids_.data();
    const std::pair<std::uint64_t, std::uint64_t>* before = last_slot_ids_.data();
    auto kept = [&](std::size_t slot) {
        return slot < last && now[slot].first != 0 && now[slot] == before[slot];
    };
    // Written in place (sized for the most there can be), then cut to what was written.
    merged_.resize(keys_.size());
    fresh_.resize(slots);
    PairKey* merged = merged_.data();
    PairKey* fresh = fresh_.data();
    std::size_t m = 0, f = 0;
    for (const PairKey& key : keys_)
        if (kept(key.slot)) merged[m++] = key;
    for (std::size_t k = 0; k < slots; ++k)
        if (now[k].first != 0 && !kept(k))
            fresh[f++] = PairKey{now[k].first, now[k].second, static_cast<std::uint32_t>(k), kNoPlace};
    std::sort(fresh, fresh + f, ByIds);
    // A pair found last stage in another slot keeps its place in pairs_.
    for (std::size_t i = 0, at = 0; i < f; ++i) {
        while (at < keys_.size() && ByIds(keys_[at], fresh[i])) ++at;
        if (at < keys_.size() && !ByIds(fresh[i], keys_[at])) fresh[i].place = keys_[at].place;
    }
    keys_.resize(m + f);
    std::merge(merged, merged + m, fresh, fresh + f, keys_.begin(), ByIds);
    stays_current_ = false;
}

void PhysicsWorld::Sorted(std::vector<ContactPair>& out) const {
    const std::vector<Touch>& touches = bt_->touches;
    out.reserve(keys_.size());
    for (const PairKey& key : keys_) out.push_back(PairOf(key, touches[key.slot]));
}

std::vector<PhysicsWorld::Event>& PhysicsWorld::Stays() {
    if (!stays_current_) {
        stays_.resize(keys_.size());
        for (std::size_t k = 0; k < keys_.size(); ++k) stays_[k] = StayOf(keys_[k].place);
        stays_current_ = true;
    }
    return stays_;
}

void PhysicsWorld::OnContacts() {
    ++stage_;
    if (layers_.matrix_version() != matrix_version_) {
        // The broad phase keeps the pairs it has and looks for new ones only where bounds move:
        // after a change of the matrix every collider joins it again.
        matrix_version_ = layers_.matrix_version();
        for (Collider* c : colliders_) c->body_->layer = -1;
    }
    still_.clear();
    walk_.moved.clear();
    const bool outside = handles::Running() == nullptr;
    sides_.resize(colliders_.size());
    plain_at_.resize(colliders_.size(), 0);
    for (std::size_t k = 0; k < colliders_.size(); ++k) {
        Collider* c = colliders_[k];
        ColliderBody& body = *body_at_[k];
        Side& side = sides_[k];
        const Seen seen = Seen::Of(c, outside);
        if (side.collider != c || !(side.seen == seen) || side.epoch != body.epoch) {
            // Another side than last stage's: looked up anew.
            side.collider = c;
            side.seen = seen;
            side.epoch = body.epoch;
            side.switched = side.stamp = 0;
            plain_at_[k] = 0;
        } else {
            // With a receiver its countdown is asked again (a select: which sides have one is
            // data, not a pattern).
            side.stamp &= side.receiver ? 0 : ~std::uint64_t{0};
        }
        if (!Place(c, body) && body.in_world && body.moved_in + 1 == round_) still_.push_back(&body);
        if (body.revised) {
            body.revised = false;
            if (body.reread) {
                body.reread = false;
                walk_.moved.push_back(k);
            }
        }
        if (c->Life() != body.walked_life) {
            body.walked_life = c->Life();
            walk_.renewed = true;  // what a Ref holds of it changed
        }
    }
    const Found found = FindContacts();
    if (found == Found::kPatched) {
        // The pairs that left exit, those that came enter, all others stay, each in delivery
        // order (exits live after the places while delivering).
        std::vector<Event>& events = delivery_;
        const std::size_t current_count = pairs_.size();
        events.resize(exits_.size() + entered_.size());
        Event* out = events.data();
        for (std::size_t k = 0; k < exits_.size(); ++k)
            *out++ = Event{Event::kExit, static_cast<std::uint32_t>(current_count + k)};
        for (std::size_t k : entered_) *out++ = Event{Event::kEnter, keys_[k].place};
        const std::vector<Event>& stays = Stays();
        walk_.pairs_current = true;
        if (events.empty() && stays.empty()) return;
        pairs_.insert(pairs_.end(), exits_.begin(), exits_.end());
        Deliver(events.data(), events.size());
        // The stretches of the stays between those that entered (they stay from the next stage on).
        std::size_t k = 0;
        for (std::size_t at : entered_) {
            Deliver(stays.data() + k, at - k);
            k = at + 1;
        }
        Deliver(stays.data() + k, stays.size() - k);
        DropSwitchedOff(current_count);
        walk_.pairs_current = Held() == keys_.size();
        return;
    }
    if (found == Found::kAllStay) {
        // The same pairs as last step, each with the same registrations: all stay, in the same
        // order; only the points move (where the pairs were walked again).
        const std::vector<Touch>& touches = bt_->touches;
        if (walk_.keys_same) {
            for (std::size_t k : walk_.walked) pairs_[walk_.place_of[k]].point = Glm(touches[k].point);
        } else {
            for (const PairKey& key : keys_) pairs_[key.place].point = Glm(touches[key.slot].point);
        }
        const std::vector<Event>& events = Stays();
        if (!events.empty()) {
            Deliver(events.data(), events.size());
            DropSwitchedOff(pairs_.size());
        }
        walk_.pairs_current = Held() == keys_.size();
        return;
    }
    std::vector<ContactPair>& now = now_;
    now.clear();
    Sorted(now);

    // Each pair found that is held (at its key's place) with the same registrations stays; one
    // held with others exits and enters, one not held enters; the pairs held and not found exit.
    std::vector<ContactPair>& exits = exits_;
    exits.clear();
    std::vector<Event>& current = events_;  // kind per entry of `now`
    current.clear();
    matched_.assign(pairs_.size(), 0);
    for (std::size_t j = 0; j < now.size(); ++j) {
        const std::uint32_t place = keys_[j].place;
        const ContactPair* held = place == kNoPlace ? nullptr : &pairs_[place];
        if (!held || held->id_a != now[j].id_a || held->id_b != now[j].id_b) {
            current.push_back(Event{Event::kEnter, static_cast<std::uint32_t>(j)});
            continue;
        }
        matched_[place] = 1;
        const bool same = held->epoch_a == now[j].epoch_a && held->epoch_b == now[j].epoch_b;
        if (!same) exits.push_back(*held);
        current.push_back(Event{same ? Event::kStay : Event::kEnter, static_cast<std::uint32_t>(j)});
    }
    for (std::size_t place = 0; place < pairs_.size(); ++place)
        if (pairs_[place].id_a != 0 && !matched_[place]) exits.push_back(pairs_[place]);
    auto key = [](const ContactPair& p) { return std::tie(p.id_a, p.id_b); };
    std::sort(exits.begin(), exits.end(),
              [&](const ContactPair& x, const ContactPair& y) { return key(x) < key(y); });
    // The pairs found are held anew, in delivery order.
    std::swap(pairs_, now);
    free_.clear();
    live_.resize(pairs_.size());
    walk_.place_of.resize(bt_->touches.size());
    stays_current_ = false;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        PairKey& found = keys_[k];
        found.place = static_cast<std::uint32_t>(k);
        live_[k] = LiveOf(bt_->touches[found.slot]);
        walk_.place_of[found.slot] = found.place;
    }

    std::vector<Event>& events = delivery_;
    events.clear();
    const std::size_t exit_base = pairs_.size();
    for (std::size_t k = 0; k < exits.size(); ++k)
        events.push_back(Event{Event::kExit, static_cast<std::uint32_t>(exit_base + k)});
    for (const Event& c : current)
        if (c.kind == Event::kEnter) events.push_back(c);
    for (const Event& c : current)
        if (c.kind == Event::kStay) events.push_back(StayOf(c.pair));
    walk_.pairs_current = true;
    if (events.empty()) {
        return;
    }
    // Exits live after the current pairs while delivering.
    const std::size_t current_count = pairs_.size();
    pairs_.insert(pairs_.end(), exits.begin(), exits.end());
    Deliver(events.data(), events.size());
    DropSwitchedOff(current_count);
    walk_.pairs_current = Held() == keys_.size();
}

void PhysicsWorld::DropSwitchedOff(std::size_t current_count) {
    // A handler may have switched colliders off: their pairs were marked with id 0, and their
    // places are free (the places of the pairs delivered are those of keys_).
    pairs_.resize(current_count);
    if (dropped_ == 0) return;
    dropped_ = 0;
    for (const PairKey& key : keys_)
        if (pairs_[key.place].id_a == 0) free_.push_back(key.place);
}

std::vector<ContactPair> PhysicsWorld::Contacts() const {
    std::vector<ContactPair> out;
    for (const PairKey& key : keys_)
        if (key.place != kNoPlace && pairs_[key.place].id_a != 0) out.push_back(pairs_[key.place]);
    return out;
}

namespace {

// One contact callback: its member, its bit and its name, by event kind (exit, enter, stay).
struct Callback {
    void (Component::*member)(const Contact&);
    std::uint32_t bit;
    std::string_view name;
};
const Callback kCallbacks[] = {
    {&Component::OnContactExit, Component::kContactExitCb, "OnContactExit"},
    {&Component::OnContactEnter, Component::kContactEnterCb, "OnContactEnter"},
    {&Component::OnContactStay, Component::kContactStayCb, "OnContactStay"},
};

// Whether any component of the object may take the callback.
bool Wants(const Object& obj, std::uint32_t bit) { return (obj.ComponentCallbacks() & bit) != 0; }

// The contact as a side hears it about the other side's collider.
[[gnu::always_inline]] inline Contact About(Collider* other, const glm::vec3& point) {
    Contact c;
    c.other_collider = other;
    c.other = other ? &other->object() : nullptr;
    c.point = point;
    c.trigger = other && other->is_trigger();
    return c;
}

// Whether the component hears the callback now (its object's part is checked apart).
bool Hears(const Component* c, std::uint32_t bit) {
    return (c->CallbackBits() & bit) && c->enabled() && !c->IsBeingDestroyed();
}

// Asks a component's stay gate.
bool StayDue(Component* c) {
    bool due = false;
    CallGuarded(*c, "ContactStayDue", [&] { due = c->ContactStayDue(); });
    return due;
}

// Objects and components are freed only at the end of a frame (never during this stage), and a
// handler can only add components meanwhile: walking by index over the first n is safe. The
// contact is made for the first component that hears it (no component code runs before that but
// the stay gates, which only count). Components from `from` on are asked, of the first `n`;
// `heard` counts the handlers called.
void SendFrom(Object* obj, const Callback& cb, Collider* other, const glm::vec3& point, std::size_t from,
              std::size_t n, std::optional<Contact>& contact, std::uint64_t& heard) {
    const bool stay = cb.bit == Component::kContactStayCb;
    const auto& comps = obj->Components();
    for (std::size_t i = from; i < n && i < comps.size(); ++i) {
        if (obj->IsBeingDestroyed() || !obj->ActiveInHierarchy()) return;
        Component* c = comps[i].get();
        // Active and enabled, the object's part just checked; components without a contact
        // callback are passed over.
        if (!Hears(c, cb.bit) || (stay && !StayDue(c))) continue;
        if (!contact) contact = About(other, point);
        ++heard;
        CallGuarded(*c, cb.name, [&] { (c->*cb.member)(*contact); });
    }
}

void SendTo(Object* obj, const Callback& cb, Collider* other, const glm::vec3& point, std::uint64_t& heard) {
    if (!obj || !Wants(*obj, cb.bit)) return;
    std::optional<Contact> contact;
    SendFrom(obj, cb, other, point, 0, obj->Components().size(), contact, heard);
}

}  // namespace

PhysicsWorld::Seen PhysicsWorld::Seen::Of(const Collider* c, bool outside) {
    // As a Ref taken now would hold it.
    return Seen{c->HandleIndex(), c->HandleGeneration(),
                !outside && handles::TakenFromOwnTree(c) ? 0u : c->Life()};
}

bool PhysicsWorld::Seen::Still(const Collider* c) const {
    return c->HandleIndex() == index && c->HandleGeneration() == generation &&
           (life == 0 || c->Life() == life);
}

Collider* PhysicsWorld::SideA(const LivePair& live) const {
    return sides_[live.ia].seen.Still(live.a) ? live.a : nullptr;
}

Collider* PhysicsWorld::SideB(const LivePair& live) const {
    return sides_[live.ib].seen.Still(live.b) ? live.b : nullptr;
}

void PhysicsWorld::LookUp(std::uint32_t place) {
    Side& side = sides_[place];
    side.stamp = handles::SwitchStamp();
    if (side.switched != side.stamp) {
        // What the switches give holds while no switch moves (from stage to stage).
        side.switched = side.stamp;
        const Collider* c = side.collider;
        side.ok =
            side.seen.Still(c) && c->physics_ == this && c->epoch_ == side.epoch && !c->IsBeingDestroyed();
        const Object& obj = c->object();
        side.hears = Wants(obj, Component::kContactStayCb);
        side.quiet = true;
        side.receiver = nullptr;
        side.index = 0;
        if (side.hears && !obj.IsBeingDestroyed() && obj.ActiveInHierarchy()) {
            const auto& comps = obj.Components();
            for (std::size_t i = 0; i < comps.size(); ++i) {
                if (!Hears(comps[i].get(), Component::kContactStayCb)) continue;
                if (side.receiver) {
                    side.quiet = false;
                    break;
                }
                side.receiver = comps[i].get();
                side.index = static_cast<std::uint32_t>(i);
            }
        }
    }
    // The countdown is asked in each stage.
    side.countdown = StayCountdown{};
    if (side.quiet && side.receiver) {
        Component* r = side.receiver;
        CallGuarded(*r, "ContactStayCountdown", [&] { side.countdown = r->ContactStayCountdown(); });
    }
    side.counted = side.quiet && (!side.receiver || side.countdown.timer);
    plain_at_[place] = side.ok && side.counted && !side.receiver ? side.stamp : 0;
}

bool PhysicsWorld::Due(const Side& side, const StayCountdown& countdown) {
    return countdown.timer ? countdown.Due() : StayDue(side.receiver);
}

std::size_t PhysicsWorld::Passed(const Side& side, std::size_t n) {
    Component* r = side.receiver;
    std::size_t passed = n;
    CallGuarded(*r, "ContactStayDue", [&] { passed = r->ContactStaysPassed(n); });
    return passed;
}

void PhysicsWorld::StayTo(Collider* to, const Side& side, Collider* other, const glm::vec3& point) {
    const Callback& cb = kCallbacks[Event::kStay];
    Component* c = side.receiver;
    // What `side` holds now (it is looked up anew once a switch moved).
    const std::size_t index = side.index;
    const std::uint64_t looked_up = side.stamp;
    Object* obj = &to->object();
    const std::size_t n = obj->Components().size();  // those added meanwhile are not asked
    const Contact contact = About(other, point);
    ++heard_;
    CallGuarded(*c, cb.name, [&] { c->OnContactStay(contact); });
    // As the side was looked up, none of the components after the receiver heard stays: while
    // no switch moved since, none does.
    if (handles::SwitchStamp() != looked_up) {
        std::optional<Contact> made = contact;
        SendFrom(obj, cb, other, point, index + 1, n, made, heard_);
    }
}

std::size_t PhysicsWorld::QuietStays(const Event* events, std::size_t n) {
    // Each run goes on where the last one stopped, as Deliver would take it up there.
    std::size_t i = 0;
    while (i < n) {
        const Event& e = events[i];
        if (e.kind != Event::kStay || e.pair >= live_.size() || pairs_[e.pair].id_a == 0) break;
        const std::size_t end = QuietRun(events, i, n);
        if (end == i) break;
        i = end;
    }
    return i;
}

[[gnu::always_inline]] inline bool PhysicsWorld::QuietUpToHandler(const Event* events, std::size_t& i,
                                                                  std::size_t n, Collider* a,
                                                                  const Side& side_a) {
    const StayCountdown& countdown_a = side_a.countdown;
    std::uint64_t heard = heard_;
    const std::uint64_t* plain_at = plain_at_.data();
    const Event* const end = events + n;
    const Event* e = events + i;
    // Where it stopped, and whether a handler was called.
    auto stop = [&](const Event* at, bool handled) {
        i = static_cast<std::size_t>(at - events);
        return handled;
    };
    for (;;) {
        // The switch stamp, read again wherever a component's code ran (a look-up asks for a
        // countdown; a gate).
        std::uint64_t stamp = handles::SwitchStamp();
        // The stays from `e` on whose other sides hear none ask only the trigger's gate: a
        // countdown is lowered on the way up to its due stay, another gate is asked for all of
        // them at once. A countdown goes on through the stays whose other side is counted too,
        // lowering that side's countdown after its own. `side_b`: the other side of the stay
        // where that stopped, when it is still there.
        Side* side_b = nullptr;
        if (countdown_a.timer) {
            float t = *countdown_a.timer;
            const float step = countdown_a.step;
            // After a handler, where no switch moved since the trigger's side was looked up, the
            // walk goes on from the next stay as a run taken up there would go (the side holds
            // as it was found; the timer is read again).
            auto goes_on = [&] {
                if (side_a.stamp != handles::SwitchStamp()) return false;
                stamp = side_a.stamp;
                heard = heard_;
                t = *countdown_a.timer;
                return true;
            };
            for (; e != end; ++e) {
                // A plain other side (found so at this stamp) only lowers the trigger's countdown;
                // `b`: one that is not.
                Side* b = nullptr;
                if (plain_at[e->ib] != stamp) {
                    stamp = LookedUp(e->ib, stamp);
                    if (plain_at[e->ib] != stamp) {
                        b = &sides_[e->ib];
                        if (!b->ok || !b->counted) {
                            side_b = b->ok ? b : nullptr;
                            break;
                        }
                    }
                }
                t -= step;
                if (!(t > 0.0f)) {
                    *countdown_a.timer = *countdown_a.restart;
                    DueStay(*e, a, side_a);
                    if (goes_on()) continue;
                    return stop(e + 1, true);
                }
                if (!b) continue;
                // The other side's timer may be the trigger's own (one receiver for both).
                *countdown_a.timer = t;
                if (b->countdown.Due()) {
                    StayTo(live_[e->pair].b, *b, a, pairs_[e->pair].point);
                    if (goes_on()) continue;
                    return stop(e + 1, true);
                }
                t = *countdown_a.timer;
            }
            *countdown_a.timer = t;
        } else {
            const Event* const start = e;
            for (; e != end; ++e) {
                stamp = LookedUp(e->ib, stamp);
                Side& b = sides_[e->ib];
                if (!b.ok || b.hears) {
                    side_b = b.ok ? &b : nullptr;
                    break;
                }
            }
            const auto count = static_cast<std::size_t>(e - start);
            if (count > 0 && side_a.receiver) {
                const std::size_t passed = Passed(side_a, count);
                if (passed < count) {
                    DueStay(start[passed], a, side_a);
                    return stop(start + passed + 1, true);
                }
            }
        }
        if (!side_b) return stop(e, false);
        // One whose other side hears stays: the trigger's side, then the other one.
        const LivePair& live = live_[e->pair];
        const glm::vec3& point = pairs_[e->pair].point;
        ++e;
        if (side_a.receiver && Due(side_a, countdown_a)) {
            StayTo(a, side_a, live.b, point);
            OtherAfter(live, point);
            return stop(e, true);
        }
        if (side_b->quiet) {
            if (side_b->receiver && Due(*side_b, side_b->countdown)) {
                StayTo(live.b, *side_b, a, point);
                return stop(e, true);
            }
        } else {
            SendTo(&live.b->object(), kCallbacks[Event::kStay], a, point, heard_);
            if (heard_ != heard) return stop(e, true);
        }
    }
}

[[gnu::always_inline]] inline std::size_t PhysicsWorld::RunEnd(const Event* events, std::size_t from,
                                                               std::size_t n) {
    const std::uint32_t ia = events[from].ia;
    std::uint32_t& guess = sides_[ia].run;
    std::size_t end = from + guess;
    if (guess > 0 && end <= n && events[end - 1].ia == ia && (end == n || events[end].ia != ia)) return end;
    end = from + 1;
    while (end < n && events[end].ia == ia) ++end;
    guess = static_cast<std::uint32_t>(end - from);
    return end;
}

std::size_t PhysicsWorld::QuietRun(const Event* events, std::size_t from, std::size_t n) {
    const std::uint32_t ia = events[from].ia;
    Collider* a = live_[events[from].pair].a;
    const std::size_t end = RunEnd(events, from, n);
    // After each handler the rest is taken up as a run starting there would take it.
    std::size_t i = from;
    do {
        // Both sides still there (as the whole path has it, else it drops the pair) and the
        // trigger's side quiet.
        Side& side_a = SideAt(ia);
        if (!side_a.ok || !side_a.quiet || !QuietUpToHandler(events, i, end, a, side_a)) break;
    } while (i < end);
    return i;
}

[[gnu::always_inline]] inline void PhysicsWorld::DueStay(const Event& e, Collider* a, const Side& side_a) {
    const LivePair& live = live_[e.pair];
    const glm::vec3& point = pairs_[e.pair].point;
    // While no switch moved since the other side was looked up, it hears as it was found then:
    // none without a receiver, a quiet one's receiver through its gate.
    const Side& b = sides_[live.ib];
    const std::uint64_t looked_up = b.stamp;
    StayTo(a, side_a, SideB(live), point);
    if (handles::SwitchStamp() != looked_up || (b.receiver && !b.quiet))
        OtherAfter(live, point);
    else if (b.receiver && Due(b, b.countdown))
        StayTo(live.b, b, a, point);
}

void PhysicsWorld::OtherAfter(const LivePair& live, const glm::vec3& point) {
    Collider* b = SideB(live);
    if (b && Wants(b->object(), Component::kContactStayCb))
        SendTo(&b->object(), kCallbacks[Event::kStay], SideA(live), point, heard_);
}

void PhysicsWorld::Deliver(const Event* events, std::size_t n) {
    for (std::size_t i = 0; i < n;) {
        const Event& e = events[i];
        ContactPair& p = pairs_[e.pair];
        if (p.id_a == 0) {
            ++i;
            continue;
        }
        // The pairs found in this stage keep their colliders at hand (nothing is freed while
        // delivering); a handle renewed meanwhile reads as gone, as through the pair's refs.
        const LivePair* live = e.pair < live_.size() ? &live_[e.pair] : nullptr;
        if (e.kind == Event::kStay && live) {
            const std::size_t quiet = QuietStays(events + i, n - i);
            if (quiet) {
                i += quiet;
                continue;
            }
        }
        ++i;
        auto side_a = [&] { return live ? SideA(*live) : p.a.Get(); };
        auto side_b = [&] { return live ? SideB(*live) : p.b.Get(); };
        Collider* a = side_a();
        Collider* b = side_b();
        const Callback& cb = kCallbacks[e.kind];
        if (e.kind != Event::kExit) {
            // Switched off, destroyed or re-registered by an earlier handler of this stage: the
            // contact is dropped (its exit, if any, comes from that change).
            const bool a_ok = a && a->physics_ == this && a->epoch_ == p.epoch_a && !a->IsBeingDestroyed();
            const bool b_ok = b && b->physics_ == this && b->epoch_ == p.epoch_b && !b->IsBeingDestroyed();
            if (!a_ok || !b_ok) {
                ++dropped_;
                if (e.kind == Event::kEnter)
                    p.id_a = 0;  // never entered: no exit later
                else
                    p.id_a = 0, p.id_b = 0;
                if (e.kind == Event::kStay && a_ok != b_ok) {
                    // The side still there hears the exit now.
                    Collider* there = a_ok ? a : b;
                    Collider* gone = a_ok ? b : a;
                    SendTo(&there->object(), kCallbacks[Event::kExit], gone, p.point, heard_);
                }
                continue;
            }
        }
        // To a's object about b, then to b's object about a (re-read: a handler may destroy). A
        // side none of whose components takes the callback is passed over.
        if (a && Wants(a->object(), cb.bit)) {
            SendTo(&a->object(), cb, b, p.point, heard_);
            a = side_a();
        }
        b = side_b();
        if (b && Wants(b->object(), cb.bit)) SendTo(&b->object(), cb, a, p.point, heard_);
    }
}

}  // namespace engine::physics
