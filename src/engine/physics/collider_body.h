#pragma once

// Bullet's side of a collider; only the physics sources include this.

#include <cstdint>
#include <memory>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::physics {

// One level of the object chain a collider was last placed from: the object and its local pose.
struct PlacedLevel {
    const void* object = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

struct ColliderBody {
    // Deeper chains are placed anew each step (a character's weapon or effect under its model's
    // bones sits six or seven levels down).
    static constexpr int kChain = 8;
    // What each step's placing reads first, ahead of Bullet's large object.
    bool in_world = false;
    bool trigger = false;
    int layer = -1;
    int chain_depth = 0;    // 0: not known, placed anew
    glm::vec3 dims{-1.0f};  // the shape's world size, as WorldDims gave it
    PlacedLevel chain[kChain];
    glm::vec3 position{0.0f};  // the pose Bullet's object was last given
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::size_t index = 0;       // slot in the physics world's list
    std::uint64_t moved_in = 0;  // the broad phase's round in which the bounds last changed
    // Bullet's update revision and the collider's life when the contact stage last looked.
    int walked_revision = -1;
    std::uint32_t walked_life = 0;
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
};

}  // namespace engine::physics
