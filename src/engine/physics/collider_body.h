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
// glm::closestPointOnLine takes them, for the pose Bullet's object holds unless `stale` (the placing
// sets it with each new transform or shape it gives the object).
struct CapsuleSegment {
    bool stale = true;
    glm::vec3 a{0.0f}, b{0.0f}, direction{0.0f};
    float length = 0.0f;
};

struct alignas(64) ColliderBody {
    // Deeper chains are placed anew each step (a character's weapon or effect under its model's
    // bones sits six or seven levels down).
    static constexpr int kChain = 8;
    // What each contact stage's walk of the colliders reads of every collider, in the body's first
    // line, ahead of the chain and Bullet's large object.
    bool in_world = false;
    bool trigger = false;  // as placed
    // Placed since the contact stage last walked its pairs where their kept tests read another
    // centre or axis of it (or with another shape or filter): its pairs are to be walked again.
    bool reread = true;
    // Bullet's object got a new transform or shape (so a new update revision) since the contact
    // stage last looked.
    bool revised = true;
    int layer = -1;
    int chain_depth = 0;            // 0: not known, placed anew
    std::uint32_t walked_life = 0;  // the collider's life when the contact stage last looked
    glm::vec3 dims{-1.0f};          // the shape's world size, as WorldDims gave it
    std::uint64_t moved_in = 0;     // the broad phase's round in which the bounds last changed
    std::uint64_t epoch = 0;        // the collider's registration (as the physics world gave it)
    std::size_t index = 0;          // slot in the physics world's list
    PlacedLevel chain[kChain];
    glm::vec3 position{0.0f};  // the pose Bullet's object was last given
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::size_t layer_place = 0;    // place in the physics world's list of its layer (while in its world)
    std::uint64_t left_in = 0;      // the contact stages run when it last left, plus one (0: never)
    CapsuleSegment segment;         // a capsule's, as its pairs with spheres last asked
    std::uint64_t stay_stages = 0;  // as a trigger: the contact stages that delivered its stays
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
};

}  // namespace engine::physics
