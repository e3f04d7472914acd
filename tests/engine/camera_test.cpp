#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform.h"
#include "engine/ui/root.h"
#include "engine/ui/ui_camera.h"
#include "support/test_world.h"

namespace {

using engine::Camera;
using engine::Object;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraFixture : ::testing::Test {
    engine::Platform platform;
    engine::ScopedPlatform scoped{platform};
    testsupport::TestWorld tw;
    Camera* cam = nullptr;
    void SetUp() override {
        platform.set_screen_size(1280, 720);
        Object* o = tw->CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->SetPosition(glm::vec3(0.0f, 0.0f, -10.0f));
        cam = o->AddComponent<Camera>();
    }
};

// The screen point as the camera's matrices give it now, taken afresh.
glm::vec3 FreshScreenPoint(const Camera& c, const glm::vec3& world) {
    const glm::vec4 clip = c.projection_matrix() * c.world_to_camera_matrix() * glm::vec4(world, 1.0f);
    const glm::vec4 view = c.world_to_camera_matrix() * glm::vec4(world, 1.0f);
    const glm::vec4& r = c.rect();
    const float sw = static_cast<float>(engine::CurrentPlatform().screen_width());
    const float sh = static_cast<float>(engine::CurrentPlatform().screen_height());
    return {(clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(c.pixel_width()) + r.x * sw,
            (clip.y / clip.w + 1.0f) * 0.5f * static_cast<float>(c.pixel_height()) + r.y * sh, -view.z};
}

// Screen points are asked many times a frame; every change of the camera's pose (its own or a
// parent's), its lens, its viewport or the screen between two asks shows in the next answer.
TEST_F(CameraFixture, ScreenPointsFollowEveryChangeOfTheCameraAndTheScreen) {
    Object* rig = tw->CreateObject("Rig");
    cam->object().SetParent(rig, true);
    struct Case {
        const char* what;
        std::function<void(CameraFixture&, Object& rig)> change;
        bool movesPoints = true;  // the screen points (the clip planes move only the clip depth)
        bool movesClip = true;    // the clip space (a viewport of the same shape keeps it)
    };
    const Case cases[] = {
        {"moved",
         [](CameraFixture& f, Object&) {
             f.cam->object().SetPosition({1.0f, 2.0f, -9.0f});
         }},
        {"turned", [](CameraFixture& f,
                      Object&) { f.cam->object().SetRotation(glm::quat(glm::vec3(0.2f, 0.1f, 0.0f))); }},
        {"its parent moved",
         [](CameraFixture&, Object& rig) {
             rig.SetPosition({-3.0f, 0.5f, 1.0f});
         }},
        {"its parent turned",
         [](CameraFixture&, Object& rig) { rig.SetRotation(glm::quat(glm::vec3(0.0f, 0.3f, 0.0f))); }},
        {"field of view", [](CameraFixture& f, Object&) { f.cam->set_field_of_view(40.0f); }},
        {"orthographic", [](CameraFixture& f, Object&) { f.cam->set_orthographic(true); }},
        {"orthographic size",
         [](CameraFixture& f, Object&) { f.cam->set_orthographic_size(f.cam->orthographic_size() * 2.0f); }},
        {"clip planes",
         [](CameraFixture& f, Object&) {
             f.cam->set_near_clip_plane(1.0f);
             f.cam->set_far_clip_plane(50.0f);
         },
         false},
        {"viewport",
         [](CameraFixture& f, Object&) {
             f.cam->set_rect({0.5f, 0.25f, 0.5f, 0.5f});
         },
         true, false},
        {"screen", [](CameraFixture& f, Object&) { f.platform.set_screen_size(800, 600); }},
    };
    const glm::vec3 points[] = {{0.0f, 0.0f, 0.0f}, {2.0f, -1.0f, 5.0f}, {-4.0f, 3.0f, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 before = cam->WorldToScreenPoint(points[1]);
        const glm::mat4 clipBefore = cam->WorldToScreenProjector().WorldToClip();
        // A projector taken again from the same inputs keeps its stamp; one from changed inputs
        // gets a new one.
        const std::uint64_t stampBefore = cam->WorldToScreenProjector().Stamp();
        EXPECT_EQ(cam->WorldToScreenProjector().Stamp(), stampBefore);
        c.change(*this, *rig);
        EXPECT_NE(cam->WorldToScreenProjector().Stamp(), stampBefore);
        if (c.movesClip) {
            EXPECT_NE(cam->WorldToScreenProjector().WorldToClip(), clipBefore);
        }
        EXPECT_EQ(cam->WorldToScreenProjector().WorldToClip(),
                  cam->projection_matrix() * cam->world_to_camera_matrix());
        if (c.movesPoints) {
            EXPECT_NE(cam->WorldToScreenPoint(points[1]), before);
        }
        for (const glm::vec3& p : points) {
            ExpectNear(cam->WorldToScreenPoint(p), FreshScreenPoint(*cam, p));
            ExpectNear(cam->WorldToScreenProjector()(p), FreshScreenPoint(*cam, p));
        }
    }
}

TEST_F(CameraFixture, PerspectiveScreenAndWorldRoundTrip) {
    ExpectNear(cam->WorldToScreenPoint(glm::vec3(0.0f)), glm::vec3(640.0f, 360.0f, 10.0f));
    // At distance d the half height seen is d * tan(30 degrees).
    const float half = 10.0f * std::tan(glm::radians(30.0f));
    ExpectNear(cam->WorldToScreenPoint(glm::vec3(0.0f, half, 0.0f)), glm::vec3(640.0f, 720.0f, 10.0f));
    ExpectNear(cam->WorldToViewportPoint(glm::vec3(-half * 16.0f / 9.0f, 0.0f, 0.0f)),
               glm::vec3(0.0f, 0.5f, 10.0f));

    // Turned and moved: world -> screen -> world gives the point back.
    cam->object().SetPosition(glm::vec3(3.0f, 8.0f, -6.0f));
    cam->object().SetRotation(glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0)) *
                              glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)));
    for (const glm::vec3 p : {glm::vec3(0.0f), glm::vec3(4.0f, 1.0f, 3.0f), glm::vec3(-2.0f, 0.0f, 6.0f)}) {
        const glm::vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.0f);
        ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
        const glm::vec3 v = cam->WorldToViewportPoint(p);
        ExpectNear(cam->ViewportToWorldPoint(v), p, 2e-3f);
        ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-2f);
        // The ray through the point's screen position passes through the point.
        const auto ray = cam->ScreenPointToRay(glm::vec2(s));
        const glm::vec3 to = p - ray.origin;
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, to)) / glm::length(to), 0.0f, 1e-4f);
    }
}

TEST_F(CameraFixture, OrthographicAndViewportRect) {
    cam->set_orthographic(true);
    cam->set_orthographic_size(5.0f);
    const float half_w = 5.0f * 16.0f / 9.0f;
    ExpectNear(cam->WorldToScreenPoint(glm::vec3(half_w, 5.0f, 0.0f)), glm::vec3(1280.0f, 720.0f, 10.0f),
               1e-2f);
    ExpectNear(cam->ScreenToWorldPoint(glm::vec3(320.0f, 180.0f, 4.0f)),
               glm::vec3(-half_w / 2.0f, -2.5f, -6.0f), 1e-3f);
    const auto ray = cam->ScreenPointToRay(glm::vec2(320.0f, 180.0f));
    ExpectNear(ray.direction, glm::vec3(0.0f, 0.0f, 1.0f));
    ExpectNear(ray.origin, glm::vec3(-half_w / 2.0f, -2.5f, -10.0f + cam->near_clip_plane()));

    // The right half of the screen: its centre is at x = 960, and the aspect is that of the half.
    cam->set_orthographic(false);
    cam->set_rect(glm::vec4(0.5f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(cam->pixel_width(), 640);
    EXPECT_NEAR(cam->aspect(), 640.0f / 720.0f, 1e-6f);
    ExpectNear(cam->WorldToScreenPoint(glm::vec3(0.0f)), glm::vec3(960.0f, 360.0f, 10.0f));
    // The screen size follows the platform.
    platform.set_screen_size(800, 600);
    EXPECT_EQ(cam->pixel_height(), 600);
    ExpectNear(cam->WorldToScreenPoint(glm::vec3(0.0f)), glm::vec3(600.0f, 300.0f, 10.0f));
}

// The main camera is asked every frame; each change between two asks that could move the answer
// gives the answer a fresh search gives (the enabled camera of the first active tagged object).
TEST_F(CameraFixture, TheMainCameraFollowsEveryChangeOfTheCameras) {
    struct Case {
        const char* what;
        std::function<void(CameraFixture&)> change;
        const char* want;  // the main camera's object, nullptr for none
    };
    const Case cases[] = {
        {"nothing", [](CameraFixture&) {}, "Main Camera"},
        {"disabled", [](CameraFixture& f) { f.cam->SetEnabled(false); }, nullptr},
        {"its object off", [](CameraFixture& f) { f.cam->object().SetActive(false); }, nullptr},
        {"untagged", [](CameraFixture& f) { f.cam->object().SetTag("Untagged"); }, nullptr},
        {"destroyed",
         [](CameraFixture& f) {
             f.tw->Destroy(f.cam);
             f.tw.Step();
         },
         nullptr},
        {"its object destroyed", [](CameraFixture& f) { f.tw->Destroy(&f.cam->object()); }, nullptr},
        {"a tagged camera before it",
         [](CameraFixture& f) {
             Object* o = f.tw->CreateObject("Earlier Camera");
             o->SetTag("MainCamera");
             o->AddComponent<Camera>();
             o->SetSiblingIndex(0);
         },
         "Earlier Camera"},
        {"the camera before it on its object enabled again",
         [](CameraFixture& f) {
             Camera* second = f.cam->object().AddComponent<Camera>();
             f.cam->SetEnabled(false);
             ASSERT_EQ(Camera::Main(f.tw.world()), second);
             f.cam->SetEnabled(true);
         },
         "Main Camera"},
        {"another object tagged and the first off",
         [](CameraFixture& f) {
             Object* o = f.tw->CreateObject("Spare Camera");
             o->AddComponent<Camera>();
             o->SetTag("MainCamera");
             f.cam->object().SetActive(false);
         },
         "Spare Camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(Camera::Main(tw.world()), nullptr);
        c.change(*this);
        Camera* main = Camera::Main(tw.world());
        if (!c.want) {
            EXPECT_EQ(main, nullptr);
        } else {
            ASSERT_NE(main, nullptr);
            EXPECT_EQ(main->object().name(), c.want);
            EXPECT_TRUE(main->IsActiveAndEnabled());
            if (c.want == std::string_view("Main Camera")) {
                EXPECT_EQ(main, cam);
            }
        }
        // A fresh scene for the next case.
        for (Object* o : tw->FindAllWithTag("MainCamera")) tw->Destroy(o);
        for (Object* o : std::vector<Object*>(tw->Roots())) tw->Destroy(o);
        tw.Step();
        SetUp();
    }
}

TEST_F(CameraFixture, MainCameraByTagAndTheTapRay) {
    Object* other = tw->CreateObject("Other Camera");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(tw.world()), cam);
    EXPECT_EQ(Camera::All(tw.world()).size(), 2u);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::Main(tw.world()), nullptr);
    cam->SetEnabled(true);

    // A tap at the screen centre finds what is in front of the camera.
    auto& physics = tw->AddSystem<engine::physics::PhysicsWorld>();
    Object* target = tw->CreateObject("Target");
    target->SetPosition(glm::vec3(0.0f, 0.0f, 5.0f));
    target->AddComponent<engine::physics::SphereCollider>();
    engine::physics::RaycastHit hit;
    ASSERT_TRUE(
        physics.Raycast(Camera::Main(tw.world())->ScreenPointToRay(glm::vec2(640.0f, 360.0f)), &hit, 100.0f));
    EXPECT_EQ(hit.object(), target);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
}

// The projectors taken once: the camera's screen points over its viewport rectangle, and the UI
// camera's world points below a root that scales the screen, as they stood when taken.
TEST_F(CameraFixture, ProjectorsAreTakenOnceFromThePoseLensAndScreen) {
    cam->set_rect(glm::vec4(0.25f, 0.1f, 0.5f, 0.8f));
    const Camera::ScreenProjector project = cam->WorldToScreenProjector();
    // The viewport is 640 x 576 pixels from (320, 72).
    const float half = 10.0f * std::tan(glm::radians(30.0f));
    ExpectNear(project(glm::vec3(0.0f)), glm::vec3(640.0f, 360.0f, 10.0f));
    ExpectNear(project(glm::vec3(0.0f, half, 0.0f)), glm::vec3(640.0f, 648.0f, 10.0f));
    cam->object().SetPosition(glm::vec3(3.0f, 8.0f, -6.0f));
    ExpectNear(project(glm::vec3(0.0f)), glm::vec3(640.0f, 360.0f, 10.0f));

    Object* rootObj = tw->CreateObject("UI Root");
    rootObj->AddComponent<engine::ui::Root>()->SetScreenSize(glm::vec2(640.0f, 360.0f));
    Object* uiObj = tw->CreateObject("Camera", rootObj);
    uiObj->SetPosition(glm::vec3(100.0f, -20.0f, 0.0f));
    const auto map = uiObj->AddComponent<engine::ui::UiCamera>()->ScreenToWorldMapping();
    // The screen's centre is the camera's position; a screen pixel is 720 / 360 design pixels.
    EXPECT_EQ(map(glm::vec2(320.0f, 180.0f)), glm::vec2(100.0f, -20.0f));
    EXPECT_EQ(map(glm::vec2(330.0f, 170.0f)), glm::vec2(120.0f, -40.0f));
    uiObj->SetPosition(glm::vec3(0.0f));
    EXPECT_EQ(map(glm::vec2(320.0f, 180.0f)), glm::vec2(100.0f, -20.0f));
}

// A UI camera's mapping is asked every frame; every change of the camera's pose (its own or a
// parent's), of the parents it has and of its root's screen shows in the next one.
TEST_F(CameraFixture, TheUiMappingFollowsEveryChangeOfThePosesAndTheRoot) {
    Object* rootObj = tw->CreateObject("UI Root");
    auto* root = rootObj->AddComponent<engine::ui::Root>();
    root->SetScreenSize(glm::vec2(640.0f, 360.0f));
    Object* rig = tw->CreateObject("Rig", rootObj);
    Object* other = tw->CreateObject("Other", rootObj);
    Object* uiObj = tw->CreateObject("Camera", rig);
    auto* ui = uiObj->AddComponent<engine::ui::UiCamera>();
    const glm::vec2 screen(330.0f, 170.0f);
    // As the camera's world position and its root give it now, taken afresh.
    const auto fresh = [&] {
        const glm::vec3 at = uiObj->Position();
        return glm::vec2(at.x, at.y) + (screen - root->ScreenSize() * 0.5f) * root->PixelSizeAdjustment();
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"the camera moved",
         [&] {
             uiObj->SetLocalPosition({100.0f, -20.0f, 5.0f});
         }},
        {"its parent moved",
         [&] {
             rig->SetLocalPosition({-7.0f, 3.0f, 0.0f});
         }},
        {"its parent turned", [&] { rig->SetLocalRotation(glm::quat(glm::vec3(0.0f, 0.0f, 0.5f))); }},
        {"its parent scaled",
         [&] {
             rig->SetLocalScale({2.0f, 2.0f, 1.0f});
         }},
        {"the root moved",
         [&] {
             rootObj->SetLocalPosition({1.0f, 2.0f, 3.0f});
         }},
        {"moved to a parent at rest", [&] { uiObj->SetParent(other, false); }},
        {"moved to the root itself", [&] { uiObj->SetParent(rootObj, false); }},
        {"back under its parent", [&] { uiObj->SetParent(rig, false); }},
        {"the screen changed", [&] { root->SetScreenSize(glm::vec2(1280.0f, 720.0f)); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        const glm::vec2 got = ui->ScreenToWorldMapping()(screen);
        EXPECT_NEAR(got.x, fresh().x, 1e-3f);
        EXPECT_NEAR(got.y, fresh().y, 1e-3f);
        EXPECT_NEAR(ui->ScreenToWorldMapping().Depth(), uiObj->Position().z, 1e-3f);
    }
}

}  // namespace
