#pragma once

// The seedable random generator with the original runtime's range rules.
//
// Algorithm (fixed, so a seed repeats on every platform and standard library): Marsaglia's
// xorshift128 over four 32-bit words. Seeding with s sets x = s, then y, z, w each to
// previous * 1812433253 + 1 (mod 2^32). Every draw below consumes a fixed number of words:
//   NextUInt        one word
//   Range(int,int)  one word: min + word mod (max - min); min when max <= min
//   Value           one word: (word & 0x7FFFFF) / 8388607, so 0 and 1 are both reachable
//   Range(float,float)  one Value: min + (max - min) * v, max itself at v = 1
//   InsideUnitCircle    two Values: angle 2 pi v1, radius sqrt(v2)
//   OnUnitSphere        two Values: z = 2 v1 - 1, longitude 2 pi v2
//   InsideUnitSphere    three Values: OnUnitSphere scaled by cbrt(v3)
//
// The process-wide generator (`DefaultRandom`) is what game code draws from; `--seed N` reseeds it
// at start-up so that a whole battle repeats exactly.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 0) { Seed(seed); }

    void Seed(std::uint32_t seed);
    std::uint32_t seed() const { return seed_; }

    std::uint32_t NextUInt();
    // An integer in [min, max): max is never returned; min when max <= min.
    int Range(int min, int max);
    // A float in [min, max], both ends included (min and max may come in either order).
    float Range(float min, float max);
    // A float in [0, 1], both ends included.
    float Value();
    glm::vec2 InsideUnitCircle();
    glm::vec3 InsideUnitSphere();
    glm::vec3 OnUnitSphere();

    // The full state, for saving and restoring a run.
    struct State {
        std::uint32_t x, y, z, w;
        friend bool operator==(const State&, const State&) = default;
    };
    State state() const { return {x_, y_, z_, w_}; }
    void set_state(const State& s);

private:
    std::uint32_t seed_ = 0;
    std::uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

// The process-wide generator. Seeded from the system's entropy at start unless SeedDefaultRandom
// is called; `DefaultRandom().seed()` tells which seed the run used.
Random& DefaultRandom();
void SeedDefaultRandom(std::uint32_t seed);

}  // namespace engine
