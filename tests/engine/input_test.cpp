/*
 * Exercises the input system frame by frame: events are fed in, a test world is stepped by 1/30 s,
 * and the state that the frame exposes is read back. Touches, keys, pointer, axes and virtual
 * controls are checked both for what lasts a single frame and for what is held until changed. The
 * script tests parse timed text, play it in fresh worlds and compare text logs of the observed
 * frames, then check that malformed lines give the expected messages. Most feeding calls only show
 * their effect after the next step, so the order of feeding, stepping and reading matters
 * throughout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "support/test_world.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::InputScript;
using engine::TouchPhase;

// Gives each test its own world with one Input system in it. The reference is initialised from tw,
// so tw has to stay declared above it: members are constructed in declaration order.
struct InputFixture : ::testing::Test {
    testsupport::TestWorld tw;
    Input& input = tw->AddSystem<Input>();
    // Advances the world by one thirtieth of a second. Fed events become visible here, and the
    // one-frame states of the previous step end here.
    void Frame() { tw.Step(1.0 / 30.0); }
};

// Follows two fingers from first contact to release, one frame at a time, with checks on the
// pointer that the first finger drives.
TEST_F(InputFixture, APinchOfTwoFingers) {
    input.TouchBegan(0, {600.0f, 360.0f});
    Frame();
    // ASSERT rather than EXPECT, because the indexed GetTouch below needs an entry to exist.
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kBegan);
    input.TouchBegan(1, {680.0f, 360.0f});
    Frame();
    ASSERT_EQ(input.touch_count(), 2);
    // Finger 0 sent nothing in this frame, so its phase goes from began to stationary without an
    // event.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kStationary);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::kBegan);
    // Spread by 40 pixels: each finger 20 out.
    input.TouchMoved(0, {580.0f, 360.0f});
    input.TouchMoved(1, {700.0f, 360.0f});
    Frame();
    const auto& t0 = input.GetTouch(0);
    const auto& t1 = input.GetTouch(1);
    EXPECT_EQ(t0.phase, TouchPhase::kMoved);
    EXPECT_EQ(t1.phase, TouchPhase::kMoved);
    const float now = glm::distance(t0.position, t1.position);
    // Subtracting the delta recovers where each finger was one frame ago: 580 - (-20) = 600 and
    // 700 - 20 = 680, so 80 apart. They are now 120 apart, and the difference is the expected 40.
    const float before = glm::distance(t0.position - t0.delta_position, t1.position - t1.delta_position);
    EXPECT_FLOAT_EQ(now - before, 40.0f);
    // The first finger works the pointer: its button is held; the second finger does not move it.
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.mouse_position(), glm::vec2(580.0f, 360.0f));
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kStationary);
    // The delta belongs to one frame only; without a new move it falls back to zero while the
    // finger stays down.
    EXPECT_EQ(input.GetTouch(0).delta_position, glm::vec2(0.0f));
    input.TouchEnded(1, {700.0f, 360.0f});
    // Finger 1 is ended before finger 0 is cancelled, yet the checks below still find finger 0 at
    // index 0: the order of release does not reorder the list.
    input.TouchCanceled(0, {580.0f, 360.0f});
    Frame();
    EXPECT_EQ(input.touch_count(), 2);  // seen once more, ended
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kCanceled);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::kEnded);
    // A cancelled touch releases the pointer button just as an ended one does, so the button
    // cannot stay stuck down.
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(input.touch_count(), 0);
}

TEST_F(InputFixture, PhaseChangesOfOneFingerGoToSeparateFramesAndTapsCount) {
    input.TouchBegan(3, {100.0f, 100.0f});
    input.TouchEnded(3, {100.0f, 100.0f});  // a tap within one frame: seen as began, then ended
    // Both events are already waiting, but a finger shows one phase per frame, so this step
    // reveals only the beginning.
    Frame();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kBegan);
    // GetTouch takes a position in the list, not a finger id: finger 3 is found at index 0.
    EXPECT_EQ(input.GetTouch(0).finger_id, 3);
    EXPECT_EQ(input.GetTouch(0).tap_count, 1);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetButtonDown("Fire1"));
    // Nothing new is fed here; the end of the touch held over from the last frame comes through
    // now.
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kEnded);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // Again soon and near: the second tap; far away: a first tap again.
    input.TouchBegan(3, {110.0f, 100.0f});
    Frame();
    // The second touch lands 10 pixels from the first, one frame after it ended, and so continues
    // the tap count.
    EXPECT_EQ(input.GetTouch(0).tap_count, 2);
    input.TouchEnded(3, {110.0f, 100.0f});
    Frame();
    input.TouchBegan(0, {600.0f, 100.0f});
    // Finger 3 was last listed in the previous frame, so index 0 is now finger 0. It lies 490
    // pixels from the last tap, which restarts the count at 1.
    Frame();
    EXPECT_EQ(input.GetTouch(0).tap_count, 1);
    // Moving or ending a finger that is not down is ignored.
    input.TouchMoved(9, {1.0f, 1.0f});
    Frame();
    // The one touch is finger 0, still down. The move of finger 9 must not have created a second
    // entry.
    EXPECT_EQ(input.touch_count(), 1);
}

TEST_F(InputFixture, KeysButtonsAndAxes) {
    // No bindings are set up in this test: it relies on Input itself tying "w" to "Vertical" and
    // "left ctrl" to "Fire1".
    input.KeyDown("w");
    input.KeyDown("left ctrl");
    Frame();
    EXPECT_TRUE(input.GetKeyDown("w"));
    EXPECT_TRUE(input.GetKey("w"));
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    EXPECT_TRUE(input.GetButtonDown("Fire1"));
    Frame();
    EXPECT_FALSE(input.GetKeyDown("w"));
    EXPECT_TRUE(input.GetKey("w"));
    EXPECT_TRUE(input.GetButton("Fire1"));
    EXPECT_FALSE(input.GetButtonDown("Fire1"));
    // A fed axis value counts only while the keys leave the axis at 0.
    input.Queue(InputEvent::Axis("Vertical", -0.5f));
    Frame();
    // The held key gives 1, which hides the fed -0.5 without discarding it.
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    input.KeyUp("w");
    input.KeyUp("left ctrl");
    Frame();
    EXPECT_TRUE(input.GetKeyUp("w"));
    EXPECT_TRUE(input.GetButtonUp("Fire1"));
    // The -0.5 was queued only once, two frames back; it appears now because a fed axis value is
    // kept and the released key leaves the axis at 0.
    EXPECT_EQ(input.GetAxisRaw("Vertical"), -0.5f);
    // The input-mapping layer's own axis and buttons (the joystick and the HUD).
    input.Queue(InputEvent::VirtualAxis("Horizontal", 0.25f));
    input.Queue(InputEvent::VirtualButton("NormalSkill", true));
    Frame();
    EXPECT_EQ(input.VirtualAxis("Horizontal"), 0.25f);
    // Virtual axes are kept apart from ordinary ones: the 0.25 set under the same name must not
    // leak into GetAxisRaw.
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_TRUE(input.VirtualButtonDown("NormalSkill"));
    Frame();
    EXPECT_TRUE(input.VirtualButton("NormalSkill"));
    EXPECT_FALSE(input.VirtualButtonDown("NormalSkill"));
    // Set at once (by a control that feeds it at the input stage): read at once, kept until changed.
    input.SetVirtualAxis("Horizontal", -1.0f);
    // Read without a Frame() in between, unlike the queued events above, which need a step to take
    // effect.
    EXPECT_EQ(input.VirtualAxis("Horizontal"), -1.0f);
    Frame();
    EXPECT_EQ(input.VirtualAxis("Horizontal"), -1.0f);
    // A key pressed within one frame is down and up in that frame.
    input.PressKey("space");
    // Unlike the phases of a touch, the press and release of a key are not spread over two frames.
    // Both edges show in this one, while GetKey gives the state after the release.
    Frame();
    EXPECT_TRUE(input.GetKeyDown("space"));
    EXPECT_TRUE(input.GetKeyUp("space"));
    EXPECT_FALSE(input.GetKey("space"));
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    // The pointer's movement drives "Mouse X" and "Mouse Y".
    input.Queue(InputEvent::PointerMove({50.0f, 20.0f}));
    Frame();
    // The pointer starts at the origin, so the move is 50 by 20 pixels; the axes report a tenth of
    // that, 5 and 2.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 2.0f);
    Frame();
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
}

// Each kind of event makes its frame one with input, and what it set for that frame alone (a
// press, a release, the pointer's movement) is gone in the next frame even when that frame
// applies no event at all; what it holds stays.
TEST_F(InputFixture, WhatLastsOneFrameIsClearedInTheNextEvenWithoutEvents) {
    // One row of the table: the events to feed, plus two predicates that separate the one-frame
    // effect from the lasting one.
    struct Case {
        const char* what;
        std::vector<InputEvent> events;
        std::function<bool(const Input&)> edge;  // true in the frame of the events
        std::function<bool(const Input&)> held;  // true in that frame and the next
    };
    // All rows run against the same Input, so their order matters. The "key up" and "pointer
    // release" rows need the press made by the row before them. The pointer move expects a delta
    // equal to its position, which holds only while the pointer is still at the origin, so it has
    // to come before the touch. The touch is last because its finger stays down for the checks
    // after the loop.
    const std::vector<Case> cases = {
        {"key down",
         {InputEvent::Key("space", true)},
         [](const Input& in) { return in.GetKeyDown("space") && in.GetButtonDown("Jump"); },
         [](const Input& in) { return in.GetKey("space"); }},
        {"key up",
         {InputEvent::Key("space", false)},
         [](const Input& in) { return in.GetKeyUp("space") && in.GetButtonUp("Jump"); },
         [](const Input& in) { return !in.GetKey("space"); }},
        {"pointer press",
         {InputEvent::PointerButton(1, true)},
         [](const Input& in) { return in.GetMouseButtonDown(1) && in.any_key_down(); },
         [](const Input& in) { return in.GetMouseButton(1); }},
        {"pointer release",
         {InputEvent::PointerButton(1, false)},
         [](const Input& in) { return in.GetMouseButtonUp(1); },
         [](const Input& in) { return !in.GetMouseButton(1); }},
        {"pointer move",
         {InputEvent::PointerMove({30.0f, 40.0f})},
         [](const Input& in) { return in.mouse_delta() == glm::vec2(30.0f, 40.0f); },
         [](const Input& in) { return in.mouse_position() == glm::vec2(30.0f, 40.0f); }},
        {"fed button",
         {InputEvent::Button("Fire2", true)},
         [](const Input& in) { return in.GetButtonDown("Fire2"); },
         [](const Input& in) { return in.GetButton("Fire2"); }},
        {"virtual button up",
         {InputEvent::VirtualButton("Skill1", true), InputEvent::VirtualButton("Skill1", false)},
         [](const Input& in) { return in.VirtualButtonDown("Skill1") && in.VirtualButtonUp("Skill1"); },
         [](const Input& in) { return !in.VirtualButton("Skill1"); }},
        {"touch",
         {InputEvent::Touch(5, TouchPhase::kBegan, {300.0f, 200.0f})},
         [](const Input& in) {
             // The touch also has to press button 0, so this row covers the pointer edge and the
             // touch phase together.
             return in.GetMouseButtonDown(0) && in.GetTouch(0).phase == TouchPhase::kBegan;
         },
         [](const Input& in) { return in.touch_count() == 1 && in.GetMouseButton(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty frame first, so that Quiet() starts out true and the later false can only come
        // from this row's events.
        Frame();
        EXPECT_TRUE(input.Quiet());
        for (const InputEvent& e : c.events) input.Queue(e);
        Frame();
        EXPECT_FALSE(input.Quiet());
        EXPECT_TRUE(c.edge(input));
        EXPECT_TRUE(c.held(input));
        // No event is queued for this step: the edge has to be cleared by the frame itself, not by
        // the handling of some later event.
        Frame();
        EXPECT_TRUE(input.Quiet());
        EXPECT_FALSE(c.edge(input));
        EXPECT_TRUE(c.held(input));
    }
    // The touch held over the quiet frame turned stationary, with no movement.
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::kStationary);
    EXPECT_EQ(input.GetTouch(0).delta_position, glm::vec2(0.0f));
}

// The observed state of each frame, as text.
std::vector<std::string> PlayAndRecord(const InputScript& script, int frames) {
    // A new world for every call, so a second run starts with no keys, touches or clock left over
    // from the first and the logs can be compared.
    testsupport::TestWorld tw;
    auto& in = tw->AddSystem<Input>();
    // Started before the first step, so that events timed at 0 land in frame 0 of the log.
    in.Play(script);
    std::vector<std::string> log;
    for (int f = 0; f < frames; ++f) {
        tw.Step(1.0 / 30.0);
        std::string line = std::to_string(f) + ":";
        // Each touch is logged as finger id, numeric phase and position cut to whole pixels, for
        // example "t0/0@600,360" for a finger 0 that has just begun.
        for (const auto& t : in.touches())
            line += " t" + std::to_string(t.finger_id) + "/" + std::to_string(static_cast<int>(t.phase)) +
                    "@" + std::to_string(static_cast<int>(t.position.x)) + "," +
                    std::to_string(static_cast<int>(t.position.y));
        // The order of these appends is part of the format: the script test searches for
        // "ctrl-down fire1" as one piece of text.
        if (in.GetKeyDown("left ctrl")) line += " ctrl-down";
        if (in.GetButtonDown("Fire1")) line += " fire1";
        line += " h=" + std::to_string(in.GetAxisRaw("Horizontal"));
        if (in.VirtualButtonDown("Skill1")) line += " skill1";
        log.push_back(line);
    }
    return log;
}

TEST(InputScriptTest, ATimedScriptPlaysTheSameTwice) {
    const char* text =
        "# a pinch, a key and the joystick\n"
        "0.00 touch began 0 600 360\n"
        "0.05 touch began 1 680 360\n"
        "0.10 touch moved 0 580 360\n"
        "0.10 touch moved 1 700 360\n"
        "0.20 touch ended 0 580 360\n"
        "0.20 touch ended 1 700 360\n"
        "0.30 key down left ctrl\n"
        "0.35 key up left ctrl\n"
        "0.40 axis 1 Horizontal\n"
        "0.50 vbutton down Skill1\n";
    auto script = InputScript::Parse(text);
    ASSERT_TRUE(script) << script.error();
    // Eleven lines of text give ten events, as the comment line counts for none.
    EXPECT_EQ(script->events().size(), 10u);
    const auto first = PlayAndRecord(*script, 20);
    const auto second = PlayAndRecord(*script, 20);
    EXPECT_EQ(first, second);
    EXPECT_NE(first[0].find("t0/0@600,360"), std::string::npos);
    // Index 3 is 3/30 = 0.1 s after the first frame, when both moves are due; phase 1 is the moved
    // phase.
    EXPECT_NE(first[3].find("t0/1@580,360 t1/1@700,360"), std::string::npos) << first[3];
    bool saw_ctrl = false, saw_skill = false;
    // These edges last a single frame, so the whole log is searched instead of tying them to an
    // exact frame index.
    for (const auto& l : first) {
        saw_ctrl = saw_ctrl || l.find("ctrl-down fire1") != std::string::npos;
        saw_skill = saw_skill || l.find("skill1") != std::string::npos;
    }
    EXPECT_TRUE(saw_ctrl);
    EXPECT_TRUE(saw_skill);
    // The last frame is 19/30, about 0.63 s in, well after the axis was set at 0.40, so the value
    // has been held. std::to_string writes 1.000000, which the shorter text matches as a prefix.
    EXPECT_NE(first.back().find("h=1.0"), std::string::npos);

    // From a file, too.
    const auto file =
        std::filesystem::temp_directory_path() / ("quor_input_" + std::to_string(::getpid()) + ".txt");
    { std::ofstream(file) << text; }
    // The temporary stream above is destroyed at the end of its statement, which flushes and
    // closes the file before it is read here.
    auto loaded = InputScript::Load(file);
    // Removed before the assertion, so a failed load leaves no file behind. The last check in this
    // test also needs it gone: loading a missing file has to return an error.
    std::filesystem::remove(file);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(PlayAndRecord(*loaded, 20), first);
    EXPECT_FALSE(InputScript::Load(file));
}

TEST(InputScriptTest, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        // Only a part of the message, matched as a substring, so the rest of the wording can
        // change without breaking the row.
        const char* error_part;
    } cases[] = {
        {"x touch began 0 1 2", "line 1: no time"},
        {"0.1 touch began 0 1 2\n0.05 key down a", "line 2: time goes back"},
        {"0 touch pressed 0 1 2", "unknown touch phase"},
        {"0 touch began 0 1", "finger, x and y"},
        {"0 touch began 0 1 2 3", "extra words"},
        {"0 pointer down 9", "0 to 7"},
        {"0 key sideways a", "down or up"},
        {"0 key down", "no name"},
        {"0 axis fast Horizontal", "needs a value"},
        {"0 jump", "unknown event"},
        {"-1 key down a", "no time"},
        // Numbers a float cannot hold would play as infinities; times past the microsecond range.
        {"0 pointer move 1e39 0", "needs x and y"},
        {"0 touch began 0 0 -4e71", "finger, x and y"},
        {"0 axis 1e300 Horizontal", "needs a value"},
        {"1e10 key down a", "time out of range"},
    };
    for (const auto& c : cases) {
        auto r = InputScript::Parse(c.text);
        // Stops the test if a bad line was accepted, since error() below is meaningful only for a
        // failed result.
        ASSERT_FALSE(r) << c.text;
        EXPECT_NE(r.error().find(c.error_part), std::string::npos) << c.text << " -> " << r.error();
    }
    // A script without any events is valid: blank lines and comments are skipped, not reported as
    // lines with no time.
    EXPECT_TRUE(InputScript::Parse("\n# only a comment\n\n"));
}

}  // namespace
