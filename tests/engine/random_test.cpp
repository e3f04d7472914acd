#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/random.h"

namespace {

TEST(Random, SequenceIsFixedForASeed) {
    // Reference values of the documented xorshift128 seeding, computed independently.
    engine::Random r(42);
    const std::uint32_t expected[] = {4076870683u, 2922739962u, 1700172395u, 2620808347u, 1864723394u};
    for (std::uint32_t e : expected) EXPECT_EQ(r.NextUInt(), e);
    engine::Random zero(0);
    EXPECT_EQ(zero.NextUInt(), 1900725526u);
    EXPECT_EQ(zero.seed(), 0u);
}

TEST(Random, SameSeedRepeatsAndReseedRestarts) {
    engine::Random a(7), b(7), c(8);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) {
        float va = a.Range(0.0f, 360.0f);
        EXPECT_EQ(va, b.Range(0.0f, 360.0f));
        first.push_back(va);
        EXPECT_EQ(a.Range(-5, 5), b.Range(-5, 5));
        EXPECT_EQ(a.InsideUnitSphere(), b.InsideUnitSphere());
    }
    EXPECT_NE(a.NextUInt(), c.NextUInt());

    auto saved = a.state();
    const std::uint32_t next = a.NextUInt();
    a.set_state(saved);
    EXPECT_EQ(a.NextUInt(), next);

    a.Seed(7);
    EXPECT_EQ(a.Range(0.0f, 360.0f), first[0]);
}

TEST(Random, IntRangeExcludesTheTop) {
    engine::Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        int v = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(v, std::numeric_limits<int>::max());
        int w = r.Range(-10, -7);
        ASSERT_GE(w, -10);
        ASSERT_LE(w, -8);
    }
}

TEST(Random, FloatRangeAndValueIncludeBothEnds) {
    engine::Random r(3);
    for (int i = 0; i < 5000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float f = r.Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        float g = r.Range(3.0f, 2.0f);
        ASSERT_GE(g, 2.0f);
        ASSERT_LE(g, 3.0f);
    }
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
    // Both ends are reached: with x = 0 the next word is w ^ (w >> 19), so these states draw a
    // word whose low 23 bits are all set, and one whose are all clear.
    engine::Random ends(0);
    ends.set_state({0, 1, 1, 0x7FFFF0u});
    EXPECT_EQ(ends.Range(2.0f, 3.0f), 3.0f);
    ends.set_state({0, 1, 1, 0});
    EXPECT_EQ(ends.Range(2.0f, 3.0f), 2.0f);
    ends.set_state({0, 0, 0, 0});  // replaced by a valid state, never stuck at zero
    EXPECT_NE(ends.NextUInt(), 0u);
}

TEST(Random, UnitShapes) {
    engine::Random r(11);
    glm::vec2 circle_sum(0.0f);
    for (int i = 0; i < 3000; ++i) {
        glm::vec2 c = r.InsideUnitCircle();
        ASSERT_LE(glm::length(c), 1.0f + 1e-5f);
        circle_sum += c;
        glm::vec3 s = r.InsideUnitSphere();
        ASSERT_LE(glm::length(s), 1.0f + 1e-5f);
        glm::vec3 on = r.OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
    }
    // Roughly centred: a fault such as a radius without the square root still passes, but a
    // one-sided shape does not.
    EXPECT_LT(glm::length(circle_sum / 3000.0f), 0.05f);
}

TEST(Random, DefaultInstanceReseeds) {
    engine::SeedDefaultRandom(99);
    EXPECT_EQ(engine::DefaultRandom().seed(), 99u);
    const int a = engine::DefaultRandom().Range(0, 1000000);
    engine::SeedDefaultRandom(99);
    EXPECT_EQ(engine::DefaultRandom().Range(0, 1000000), a);
    EXPECT_EQ(&engine::DefaultRandom(), &engine::DefaultRandom());
}

}  // namespace
