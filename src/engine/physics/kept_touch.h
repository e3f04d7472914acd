#pragma once

// The kept narrow-phase answer of a sphere's pair with a sphere or a capsule; only the physics
// sources include this.

#include <btBulletCollisionCommon.h>

#include "engine/physics/collider_body.h"

namespace engine::physics {

class Collider;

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
inline bool Keepable(const btCollisionObject* o0, const btCollisionObject* o1) {
    const int t0 = o0->getCollisionShape()->getShapeType(), t1 = o1->getCollisionShape()->getShapeType();
    if (t0 == SPHERE_SHAPE_PROXYTYPE) return t1 == SPHERE_SHAPE_PROXYTYPE || t1 == CAPSULE_SHAPE_PROXYTYPE;
    return t0 == CAPSULE_SHAPE_PROXYTYPE && t1 == SPHERE_SHAPE_PROXYTYPE;
}

}  // namespace engine::physics
