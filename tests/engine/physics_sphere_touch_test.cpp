// Two spheres touch in the world exactly where Bullet's own sphere-sphere test says they do, at
// the very point it gives: each pair is checked against that test, asked directly, for spheres
// just touching, just apart, deep inside each other, on one centre, with tiny radii, far from the
// origin and with the pair's objects in either order.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/touch_result.h"
#include "support/test_world.h"

namespace {

using engine::physics::PhysicsWorld;
using engine::physics::SphereCollider;
using engine::physics::TouchResult;

// Bullet's sphere-sphere test of two spheres, the first one's object as the test's first.
struct PlainSpheres {
    TouchResult Ask(const glm::vec3& at0, float r0, const glm::vec3& at1, float r1) {
        btSphereShape shape0(r0), shape1(r1);
        btCollisionObject object0, object1;
        Place(object0, shape0, at0);
        Place(object1, shape1, at1);
        const btCollisionObjectWrapper w0(nullptr, &shape0, &object0, object0.getWorldTransform(), -1, -1);
        const btCollisionObjectWrapper w1(nullptr, &shape1, &object1, object1.getWorldTransform(), -1, -1);
        btCollisionAlgorithm* algorithm =
            dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        TouchResult r(&w0, &w1);
        algorithm->processCollision(&w0, &w1, btDispatcherInfo(), &r);
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        return r;
    }
    static void Place(btCollisionObject& o, btSphereShape& shape, const glm::vec3& at) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(at.x, at.y, at.z));
        o.setCollisionShape(&shape);
        o.setWorldTransform(t);
    }
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PhysicsSphereTouch, TwoSpheresTouchAsBulletsOwnTestAnswers) {
    struct Case {
        const char* name;
        glm::vec3 centre;
        float radius;
    };
    // The trigger's centres and radii; the other sphere is placed about each.
    const Case centres[] = {
        {"a monster's sense", {0.504447f, 1.0f, 8.364639f}, 5.0f},
        {"small", {-3.0f, 0.25f, 2.0f}, 0.3f},
        {"far off", {913.25f, 2.0f, -706.5f}, 2.0f},
        {"at the origin", {0.0f, 0.0f, 0.0f}, 1.0f},
    };
    const float other_radii[] = {0.5f, 2.0f, 5.0f};
    // How far the other sphere's surface lies past the trigger's (negative: inside it), as parts
    // of the radii together, around where they stop touching.
    const float past[] = {-1.0f, -0.999999f, -0.5f, -0.01f, -1e-6f, 0.0f, 1e-7f, 1e-6f, 1e-5f, 0.01f};
    PlainSpheres plain;
    std::size_t touching = 0, apart = 0;
    for (const Case& c : centres)
        for (float other_radius : other_radii) {
            // One world for the pair: the other sphere moves from case to case.
            testsupport::TestWorld tw;
            auto& physics = tw->AddSystem<PhysicsWorld>();
            engine::Object* sense = tw->CreateObject("Sense");
            sense->SetPosition(c.centre);
            auto* s = sense->AddComponent<SphereCollider>();
            s->SetRadius(c.radius);
            s->SetTrigger(true);
            engine::Object* other = tw->CreateObject("Other");
            other->AddComponent<SphereCollider>()->SetRadius(other_radius);
            for (float part : past)
                for (int k = 0; k < 12; ++k) {
                    const float turn = 0.5236f * static_cast<float>(k) + 0.1f;
                    const glm::vec3 dir = glm::normalize(
                        glm::vec3(std::cos(turn), 0.37f * static_cast<float>(k % 3) - 0.3f, std::sin(turn)));
                    const float reach = (c.radius + other_radius) * (1.0f + part);
                    const glm::vec3 other_at = c.centre + dir * reach;
                    SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(other_radius) + " past by " +
                                 std::to_string(part) + " from " + std::to_string(k));
                    other->SetPosition(other_at);
                    tw.Step(0.02);

                    const TouchResult bullet = plain.Ask(c.centre, c.radius, other_at, other_radius);
                    const std::vector<engine::physics::ContactPair> got = physics.Contacts();
                    ASSERT_EQ(got.size(), bullet.touching ? 1u : 0u);
                    if (got.empty()) {
                        ++apart;
                        continue;
                    }
                    ++touching;
                    for (int i = 0; i < 3; ++i)
                        EXPECT_TRUE(SameBits(got[0].point[i], bullet.point[i]))
                            << i << ": " << got[0].point[i] << " against " << bullet.point[i];
                }
        }
    // Both sides of the edge were asked.
    EXPECT_GT(touching, 100u);
    EXPECT_GT(apart, 100u);
}

// Spheres on one centre (or closer than Bullet's epsilon) touch along Bullet's fallback normal.
TEST(PhysicsSphereTouch, SpheresOnOneCentreTouchAsBulletsOwnTestAnswers) {
    const glm::vec3 at(2.0f, 1.0f, -4.0f);
    const glm::vec3 nudges[] = {{0, 0, 0}, {1e-7f, 0, 0}, {0, -2e-7f, 0}, {0, 0, 5e-7f}, {1e-3f, 0, 0}};
    PlainSpheres plain;
    for (const glm::vec3& nudge : nudges) {
        SCOPED_TRACE(std::to_string(nudge.x) + "," + std::to_string(nudge.y) + "," + std::to_string(nudge.z));
        testsupport::TestWorld tw;
        auto& physics = tw->AddSystem<PhysicsWorld>();
        engine::Object* sense = tw->CreateObject("Sense");
        sense->SetPosition(at);
        auto* s = sense->AddComponent<SphereCollider>();
        s->SetRadius(1.5f);
        s->SetTrigger(true);
        engine::Object* other = tw->CreateObject("Other");
        other->SetPosition(at + nudge);
        other->AddComponent<SphereCollider>()->SetRadius(0.5f);
        tw.Step(0.02);
        const TouchResult bullet = plain.Ask(at, 1.5f, at + nudge, 0.5f);
        ASSERT_TRUE(bullet.touching);
        const std::vector<engine::physics::ContactPair> got = physics.Contacts();
        ASSERT_EQ(got.size(), 1u);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameBits(got[0].point[i], bullet.point[i])) << i;
    }
}

// Placings whose edge cases sit on exact values: spheres touching exactly or one step of a float
// apart along an axis, tiny radii, centres far out where a float's step is large, and pairs whose
// objects join the world in the other order or are both triggers (Bullet's test then takes them
// the other way round, which moves the point to the other sphere's side).
TEST(PhysicsSphereTouch, ExactPlacingsTouchAsBulletsOwnTestAnswers) {
    struct Case {
        const char* name;
        glm::vec3 at0;  // the sense's centre
        float r0;
        glm::vec3 at1;  // the other's centre
        float r1;
        bool other_first;    // the other joins the world first
        bool other_trigger;  // both are triggers
    };
    const float just_apart = std::nextafter(1.5f, 2.0f);
    const Case cases[] = {
        {"touching exactly", {0, 0, 0}, 1.0f, {1.5f, 0, 0}, 0.5f, false, false},
        {"touching exactly, the other first", {0, 0, 0}, 1.0f, {0, -1.5f, 0}, 0.5f, true, false},
        {"one step apart", {0, 0, 0}, 1.0f, {just_apart, 0, 0}, 0.5f, false, false},
        {"one step apart, the other first", {0, 0, 0}, 1.0f, {0, 0, just_apart}, 0.5f, true, false},
        {"tiny radii overlapping", {1, 1, 1}, 1e-3f, {1.0015f, 1.0004f, 1}, 1e-3f, false, false},
        {"tiny radii apart", {1, 1, 1}, 2e-4f, {1.0005f, 1, 1}, 2e-4f, false, false},
        {"a tiny sphere in a large one", {-2, 0.5f, 3}, 4.0f, {-1.25f, 0.75f, 2.5f}, 1e-3f, true, false},
        {"far out", {1e5f, 3, -2e5f}, 2.0f, {1e5f + 1.5f, 4.5f, -2e5f}, 1.0f, false, false},
        {"far out, the other first",
         {1e5f, 3, -2e5f},
         2.0f,
         {1e5f - 2.0f, 3, -2e5f + 1.0f},
         1.0f,
         true,
         false},
        {"very far out", {4e6f, 0, 4e6f}, 5.0f, {4e6f + 3.0f, 1, 4e6f - 2.5f}, 1.0f, false, false},
        {"very far out, on one centre", {4e6f, 2, -4e6f}, 5.0f, {4e6f, 2, -4e6f}, 1.0f, true, false},
        {"two triggers", {0, 1, 0}, 1.0f, {0.75f, 1.5f, -0.25f}, 0.75f, false, true},
        {"two triggers, the other first", {0, 1, 0}, 1.0f, {0.75f, 1.5f, -0.25f}, 0.75f, true, true},
    };
    PlainSpheres plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TestWorld tw;
        auto& physics = tw->AddSystem<PhysicsWorld>();
        engine::Object* other = nullptr;
        const auto add_other = [&] {
            other = tw->CreateObject("Other");
            other->SetPosition(c.at1);
            auto* o = other->AddComponent<SphereCollider>();
            o->SetRadius(c.r1);
            o->SetTrigger(c.other_trigger);
        };
        if (c.other_first) add_other();
        engine::Object* sense = tw->CreateObject("Sense");
        sense->SetPosition(c.at0);
        auto* s = sense->AddComponent<SphereCollider>();
        s->SetRadius(c.r0);
        s->SetTrigger(true);
        if (!c.other_first) add_other();
        tw.Step(0.02);

        // Bullet's test takes the pair's objects in the order they joined its world.
        const TouchResult bullet =
            c.other_first ? plain.Ask(c.at1, c.r1, c.at0, c.r0) : plain.Ask(c.at0, c.r0, c.at1, c.r1);
        const std::vector<engine::physics::ContactPair> got = physics.Contacts();
        ASSERT_EQ(got.size(), bullet.touching ? 1u : 0u);
        if (got.empty()) continue;
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(SameBits(got[0].point[i], bullet.point[i]))
                << i << ": " << got[0].point[i] << " against " << bullet.point[i];
    }
}

}  // namespace
