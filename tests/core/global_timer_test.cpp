#include <gtest/gtest.h>

#include <vector>

#include "core/global_timer.h"
#include "support/app_fixture.h"

namespace quor {
namespace {

constexpr int64_t kStep = 20000;  // one physics step of game time

class GlobalTimerTest : public testsupport::AppFixture {
protected:
    GlobalTimer& T() { return *GlobalTimer::Instance(); }
    // One frame of exactly one physics step at time scale 1.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Frame(kStep);
    }
};

TEST_F(GlobalTimerTest, IsKeptAndIdsAreNeverReused) {
    EXPECT_TRUE(T().kept());
    const int a = T().AddTimer(
        1.0f, [] {}, false);
    const int b = T().AddTimer(
        1.0f, [] {}, false);
    T().RemoveTimer(a);
    T().RemoveTimer(b);
    Steps(1);
    EXPECT_TRUE(T().timers().empty());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(T().AddTimer(
                  1.0f, [] {}, false),
              3);
}

TEST_F(GlobalTimerTest, CountedTimerFiresInThreeStepsAndIsGoneBeforeTheFourth) {
    std::vector<uint64_t> firedInFrame;
    const int id = T().AddTimer(
        0.0f, 3, [&] { firedInFrame.push_back(world().clock().FrameCount()); }, false);
    Steps(3);
    ASSERT_EQ(firedInFrame.size(), 3u);
    EXPECT_NE(firedInFrame[0], firedInFrame[1]);
    EXPECT_NE(firedInFrame[1], firedInFrame[2]);
    ASSERT_EQ(T().timers().size(), 1u);
    EXPECT_FALSE(T().timers()[0].isActive);
    EXPECT_EQ(T().removalPending(), (std::vector<int32_t>{id}));
    Steps(1);
    EXPECT_TRUE(T().timers().empty());
    EXPECT_EQ(firedInFrame.size(), 3u);
}

TEST_F(GlobalTimerTest, EndlessTimerAtItsRateUntilRemoved) {
    int fired = 0;
    const int id = T().AddTimer(
        0.1f, [&] { ++fired; }, false);  // every 5 steps
    Steps(20);
    EXPECT_EQ(fired, 4);
    T().RemoveTimer(id);
    Steps(20);
    EXPECT_EQ(fired, 4);
}

TEST_F(GlobalTimerTest, RateAtOrBelowZeroOrShorterThanTheStepFiresEveryStep) {
    int zero = 0, negative = 0, shorter = 0;
    T().AddTimer(
        0.0f, [&] { ++zero; }, false);
    T().AddTimer(
        -5.0f, -2, [&] { ++negative; }, false);  // negative ticks: endless
    T().AddTimer(
        0.001f, [&] { ++shorter; }, false);
    Steps(7);
    EXPECT_EQ(zero, 7);
    EXPECT_EQ(negative, 7);
    EXPECT_EQ(shorter, 7);
    EXPECT_EQ(T().timers()[1].ticks, 0);
    EXPECT_EQ(T().timers()[1].rateMicros, 0);
}

// Removes a timer from a frame callback, between two steps.
class Remover : public engine::Component {
public:
    int id = -1;
    void OnFrame() override {
        if (id > 0) GlobalTimer::Instance()->RemoveTimer(id);
        id = -1;
    }
};

TEST_F(GlobalTimerTest, RemovalBetweenStepsTakesEffectBeforeTheNextTick) {
    int fired = 0;
    const int id = T().AddTimer(
        0.0f, [&] { ++fired; }, false);
    Steps(2);
    EXPECT_EQ(fired, 2);
    world().CreateObject("remover")->AddComponent<Remover>()->id = id;
    Steps(3);
    // The frame that removes it has already run its step; no step after it fires the timer.
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(T().timers().empty());
}

TEST_F(GlobalTimerTest, RemovalInsideCallbacks) {
    int self = 0, victim = 0;
    int selfId = -1, victimId = -1;
    selfId = T().AddTimer(
        0.0f,
        [&] {
            ++self;
            T().RemoveTimer(selfId);    // its own removal
            T().RemoveTimer(victimId);  // a later timer of the same walk
        },
        false);
    victimId = T().AddTimer(
        0.0f, [&] { ++victim; }, false);
    Steps(1);
    // The later timer is still ticked in this walk, but never after it.
    EXPECT_EQ(self, 1);
    EXPECT_EQ(victim, 1);
    Steps(3);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(victim, 1);
    EXPECT_TRUE(T().timers().empty());
    // Removing unknown ids, or twice, does nothing.
    T().RemoveTimer(selfId);
    T().RemoveTimer(12345);
    T().ResetTimer(12345);
    Steps(1);
}

TEST_F(GlobalTimerTest, TimerAddedByAnActionIsTickedInTheSameWalk) {
    int inner = 0;
    uint64_t innerFrame = 0, outerFrame = 0;
    T().AddTimer(
        0.0f, 1,
        [&] {
            outerFrame = world().clock().FrameCount();
            T().AddTimer(
                0.0f, 1,
                [&] {
                    ++inner;
                    innerFrame = world().clock().FrameCount();
                },
                false);
        },
        false);
    Steps(1);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(innerFrame, outerFrame);
    Steps(2);
    EXPECT_EQ(inner, 1);
}

TEST_F(GlobalTimerTest, ResetMakesItWaitAFullPeriodAgain) {
    int fired = 0;
    const int id = T().AddTimer(
        0.1f, [&] { ++fired; }, false);
    Steps(4);  // 0.08 of 0.1 gathered
    T().ResetTimer(id);
    Steps(4);
    EXPECT_EQ(fired, 0);
    Steps(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(GlobalTimerTest, GameTimeFollowsTheScaleRealTimeDoesNot) {
    int game = 0, real = 0;
    T().AddTimer(
        1.0f, [&] { ++game; }, false);
    T().AddTimer(
        1.0f, [&] { ++real; }, true);
    world().clock().SetTimeScale(0.0f);
    RunSeconds(5.0);
    // No physics steps run at time scale 0: nothing is looked at, in either kind.
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 0);
    // At 0.01, steps come every 2 real seconds; the real timer fires at the first step after its
    // period (its gathered real time includes the 5 paused seconds).
    world().clock().SetTimeScale(0.01f);
    RunSeconds(2.1);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    RunSeconds(10.0);
    EXPECT_EQ(real, 6);  // one per step: each step is 2 s of real time apart
    EXPECT_EQ(game, 0);  // 12 s of real time are only 0.12 s of game time
    world().clock().SetTimeScale(1.0f);
    RunSeconds(1.0);
    EXPECT_EQ(game, 1);
}

TEST_F(GlobalTimerTest, StepByHandDropsTimeBeyondOnePeriod) {
    int fired = 0;
    T().AddTimer(
        0.05f, [&] { ++fired; }, false);
    T().Step(200000, 0);  // ten periods in one step: fires once
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(T().timers()[0].lastMicros, 0);
    T().Step(20000, 0);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(T().timers()[0].last(), 0.02f);
}

}  // namespace
}  // namespace quor
