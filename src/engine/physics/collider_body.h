#pragma once

// Bullet's side of a collider; only the physics sources include this.

#include <memory>

#include <btBulletCollisionCommon.h>
#include <glm/vec3.hpp>

namespace engine::physics {

struct ColliderBody {
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 dims{-1.0f};  // the shape's world size, as WorldDims gave it
    int layer = -1;
    bool trigger = false;
    bool in_world = false;
    std::size_t index = 0;  // slot in the physics world's list
};

}  // namespace engine::physics
