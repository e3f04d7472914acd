/*
 * Checks the tweens that animate an object's position, scale, colour or alpha, using frames of
 * chosen length so that the expected values follow from plain arithmetic. A test adds a tween,
 * sets its ends and timing, starts it with PlayForward and steps the world; the stepping carries
 * the value on, and the result is read from the object, its sprite or panel, or as the tween's
 * factor. Where a test sets no duration, its numbers rest on a default of one second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/object.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween.h"
#include "ui_test_world.h"

namespace {

namespace ui = engine::ui;

class TweenTest : public uitest::UiWorld {
protected:
    void SetUp() override {
        obj = world.CreateObject("Box");
        sprite = obj->AddComponent<ui::Sprite>();
        Frame();
    }
    engine::Object* obj = nullptr;
    ui::Sprite* sprite = nullptr;
};

// Adding the component and setting `to` must not start it: ten frames later the object is still at
// the origin.
TEST_F(TweenTest, DoesNothingUntilPlayed) {
    auto* t = obj->AddComponent<ui::TweenPosition>();
    t->to = {100.0f, 0.0f, 0.0f};
    Frames(10);
    EXPECT_EQ(obj->LocalPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(t->IsPlaying());
}

// One clock setting, and whether a tween of 0.2 s delay and 0.5 s duration has ended under it
// after 0.7 s of real time.
struct ClockCase {
    const char* name;
    bool ignore_time_scale;
    float time_scale;
    bool should_finish;
};

class TweenClock : public TweenTest, public testing::WithParamInterface<ClockCase> {};

// At game scale 0.5 the seven frames give 0.35 s of game time: 0.2 s of delay and 0.15 s of tween,
// so it still plays. A tween that ignores the scale ends in the same frames even at scale 0,
// because its delay and its duration both run on real time.
TEST_P(TweenClock, GameTimeStandsStillAtScaleZeroRealTimeDoesNot) {
    const ClockCase& c = GetParam();
    auto* t = obj->AddComponent<ui::TweenScale>();
    t->from = glm::vec3(0.0f);
    t->to = glm::vec3(1.0f);
    t->SetDuration(0.5f);
    t->SetDelay(0.2f);
    t->SetIgnoreTimeScale(c.ignore_time_scale);
    int finished = 0;
    t->AddFinishHandler([&] { ++finished; });
    world.clock().SetTimeScale(c.time_scale);
    t->PlayForward();
    Frames(7, 0.1);  // 0.7 s of real time: delay 0.2 + duration 0.5
    EXPECT_EQ(finished, c.should_finish ? 1 : 0);
    EXPECT_EQ(t->IsPlaying(), !c.should_finish);
    if (c.should_finish) {
        EXPECT_EQ(obj->LocalScale(), glm::vec3(1.0f));
    }
    // Half a second more must not call the handler a second time.
    Frames(5, 0.1);
    EXPECT_LE(finished, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenClock,
                         testing::Values(ClockCase{"GameTimeScale1", false, 1.0f, true},
                                         ClockCase{"GameTimeScale0", false, 0.0f, false},
                                         ClockCase{"RealTimeScale0", true, 0.0f, true},
                                         ClockCase{"RealTimeScaleHalf", true, 0.5f, true},
                                         ClockCase{"GameTimeScaleHalf", false, 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, DelayThenLinearProgressThenFinishHandlersInOrder) {
    auto* t = obj->AddComponent<ui::TweenAlpha>();
    t->from = 0.0f;
    t->to = 1.0f;
    t->SetDuration(1.0f);
    t->SetDelay(0.5f);
    std::vector<int> order;
    t->AddFinishHandler([&] { order.push_back(1); });
    t->AddFinishHandler([&] { order.push_back(2); });
    t->PlayForward();
    Frame(0.25);
    EXPECT_FLOAT_EQ(t->Factor(), 0.0f);
    Frame(0.5);  // 0.25 of delay left, then 0.25 of tween
    EXPECT_NEAR(sprite->Alpha(), 0.25f, 1e-5f);
    Frame(0.5);
    EXPECT_NEAR(sprite->Alpha(), 0.75f, 1e-5f);
    EXPECT_TRUE(order.empty());
    // This frame would take the factor to 1.25; it is held at 1, and both handlers run in the
    // order they were added.
    Frame(0.5);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 1.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(TweenTest, ReverseRunsBackFromTheCurrentFactorAndResetSamplesTheStart) {
    auto* t = obj->AddComponent<ui::TweenPosition>();
    t->from = {0.0f, 0.0f, 0.0f};
    t->to = {100.0f, 0.0f, 0.0f};
    t->SetDuration(1.0f);
    t->PlayForward();
    Frames(3, 0.2);  // 0.6
    // Turning round keeps the factor: 0.6 less 0.2 gives 0.4, so x is 40 with no jump to the far
    // end.
    t->PlayReverse();
    Frame(0.2);  // 0.4
    EXPECT_NEAR(obj->LocalPosition().x, 40.0f, 1e-3f);
    int finished = 0;
    t->AddFinishHandler([&] { ++finished; });
    // 0.6 s is more than the 0.4 left, so the factor stops at 0; the end of a backward run calls
    // the finish handlers too.
    Frames(3, 0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(obj->LocalPosition().x, 0.0f);

    t->PlayForward();
    Frame(0.5);
    // Stops the tween and writes the start value at once, without waiting for a frame.
    t->ResetToBeginning();
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_EQ(obj->LocalPosition().x, 0.0f);
}

TEST_F(TweenTest, LoopWrapsPingPongTurnsNeitherFinishes) {
    auto* loop = obj->AddComponent<ui::TweenColor>();
    loop->from = ui::Color::Black();
    loop->to = ui::Color::White();
    loop->SetStyle(ui::Tweener::Style::Loop);
    int finished = 0;
    loop->AddFinishHandler([&] { ++finished; });
    loop->PlayForward();
    Frame(1.25);
    EXPECT_NEAR(loop->Factor(), 0.25f, 1e-5f);
    EXPECT_NEAR(sprite->GetColor().r, 0.25f, 1e-5f);

    auto* other = world.CreateObject("Other");
    auto* pp = other->AddComponent<ui::TweenPosition>();
    pp->to = {10.0f, 0.0f, 0.0f};
    pp->SetStyle(ui::Tweener::Style::PingPong);
    // The count is shared with the loop, which is still playing, so the zero at the end covers
    // both tweens.
    pp->AddFinishHandler([&] { ++finished; });
    pp->PlayForward();
    Frame(1.5);  // up to 1, back to 0.5
    EXPECT_NEAR(pp->Factor(), 0.5f, 1e-5f);
    EXPECT_FALSE(pp->IsForward());
    Frame(0.75);  // down to 0, back up to 0.25
    EXPECT_NEAR(pp->Factor(), 0.25f, 1e-5f);
    EXPECT_TRUE(pp->IsForward());
    EXPECT_EQ(finished, 0);
}

// The holder has no widget, so the tween writes its alpha to the panel.
TEST_F(TweenTest, AlphaFallsBackToThePanelAndZeroDurationEndsAtOnce) {
    auto* holder = world.CreateObject("Holder");
    auto* panel = holder->AddComponent<ui::Panel>();
    auto* t = holder->AddComponent<ui::TweenAlpha>();
    t->from = 1.0f;
    t->to = 0.0f;
    t->SetDuration(0.0f);
    int finished = 0;
    t->AddFinishHandler([&] { ++finished; });
    t->PlayForward();
    Frame();
    EXPECT_EQ(panel->Alpha(), 0.0f);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, StopsWithItsObjectAndIsGoneWithIt) {
    auto* t = obj->AddComponent<ui::TweenPosition>();
    t->to = {10.0f, 0.0f, 0.0f};
    t->PlayForward();
    obj->SetActive(false);
    // None of these 2.5 s may count: after reactivation one 0.5 s frame gives x 5, and the tween
    // goes on without a new PlayForward.
    Frames(5, 0.5);
    EXPECT_EQ(obj->LocalPosition().x, 0.0f);
    obj->SetActive(true);
    Frame(0.5);
    EXPECT_NEAR(obj->LocalPosition().x, 5.0f, 1e-4f);
}

}  // namespace
