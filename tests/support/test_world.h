#pragma once

#include <cstdint>

#include "engine/world.h"

namespace testsupport {

// A world on a hand-driven real clock. Step(dt) advances the real clock by dt and runs one frame;
// the steps are kept exact in microseconds overall (30 steps of 1/30 s make exactly 1 s).
class TestWorld {
public:
    TestWorld();

    engine::World& world() { return world_; }
    engine::World* operator->() { return &world_; }
    engine::ManualRealClock& real_clock() { return *world_.ManualClock(); }

    void Step(double dt = 1.0 / 30.0);
    void StepFrames(int frames, double dt = 1.0 / 30.0);
    // Frames at `fps` covering `seconds` of real time.
    void StepSeconds(double seconds, int fps = 30);

private:
    engine::World world_;
    double target_seconds_ = 0.0;
    std::int64_t advanced_us_ = 0;
};

}  // namespace testsupport
