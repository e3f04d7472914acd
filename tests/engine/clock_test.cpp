/*
 * Checks how the clock turns frame time into game time and fixed physics steps. Some tests run a
 * whole world and count the steps a component receives; others feed microsecond deltas straight to
 * a clock. Time scale affects game time and the steps due, while real time runs on unscaled.
 */
#include <gtest/gtest.h>

#include "engine/clock.h"
#include "support/test_world.h"

namespace {

class StepCounter : public engine::Component {
public:
    int steps = 0;
    float step_delta = 0.0f;
    void OnPhysicsStep() override {
        ++steps;
        // Read during a physics step, the delta is the fixed step length, not the frame's.
        step_delta = world().clock().DeltaSeconds();
    }
};

struct ScaleCase {
    float scale;
    int expected_steps;
};

TEST(Clock, PhysicsStepsOverOneSecondOf30FpsFrames) {
    // 0.02 s steps of game time: 1 s game time = 50 steps; 0.15 s = 7; 0.01 s = 0; 0 = 0.
    for (const ScaleCase c :
         {ScaleCase{1.0f, 50}, ScaleCase{0.15f, 7}, ScaleCase{0.01f, 0}, ScaleCase{0.0f, 0}}) {
        // A new world per case, so no game time left short of a step carries over.
        testsupport::TestWorld tw;
        auto* counter = tw->CreateObject("C")->AddComponent<StepCounter>();
        tw->clock().SetTimeScale(c.scale);
        tw.StepSeconds(1.0, 30);
        EXPECT_EQ(counter->steps, c.expected_steps) << "time scale " << c.scale;
        EXPECT_NEAR(tw->clock().RealTimeSeconds(), 1.0f, 1e-6f);
        EXPECT_NEAR(tw->clock().GameTimeSeconds(), c.scale, 1e-4f) << "time scale " << c.scale;
        if (c.expected_steps > 0) {
            EXPECT_FLOAT_EQ(counter->step_delta, 0.02f);
        }
    }
}

TEST(Clock, AtMostEightStepsAFrameAndTheBacklogIsDropped) {
    testsupport::TestWorld tw;
    auto* counter = tw->CreateObject("C")->AddComponent<StepCounter>();
    tw.Step(1.0);  // 50 steps due
    EXPECT_EQ(counter->steps, engine::Clock::kMaxPhysicsSteps);
    // One more step is due here; a kept backlog would have filled the frame to the limit again.
    tw.Step(0.02);
    EXPECT_EQ(counter->steps, engine::Clock::kMaxPhysicsSteps + 1);
}

TEST(Clock, DeltasAndScaleEdges) {
    engine::Clock clock;
    clock.SetTimeScale(0.5f);
    clock.BeginFrame(40000);
    EXPECT_EQ(clock.DeltaMicros(), 20000);
    EXPECT_EQ(clock.UnscaledDeltaMicros(), 40000);
    EXPECT_EQ(clock.FrameCount(), 1u);
    clock.SetTimeScale(-3.0f);
    EXPECT_EQ(clock.TimeScale(), 0.0f);
    clock.BeginFrame(-5);  // a real clock going backwards counts as no time
    EXPECT_EQ(clock.UnscaledDeltaMicros(), 0);
    EXPECT_EQ(clock.RealTimeMicros(), 40000);
}

TEST(Clock, LongRunsDoNotDrift) {
    engine::Clock clock;
    for (int i = 0; i < 30 * 3600; ++i) clock.BeginFrame(33333);  // an hour of frames
    // Whole microseconds add up exactly: 108000 frames give 3599964000, which overflows a signed
    // 32-bit integer, hence the LL.
    EXPECT_EQ(clock.GameTimeMicros(), 33333LL * 30 * 3600);
    EXPECT_NEAR(clock.GameTimeSeconds(), 3599.964f, 1e-3f);
}

}  // namespace
