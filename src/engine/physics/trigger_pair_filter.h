#pragma once

// The broad phase's filter of the pairs that reach the narrow phase; only the physics sources
// include this.

#include <btBulletCollisionCommon.h>

#include "engine/physics/layers.h"

namespace engine::physics {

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

}  // namespace engine::physics
