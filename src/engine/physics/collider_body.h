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

// A capsule's segment between the centres of its end spheres, its length and direction, as
// glm::closestPointOnLine takes them, for Bullet's update revision they were found for.
struct CapsuleSegment {
    int revision = -1;
    glm::vec3 a{0.0f}, b{0.0f}, direction{0.0f};
    float length = 0.0f;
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
    std::size_t index = 0;        // slot in the physics world's list
    std::size_t layer_place = 0;  // place in the physics world's list of its layer (while in its world)
    std::uint64_t moved_in = 0;   // the broad phase's round in which the bounds last changed
    // Bullet's update revision and the collider's life when the contact stage last looked.
    int walked_revision = -1;
    std::uint32_t walked_life = 0;
    // Placed since the contact stage last walked its pairs where their kept tests read another
    // centre or axis of it (or with another shape or filter): its pairs are to be walked again.
    bool reread = true;
    std::uint64_t left_in = 0;  // the contact stages run when it last left, plus one (0: never)
    CapsuleSegment segment;     // a capsule's, as its pairs with spheres last asked
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
};

}  // namespace engine::physics
