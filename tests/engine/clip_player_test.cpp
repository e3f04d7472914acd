/*
 * Drives a clip player by hand-stepped frames and checks which messages its clips send and in
 * which frame. The fixture puts a message recorder and a player holding three clips on one object,
 * then spends frame 1 on setup, so the first step inside a test is frame 2. Each test starts a
 * clip, advances time and compares the log, the clip time and the playing state. Clips run on
 * scaled game time or on real time; a real-time play also takes a completion callback. The last
 * test feeds JSON clip data to the same player.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/clip_player.h"
#include "engine/object.h"
#include "ui_test_world.h"

namespace {

using engine::AnimationClip;
using engine::ClipPlayer;

// Records the named messages the clip events send.
class EventLog : public engine::Component {
public:
    // Entries read "name:argument@frame", such as "Mid:half@8". The pointer form of any_cast
    // yields null instead of throwing when the message holds no std::string, and the tests expect
    // an event listed with an empty argument to log without the colon, as "Open@2".
    EventLog() {
        for (const char* name : {"Open", "Mid", "OnClose", "Tick"}) {
            // The name is captured by value; a reference to the loop variable would dangle by the
            // time a message arrives.
            OnMessage(name, [this, name](engine::Component&, const engine::MessageArg& arg) {
                std::string entry = name;
                if (auto* s = std::any_cast<std::string>(&arg)) entry += ":" + *s;
                entry += "@" + std::to_string(world().clock().FrameCount());
                log.push_back(entry);
            });
        }
    }
    std::vector<std::string> log;
};

class ClipPlayerTest : public uitest::UiWorld {
protected:
    void SetUp() override {
        obj = world.CreateObject("Popup");
        log = obj->AddComponent<EventLog>();
        player = obj->AddComponent<ClipPlayer>();
        // The order of these calls sets the indices that Play(int) takes: 0 is PopupOpen, 1
        // PopupClose, 2 Idle. An event lists its time in seconds, its message and its argument.
        player->AddClip(
            {"PopupOpen", 0.3f, AnimationClip::Wrap::Once, {{0.0f, "Open", ""}, {0.15f, "Mid", "half"}}});
        player->AddClip({"PopupClose", 0.2f, AnimationClip::Wrap::Once, {{0.2f, "OnClose", ""}}});
        player->AddClip({"Idle", 0.1f, AnimationClip::Wrap::Loop, {{0.05f, "Tick", ""}}});
        Frame();  // frame 1: everything created and begun
    }

    engine::Object* obj = nullptr;
    EventLog* log = nullptr;
    ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerTest, ListsClipsInStoredOrderWithLengthsAndEvents) {
    EXPECT_EQ(player->ClipNames(), (std::vector<std::string>{"PopupOpen", "PopupClose", "Idle"}));
    EXPECT_FLOAT_EQ(player->ClipLength("PopupClose"), 0.2f);
    EXPECT_EQ(player->ClipLength("Missing"), 0.0f);
    ASSERT_EQ(player->EventsOf("PopupClose", "OnClose").size(), 1u);
    EXPECT_TRUE(player->EventsOf("PopupOpen", "OnClose").empty());
    // Replacing a clip keeps its place.
    player->AddClip({"PopupOpen", 0.5f, AnimationClip::Wrap::Once, {}});
    EXPECT_EQ(player->ClipNames().front(), "PopupOpen");
    EXPECT_FLOAT_EQ(player->ClipLength("PopupOpen"), 0.5f);
}

TEST_F(ClipPlayerTest, UnknownNamesAndIndicesChangeNothing) {
    EXPECT_FALSE(player->Play("Nope"));
    // With three clips stored, 3 is the first index past the end.
    EXPECT_FALSE(player->Play(3));
    EXPECT_FALSE(player->Play(-1));
    EXPECT_FALSE(player->PlayRealtime("Nope", [] { FAIL(); }));
    EXPECT_FALSE(player->IsPlaying());
}

// Starts a clip from its own frame callback, as a screen does.
class Starter : public engine::Component {
public:
    // Clearing the name after the play makes this a single start; otherwise the clip would be
    // restarted in every frame and never advance.
    void OnFrame() override {
        if (!clip.empty()) {
            GetComponent<ClipPlayer>()->Play(clip);
            clip.clear();
        }
    }
    std::string clip;
};

TEST_F(ClipPlayerTest, GameTimePlaybackFollowsTheTimeScale) {
    // Started between frames: the next frame moves it by its whole delta.
    ASSERT_TRUE(player->Play(0));
    EXPECT_TRUE(player->IsPlaying("PopupOpen"));
    Frame(0.1);  // frame 2: 0.1, the time-0 event
    EXPECT_EQ(log->log, (std::vector<std::string>{"Open@2"}));
    EXPECT_NEAR(player->Time(), 0.1f, 1e-5f);

    world.clock().SetTimeScale(0.0f);
    Frames(5, 0.1);  // frames 3-7 stand still
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(player->Time(), 0.1f, 1e-5f);

    world.clock().SetTimeScale(0.5f);
    // At half scale the 0.2 s frame adds 0.1 s, taking the clip from 0.1 to 0.2.
    Frame(0.2);  // frame 8: 0.2 passes 0.15
    EXPECT_EQ(log->log.back(), "Mid:half@8");
    EXPECT_TRUE(player->IsPlaying());
    Frame(0.2);  // frame 9: 0.3 ends it
    EXPECT_FALSE(player->IsPlaying());
    // A clip that has ended is no longer current, so the name is empty rather than the last one
    // played.
    EXPECT_EQ(player->CurrentClip(), "");
}

TEST_F(ClipPlayerTest, AClipStartedDuringAFrameDoesNotMoveInThatFrame) {
    obj->AddComponent<Starter>()->clip = "PopupOpen";
    Frame(0.1);  // frame 2: started in OnFrame; only the time-0 event
    EXPECT_EQ(log->log, (std::vector<std::string>{"Open@2"}));
    // The frame's 0.1 s is not applied to the clip, yet its time-0 event has already gone out in
    // this frame.
    EXPECT_FLOAT_EQ(player->Time(), 0.0f);
    Frame(0.1);  // frame 3: 0.1
    Frame(0.1);  // frame 4: 0.2
    Frame(0.1);  // frame 5: 0.3, ends
    EXPECT_EQ(log->log, (std::vector<std::string>{"Open@2", "Mid:half@4"}));
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ClipPlayerTest, RealtimePlaybackRunsAtTimeScaleZeroAndCompletesAFrameLater) {
    world.clock().SetTimeScale(0.0f);
    std::vector<std::uint64_t> completed;
    ASSERT_TRUE(player->PlayRealtime("PopupClose", [&] { completed.push_back(world.clock().FrameCount()); }));
    EXPECT_TRUE(player->IsRealtime());
    Frame(0.1);  // frame 2: 0.1
    EXPECT_TRUE(player->IsPlaying("PopupClose"));
    EXPECT_NEAR(player->NormalizedTime(), 0.5f, 1e-5f);
    // The event sits exactly at the clip's length, so the final step has to include its end point
    // or OnClose would be lost.
    Frame(0.1);  // frame 3: 0.2 -> the event at the end, then it stops
    EXPECT_EQ(log->log, (std::vector<std::string>{"OnClose@3"}));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(completed.empty());
    Frame(0.1);  // frame 4: completion
    EXPECT_EQ(completed, (std::vector<std::uint64_t>{4}));
    // Further frames show that the completion is called once and then forgotten.
    Frames(3);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(ClipPlayerTest, RealtimePlaybackCanKeepItsEventsSilent) {
    int done = 0;
    // The last argument silences the events of this play only; the completion still comes. Three
    // frames are just enough: 0.1, 0.2 where the clip ends, and one more for the callback.
    player->PlayRealtime(
        "PopupClose", [&] { ++done; }, false);
    Frames(3, 0.1);
    EXPECT_TRUE(log->log.empty());
    EXPECT_EQ(done, 1);
    player->Play("PopupClose");  // a later play sends them again
    Frames(3, 0.1);
    EXPECT_EQ(log->log.size(), 1u);
}

TEST_F(ClipPlayerTest, StoppingOrReplacingARealtimeClipDropsItsCompletion) {
    int done = 0;
    player->PlayRealtime("PopupClose", [&] { ++done; });
    Frame(0.1);
    player->Stop();
    // Long enough for the 0.2 s clip to have ended and completed had it not been stopped halfway.
    Frames(4, 0.1);
    player->PlayRealtime("PopupClose", [&] { ++done; });
    Frame(0.1);
    player->Play("PopupOpen");  // replaced before it ended
    // Covers the whole 0.3 s of the new clip too, so its own ending must not trigger the callback
    // left by the replaced one.
    Frames(6, 0.1);
    EXPECT_EQ(done, 0);
}

TEST_F(ClipPlayerTest, LoopingClipSendsItsEventEveryCycleAndNeverEnds) {
    player->PlayRealtime("Idle", [] { FAIL() << "a looping clip never completes"; });
    auto ticks = [&] {
        int n = 0;
        // rfind with position 0 matches only at the start of the entry, which makes it a prefix
        // test; the bool adds 0 or 1.
        for (const auto& e : log->log) n += e.rfind("Tick", 0) == 0;
        return n;
    };
    Frame(0.12);  // 0.12: event at 0.05
    EXPECT_EQ(ticks(), 1);
    // One long frame may span several cycles, and each crossing of the event counts, not just one
    // per frame.
    Frame(0.24);  // 0.36: events at 0.15, 0.25, 0.35 in one frame
    EXPECT_EQ(ticks(), 4);
    Frame(0.12);  // 0.48: 0.45
    EXPECT_EQ(ticks(), 5);
    EXPECT_TRUE(player->IsPlaying("Idle"));
    // The time is kept within the cycle: 0.48 s is four cycles of 0.1 and 0.08 over.
    EXPECT_NEAR(player->Time(), 0.08f, 1e-4f);
}

// A clip's speed scales its play (events and end included) and may change while it plays; its
// wrap turns a once-clip into a loop; unknown names change nothing.
TEST_F(ClipPlayerTest, AClipPlaysAtItsSpeedAndWithItsWrap) {
    EXPECT_FALSE(player->SetClipSpeed("Nothing", 2.0f));
    EXPECT_FALSE(player->SetClipWrap("Nothing", AnimationClip::Wrap::Loop));
    ASSERT_TRUE(player->SetClipSpeed("PopupOpen", 0.5f));
    ASSERT_TRUE(player->Play("PopupOpen"));
    Frame(0.2);  // 0.1 of the clip
    EXPECT_NEAR(player->Time(), 0.1f, 1e-5f);
    Frame(0.2);  // 0.2: past the event at 0.15
    EXPECT_EQ(log->log.back(), "Mid:half@3");
    // The new speed applies from the current position: 0.2 + 0.1 * 2 = 0.4, beyond the length of
    // 0.3.
    ASSERT_TRUE(player->SetClipSpeed("PopupOpen", 2.0f));
    Frame(0.1);  // 0.4: ended
    EXPECT_FALSE(player->IsPlaying());

    ASSERT_TRUE(player->SetClipWrap("PopupClose", AnimationClip::Wrap::Loop));
    // A negative speed is accepted but does not play backwards; the clip stays playing at time 0.
    ASSERT_TRUE(player->SetClipSpeed("PopupClose", -1.0f));  // stands still
    ASSERT_TRUE(player->Play("PopupClose"));
    Frame(1.0);
    EXPECT_NEAR(player->Time(), 0.0f, 1e-6f);
    ASSERT_TRUE(player->SetClipSpeed("PopupClose", 1.0f));
    Frame(0.5);  // two and a half cycles: a loop now, it never ends
    EXPECT_TRUE(player->IsPlaying("PopupClose"));
    EXPECT_NEAR(player->Time(), 0.1f, 1e-4f);
}

TEST_F(ClipPlayerTest, AnEventHandlerMayStartAnotherClip) {
    log->OnMessage("Mid",
                   [this](engine::Component&, const engine::MessageArg&) { player->Play("PopupClose"); });
    player->Play("PopupOpen");
    Frame(0.1);
    // Unhandled, this step would carry PopupOpen from 0.1 to its end at 0.3. The handler swaps the
    // clip midway, so neither the remaining time nor the old clip's ending may touch the new one.
    Frame(0.2);  // passes Mid -> PopupClose starts, the rest of the step is not applied to it
    EXPECT_TRUE(player->IsPlaying("PopupClose"));
    EXPECT_FLOAT_EQ(player->Time(), 0.0f);
}

}  // namespace

namespace {

TEST_F(ClipPlayerTest, LoadsClipDataAndRejectsBadDataWhole) {
    auto data = nlohmann::json::parse(R"({"clips": [
      {"name": "Show", "length": 0.5, "events": [{"time": 0.5, "function": "OnClose"}]},
      {"name": "Spin", "length": 1, "wrap": "loop"}]})",
                                      nullptr, false);
    // With exceptions turned off, a syntax error comes back as a discarded value, so it is ruled
    // out before the loader is tested.
    ASSERT_FALSE(data.is_discarded());
    std::string error;
    ASSERT_TRUE(player->LoadClips(data, &error)) << error;
    // Loading adds to the clips already there: three from the fixture and two from the data.
    EXPECT_EQ(player->ClipCount(), 5);
    EXPECT_EQ(player->GetClip("Spin")->wrap, AnimationClip::Wrap::Loop);
    EXPECT_EQ(player->EventsOf("Show", "OnClose").size(), 1u);

    // Each entry breaks one rule of the format. The last puts a valid clip before a bad one, which
    // would leave "Fine" behind if clips were added while still being checked.
    const char* bad[] = {
        R"([])",
        R"({"clips": {}})",
        R"({"clips": [{"length": 1}]})",
        R"({"clips": [{"name": "A", "length": -1}]})",
        R"({"clips": [{"name": "A", "length": "1"}]})",
        R"({"clips": [{"name": "A", "length": 1, "wrap": "bounce"}]})",
        R"({"clips": [{"name": "A", "length": 1, "events": [{"time": 0.1}]}]})",
        R"({"clips": [{"name": "A", "length": 1, "events": [{"function": "F", "time": 0.1, "argument": 3}]}]})",
        R"({"clips": [{"name": "Fine", "length": 1}, 7]})",
    };
    for (const char* text : bad) {
        // Emptied each time so that a message left by the previous entry cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(player->LoadClips(nlohmann::json::parse(text, nullptr, false), &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    EXPECT_EQ(player->ClipCount(), 5);  // nothing of the bad data was added
    EXPECT_EQ(player->GetClip("Fine"), nullptr);
}

}  // namespace
