#pragma once

// The contact stage's narrow phase of one broad-phase pair (the kept answers of spheres' pairs
// worked out in place, Bullet's tests for the others); only the physics sources include this.

#include <utility>

#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_body.h"
#include "engine/physics/kept_touch.h"
#include "engine/physics/touch.h"
#include "engine/physics/touch_result.h"

namespace engine::physics {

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

}  // namespace engine::physics
