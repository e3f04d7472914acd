#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::physics {

// The narrow phase's answer for one pair without the persistent manifold's point cache: whether
// the shapes touch (a point at or below zero distance) and the first such point, midway between
// the two surfaces.
struct TouchResult : btManifoldResult {
    TouchResult(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1)
        : btManifoldResult(w0, w1) {}
    bool touching = false;
    btVector3 point{0, 0, 0};
    void addContactPoint(const btVector3& normal_on_b, const btVector3& point_on_b, btScalar depth) override {
        if (touching || depth > 0) return;
        touching = true;
        point = point_on_b + normal_on_b * (depth * btScalar(0.5));
    }
};

}  // namespace engine::physics
