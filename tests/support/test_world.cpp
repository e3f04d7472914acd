/*
 * Steps a world frame by frame on a manual clock.
 */
#include "support/test_world.h"

#include <cmath>

namespace testsupport {

TestWorld::TestWorld() = default;

void TestWorld::Step(double dt) {
    target_seconds_ += dt;
    // Rounds the running total, not each step: steps of 1/30 s advance 33333, 33334 and 33333
    // microseconds, exactly 100000 together.
    const std::int64_t target_us = static_cast<std::int64_t>(std::llround(target_seconds_ * 1e6));
    real_clock().AdvanceMicros(target_us - advanced_us_);
    advanced_us_ = target_us;
    world_.Step();
}

void TestWorld::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void TestWorld::StepSeconds(double seconds, int fps) {
    const int frames = static_cast<int>(std::llround(seconds * fps));
    StepFrames(frames, 1.0 / fps);
}

}  // namespace testsupport
