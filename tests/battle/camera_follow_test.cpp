/*
 * Checks the camera that follows a target and the shake laid over it, by stepping a small world
 * and reading the resulting pose. The CameraTest fixture builds one main camera with both
 * components; a test changes settings or queues touches, calls Step() and compares. The follow
 * camera leaves its place in originPos and the shake moves an object around that point, so most
 * shake tests run a frame first and use originPos as the resting place. The pinch tests start from
 * TwoFingersDown(), and the refused pinches share one parametrised test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "battle/follow_camera.h"
#include "battle/main_camera_shake.h"
#include "battle/self_ctrl.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/root.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_camera.h"
#include "support/test_world.h"

namespace {

using quor::FollowCamera;
using quor::MainCameraShake;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A main camera with the follow camera and the shake, a target at (1, 0, 2), the input on a
// 1280 x 720 screen.
struct CameraTest : ::testing::Test {
    void SetUp() override {
        platform.set_screen_size(1280, 720);
        engine::SeedDefaultRandom(7);
        input = &world().AddSystem<engine::Input>();
        cam_obj = world().CreateObject("Main Camera");
        cam_obj->SetTag("MainCamera");
        cam = cam_obj->AddComponent<engine::Camera>();
        // Has to be set before the first Step(): FollowCamera copies it into distance_two when it
        // starts, and 20 is the aim the pinch tests count from.
        cam->set_field_of_view(20.0f);
        follow = cam_obj->AddComponent<FollowCamera>();
        shake = cam_obj->AddComponent<MainCameraShake>();
        target = world().CreateObject("Player");
        target->SetPosition({1.0f, 0.0f, 2.0f});
    }
    engine::World& world() { return tw.world(); }
    // At the default 1/30 s a smoothing rate of 3 moves a value 0.1 of the way per frame; the zoom
    // expectations depend on that.
    void Step(double dt = 1.0 / 30.0) { tw.Step(dt); }

    // Two fingers down at x 600 and 680 (80 apart) in one frame, then a frame where both rest.
    void TwoFingersDown() {
        // The one Step() here is the frame in which both touches begin, and such a frame does not
        // zoom. The caller's next Step() is the first that can react to a change from these 80
        // pixels.
        input->TouchBegan(0, {600.0f, 360.0f});
        input->TouchBegan(1, {680.0f, 360.0f});
        Step();
    }

    // Built in this order and destroyed in reverse: scoped refers to platform, and the world in tw
    // comes after both and goes before them. The raw pointers below are set in SetUp() and point
    // into that world, so the fixture does not free them.
    engine::Platform platform;
    engine::ScopedPlatform scoped{platform};
    testsupport::TestWorld tw;
    engine::Input* input = nullptr;
    engine::Object* cam_obj = nullptr;
    engine::Camera* cam = nullptr;
    FollowCamera* follow = nullptr;
    MainCameraShake* shake = nullptr;
    engine::Object* target = nullptr;
};

TEST_F(CameraTest, StartTakesTheFieldOfViewAndTheEnabledPlayerController) {
    engine::Object* other = world().CreateObject("Other");
    // The disabled controller is added first, so taking the first one added without looking at its
    // enabled state would pick the wrong target.
    other->AddComponent<quor::SelfCtrl>()->SetEnabled(false);
    target->AddComponent<quor::SelfCtrl>();
    Step();
    EXPECT_EQ(follow->camera(), cam);
    EXPECT_FLOAT_EQ(follow->distance_two, 20.0f);
    EXPECT_EQ(follow->lookTarget.Get(), target);
}

TEST_F(CameraTest, FindsTheCameraAmongItsChildren) {
    engine::Object* rig = world().CreateObject("Rig");
    auto* fc = rig->AddComponent<FollowCamera>();
    auto* child = world().CreateObject("Lens", rig)->AddComponent<engine::Camera>();
    child->set_field_of_view(33.0f);
    Step();
    EXPECT_EQ(fc->camera(), child);
    EXPECT_FLOAT_EQ(fc->distance_two, 33.0f);
}

TEST_F(CameraTest, FollowsAtItsDistanceAndAngles) {
    // (yaw, pitch) -> the camera's place relative to the look point.
    const float d = 5.0f;
    // The distance and pitch are not set here; the initial values are expected to be 5 and 10
    // degrees. That gives s = 0.868 and c = 4.924, so with the look point at (1, 1, 2) and a yaw
    // of 0 the camera stands at (1, 1.868, -2.924).
    const float s = d * std::sin(glm::radians(10.0f)), c = d * std::cos(glm::radians(10.0f));
    for (auto [yaw, expected] :
         {std::tuple{0.0f, glm::vec3(0.0f, s, -c)}, std::tuple{90.0f, glm::vec3(-c, s, 0.0f)},
          std::tuple{180.0f, glm::vec3(0.0f, s, c)}}) {
        SCOPED_TRACE(yaw);
        follow->lookTarget = target;
        follow->offset = {0.0f, 1.0f, 0.0f};
        follow->horizontalAngle = yaw;
        Step();
        const glm::vec3 look = target->Position() + follow->offset;
        ExpectNear(cam_obj->Position(), look + expected);
        ExpectNear(follow->originPos, cam_obj->Position());
        ExpectNear(cam_obj->Forward(), glm::normalize(look - cam_obj->Position()));
        EXPECT_NEAR(cam_obj->Right().y, 0.0f, 1e-5f);  // no roll
        // The look point is at the centre of the screen.
        const glm::vec3 screen = cam->WorldToScreenPoint(look);
        EXPECT_NEAR(screen.x, 640.0f, 1e-2f);
        EXPECT_NEAR(screen.y, 360.0f, 1e-2f);
        EXPECT_NEAR(screen.z, d, 1e-4f);
    }
    // The target moves: the camera keeps its place relative to it.
    follow->horizontalAngle = 0.0f;
    target->SetPosition({-3.0f, 0.0f, 7.0f});
    Step();
    ExpectNear(cam_obj->Position(), glm::vec3(-3.0f, 1.0f + s, 7.0f - c));
}

TEST_F(CameraTest, EveryFrameLeavesTheCameraWhereAFreshPlacingPutsIt) {
    // Each change comes after a frame that placed the camera; the frame after it must leave the
    // camera exactly where a camera placed for the first time with those settings stands.
    struct Case {
        const char* what;
        void (*change)(CameraTest&);
    };
    const Case cases[] = {
        {"nothing", [](CameraTest&) {}},
        {"moved from outside",
         [](CameraTest& t) {
             t.cam_obj->SetLocalPosition({9.0f, 9.0f, 9.0f});
         }},
        {"turned from outside",
         [](CameraTest& t) { t.cam_obj->SetLocalRotation(glm::quat(0.0f, 0.0f, 1.0f, 0.0f)); }},
        {"target moved",
         [](CameraTest& t) {
             t.target->SetPosition({-2.0f, 0.5f, 4.0f});
         }},
        {"offset", [](CameraTest& t) { t.follow->offset.y += 0.25f; }},
        {"yaw", [](CameraTest& t) { t.follow->horizontalAngle += 30.0f; }},
        {"pitch", [](CameraTest& t) { t.follow->verticalAngle += 5.0f; }},
        {"distance", [](CameraTest& t) { t.follow->distance += 1.5f; }},
        {"placed under a parent, then let go keeping its local pose",
         [](CameraTest& t) {
             engine::Object* holder = t.world().CreateObject("Holder");
             holder->SetPosition({3.0f, -1.0f, 5.0f});
             t.cam_obj->SetParent(holder);
             // Writes a local pose relative to the holder at (3, -1, 5). Letting go with false
             // keeps those local numbers, so the world pose is wrong although no setting changed,
             // and the next frame has to place the camera again.
             t.follow->Place();
             t.cam_obj->SetParent(nullptr, false);
             t.world().Destroy(holder);
         }},
    };
    follow->lookTarget = target;
    // The settings are not reset between cases, so the changes add up; the fresh camera copies the
    // current ones each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Places the camera before the change. A follow camera that skipped its work whenever its
        // own settings were unchanged would pass "nothing" but fail the cases that move or turn
        // the object from outside.
        Step();
        c.change(*this);
        Step();
        engine::Object* fresh = world().CreateObject("Fresh");
        auto* placing = fresh->AddComponent<FollowCamera>();
        placing->lookTarget = target;
        placing->offset = follow->offset;
        placing->horizontalAngle = follow->horizontalAngle;
        placing->verticalAngle = follow->verticalAngle;
        placing->distance = follow->distance;
        placing->Place();
        // Compared exactly, without a tolerance: the pose must not depend on the path that led to
        // it, so rounding errors may not build up over frames.
        EXPECT_EQ(cam_obj->LocalPosition(), fresh->LocalPosition());
        EXPECT_EQ(cam_obj->LocalRotation(), fresh->LocalRotation());
        EXPECT_EQ(follow->originPos, fresh->LocalPosition());
        world().Destroy(fresh);
    }
}

TEST_F(CameraTest, WithoutATargetTheCameraStaysWhereItIs) {
    cam_obj->SetPosition({4.0f, 5.0f, 6.0f});
    Step();
    ExpectNear(cam_obj->Position(), glm::vec3(4.0f, 5.0f, 6.0f));
    // A target that is destroyed reads as gone: the camera stays.
    follow->lookTarget = target;
    Step();
    const glm::vec3 at = cam_obj->Position();
    world().Destroy(target);
    Step();
    Step();
    ExpectNear(cam_obj->Position(), at);
}

TEST_F(CameraTest, SpreadingTheFingersZoomsInWithinTheBounds) {
    TwoFingersDown();
    EXPECT_FLOAT_EQ(cam->field_of_view(), 20.0f);  // fingers that began this frame change nothing
    // Spread by 40 pixels: the aim drops by 40, but not below 10.
    input->TouchMoved(1, {720.0f, 360.0f});
    // The spread grows from 80 to 120, so 20 - 40 = -20 is raised to 10. One smoothing step then
    // takes the field of view to 20 + 0.1 * (10 - 20) = 19.
    Step();
    EXPECT_FLOAT_EQ(follow->distance_two, 10.0f);
    // The field of view, the height and the pitch move a tenth of the way (1/30 s x 3).
    EXPECT_NEAR(cam->field_of_view(), 19.0f, 1e-4f);
    EXPECT_NEAR(follow->offset.y, 0.14f, 1e-5f);
    EXPECT_NEAR(follow->verticalAngle, 11.0f, 1e-4f);
    // Pinching in by 60 aims at 30 at most.
    input->TouchMoved(0, {630.0f, 360.0f});
    input->TouchMoved(1, {690.0f, 360.0f});
    // The spread falls from 120 to 60, so 10 + 60 = 70 is cut to 30. The next move closes it from
    // 60 to 40, and the aim has to stay at the bound.
    Step();
    EXPECT_FLOAT_EQ(follow->distance_two, 30.0f);
    input->TouchMoved(1, {670.0f, 360.0f});
    Step();
    EXPECT_FLOAT_EQ(follow->distance_two, 30.0f);
}

TEST_F(CameraTest, AnAimOfTwentySettlesAtHalfHeightAndPitch) {
    follow->distance_two = 20.0f;
    TwoFingersDown();
    // The fingers rest: the aim stays, the camera settles toward it.
    for (int i = 0; i < 200; ++i) Step();
    // Each frame leaves 0.9 of the gap, and 0.9 to the power of 200 is about 7e-10, so these are
    // the end values. An aim of 20 is midway between the bounds 10 and 30.
    EXPECT_NEAR(cam->field_of_view(), 20.0f, 1e-3f);
    EXPECT_NEAR(follow->offset.y, 0.7f, 1e-3f);
    EXPECT_NEAR(follow->verticalAngle, 38.5f, 1e-3f);
}

// A pinch the camera does not take: set up after two fingers rest on the screen.
struct RefusedPinch {
    const char* name;
    void (*setup)(CameraTest&);
};

class RefusedPinchTest : public CameraTest, public ::testing::WithParamInterface<RefusedPinch> {};

TEST_P(RefusedPinchTest, ChangesNothing) {
    TwoFingersDown();
    GetParam().setup(*this);
    // Read after the setup, which may run a frame of its own. Two resting fingers would already
    // pull the pitch toward 38.5 at this aim, so unchanged height and pitch show that the whole
    // frame was refused, not just the change of aim.
    const float aim = follow->distance_two, fov = cam->field_of_view();
    const float height = follow->offset.y, pitch = follow->verticalAngle;
    Step();
    EXPECT_FLOAT_EQ(follow->distance_two, aim);
    EXPECT_FLOAT_EQ(follow->distance_two, 20.0f);
    EXPECT_FLOAT_EQ(cam->field_of_view(), fov);
    EXPECT_FLOAT_EQ(follow->offset.y, height);
    EXPECT_FLOAT_EQ(follow->verticalAngle, pitch);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, RefusedPinchTest,
    ::testing::Values(RefusedPinch{"FingerTouchingDown",
                                   [](CameraTest& t) {
                                       // The finger comes back 120 pixels from the other, against
                                       // 80 before, but it begins in the frame under test, so the
                                       // difference must not count as spreading.
                                       t.input->TouchEnded(1, {680.0f, 360.0f});
                                       t.Step();
                                       t.input->TouchBegan(1, {720.0f, 360.0f});
                                   }},
                      RefusedPinch{"JoystickPushed",
                                   [](CameraTest& t) {
                                       t.input->Queue(engine::InputEvent::VirtualAxis("Vertical", 0.5f));
                                       t.input->TouchMoved(1, {720.0f, 360.0f});
                                   }},
                      RefusedPinch{"MovementKeyHeld",
                                   [](CameraTest& t) {
                                       t.input->KeyDown("d");
                                       t.input->TouchMoved(1, {720.0f, 360.0f});
                                   }},
                      RefusedPinch{"NotTheMainCamera",
                                   [](CameraTest& t) {
                                       t.cam_obj->SetTag("Untagged");
                                       t.input->TouchMoved(1, {720.0f, 360.0f});
                                   }},
                      RefusedPinch{"OneFingerOnly",
                                   [](CameraTest& t) {
                                       t.input->TouchEnded(1, {680.0f, 360.0f});
                                       t.Step();
                                       t.input->TouchMoved(0, {500.0f, 360.0f});
                                   }},
                      RefusedPinch{
                          "OverTheInterface",
                          [](CameraTest& t) {
                              engine::World& w = t.world();
                              engine::Object* root = w.CreateObject("UI Root");
                              root->AddComponent<engine::ui::Root>();
                              w.CreateObject("Camera", root)->AddComponent<engine::ui::UiCamera>();
                              root->AddComponent<engine::ui::EventSystem>();
                              engine::Object* b = w.CreateObject("Button", root);
                              // The button is 60 pixels wide and lies under finger 0; finger 1,
                              // moved to 720, is well off it. One finger over the interface is
                              // enough to refuse the pinch.
                              b->SetLocalPosition({-40.0f, 0.0f, 0.0f});  // screen (600, 360): finger 0
                              b->AddComponent<engine::ui::Sprite>()->SetSize(60.0f, 60.0f);
                              b->AddComponent<engine::ui::Button>();
                              t.input->TouchMoved(1, {720.0f, 360.0f});
                          }}),
    [](const ::testing::TestParamInfo<RefusedPinch>& info) { return std::string(info.param.name); });

TEST_F(CameraTest, AZeroAimTakesTheFieldOfViewFirst) {
    Step();
    follow->distance_two = 0.0f;
    TwoFingersDown();
    input->TouchMoved(1, {685.0f, 360.0f});  // spread by 5
    Step();
    // The zero is first replaced by the field of view, giving 20 - 5 = 15. Counting from zero
    // would give -5 and end at the lower bound, 10.
    EXPECT_FLOAT_EQ(follow->distance_two, 15.0f);
}

TEST_F(CameraTest, ADragOrbitsWithinItsPitchBounds) {
    follow->rotAngle = 180.0f;
    follow->horizontalAngle = 350.0f;
    // Half the screen width: 90 degrees of yaw, wrapped into [0, 360).
    follow->Orbit({640.0f, 0.0f});
    // 640 / 1280 of rotAngle 180 is 90, and 350 + 90 = 440 wraps to 80. The full width back is
    // -180, and 80 - 180 = -100 wraps to 260.
    EXPECT_NEAR(follow->horizontalAngle, 80.0f, 1e-3f);
    follow->Orbit({-1280.0f, 0.0f});
    EXPECT_NEAR(follow->horizontalAngle, 260.0f, 1e-3f);
    // Dragging down lowers the pitch; never past 60 either way.
    follow->Orbit({0.0f, 1280.0f});
    EXPECT_FLOAT_EQ(follow->verticalAngle, -60.0f);
    follow->Orbit({0.0f, -128.0f});
    // Vertical drags are scaled by the screen width too: 128 / 1280 * 180 = 18, and -60 + 18 =
    // -42. Dividing by the height of 720 would give 32.
    EXPECT_NEAR(follow->verticalAngle, -42.0f, 1e-3f);
    follow->Orbit({0.0f, -5000.0f});
    EXPECT_FLOAT_EQ(follow->verticalAngle, 60.0f);
    // The shadow camera never orbits.
    cam_obj->SetTag("ShadowCamera");
    follow->Orbit({640.0f, 640.0f});
    EXPECT_NEAR(follow->horizontalAngle, 260.0f, 1e-3f);
    EXPECT_FLOAT_EQ(follow->verticalAngle, 60.0f);
}

// --- the shake ---

TEST_F(CameraTest, AShakeLastsItsTimeAtItsRadiusAndComesBackToRest) {
    follow->lookTarget = target;
    Step();
    const glm::vec3 rest = follow->originPos;
    // 1/8 s frames: a shake of 0.5 s moves the camera in exactly four frames.
    shake->SHAKE(0.5f);
    EXPECT_TRUE(shake->isShakeMode());
    std::set<float> xs;
    int shaken = 0;
    for (int i = 0; i < 4; ++i) {
        // 0.125 and 0.5 are exact in binary, so four subtractions reach exactly 0 and no rounding
        // adds a fifth frame.
        Step(0.125);
        const glm::vec3 off = cam_obj->Position() - rest;
        EXPECT_LE(glm::length(off), 0.7f + 1e-5f);
        EXPECT_GT(glm::length(off), 0.0f);
        ExpectNear(shake->originalPos(), rest);
        EXPECT_FLOAT_EQ(shake->beforeShake(), 0.5f);
        xs.insert(off.x);
        ++shaken;
    }
    EXPECT_EQ(xs.size(), 4u);  // a new random point each frame
    EXPECT_LE(shake->SHAKE(), 0.0f);
    // The next frame clears the shake and the follow camera puts the camera back.
    Step(0.125);
    EXPECT_FALSE(shake->isShakeMode());
    EXPECT_EQ(shake->SHAKE(), 0.0f);
    EXPECT_EQ(shake->beforeShake(), 0.0f);
    ExpectNear(cam_obj->Position(), rest);
    Step(0.125);
    ExpectNear(cam_obj->Position(), rest);
    EXPECT_EQ(shaken, 4);
}

TEST_F(CameraTest, TheShakeStandsStillInSlowMotionAndResumes) {
    follow->lookTarget = target;
    Step();
    const glm::vec3 rest = follow->originPos;
    shake->SHAKE(0.5f);
    Step(0.125);
    EXPECT_FLOAT_EQ(shake->SHAKE(), 0.375f);
    world().clock().SetTimeScale(0.5f);
    // Even at 0.0625 a frame, ten frames would use up the 0.375 left, so the unchanged value shows
    // that the countdown is held and not merely slowed.
    for (int i = 0; i < 10; ++i) Step(0.125);
    EXPECT_FLOAT_EQ(shake->SHAKE(), 0.375f);
    ExpectNear(cam_obj->Position(), rest);  // the follow camera's place, no offset
    world().clock().SetTimeScale(1.0f);
    for (int i = 0; i < 3; ++i) {
        Step(0.125);
        EXPECT_GT(glm::length(cam_obj->Position() - rest), 0.0f);
    }
    EXPECT_LE(shake->SHAKE(), 0.0f);
}

TEST_F(CameraTest, TheShakeFollowsItsFactorAndReplacesTheTimeLeft) {
    follow->lookTarget = target;
    shake->decreaseFactor = 2.0f;
    shake->shakeAmount = 0.1f;
    Step();
    const glm::vec3 rest = follow->originPos;
    shake->SHAKE(0.5f);  // 0.25 s of game time at a factor of 2
    Step(0.125);
    EXPECT_LE(glm::length(cam_obj->Position() - rest), 0.1f + 1e-5f);
    // Each frame takes 0.125 * 2 = 0.25, so 0.5 becomes 0.25 here and the new 1.0 becomes 0.75
    // below. Adding to the time left would give 1.0 there.
    EXPECT_FLOAT_EQ(shake->SHAKE(), 0.25f);
    shake->SHAKE(1.0f);  // replaces what was left
    Step(0.125);
    EXPECT_FLOAT_EQ(shake->SHAKE(), 0.75f);
    // Zero stops it; a zero on an idle shake starts nothing.
    shake->SHAKE(0.0f);
    Step(0.125);
    EXPECT_FALSE(shake->isShakeMode());
    shake->SHAKE(0.0f);
    EXPECT_FALSE(shake->isShakeMode());
}

TEST_F(CameraTest, WithoutAFollowCameraNothingShakes) {
    engine::Object* other = world().CreateObject("Bare Camera");
    other->SetPosition({2.0f, 3.0f, 4.0f});
    // With no FollowCamera on this object there is no place to shake around, so the request must
    // not move it. The six frames cover 0.75 s, more than the 0.5 s asked for.
    auto* bare = other->AddComponent<MainCameraShake>();
    Step();
    bare->SHAKE(0.5f);
    for (int i = 0; i < 6; ++i) Step(0.125);
    ExpectNear(other->Position(), glm::vec3(2.0f, 3.0f, 4.0f));
}

TEST_F(CameraTest, DeactivationEndsAShakeAndActivationStartsAtRest) {
    follow->lookTarget = target;
    Step();
    shake->SHAKE(2.0f);
    Step(0.125);
    cam_obj->SetActive(false);
    // Checked without a Step(): deactivation itself resets the shake, with 1.875 s still to run.
    EXPECT_FALSE(shake->isShakeMode());
    EXPECT_EQ(shake->SHAKE(), 0.0f);
    cam_obj->SetActive(true);
    ExpectNear(shake->originalPos(), cam_obj->Position());
    Step(0.125);
    ExpectNear(cam_obj->Position(), follow->originPos);
}

TEST_F(CameraTest, AnotherObjectToShake) {
    engine::Object* rig = world().CreateObject("Rig");
    rig->SetPosition({0.0f, 9.0f, 0.0f});
    // The shake centres on the follow camera's place and not on the rig's own, so the rig leaves
    // its height of 9 and jumps there.
    shake->camTransform = rig;
    follow->lookTarget = target;
    Step();
    shake->SHAKE(0.25f);
    Step(0.125);
    // The rig is put round the follow camera's place; the camera itself is where it was placed.
    EXPECT_LE(glm::length(rig->Position() - follow->originPos), 0.7f + 1e-5f);
    ExpectNear(cam_obj->Position(), follow->originPos);
}

}  // namespace
