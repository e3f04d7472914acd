#pragma once

#include <cstdint>

namespace engine {

// Frame time of one world. Integer microseconds inside, float seconds outside.
// Game time advances by the real frame delta times the time scale; the physics step is a fixed
// 0.02 s of game time, accumulated, at most kMaxPhysicsSteps per frame (the excess is dropped).
class Clock {
public:
    static constexpr std::int64_t kPhysicsStepMicros = 20000;
    static constexpr int kMaxPhysicsSteps = 8;

    // --- read side (seconds) ---
    // Game delta of this frame; inside a physics step the fixed step.
    float DeltaSeconds() const { return ToSeconds(DeltaMicros()); }
    // Real delta of this frame (not scaled).
    float UnscaledDeltaSeconds() const { return ToSeconds(unscaled_delta_us_); }
    // Game time at the start of this frame (inside a physics step: the step's time).
    float GameTimeSeconds() const { return ToSeconds(GameTimeMicros()); }
    // Real time since the world started, at the start of this frame.
    float RealTimeSeconds() const { return ToSeconds(real_us_); }
    float PhysicsStepSeconds() const { return ToSeconds(kPhysicsStepMicros); }
    float TimeScale() const { return time_scale_; }
    bool InPhysicsStep() const { return in_physics_step_; }
    std::uint64_t FrameCount() const { return frame_count_; }

    // --- read side (microseconds) ---
    std::int64_t DeltaMicros() const { return in_physics_step_ ? kPhysicsStepMicros : delta_us_; }
    std::int64_t UnscaledDeltaMicros() const { return unscaled_delta_us_; }
    std::int64_t GameTimeMicros() const { return in_physics_step_ ? physics_time_us_ : game_us_; }
    std::int64_t FrameGameTimeMicros() const { return game_us_; }
    std::int64_t RealTimeMicros() const { return real_us_; }

    // --- write side ---
    // Negative values are treated as 0.
    void SetTimeScale(float scale);
    // -1: as fast as possible. Read by the frame pacer.
    void SetTargetFrameRate(int fps) { target_frame_rate_ = fps; }
    int TargetFrameRate() const { return target_frame_rate_; }

    // Called by the world: start a frame whose real delta is `real_delta_us` (negative -> 0);
    // returns the number of physics steps the frame runs.
    int BeginFrame(std::int64_t real_delta_us);
    void BeginPhysicsStep();
    void EndPhysicsStep();

    static float ToSeconds(std::int64_t us) { return static_cast<float>(static_cast<double>(us) * 1e-6); }
    static std::int64_t ToMicros(double seconds);

private:
    std::int64_t delta_us_ = 0;
    std::int64_t unscaled_delta_us_ = 0;
    std::int64_t game_us_ = 0;
    std::int64_t real_us_ = 0;
    std::int64_t physics_time_us_ = 0;  // game time up to which physics has been stepped
    std::int64_t physics_accum_us_ = 0;
    float time_scale_ = 1.0f;
    bool in_physics_step_ = false;
    int target_frame_rate_ = -1;
    std::uint64_t frame_count_ = 0;
};

}  // namespace engine
