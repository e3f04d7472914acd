#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "support/test_world.h"

namespace {

using engine::Object;
using engine::physics::BoxCollider;
using engine::physics::CapsuleCollider;
using engine::physics::Collider;
using engine::physics::PhysicsWorld;
using engine::physics::QueryTriggers;
using engine::physics::RaycastHit;
using engine::physics::SphereCollider;

enum class Shape { kSphere, kCapsule, kBox };

// One collider of each kind at a given place, every one about 1 unit wide along x and z.
Collider* Make(engine::World& w, Shape shape, const glm::vec3& at, int layer = 0, bool trigger = false,
               const char* name = "Shape") {
    Object* o = w.CreateObject(name);
    o->SetPosition(at);
    o->SetLayer(layer);
    Collider* c = nullptr;
    switch (shape) {
        case Shape::kSphere: {
            auto* s = o->AddComponent<SphereCollider>();
            s->SetRadius(0.5f);
            c = s;
            break;
        }
        case Shape::kCapsule: {
            auto* s = o->AddComponent<CapsuleCollider>();
            s->SetRadius(0.5f);
            s->SetHeight(2.0f);
            c = s;
            break;
        }
        case Shape::kBox: {
            auto* s = o->AddComponent<BoxCollider>();
            s->SetSize(glm::vec3(1.0f));
            c = s;
            break;
        }
    }
    c->SetTrigger(trigger);
    return c;
}

struct QueryCase {
    const char* name;
    Shape shape;
    int layer;
    bool trigger;
    std::uint32_t mask;
    QueryTriggers triggers;
    bool hit;
};

class ShapeQueries : public ::testing::TestWithParam<QueryCase> {};

// A ray along +x from the origin, the shape centred at x = 5; the same shape for every query.
TEST_P(ShapeQueries, RayOverlapAndSweepAgree) {
    const QueryCase& q = GetParam();
    testsupport::TestWorld tw;
    auto& physics = tw->AddSystem<PhysicsWorld>();
    Collider* c = Make(tw.world(), q.shape, glm::vec3(5.0f, 0.0f, 0.0f), q.layer, q.trigger);

    RaycastHit hit;
    const bool got =
        physics.Raycast(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), &hit, 100.0f, q.mask, q.triggers);
    EXPECT_EQ(got, q.hit);
    if (got) {
        EXPECT_EQ(hit.collider.Get(), c);
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
        EXPECT_EQ(hit.object(), &c->object());
    }
    // Too short to reach it.
    EXPECT_FALSE(
        physics.Raycast(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), nullptr, 4.4f, q.mask, q.triggers));
    // Passing beside it.
    EXPECT_FALSE(physics.Raycast(glm::vec3(0.0f, 0.0f, 0.6f), glm::vec3(1.0f, 0.0f, 0.0f), nullptr, 100.0f,
                                 q.mask, q.triggers));
    EXPECT_EQ(
        physics.RaycastAll(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 100.0f, q.mask, q.triggers).size(),
        q.hit ? 1u : 0u);

    // Overlaps: just touching from the side, and just apart.
    EXPECT_EQ(physics.OverlapSphere(glm::vec3(3.6f, 0.0f, 0.0f), 1.0f, q.mask, q.triggers).size(),
              q.hit ? 1u : 0u);
    EXPECT_TRUE(physics.OverlapSphere(glm::vec3(3.4f, 0.0f, 0.0f), 1.0f, q.mask, q.triggers).empty());
    EXPECT_EQ(physics
                  .OverlapBox(glm::vec3(3.8f, 0.0f, 0.0f), glm::vec3(1.0f), glm::quat(1, 0, 0, 0), q.mask,
                              q.triggers)
                  .size(),
              q.hit ? 1u : 0u);
    EXPECT_EQ(physics
                  .OverlapCapsule(glm::vec3(3.8f, -1.0f, 0.0f), glm::vec3(3.8f, 1.0f, 0.0f), 1.0f, q.mask,
                                  q.triggers)
                  .size(),
              q.hit ? 1u : 0u);
    EXPECT_TRUE(physics
                    .OverlapBox(glm::vec3(3.0f, 0.0f, 0.0f), glm::vec3(1.0f), glm::quat(1, 0, 0, 0), q.mask,
                                q.triggers)
                    .empty());

    // A swept sphere of radius 0.25 meets the surface 0.25 earlier.
    RaycastHit sweep;
    const bool swept = physics.SphereCast(glm::vec3(0.0f), 0.25f, glm::vec3(1.0f, 0.0f, 0.0f), &sweep, 100.0f,
                                          q.mask, q.triggers);
    EXPECT_EQ(swept, q.hit);
    if (swept) {
        EXPECT_NEAR(sweep.distance, 4.25f, 2e-2f);
    }
}

constexpr std::uint32_t kAll = 0xFFFFFFFFu;
constexpr std::uint32_t kLayer8 = 1u << 8;

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeQueries,
    ::testing::Values(
        QueryCase{"SphereHit", Shape::kSphere, 0, false, kAll, QueryTriggers::kUseGlobal, true},
        QueryCase{"CapsuleHit", Shape::kCapsule, 0, false, kAll, QueryTriggers::kUseGlobal, true},
        QueryCase{"BoxHit", Shape::kBox, 0, false, kAll, QueryTriggers::kUseGlobal, true},
        QueryCase{"SphereMaskedOut", Shape::kSphere, 3, false, kLayer8, QueryTriggers::kUseGlobal, false},
        QueryCase{"CapsuleMaskedOut", Shape::kCapsule, 3, false, kLayer8, QueryTriggers::kUseGlobal, false},
        QueryCase{"BoxOnMaskLayer", Shape::kBox, 8, false, kLayer8, QueryTriggers::kUseGlobal, true},
        QueryCase{"SphereTriggerSeen", Shape::kSphere, 0, true, kAll, QueryTriggers::kUseGlobal, true},
        QueryCase{"CapsuleTriggerIgnored", Shape::kCapsule, 0, true, kAll, QueryTriggers::kIgnore, false},
        QueryCase{"BoxTriggerIgnored", Shape::kBox, 0, true, kAll, QueryTriggers::kIgnore, false},
        QueryCase{"BoxTriggerCollide", Shape::kBox, 0, true, kAll, QueryTriggers::kCollide, true},
        QueryCase{"SolidIgnoringTriggers", Shape::kSphere, 0, false, kAll, QueryTriggers::kIgnore, true}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

TEST(PhysicsQueries, AllHitsAreNearestFirstAndTiesGoByCreation) {
    testsupport::TestWorld tw;
    auto& physics = tw->AddSystem<PhysicsWorld>();
    // Made far to near, with two at the same distance (different heights the ray crosses alike).
    Collider* far = Make(tw.world(), Shape::kBox, glm::vec3(9.0f, 0.0f, 0.0f), 0, false, "Far");
    Collider* tie1 = Make(tw.world(), Shape::kSphere, glm::vec3(6.0f, 0.0f, 0.0f), 0, true, "Tie1");
    Collider* tie2 = Make(tw.world(), Shape::kSphere, glm::vec3(6.0f, 0.0f, 0.0f), 0, false, "Tie2");
    Collider* near = Make(tw.world(), Shape::kCapsule, glm::vec3(3.0f, 0.0f, 0.0f), 0, false, "Near");
    const auto hits = physics.RaycastAll(glm::vec3(0.0f), glm::vec3(2.0f, 0.0f, 0.0f), 100.0f);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].collider.Get(), near);
    EXPECT_EQ(hits[1].collider.Get(), tie1);
    EXPECT_EQ(hits[2].collider.Get(), tie2);
    EXPECT_EQ(hits[3].collider.Get(), far);
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);

    RaycastHit first;
    ASSERT_TRUE(physics.Raycast(glm::vec3(4.0f, 0.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), &first));
    EXPECT_EQ(first.collider.Get(), tie1);  // the tie goes to the older collider
    ASSERT_TRUE(physics.Raycast(glm::vec3(4.0f, 0.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), &first, 100.0f,
                                engine::physics::Layers::kAll, QueryTriggers::kIgnore));
    EXPECT_EQ(first.collider.Get(), tie2);

    const auto around = physics.OverlapSphere(glm::vec3(6.0f, 0.0f, 0.0f), 4.0f);
    ASSERT_EQ(around.size(), 4u);
    EXPECT_EQ(around[0], far);  // overlaps go by id, the order of creation
    EXPECT_EQ(around[3], near);
}

// Rays that pass a capsule by are told from those that graze it (the clear ones are never cast
// against it), and colliders a query skips are never hit while the others keep their order.
TEST(PhysicsQueries, RaysPastCapsulesAndSkippedColliders) {
    testsupport::TestWorld tw;
    auto& physics = tw->AddSystem<PhysicsWorld>();
    Collider* body = Make(tw.world(), Shape::kCapsule, glm::vec3(3.0f, 0.0f, 0.0f), 0, false, "Body");
    struct Case {
        glm::vec3 origin, direction;
        float length;
        bool hits;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 10, true},      {{0, 0, 0.45f}, {1, 0, 0}, 10, true},
        {{0, 0, 0.499f}, {1, 0, 0}, 10, true}, {{0, 0, 0.52f}, {1, 0, 0}, 10, false},
        {{0, 0.99f, 0}, {1, 0, 0}, 10, true},  {{0, 1.02f, 0}, {1, 0, 0}, 10, false},
        {{0, 0, 0}, {1, 0, 0}, 2.4f, false},   {{4, 0, 0}, {1, 0, 0}, 10, false},
        {{3, 0, -5}, {0, 0, 1}, 10, true},     {{3.6f, 0, -5}, {0, 0, 1}, 10, false},
        {{0, 0, 2}, {1, 0, -0.6f}, 10, true},  {{0, 0, 2}, {1, 0, -0.3f}, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.origin.x) + "," + std::to_string(c.origin.y) + "," +
                     std::to_string(c.origin.z));
        const auto hits = physics.RaycastAll(c.origin, c.direction, c.length);
        EXPECT_EQ(hits.size() == 1 && hits[0].collider.Get() == body, c.hits);
    }

    Collider* middle = Make(tw.world(), Shape::kCapsule, glm::vec3(6.0f, 0.0f, 0.0f), 0, false, "Middle");
    Collider* far = Make(tw.world(), Shape::kSphere, glm::vec3(9.0f, 0.0f, 0.0f), 0, false, "Far");
    const auto all = physics.RaycastAll(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 20.0f);
    ASSERT_EQ(all.size(), 3u);
    const auto some =
        physics.RaycastAll(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 20.0f, engine::physics::Layers::kAll,
                           QueryTriggers::kUseGlobal, [&](const Collider& c) { return &c == middle; });
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[0].collider.Get(), body);
    EXPECT_EQ(some[1].collider.Get(), far);
    EXPECT_EQ(some[0].distance, all[0].distance);
    EXPECT_EQ(some[1].distance, all[2].distance);
}

// A batch of rays gives exactly RaycastAll's answers (colliders, distances, points, normals, in
// order) for rays inside its box, grazing ones and skipped colliders included, and for a ray that
// leaves the box; a collider outside the box is still hit by a ray that reaches it.
TEST(PhysicsQueries, RayBatchAnswersAsRaycastAll) {
    testsupport::TestWorld tw;
    auto& physics = tw->AddSystem<PhysicsWorld>();
    std::vector<Collider*> made;
    const Shape shapes[] = {Shape::kSphere, Shape::kCapsule, Shape::kBox};
    for (int i = 0; i < 12; ++i)
        made.push_back(Make(tw.world(), shapes[i % 3],
                            glm::vec3(1.5f + 0.7f * static_cast<float>(i), 0.3f * static_cast<float>(i % 4),
                                      -1.2f + 0.45f * static_cast<float>(i % 6)),
                            i % 4 == 3 ? 5 : 0, i == 7));
    Collider* beyond = Make(tw.world(), Shape::kSphere, glm::vec3(20.0f, 0.5f, 0.0f), 0, false, "Beyond");
    const std::uint32_t mask = engine::physics::Layers::MaskOf(0);
    const auto skip = [&](const Collider& c) { return &c == made[4]; };
    const std::function<bool(const Collider&)> skipping = skip;
    auto batch = physics.BatchRays(glm::vec3(-0.1f, -0.1f, -4.0f), glm::vec3(10.0f, 2.5f, 4.0f), mask);
    struct Case {
        glm::vec3 origin, direction;
        float length;
    };
    std::vector<Case> cases;
    for (float angle = -20.0f; angle <= 20.0f; angle += 2.5f)
        for (float height : {0.0f, 0.5f, 1.0f, 1.6f})
            cases.push_back({glm::vec3(0.0f, height, 0.0f),
                             glm::vec3(std::cos(glm::radians(angle)), 0.0f, std::sin(glm::radians(angle))),
                             9.5f});
    cases.push_back({glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 25.0f});  // leaves the box
    std::size_t hits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction.z) + " at " + std::to_string(c.origin.y));
        const auto want =
            physics.RaycastAll(c.origin, c.direction, c.length, mask, QueryTriggers::kUseGlobal, skip);
        const auto got = batch.RaycastAll(c.origin, c.direction, c.length, skipping);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].collider.Get(), want[i].collider.Get());
            EXPECT_EQ(got[i].distance, want[i].distance);
            EXPECT_EQ(got[i].point, want[i].point);
            EXPECT_EQ(got[i].normal, want[i].normal);
            EXPECT_NE(got[i].collider.Get(), made[4]);
        }
        hits += got.size();
    }
    EXPECT_GT(hits, 20u);
    const auto last = batch.RaycastAll(cases.back().origin, cases.back().direction, 25.0f, skipping);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back().collider.Get(), beyond);
}

// A batch that passed colliders over answers as RaycastAll with a skip that passes them over (the
// others hit as before, in order); with every collider of its box passed over, a ray inside the
// box hits nothing and one that leaves the box still reaches a collider beyond it.
TEST(PhysicsQueries, RayBatchPassingCollidersOverAnswersAsRaycastAll) {
    testsupport::TestWorld tw;
    auto& physics = tw->AddSystem<PhysicsWorld>();
    std::vector<Collider*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(Make(
            tw.world(), i % 2 == 0 ? Shape::kCapsule : Shape::kSphere,
            glm::vec3(1.5f + 1.2f * static_cast<float>(i), 0.0f, -0.6f + 0.25f * static_cast<float>(i))));
    Collider* beyond = Make(tw.world(), Shape::kSphere, glm::vec3(20.0f, 0.0f, 0.0f), 0, false, "Beyond");
    auto batch = physics.BatchRays(glm::vec3(-0.1f, -0.1f, -4.0f), glm::vec3(10.0f, 1.5f, 4.0f),
                                   engine::physics::Layers::kAll);
    std::vector<const Collider*> passed;
    const std::function<bool(const Collider&)> skip = [&](const Collider& c) {
        return std::find(passed.begin(), passed.end(), &c) != passed.end();
    };
    const auto same = [&](const std::string& when) -> std::size_t {
        SCOPED_TRACE(when);
        std::size_t hits = 0;
        for (float angle = -20.0f; angle <= 20.0f; angle += 2.5f) {
            const glm::vec3 dir(std::cos(glm::radians(angle)), 0.0f, std::sin(glm::radians(angle)));
            const auto want = physics.RaycastAll(glm::vec3(0.0f), dir, 9.5f, engine::physics::Layers::kAll,
                                                 QueryTriggers::kUseGlobal, skip);
            const auto got = batch.RaycastAll(glm::vec3(0.0f), dir, 9.5f, skip);
            EXPECT_EQ(got.size(), want.size()) << angle;
            for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
                EXPECT_EQ(got[i].collider.Get(), want[i].collider.Get());
                EXPECT_EQ(got[i].distance, want[i].distance);
            }
            hits += got.size();
        }
        return hits;
    };
    const std::size_t before = same("nothing passed over");
    passed = {made[0], made[3]};
    batch.PassOver(skip);
    const std::size_t after = same("two passed over");
    EXPECT_GT(after, 0u);
    EXPECT_LT(after, before);
    passed.assign(made.begin(), made.end());
    batch.PassOver(skip);
    EXPECT_EQ(same("all passed over"), 0u);
    const auto leaving = batch.RaycastAll(glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f), 25.0f, skip);
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_EQ(leaving[0].collider.Get(), beyond);
}

// A batch on layers that hold few colliders (a monster's swing at the player, in a crowd of
// others) answers as RaycastAll while those colliders change: moved to another layer and back,
// switched off, destroyed, made anew, every collider joining the world again after a change of
// the collision matrix, triggers left out.
TEST(PhysicsQueries, RayBatchOnAFewCollidersAnswersAsRaycastAllThroughTheirChanges) {
    testsupport::TestWorld tw;
    auto& physics = tw->AddSystem<PhysicsWorld>();
    for (int i = 0; i < 14; ++i)
        Make(tw.world(), i % 2 == 0 ? Shape::kCapsule : Shape::kSphere,
             glm::vec3(1.5f + 0.6f * static_cast<float>(i), 0.0f, -2.0f + 0.3f * static_cast<float>(i)));
    constexpr int kFew = 5;
    Collider* a = Make(tw.world(), Shape::kCapsule, glm::vec3(3.0f, 0.0f, 0.4f), kFew, false, "A");
    Collider* b = Make(tw.world(), Shape::kSphere, glm::vec3(5.0f, 0.3f, -0.5f), kFew, true, "B (a trigger)");
    const std::uint32_t mask = engine::physics::Layers::MaskOf(kFew);
    const std::function<bool(const Collider&)> none;
    std::size_t hits = 0;
    auto same = [&](const std::string& when, QueryTriggers triggers) {
        SCOPED_TRACE(when);
        tw.Step(0.02);
        auto batch =
            physics.BatchRays(glm::vec3(-0.1f, -0.1f, -4.0f), glm::vec3(10.0f, 1.5f, 4.0f), mask, triggers);
        for (float angle = -20.0f; angle <= 20.0f; angle += 2.5f)
            for (float height : {0.0f, 0.6f}) {
                const glm::vec3 origin(0.0f, height, 0.0f);
                const glm::vec3 dir(std::cos(glm::radians(angle)), 0.0f, std::sin(glm::radians(angle)));
                const auto want = physics.RaycastAll(origin, dir, 9.5f, mask, triggers);
                const auto got = batch.RaycastAll(origin, dir, 9.5f, none);
                ASSERT_EQ(got.size(), want.size()) << angle << " at " << height;
                for (std::size_t i = 0; i < got.size(); ++i) {
                    EXPECT_EQ(got[i].collider.Get(), want[i].collider.Get());
                    EXPECT_EQ(got[i].distance, want[i].distance);
                    EXPECT_EQ(got[i].normal, want[i].normal);
                }
                hits += got.size();
            }
    };
    same("as made", QueryTriggers::kUseGlobal);
    same("without triggers", QueryTriggers::kIgnore);
    physics.layers().SetCollide(0, kFew, false);
    same("after a change of the matrix", QueryTriggers::kUseGlobal);
    a->object().SetLayer(0);
    same("A on another layer", QueryTriggers::kUseGlobal);
    a->object().SetLayer(kFew);
    b->SetEnabled(false);
    same("A back, B off", QueryTriggers::kUseGlobal);
    b->SetEnabled(true);
    Collider* c = Make(tw.world(), Shape::kCapsule, glm::vec3(7.0f, 0.0f, 0.9f), kFew, false, "C");
    same("B on, C made", QueryTriggers::kUseGlobal);
    tw->Destroy(&c->object());
    same("C destroyed", QueryTriggers::kUseGlobal);
    EXPECT_GT(hits, 40u);
}

// A batch's rays strike the colliders of the world's RaycastAll, in its order, for a crowd of capsules
// (upright, lying, tilted, of many sizes), spheres and boxes and rays of every kind: grazing a capsule's side
// or cap within a hair either way, level with the end of a capsule's segment, starting inside a
// body, crossing two bodies at the same distance (the tie goes by id), ending just short of a body
// or just inside it, with a skipped collider and one on another layer.
TEST(PhysicsQueries, RayBatchStrikesRaycastAllsCollidersInItsOrderInACrowd) {
    testsupport::TestWorld tw;
    auto& physics = tw->AddSystem<PhysicsWorld>();
    std::uint32_t seed = 12345;
    auto next = [&seed] {  // 0..1
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    struct Body {
        Collider* collider;
        glm::vec3 centre, axis;  // axis: half the segment, zero for a sphere
        float radius;
    };
    std::vector<Body> bodies;
    for (int i = 0; i < 40; ++i) {
        const glm::vec3 at(2.0f + 8.0f * next(), 1.5f * next() - 0.5f, 8.0f * next() - 4.0f);
        const float radius = 0.2f + 0.5f * next();
        if (i % 7 == 6) {
            auto* s = static_cast<SphereCollider*>(Make(tw.world(), Shape::kSphere, at));
            s->SetRadius(radius);
            bodies.push_back({s, at, glm::vec3(0.0f), radius});
            continue;
        }
        if (i % 11 == 10) {
            Make(tw.world(), Shape::kBox, at);
            continue;
        }
        auto* c = static_cast<CapsuleCollider*>(Make(tw.world(), Shape::kCapsule, at, i % 13 == 12 ? 5 : 0));
        c->SetRadius(radius);
        c->SetHeight(2.0f * radius + 2.0f * next());
        c->SetDirection(i % 5 == 4 ? 0 : (i % 5 == 3 ? 2 : 1));
        const glm::quat turn = i % 3 == 2
                                   ? glm::angleAxis(0.5f * next(), glm::normalize(glm::vec3(1, 0, next())))
                                   : glm::angleAxis(6.0f * next(), glm::vec3(0, 1, 0));
        c->object().SetRotation(turn);
        glm::vec3 up(0.0f);
        up[i % 5 == 4 ? 0 : (i % 5 == 3 ? 2 : 1)] = c->height() * 0.5f - radius;
        bodies.push_back({c, at, turn * up, radius});
    }
    // Two twins either side of a ray along x at z = 0, above the crowd: entered at the same distance.
    Collider* twin0 = Make(tw.world(), Shape::kCapsule, glm::vec3(12.0f, 8.0f, 0.3f));
    Collider* twin1 = Make(tw.world(), Shape::kCapsule, glm::vec3(12.0f, 8.0f, -0.3f));
    physics.SyncTransforms();
    const std::uint32_t mask = engine::physics::Layers::MaskOf(0);
    const Collider* skipped = bodies[3].collider;
    const std::function<bool(const Collider&)> skip = [&](const Collider& c) { return &c == skipped; };
    auto batch = physics.BatchRays(glm::vec3(-2.0f, -3.0f, -7.0f), glm::vec3(16.0f, 9.0f, 7.0f), mask);

    struct Case {
        glm::vec3 origin, direction;
        float length;
    };
    std::vector<Case> cases;
    cases.push_back({{0, 8, 0}, {1, 0, 0}, 14.0f});  // the twins
    cases.push_back({{0, 8, 0.3f}, {1, 0, 0}, 14.0f});
    for (const Body& b : bodies) {
        for (int k = 0; k < 60; ++k) {
            // Aimed past the body's axis at an offset around its radius (a hair either way too),
            // from outside it or from inside it, level with an end of its segment now and then.
            const float along = k % 4 == 0 ? (next() < 0.5f ? -1.0f : 1.0f) : 2.2f * next() - 1.1f;
            glm::vec3 target = b.centre + b.axis * along;
            glm::vec3 dir(2.0f * next() - 1.0f, k % 3 == 0 ? 0.0f : 0.6f * next() - 0.3f,
                          2.0f * next() - 1.0f);
            if (glm::length(dir) < 1e-3f) continue;
            dir = glm::normalize(dir);
            glm::vec3 side = glm::cross(dir, glm::vec3(0, 1, 0));
            side = glm::length(side) < 1e-3f ? glm::vec3(1, 0, 0) : glm::normalize(side);
            const float hair = (next() < 0.5f ? -1.0f : 1.0f) * (k % 2 == 0 ? 0.0005f : 0.005f) * next();
            const float offset = k % 5 == 0 ? b.radius * (2.0f * next() - 1.0f) : b.radius + hair;
            target += side * (next() < 0.5f ? offset : -offset);
            const float length = 0.5f + 5.0f * next();
            const float start = k % 6 == 5 ? 0.2f * next() : 1.0f + 3.0f * next();  // near the centre: inside
            cases.push_back({target - dir * start, dir, k % 7 == 0 ? start - b.radius + hair : length});
        }
    }
    std::size_t hits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.origin.x) + "," + std::to_string(c.origin.y) + "," +
                     std::to_string(c.origin.z) + " along " + std::to_string(c.direction.x) + "," +
                     std::to_string(c.direction.y) + "," + std::to_string(c.direction.z));
        std::vector<const Collider*> want;
        for (const RaycastHit& h :
             physics.RaycastAll(c.origin, c.direction, c.length, mask, QueryTriggers::kUseGlobal, skip))
            want.push_back(h.collider.Get());
        std::vector<const Collider*> struck;
        for (const RaycastHit& h : batch.RaycastAll(c.origin, c.direction, c.length, skip))
            struck.push_back(h.collider.Get());
        ASSERT_EQ(struck, want);
        hits += want.size();
    }
    EXPECT_GT(hits, cases.size() / 2);
    const auto twins = batch.RaycastAll(glm::vec3(0, 8, 0), glm::vec3(1, 0, 0), 14.0f, skip);
    ASSERT_EQ(twins.size(), 2u);
    EXPECT_EQ(twins[0].collider.Get(), twin0->id() < twin1->id() ? twin0 : twin1);
}

// A collider is placed where its whole object chain puts it: after a level of the chain moves,
// turns or is scaled (its own object, a parent, the root of a chain deeper than the levels a
// collider keeps; an uneven scale composes through the matrices), the next step shows a sphere
// where the object's matrices put its centre, at its radius from rays along each axis, and a
// capsule along the axis the object's rotation turns it to.
TEST(PhysicsQueries, PlacingFollowsEveryLevelOfTheChain) {
    struct Case {
        int depth;  // objects in the chain
        int moved;  // the level changed, 0 the colliders' own object
        bool uneven;
    };
    const Case cases[] = {{1, 0, false}, {3, 0, false},   {3, 2, false}, {3, 1, true},   {8, 7, false},
                          {9, 8, false}, {12, 11, false}, {12, 5, true}, {12, 0, false}, {12, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "depth " << c.depth << ", level " << c.moved << ", uneven " << c.uneven);
        testsupport::TestWorld tw;
        auto& physics = tw->AddSystem<PhysicsWorld>();
        std::vector<Object*> chain;  // from the colliders' object up to the root
        Object* parent = nullptr;
        for (int i = 0; i < c.depth; ++i) {
            parent = tw->CreateObject("Level" + std::to_string(i), parent);
            parent->SetLocalPosition(glm::vec3(0.5f, 0.25f, -0.25f));
            parent->SetLocalRotation(glm::angleAxis(0.2f, glm::normalize(glm::vec3(0.3f, 1.0f, 0.1f))));
            chain.insert(chain.begin(), parent);
        }
        Object* holder = chain.front();
        auto* sphere = holder->AddComponent<SphereCollider>();
        sphere->SetRadius(0.25f);
        sphere->SetCenter(glm::vec3(0.0f, 0.5f, 0.0f));
        auto* capsule = holder->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.2f);
        capsule->SetHeight(1.6f);
        capsule->SetCenter(glm::vec3(0.0f, -2.0f, 0.0f));
        tw.Step(0.02);
        Object* level = chain[static_cast<std::size_t>(c.moved)];
        level->SetLocalPosition(level->LocalPosition() + glm::vec3(4.0f, 1.0f, -3.0f));
        level->SetLocalRotation(glm::angleAxis(1.1f, glm::vec3(0.0f, 0.0f, 1.0f)) * level->LocalRotation());
        level->SetLocalScale(c.uneven ? glm::vec3(1.0f, 1.5f, 0.75f) : glm::vec3(1.5f));
        tw.Step(0.02);

        const glm::vec3 centre = sphere->WorldCenter();
        const float radius = sphere->bounds().extents.x;
        for (const glm::vec3& axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
            RaycastHit hit;
            ASSERT_TRUE(physics.Raycast(centre - axis * 20.0f, axis, &hit));
            EXPECT_EQ(hit.collider.Get(), sphere);
            EXPECT_NEAR(hit.distance, 20.0f - radius, 2e-3f);
        }
        // The capsule's end spheres lie along its axis as the object is turned: a probe inside an
        // end finds it, one beyond the end or beside the middle does not.
        const glm::vec3 dims = capsule->WorldDims(holder->LossyScale());  // radius, half the straight part
        const glm::vec3 along = holder->Rotation() * glm::vec3(0, 1, 0);
        const glm::vec3 beside = glm::normalize(glm::cross(along, glm::vec3(0.6f, 0.0f, 0.8f)));
        const glm::vec3 middle = capsule->WorldCenter();
        auto finds = [&](const glm::vec3& at) {
            const auto found = physics.OverlapSphere(at, 0.02f);
            return std::find(found.begin(), found.end(), capsule) != found.end();
        };
        for (const float side : {1.0f, -1.0f}) {
            EXPECT_TRUE(finds(middle + along * side * (dims.y + 0.5f * dims.x)));
            EXPECT_FALSE(finds(middle + along * side * (dims.y + dims.x + 0.15f)));
            EXPECT_FALSE(finds(middle + beside * side * (dims.x + 0.15f)));
        }
    }
}

TEST(PhysicsQueries, TransformScaleCentreAndSwitchesApply) {
    testsupport::TestWorld tw;
    auto& physics = tw->AddSystem<PhysicsWorld>();
    Object* parent = tw->CreateObject("Parent");
    parent->SetPosition(glm::vec3(10.0f, 0.0f, 0.0f));
    parent->SetLocalScale(glm::vec3(2.0f));
    Object* child = tw->CreateObject("Child", parent);
    auto* s = child->AddComponent<SphereCollider>();
    s->SetRadius(0.5f);
    s->SetCenter(glm::vec3(0.0f, 1.0f, 0.0f));  // world: 2 up (parent scale), radius 1
    const auto b = s->bounds();
    EXPECT_NEAR(b.center.x, 10.0f, 1e-5f);
    EXPECT_NEAR(b.center.y, 2.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), &hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

    // A box turned 45 degrees about y reaches out sqrt(2) / 2 along x.
    Object* turned = tw->CreateObject("Turned");
    turned->SetPosition(glm::vec3(0.0f, 0.0f, 5.0f));
    turned->SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    auto* box = turned->AddComponent<BoxCollider>();
    ASSERT_TRUE(physics.Raycast(glm::vec3(-5.0f, 0.0f, 5.0f), glm::vec3(1.0f, 0.0f, 0.0f), &hit));
    EXPECT_NEAR(hit.distance, 5.0f - 0.70710678f, 1e-3f);
    EXPECT_NEAR(box->bounds().extents.x, 0.70710678f, 1e-4f);

    // Moved objects are seen after the next physics step (or SyncTransforms).
    turned->SetPosition(glm::vec3(0.0f, 0.0f, 50.0f));
    EXPECT_TRUE(physics.Raycast(glm::vec3(-5.0f, 0.0f, 5.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    tw.Step(0.02);
    EXPECT_FALSE(physics.Raycast(glm::vec3(-5.0f, 0.0f, 5.0f), glm::vec3(1.0f, 0.0f, 0.0f)));

    // Off switch, inactive object: not seen; on again: seen at once.
    s->SetEnabled(false);
    EXPECT_FALSE(physics.Raycast(glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    s->SetEnabled(true);
    EXPECT_TRUE(physics.Raycast(glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    parent->SetActive(false);
    EXPECT_FALSE(physics.Raycast(glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    EXPECT_EQ(physics.ColliderCount(), 1u);

    // A ray that starts inside a collider does not hit it; a zero direction hits nothing.
    EXPECT_FALSE(physics.Raycast(glm::vec3(0.0f, 0.0f, 50.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(physics.Raycast(glm::vec3(-5.0f, 0.0f, 50.0f), glm::vec3(0.0f)));
}

// A long, thin box (a stage's ground): every ray through its top face hits it there, straight down
// or slanted like a camera's, also on a turned box; a ray along the face or past it misses.
TEST(PhysicsQueries, RaysStrikeALongThinBoxWhereTheyEnterIt) {
    testsupport::TestWorld tw;
    auto& physics = tw->AddSystem<PhysicsWorld>();
    Object* ground = tw->CreateObject("Ground");
    ground->SetPosition(glm::vec3(0.0f, -0.5f, 95.0f));
    ground->AddComponent<BoxCollider>()->SetSize(glm::vec3(28.0f, 1.0f, 210.0f));
    Object* turned = tw->CreateObject("Turned");
    turned->SetPosition(glm::vec3(100.0f, -0.5f, 0.0f));
    turned->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    turned->AddComponent<BoxCollider>()->SetSize(glm::vec3(28.0f, 1.0f, 150.0f));
    const glm::vec3 directions[] = {
        glm::vec3(0.0f, -1.0f, 0.0f), glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f)),
        glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f)), glm::normalize(glm::vec3(-0.2f, -0.5f, 0.9f))};
    int misses = 0, rays = 0;
    for (float x = -13.9f; x < 14.0f; x += 0.5f) {
        for (float z = -9.9f; z < 200.0f; z += 0.5f) {
            for (const glm::vec3& d : directions) {
                for (const glm::vec3& on :
                     {glm::vec3(x, 0.0f, z),
                      turned->Position() + glm::vec3(0.0f, 0.5f, 0.0f) +
                          turned->Rotation() * glm::vec3(x, 0.0f, (z - 95.0f) * 0.7f)}) {
                    RaycastHit hit;
                    ++rays;
                    if (!physics.Raycast(on - d * 30.0f, d, &hit, 100.0f) ||
                        glm::distance(hit.point, on) > 1e-3f || hit.normal.y < 0.999f)
                        ++misses;
                }
            }
        }
    }
    EXPECT_EQ(misses, 0) << "of " << rays;
    EXPECT_FALSE(
        physics.Raycast(glm::vec3(-20.0f, 0.01f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), nullptr, 35.0f));
    EXPECT_FALSE(physics.Raycast(glm::vec3(-15.0f, 5.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f)));
    RaycastHit side;
    ASSERT_TRUE(physics.Raycast(glm::vec3(-20.0f, -0.5f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), &side));
    EXPECT_NEAR(side.distance, 6.0f, 1e-4f);
    EXPECT_NEAR(side.normal.x, -1.0f, 1e-4f);
}

TEST(PhysicsLayers, NamesMasksAndMatrix) {
    engine::physics::Layers layers;
    EXPECT_EQ(layers.FromName("Default"), 0);
    EXPECT_EQ(layers.FromName("UI"), 5);
    EXPECT_TRUE(layers.SetName(8, "Ground"));
    EXPECT_TRUE(layers.SetName(9, "PlayerHit"));
    EXPECT_FALSE(layers.SetName(10, "Ground"));  // taken
    EXPECT_FALSE(layers.SetName(32, "Beyond"));
    EXPECT_EQ(layers.FromName("Missing"), -1);
    EXPECT_EQ(layers.Mask({"Ground", "PlayerHit", "Missing"}), (1u << 8) | (1u << 9));
    EXPECT_EQ(layers.Name(9), "PlayerHit");
    EXPECT_EQ(layers.Name(40), "");
    EXPECT_TRUE(layers.Collide(8, 9));
    layers.SetCollide(9, 8, false);
    EXPECT_FALSE(layers.Collide(8, 9));
    EXPECT_EQ(layers.CollisionMask(8) & (1u << 9), 0u);
}

// The same rays asked again while the bodies change between the asks (moved, turned, resized, given
// another shape axis, destroyed and another made in the same place) answer as a world that was never
// asked them: the very same distances and normals, bit for bit, from RaycastAll and Raycast alike.
TEST(PhysicsQueries, RaysAskedAgainAnswerAsNeverAsked) {
    struct Pose {
        glm::vec3 capsule, sphere;
        float yaw = 0.0f, radius = 0.5f;
        int axis = 1;
    };
    auto build = [](engine::World& w, const Pose& p) {
        auto* capsule =
            static_cast<CapsuleCollider*>(Make(w, Shape::kCapsule, p.capsule, 0, false, "Capsule"));
        capsule->SetRadius(p.radius);
        capsule->SetDirection(p.axis);
        capsule->object().SetRotation(glm::angleAxis(glm::radians(p.yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
        return std::pair<CapsuleCollider*, Collider*>(capsule,
                                                      Make(w, Shape::kSphere, p.sphere, 0, false, "Sphere"));
    };
    struct Ray {
        glm::vec3 origin, direction;
    };
    const Ray rays[] = {{{0, 0.3f, 0}, {1, 0, 0}},
                        {{0, 0.3f, 0}, {1, 0, 0.1f}},
                        {{0, -0.2f, 0.4f}, {1, 0, -0.05f}},
                        {{3, 0.1f, -4}, {0, 0, 1}}};
    auto ask = [&](PhysicsWorld& physics) {
        std::vector<std::string> out;
        for (const Ray& r : rays) {
            std::string line;
            for (const RaycastHit& h : physics.RaycastAll(r.origin, r.direction, 10.0f))
                line += h.collider->object().name() + " " + std::to_string(h.distance) + " " +
                        std::to_string(h.normal.x) + " " + std::to_string(h.normal.z) + "; ";
            RaycastHit first;
            if (physics.Raycast(r.origin, r.direction, &first, 10.0f))
                line += "first " + first.collider->object().name() + " " + std::to_string(first.distance);
            out.push_back(line);
        }
        return out;
    };
    const Pose poses[] = {
        {{3, 0, 0}, {6, 0, 0}},
        {{3, 0, 0}, {6, 0, 0}},                              // nothing changed
        {{3.2f, 0, 0.1f}, {6, 0, 0}},                        // the capsule moved
        {{3.2f, 0, 0.1f}, {6, 0, 0}, 30.0f},                 // turned
        {{3.2f, 0, 0.1f}, {6, 0, 0}, 30.0f, 0.7f},           // grown
        {{3.2f, 0, 0.1f}, {6, 0, 0}, 30.0f, 0.7f, 0},        // lying along x
        {{3.2f, 0, 0.1f}, {5.5f, 0.2f, 0}, 30.0f, 0.7f, 0},  // the sphere moved
    };
    testsupport::TestWorld asked;
    auto& physics = asked->AddSystem<PhysicsWorld>();
    std::pair<CapsuleCollider*, Collider*> bodies{nullptr, nullptr};
    // Each pose by changing the bodies, then once more by new bodies made in their place.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < std::size(poses); ++i) {
            SCOPED_TRACE("pass " + std::to_string(pass) + ", pose " + std::to_string(i));
            const Pose& p = poses[i];
            if (!bodies.first || pass == 1) {
                if (bodies.first) {
                    asked->Destroy(&bodies.first->object());
                    asked->Destroy(&bodies.second->object());
                    asked.Step(0.02);
                }
                bodies = build(asked.world(), p);
            } else {
                Object& o = bodies.first->object();
                o.SetPosition(p.capsule);
                o.SetRotation(glm::angleAxis(glm::radians(p.yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
                bodies.first->SetRadius(p.radius);
                bodies.first->SetDirection(p.axis);
                bodies.second->object().SetPosition(p.sphere);
            }
            physics.SyncTransforms();
            const auto first = ask(physics);
            EXPECT_EQ(ask(physics), first);  // asked again at once

            testsupport::TestWorld fresh;
            auto& reference = fresh->AddSystem<PhysicsWorld>();
            build(fresh.world(), p);
            reference.SyncTransforms();
            EXPECT_EQ(first, ask(reference));
        }
}

}  // namespace
