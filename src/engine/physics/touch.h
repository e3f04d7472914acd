#pragma once

// A touching pair as the contact stage's narrow phase finds it; only the physics sources include
// this.

#include <btBulletCollisionCommon.h>

namespace engine::physics {

class Collider;

// A touching pair found by the narrow phase in this contact stage.
struct Touch {
    Touch() {}  // filled in by the narrow phase (a list of them is sized before it runs)
    Touch(Collider* a_, Collider* b_, const btVector3& point_) : a(a_), b(b_), point(point_) {}
    Collider* a;
    Collider* b;
    btVector3 point;
};

}  // namespace engine::physics
