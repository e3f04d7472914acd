/*
 * Turns one stream of 32-bit words into integers, floats and points. NextUInt does the stepping of
 * the four-word state, and the other draws build on it, so the number and order of calls decide
 * every later result. Seed and set_state restart the stream at a known place.
 */
#include "engine/random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

// The chain cannot give an all-zero state: seed 0 already makes y_ equal 1.
void Random::Seed(std::uint32_t seed) {
    seed_ = seed;
    x_ = seed;
    y_ = x_ * 1812433253u + 1u;
    z_ = y_ * 1812433253u + 1u;
    w_ = z_ * 1812433253u + 1u;
}

void Random::set_state(const State& s) {
    x_ = s.x;
    y_ = s.y;
    z_ = s.z;
    w_ = s.w;
    if ((x_ | y_ | z_ | w_) == 0) w_ = 1;  // the all-zero state would repeat zero for ever
}

std::uint32_t Random::NextUInt() {
    std::uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracting in 64 bits avoids signed overflow on wide ranges. For Range(-2, 3) the span is
    // 5, and word 13 gives -2 + 3 = 1.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + NextUInt() % span);
}

float Random::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float min, float max) {
    const float v = Value();
    if (v >= 1.0f) return max;
    const float r = min + (max - min) * v;
    // Rounding may step past an end; the bounds are sorted because std::clamp needs low before
    // high.
    return std::clamp(r, std::min(min, max), std::max(min, max));
}

glm::vec2 Random::InsideUnitCircle() {
    const float angle = kTwoPi * Value();
    // The square root spreads points evenly by area: a draw of 0.25 gives radius 0.5, which
    // encloses a quarter of the disc.
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

glm::vec3 Random::OnUnitSphere() {
    const float z = 2.0f * Value() - 1.0f;
    const float longitude = kTwoPi * Value();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(longitude), r * std::sin(longitude), z};
}

glm::vec3 Random::InsideUnitSphere() {
    const glm::vec3 direction = OnUnitSphere();
    return direction * std::cbrt(Value());
}

Random& DefaultRandom() {
    static Random instance{std::random_device{}()};
    return instance;
}

void SeedDefaultRandom(std::uint32_t seed) { DefaultRandom().Seed(seed); }

}  // namespace engine
