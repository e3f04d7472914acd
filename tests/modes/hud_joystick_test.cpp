// The battle HUD's on-screen joystick on the real client, worked by plain touches of input
// scripts: its place on the screen and on the controls' layer, a drag that walks the character
// its way and a release that stops it, a press that is no tap on the field, no pinch zoom while
// it is held, and a hidden HUD letting it go.

#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "battle/follow_camera.h"
#include "battle/input_manager.h"
#include "battle/self_ctrl.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_camera.h"
#include "modes/hud_fixture.h"
#include "modes/ui_joystick.h"

namespace {

using hudtest::HudFixture;

// Where the header says the pad is: centred on screen point (160, 160), radius 100.
constexpr glm::vec2 kCentre{160.0f, 160.0f};

class HudJoystick : public HudFixture {
protected:
    engine::Input& input() { return *world().GetSystem<engine::Input>(); }
    // Plays the script from the next frame on.
    void Play(const std::string& text) {
        auto script = engine::InputScript::Parse(text);
        ASSERT_TRUE(script.ok()) << text;
        input().Play(std::move(*script));
    }
    engine::Object* PadObject() { return ui().Find(Path("LB/Root/Joystick")); }
    quor::UIJoystick* Pad() { return PadObject()->GetComponent<quor::UIJoystick>(); }
    quor::SelfCtrl* Ctrl() { return Player()->GetComponent<quor::SelfCtrl>(); }
    quor::InputManager* Front() { return world().FindComponent<quor::InputManager>(); }
    glm::vec2 Ground() {
        const glm::vec3 p = Player()->Position();
        return {p.x, p.z};
    }
    glm::vec2 Fed() { return {input().VirtualAxis("Horizontal"), input().VirtualAxis("Vertical")}; }
};

void ExpectNear(glm::vec2 got, glm::vec2 want, float within = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, within);
    EXPECT_NEAR(got.y, want.y, within);
}

// The pad is what the event system hits at the header's screen point, and the interface camera's
// ray against "JoystickUI" meets its collider there (and not beside it).
TEST_F(HudJoystick, ThePadLiesOnTheControlsLayerAtItsScreenPoint) {
    Load();
    engine::Object* pad = PadObject();
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(ui().Find(Path("LB/Root/Joystick/Thumb")), nullptr);
    auto* physics = world().GetSystem<engine::physics::PhysicsWorld>();
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(pad->layer(), physics->layers().FromName("JoystickUI"));
    const auto* events = world().FindComponent<engine::ui::EventSystem>();
    ASSERT_NE(events, nullptr);
    glm::vec2 at;
    ASSERT_TRUE(events->ScreenPointOf(*pad, at));
    ExpectNear(at, kCentre, 1e-3f);
    EXPECT_EQ(events->Raycast(kCentre + glm::vec2(95.0f, -95.0f)), pad);
    const auto* camera = world().Find("UI Root/Camera")->GetComponent<engine::ui::UiCamera>();
    const std::uint32_t controls = physics->layers().Mask({"JoystickUI"});
    EXPECT_TRUE(
        physics->Raycast(camera->ScreenPointToRay(kCentre), nullptr, engine::physics::kInfinity, controls));
    EXPECT_FALSE(physics->Raycast(camera->ScreenPointToRay(kCentre + glm::vec2(110.0f, 0.0f)), nullptr,
                                  engine::physics::kInfinity, controls));
}

// A finger down on the pad's centre and moved: the offset over the radius (within the unit
// circle) is the input-mapping layer's axes; the character walks that way on the ground (right
// +x, up +z) while the keyboard's axis, when held, wins; lifted, the axes are 0 and the character
// stops.
TEST_F(HudJoystick, ADragWalksTheCharacterItsWayAndLettingGoStopsIt) {
    Load();
    struct Drag {
        const char* what;
        glm::vec2 to;     // where the finger moves (screen)
        const char* key;  // a key held meanwhile
        glm::vec2 axes;   // what the pad feeds
        glm::vec2 move;   // GetMoveRight, GetMoveForward
        glm::vec2 thumb;  // the thumb's place on the pad
    };
    const float h = std::sqrt(0.5f);
    const Drag drags[] = {
        {"right", {260.0f, 160.0f}, nullptr, {1.0f, 0.0f}, {1.0f, 0.0f}, {100.0f, 0.0f}},
        {"left", {60.0f, 160.0f}, nullptr, {-1.0f, 0.0f}, {-1.0f, 0.0f}, {-100.0f, 0.0f}},
        {"up", {160.0f, 260.0f}, nullptr, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 100.0f}},
        {"down", {160.0f, 60.0f}, nullptr, {0.0f, -1.0f}, {0.0f, -1.0f}, {0.0f, -100.0f}},
        {"half way up and right", {210.0f, 210.0f}, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {50.0f, 50.0f}},
        {"past the rim, down and left",
         {-240.0f, -240.0f},
         nullptr,
         {-h, -h},
         {-h, -h},
         {-100.0f * h, -100.0f * h}},
        {"up, with the keyboard's down held",
         {160.0f, 260.0f},
         "s",
         {0.0f, 1.0f},
         {0.0f, -1.0f},
         {0.0f, 100.0f}},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.what);
        // The lines in time order, a held key down with the touch and up with its end.
        const std::string down = d.key ? fmt::format("0.00 key down {}\n", d.key) : "";
        const std::string up = d.key ? fmt::format("1.00 key up {}\n", d.key) : "";
        const std::string script =
            fmt::format("0.00 touch began 0 {} {}\n{}0.05 touch moved 0 {} {}\n1.00 touch ended 0 {} {}\n{}",
                        kCentre.x, kCentre.y, down, d.to.x, d.to.y, d.to.x, d.to.y, up);
        Play(script);
        Frames(4);
        ASSERT_TRUE(Pad()->Held());
        ExpectNear(Pad()->Axes(), d.axes);
        ExpectNear(Fed(), d.axes);
        ExpectNear({Front()->GetMoveRight(), Front()->GetMoveForward()}, d.move);
        ExpectNear(glm::vec2(ui().Find(Path("LB/Root/Joystick/Thumb"))->LocalPosition()), d.thumb, 1e-2f);
        const glm::vec2 from = Ground();
        Frames(15);
        EXPECT_TRUE(Ctrl()->IsPadControl());
        const glm::vec2 walked = Ground() - from;
        EXPECT_GT(glm::length(walked), 0.5f);
        EXPECT_GT(glm::dot(glm::normalize(walked), glm::normalize(d.move)), 0.98f)
            << walked.x << ", " << walked.y;
        // Let go: the axes return to 0 and the character stands.
        Frames(15);
        EXPECT_FALSE(Pad()->Held());
        ExpectNear(Fed(), {0.0f, 0.0f});
        ExpectNear(glm::vec2(ui().Find(Path("LB/Root/Joystick/Thumb"))->LocalPosition()), {0.0f, 0.0f});
        EXPECT_FALSE(Ctrl()->IsPadControl());
        const glm::vec2 stood = Ground();
        Frames(10);
        EXPECT_LT(glm::length(Ground() - stood), 0.05f);
    }
}

// A tap on the pad is the controls': the player's controller arms no reservation; the same tap on
// the field arms one at once.
TEST_F(HudJoystick, APressOnThePadIsNoTapOnTheField) {
    Load();
    struct Tap {
        const char* what;
        glm::vec2 at;
        bool taken;
    };
    for (const Tap& t :
         {Tap{"the pad's centre", kCentre, false}, Tap{"the pad's edge", {255.0f, 70.0f}, false},
          Tap{"the field", {640.0f, 360.0f}, true}}) {
        SCOPED_TRACE(t.what);
        Frames(2);
        ASSERT_FALSE(Ctrl()->reserveEvent.isRun);
        Play(fmt::format("0.00 touch began 0 {0} {1}\n0.10 touch ended 0 {0} {1}\n", t.at.x, t.at.y));
        // The tap is taken in the frame step of its frame, carried out in the next physics step.
        Frames(1);
        EXPECT_EQ(Ctrl()->reserveEvent.isRun, t.taken);
        Frames(5);
        EXPECT_FALSE(Pad()->Held());
    }
}

// Two fingers spreading zoom the main camera, but not while the joystick is pushed, even when the
// finger holding it has slid off the pad (so it is over no widget).
TEST_F(HudJoystick, NoPinchZoomsWhileThePadIsPushed) {
    Load();
    quor::FollowCamera* follow = nullptr;
    for (quor::FollowCamera* f : world().FindComponents<quor::FollowCamera>())
        if (f->object().CompareTag("MainCamera")) follow = f;
    ASSERT_NE(follow, nullptr);
    ASSERT_NE(follow->camera(), nullptr);
    const auto aimed = [follow] {
        return std::pair{follow->distance_two, follow->camera()->field_of_view()};
    };
    const auto before = aimed();
    Play(
        "0.00 touch began 0 160 160\n"
        "0.05 touch moved 0 160 460\n"
        "0.10 touch began 1 800 460\n"
        "0.20 touch moved 1 900 460\n"
        "0.30 touch moved 1 1000 460\n"
        "0.40 touch moved 1 1100 460\n"
        "0.50 touch ended 1 1100 460\n"
        "0.50 touch ended 0 160 460\n");
    Frames(10);
    ASSERT_TRUE(Pad()->Held());
    ExpectNear(Pad()->Axes(), {0.0f, 1.0f});
    EXPECT_EQ(input().touch_count(), 2);
    EXPECT_EQ(aimed(), before);
    Frames(10);
    EXPECT_FALSE(Pad()->Held());
    // The same spread without the pad pushed zooms in.
    Play(
        "0.00 touch began 0 700 460\n"
        "0.10 touch began 1 800 460\n"
        "0.20 touch moved 1 900 460\n"
        "0.30 touch moved 1 1000 460\n"
        "0.40 touch ended 1 1000 460\n"
        "0.40 touch ended 0 700 460\n");
    Frames(15);
    EXPECT_LT(follow->distance_two, before.first);
}

// On each of the five stage grounds a full drag walks the character along it and letting go
// stops it.
class HudJoystickGrounds : public HudJoystick, public ::testing::WithParamInterface<int> {};

TEST_P(HudJoystickGrounds, AFullDragWalksItsWayAndStopsWhenLetGo) {
    Load(GetParam());
    struct Drag {
        glm::vec2 to, way;
    };
    for (const Drag& d : {Drag{{260.0f, 160.0f}, {1.0f, 0.0f}}, Drag{{160.0f, 260.0f}, {0.0f, 1.0f}},
                          Drag{{60.0f, 160.0f}, {-1.0f, 0.0f}}, Drag{{160.0f, 60.0f}, {0.0f, -1.0f}}}) {
        SCOPED_TRACE(fmt::format("stage {} towards {}, {}", GetParam(), d.way.x, d.way.y));
        Play(fmt::format(
            "0.00 touch began 0 160 160\n0.05 touch moved 0 {0} {1}\n0.60 touch ended 0 {0} {1}\n", d.to.x,
            d.to.y));
        Frames(3);
        const glm::vec2 from = Ground();
        Frames(12);
        const glm::vec2 walked = Ground() - from;
        EXPECT_GT(glm::length(walked), 0.5f);
        EXPECT_GT(glm::dot(glm::normalize(walked), d.way), 0.98f) << walked.x << ", " << walked.y;
        Frames(10);
        EXPECT_FALSE(Ctrl()->IsPadControl());
        const glm::vec2 stood = Ground();
        Frames(10);
        EXPECT_LT(glm::length(Ground() - stood), 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, HudJoystickGrounds, ::testing::Values(1, 2, 3, 4, 5));

// A hidden HUD lets go of the pad: the axes are 0 again.
TEST_F(HudJoystick, AHiddenHudLetsGoOfThePad) {
    Load();
    Play("0.00 touch began 0 160 160\n0.05 touch moved 0 260 160\n");
    Frames(4);
    ASSERT_TRUE(Pad()->Held());
    ExpectNear(Fed(), {1.0f, 0.0f});
    Panel()->object().SetActive(false);
    EXPECT_FALSE(Pad()->Held());
    ExpectNear(Fed(), {0.0f, 0.0f});
    Frames(2);
    ExpectNear(Fed(), {0.0f, 0.0f});
}

}  // namespace
