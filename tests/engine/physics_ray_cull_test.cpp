// The world's rays against capsules give Bullet's own answer where the world skips Bullet's cast
// (rays that pass a capsule by): each is checked against Bullet's ray test of the same capsule,
// asked directly, for rays grazing the surface, at the edge of the margin and just past it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "support/test_world.h"

namespace {

using engine::physics::CapsuleCollider;
using engine::physics::PhysicsWorld;
using engine::physics::RaycastHit;

struct Capsule {
    const char* name;
    glm::vec3 at;
    glm::quat turn;
    float radius, height;
    int axis;  // 0 x, 1 y, 2 z
};

// Bullet's collision world holding one capsule, asked as Bullet's users ask it.
class PlainBullet {
public:
    explicit PlainBullet(const Capsule& c) {
        // The segment between the end spheres' centres, as the collider's shape has it.
        const float half = std::max(0.0f, c.height * 0.5f - c.radius);
        if (c.axis == 0)
            shape_ = std::make_unique<btCapsuleShapeX>(c.radius, half * 2.0f);
        else if (c.axis == 2)
            shape_ = std::make_unique<btCapsuleShapeZ>(c.radius, half * 2.0f);
        else
            shape_ = std::make_unique<btCapsuleShape>(c.radius, half * 2.0f);
        btTransform t;
        t.setOrigin(btVector3(c.at.x, c.at.y, c.at.z));
        t.setRotation(btQuaternion(c.turn.x, c.turn.y, c.turn.z, c.turn.w));
        object_.setCollisionShape(shape_.get());
        object_.setWorldTransform(t);
        world_.addCollisionObject(&object_);
    }
    // The fraction of the segment where the ray enters, or -1 for none.
    float Fraction(const glm::vec3& from, const glm::vec3& to) {
        const btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
        btCollisionWorld::ClosestRayResultCallback cb(a, b);
        cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        world_.rayTest(a, b, cb);
        return cb.hasHit() ? static_cast<float>(cb.m_closestHitFraction) : -1.0f;
    }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &config_};
    std::unique_ptr<btCapsuleShape> shape_;
    btCollisionObject object_;
};

TEST(PhysicsRayCull, RaysPastACapsuleAnswerAsBulletsOwnTest) {
    const glm::quat level(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat tilt = glm::angleAxis(0.5f, glm::normalize(glm::vec3(1.0f, 0.0f, 0.4f)));
    const Capsule capsules[] = {
        {"a fighter", {0.504447f, 1.0f, 8.364639f}, level, 0.5f, 1.8f, 1},
        {"lying", {-3.0f, 0.25f, 2.0f}, glm::angleAxis(0.7f, glm::vec3(0, 1, 0)), 0.3f, 2.4f, 0},
        {"tilted", {6.0f, 1.5f, -4.0f}, tilt, 0.8f, 3.0f, 2},
        {"far off", {913.25f, 2.0f, -706.5f}, level, 0.45f, 2.0f, 1},
    };
    // Past the surface by these (negative: inside it), around where Bullet's cast stops and where
    // the world's margin ends.
    const float offsets[] = {-0.01f,  -0.001f, 0.0f,    0.0005f, 0.0009f, 0.001f, 0.0011f, 0.0015f,
                             0.0019f, 0.002f,  0.0021f, 0.0025f, 0.003f,  0.005f, 0.0099f, 0.0101f};
    std::size_t hits = 0, misses = 0;
    for (const Capsule& c : capsules) {
        testsupport::TestWorld tw;
        auto& physics = tw->AddSystem<PhysicsWorld>();
        engine::Object* o = tw->CreateObject(c.name);
        o->SetPosition(c.at);
        o->SetRotation(c.turn);
        auto* collider = o->AddComponent<CapsuleCollider>();
        collider->SetRadius(c.radius);
        collider->SetHeight(c.height);
        collider->SetDirection(c.axis);
        physics.SyncTransforms();
        PlainBullet plain(c);

        glm::vec3 up(0.0f);
        up[c.axis] = 1.0f;
        up = c.turn * up;
        const float half = std::max(0.0f, c.height * 0.5f - c.radius);
        for (float offset : offsets)
            for (int k = 0; k < 24; ++k) {
                // Across the axis at some height along the segment, or over an end sphere's top, from
                // all round.
                const float turn = 0.2618f * static_cast<float>(k);
                glm::vec3 across = glm::cross(up, glm::vec3(std::cos(turn), 0.31f, std::sin(turn)));
                across = glm::normalize(across);
                const glm::vec3 side = glm::normalize(glm::cross(up, across));
                const bool cap = k % 3 == 2;
                const glm::vec3 centre =
                    c.at + up * (cap ? half : half * (static_cast<float>(k % 5) * 0.4f - 0.8f));
                const glm::vec3 passing =
                    cap ? centre + up * (c.radius + offset) : centre + side * (c.radius + offset);
                const float before = 1.5f + 0.1f * static_cast<float>(k % 4),
                            length = 3.0f + 0.4f * static_cast<float>(k % 3);
                const glm::vec3 origin = passing - across * before;
                SCOPED_TRACE(std::string(c.name) + " past by " + std::to_string(offset) + " from " +
                             std::to_string(k));

                // The world's ray, and the same segment (made as the world makes it) asked of Bullet.
                const std::vector<RaycastHit> got = physics.RaycastAll(origin, across, length);
                const glm::vec3 dir = across / glm::length(across);
                const float fraction = plain.Fraction(origin, origin + dir * length);
                ASSERT_EQ(got.size(), fraction >= 0.0f ? 1u : 0u);
                if (got.empty()) {
                    ++misses;
                    continue;
                }
                ++hits;
                EXPECT_EQ(got[0].collider.Get(), collider);
                EXPECT_EQ(got[0].distance, fraction * length);
                RaycastHit first;
                ASSERT_TRUE(physics.Raycast(origin, across, &first, length));
                EXPECT_EQ(first.distance, got[0].distance);
            }
    }
    // Both sides of the surface were asked.
    EXPECT_GT(hits, 100u);
    EXPECT_GT(misses, 100u);
}

}  // namespace
