#pragma once

// Bullet's side of a collider; only the physics sources include this.

#include <memory>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::physics {

struct ColliderBody {
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 dims{-1.0f};     // the shape's world size, as WorldDims gave it
    glm::vec3 position{0.0f};  // the pose Bullet's object was last given
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int layer = -1;
    bool trigger = false;
    bool in_world = false;
    std::size_t index = 0;  // slot in the physics world's list
};

}  // namespace engine::physics
