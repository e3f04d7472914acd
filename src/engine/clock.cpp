/*
 * Turns each real frame delta into game time and a number of fixed physics steps, summed in whole
 * microseconds. BeginPhysicsStep must then run once for each step BeginFrame returned, since it is
 * what takes that step out of the accumulator. Until EndPhysicsStep, the getters answer with the
 * step's time and delta.
 */
#include "engine/clock.h"

#include <cmath>

namespace engine {

void Clock::SetTimeScale(float scale) {
    if (!(scale > 0.0f)) scale = 0.0f;  // negative and NaN stop game time
    time_scale_ = scale;
}

std::int64_t Clock::ToMicros(double seconds) {
    if (!std::isfinite(seconds)) return seconds > 0 ? INT64_MAX / 4 : 0;
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

int Clock::BeginFrame(std::int64_t real_delta_us) {
    if (real_delta_us < 0) real_delta_us = 0;
    ++frame_count_;
    unscaled_delta_us_ = real_delta_us;
    real_us_ += real_delta_us;
    delta_us_ = static_cast<std::int64_t>(std::llround(static_cast<double>(real_delta_us) * time_scale_));
    game_us_ += delta_us_;
    physics_accum_us_ += delta_us_;
    // From an empty accumulator, 50000 us at scale 1 gives 2 steps and leaves 10000 for later
    // frames.
    std::int64_t steps = physics_accum_us_ / kPhysicsStepMicros;
    if (steps > kMaxPhysicsSteps) {
        // Too far behind: run the maximum and let physics time catch up with game time.
        physics_time_us_ += (steps - kMaxPhysicsSteps) * kPhysicsStepMicros;
        physics_accum_us_ -= (steps - kMaxPhysicsSteps) * kPhysicsStepMicros;
        steps = kMaxPhysicsSteps;
    }
    return static_cast<int>(steps);
}

void Clock::BeginPhysicsStep() {
    in_physics_step_ = true;
    physics_accum_us_ -= kPhysicsStepMicros;
    physics_time_us_ += kPhysicsStepMicros;
}

void Clock::EndPhysicsStep() { in_physics_step_ = false; }

}  // namespace engine
