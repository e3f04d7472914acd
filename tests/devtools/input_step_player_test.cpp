// The input steps played on a world between its frames: presses by path and their refusals,
// typed text, label checks and listings, the timed events and waits on the run's clock.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/ui/f_component.h"
#include "core/ui/f_manager.h"
#include "devtools/input_step_player.h"
#include "devtools/input_steps.h"
#include "engine/clock.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "support/app_fixture.h"
#include "support/printed_stream.h"

namespace quor {
namespace {

// Plays parsed input steps on a small UI tree and checks what they cause: clicks, touches, typed
// text, printed labels and the exact failure texts. The constructor builds the tree afresh for
// each test, Player turns a text into a player that prints to out_, and Play alternates Advance
// with a world frame. That order matters: a step acts between frames, and input it queues shows
// only once the next frame has run. Tests that watch input or change the tree halfway run this
// loop themselves.
class InputStepPlayerTest : public testsupport::AppFixture {
protected:
    // Of the objects under Main only Btn can be pressed. Off is disabled, Hidden is inactive and
    // Plain has no button, so each gives a different refusal.
    InputStepPlayerTest() {
        engine::Object* root = world().CreateObject("UI Root");
        engine::Object* manager = world().CreateObject("Manager", root);
        manager->AddComponent<FManager>();
        main_ = world().CreateObject("Main", manager);
        main_->AddComponent<FComponent>(FComponent::TYPE::Fixed);
        auto* btn = world().CreateObject("Btn", main_)->AddComponent<engine::ui::Button>();
        btn->AddClickHandler([this] { ++clicks_; });
        world().CreateObject("Off", main_)->AddComponent<engine::ui::Button>()->SetIsEnabled(false);
        engine::Object* hidden = world().CreateObject("Hidden", main_);
        hidden->AddComponent<engine::ui::Button>();
        hidden->SetActive(false);
        world().CreateObject("Plain", main_);
        label_ = world().CreateObject("Text", main_)->AddComponent<engine::ui::Label>();
        // The markup is part of the text set here, while the checks and the listing expect the
        // shown text, "강화 3" without the tags.
        label_->SetText("[b]강화[/b] 3");
        // Box holds a label beside its input field, so typed text can also be read back through
        // the labels step.
        engine::Object* box = world().CreateObject("Box", main_);
        box->AddComponent<engine::ui::Label>();
        field_ = box->AddComponent<engine::ui::InputField>();
        // Later exists but is inactive, which a wait reports differently from a path where nothing
        // exists. It sits outside Main, so activating it leaves the button's path alone.
        later_ = world().CreateObject("Later", root);
        later_->SetActive(false);
        Frame();
    }
    // The source name "t.txt" comes back at the head of each failure text. A text that does not
    // parse fails the test here but still returns a player, one without steps.
    InputStepPlayer Player(const char* text) {
        InputStepPlayer player(world(), "t.txt", out_.file());
        auto steps = InputSteps::Parse(text, "t.txt");
        EXPECT_TRUE(steps) << steps.error();
        if (steps)
            for (auto& s : *steps) player.Add(std::move(s));
        return player;
    }
    // Frames until the player is idle or failed, at most `frames`; the frames run.
    int Play(InputStepPlayer& player, int frames = 300) {
        int run = 0;
        // Advance runs before the frame, so a player that finishes or fails at once costs 0
        // frames. Reaching the limit ends the loop just as quietly, so callers check Idle() or
        // failed() themselves.
        while (player.Advance() && !player.Idle() && run < frames) {
            Frame();
            ++run;
        }
        return run;
    }
    std::string Printed() { return out_.Printed(); }

    testsupport::PrintedStream out_;
    engine::Object* main_ = nullptr;
    engine::Object* later_ = nullptr;
    engine::ui::Label* label_ = nullptr;
    engine::ui::InputField* field_ = nullptr;
    int clicks_ = 0;
};

TEST_F(InputStepPlayerTest, APressClicksAndARefusedOneNamesTheStepAndTheOpenScreens) {
    auto ok = Player("press UI Root/Manager/Main/Btn\npress UI Root/Manager/Main/Btn");
    Play(ok);
    EXPECT_TRUE(ok.Idle());
    EXPECT_FALSE(ok.failed()) << ok.failure();
    EXPECT_EQ(clicks_, 2);

    struct Case {
        const char* path;
        const char* why;
    };
    const Case cases[] = {
        {"UI Root/Manager/Main/Gone", "no object at \"UI Root/Manager/Main/Gone\""},
        {"UI Root/Manager/Main/Hidden", "\"UI Root/Manager/Main/Hidden\" is not active"},
        {"UI Root/Manager/Main/Off", "\"UI Root/Manager/Main/Off\" is disabled"},
        {"UI Root/Manager/Main/Plain", "\"UI Root/Manager/Main/Plain\" has no button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string text = std::string("press UI Root/Manager/Main/Btn\npress ") + c.path + "\n";
        auto player = Player(text.c_str());
        Play(player);
        ASSERT_TRUE(player.failed());
        EXPECT_EQ(player.failure(), std::string("quor: input t.txt:2: press ") + c.path + ": " + c.why +
                                        "; open screens: [UI Root/Manager/Main]");
        // The failed step stays current, so a caller can still ask which one it was.
        ASSERT_NE(player.Current(), nullptr);
        EXPECT_EQ(player.Current()->line, 2);
    }
}

// The times add up: the wait ends at 1 s, the key goes down 0.5 s later at 1.5 s, and up 0.5 s
// after that at 2 s.
TEST_F(InputStepPlayerTest, ATimedEventCountsFromTheEndOfTheStepBeforeIt) {
    auto player = Player("wait 1\n0.5 key down a\n0.5 key up a\n");
    auto& input = world().AddSystem<engine::Input>();
    const std::int64_t start = world().clock().RealTimeMicros();
    std::int64_t down = -1, up = -1;
    // Runs a fixed number of frames instead of stopping at idle, because a key queued by the last
    // step is seen only after the following frame.
    for (int i = 0; i < 120; ++i) {
        player.Advance();
        Frame();
        const std::int64_t t = world().clock().RealTimeMicros() - start;
        // The check for a negative value keeps the first frame that reports the key and ignores
        // later ones.
        if (input.GetKeyDown("a") && down < 0) down = t;
        if (input.GetKeyUp("a") && up < 0) up = t;
    }
    EXPECT_TRUE(player.Idle());
    // Queued between frames once due, applied by the next frame.
    EXPECT_GE(down, 1'500'000);
    // Two frames of slack: one until Advance finds the event due, one until the frame applies it.
    // The key down must therefore show before 1'566'668 microseconds.
    EXPECT_LT(down, 1'500'000 + 2 * 33'334);
    EXPECT_GE(up, 2'000'000);
    EXPECT_LT(up, 2'000'000 + 2 * 33'334);
}

// A drag is finger 0's touches: down at the start, a move each 0.04 s along the line, up at the end.
TEST_F(InputStepPlayerTest, ADragPlaysFingerZerosTouchesAlongItsLine) {
    // 0.2 s with a move each 0.04 s gives five moves of (40, 20), the last one on the end point.
    // The wait after it keeps the player busy while the final touches are applied and recorded.
    auto player = Player("drag 100 100 300 200 0.2\nwait 0.5\n");
    auto& input = world().AddSystem<engine::Input>();
    std::vector<std::pair<engine::TouchPhase, glm::vec2>> seen;
    for (int i = 0; i < 60 && !player.Idle(); ++i) {
        player.Advance();
        Frame();
        // A frame is shorter than the 0.04 s between moves, so on some frames the finger rests.
        // Those stationary entries are left out, as their number depends on the frame length.
        for (const engine::Touch& t : input.touches())
            if (t.finger_id == 0 && t.phase != engine::TouchPhase::kStationary)
                seen.emplace_back(t.phase, t.position);
    }
    EXPECT_TRUE(player.Idle());
    using P = engine::TouchPhase;
    const std::vector<std::pair<P, glm::vec2>> expected = {
        {P::kBegan, {100, 100}}, {P::kMoved, {140, 120}}, {P::kMoved, {180, 140}}, {P::kMoved, {220, 160}},
        {P::kMoved, {260, 180}}, {P::kMoved, {300, 200}}, {P::kEnded, {300, 200}}};
    EXPECT_EQ(seen, expected);
}

TEST_F(InputStepPlayerTest, AWaitRunsOnTheRunsClockWhileTheGameStandsStill) {
    // With the time scale at 0 game time does not move, so a wait counted in game time would never
    // end and Play would stop at its limit.
    world().clock().SetTimeScale(0.0f);
    auto player = Player("wait 1\npress UI Root/Manager/Main/Btn");
    const int frames = Play(player);
    EXPECT_TRUE(player.Idle());
    EXPECT_EQ(clicks_, 1);
    // 1 s is about 30 frames, with one frame allowed either way for rounding.
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
    world().clock().SetTimeScale(1.0f);
}

TEST_F(InputStepPlayerTest, AWaitForAnObjectEndsWhenItIsActiveAndFailsPastItsBound) {
    auto player = Player("wait for UI Root/Later within 2\npress UI Root/Manager/Main/Btn");
    // 15 frames are about 0.5 s, well inside the bound of 2 s, so the wait is still open and the
    // press behind it must not have happened.
    for (int i = 0; i < 15; ++i) {
        player.Advance();
        Frame();
    }
    EXPECT_EQ(clicks_, 0);
    later_->SetActive(true);
    Play(player);
    EXPECT_TRUE(player.Idle());
    EXPECT_EQ(clicks_, 1);

    later_->SetActive(false);
    auto never = Player("wait for UI Root/Later within 2");
    const int frames = Play(never);
    ASSERT_TRUE(never.failed());
    EXPECT_EQ(never.failure(),
              "quor: input t.txt:1: wait for UI Root/Later within 2: \"UI Root/Later\" is not active after "
              "2.00 s; open screens: [UI Root/Manager/Main]");
    // The bound of 2 s is about 60 frames, far below the 300 that Play allows, so it is the
    // failure that ends the loop.
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
    auto missing = Player("wait for UI Root/Nowhere within 0.1");
    Play(missing);
    EXPECT_NE(missing.failure().find("\"UI Root/Nowhere\" is not there after 0.10 s"), std::string::npos)
        << missing.failure();
}

TEST_F(InputStepPlayerTest, TextGoesIntoTheFocusedInputAndLabelsAreCheckedAndListed) {
    // Played before the field is selected, so there is nothing to type into.
    auto unfocused = Player("type /killall");
    Play(unfocused);
    EXPECT_NE(unfocused.failure().find("no text input has the focus"), std::string::npos);

    field_->SetSelected(true);
    // The second type step has two blanks: the first separates, the second belongs to the text.
    // "/damage" and " 5" are appended to each other and give "/damage 5".
    auto player = Player(
        "type /damage\ntype  5\ncheck UI Root/Manager/Main/Text = 강화 3\n"
        "check UI Root/Manager/Main/Text ~ 강화\nlabels UI Root/Manager/Main");
    Play(player);
    EXPECT_FALSE(player.failed()) << player.failure();
    EXPECT_EQ(field_->Value(), "/damage 5");
    const std::string printed = Printed();
    EXPECT_NE(printed.find("quor: label UI Root/Manager/Main/Text = 강화 3\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("quor: label UI Root/Manager/Main/Box = /damage 5\n"), std::string::npos)
        << printed;

    struct Case {
        const char* step;
        const char* why;
    };
    // "=" compares the whole shown text and "~" looks for a part of it; "강화 3" neither equals nor
    // contains "강화 4". Btn exists but has no label, which is a different reason from a missing
    // object.
    const Case cases[] = {
        {"check UI Root/Manager/Main/Text = 강화 4", "the label shows \"강화 3\""},
        {"check UI Root/Manager/Main/Text ~ 강화 4", "the label shows \"강화 3\""},
        {"check UI Root/Manager/Main/Btn = x", "no label at \"UI Root/Manager/Main/Btn\""},
        {"labels UI Root/Nowhere", "no object at \"UI Root/Nowhere\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        auto failing = Player(c.step);
        Play(failing);
        EXPECT_EQ(failing.failure(), std::string("quor: input t.txt:1: ") + c.step + ": " + c.why +
                                         "; open screens: [UI Root/Manager/Main]");
    }
}

}  // namespace
}  // namespace quor
