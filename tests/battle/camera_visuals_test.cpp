/*
 * Puts one visual component at a time on objects in a small test world and checks what it leaves
 * in transforms, cameras, materials, colliders or particle clocks. A typical test builds its
 * objects, sets the component's public fields, steps the world by a chosen time and reads the
 * result back. The shared fixture supplies the platform and the world, and its default step is a
 * thirtieth of a second, which the drag and particle figures are worked out from. Sprite sheet
 * flips are driven by a table of sheet sizes and expected offsets. Texture timings use steps that
 * are exact in binary, so their offsets can be compared with plain equality.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/camera_facing_billboard.h"
#include "battle/follow_move.h"
#include "battle/follow_object.h"
#include "battle/material_uv_offset.h"
#include "battle/mesh_sprite.h"
#include "battle/no_rotation.h"
#include "battle/object_rotation_y.h"
#include "battle/shadow_map.h"
#include "battle/turn_on_depth_buffer.h"
#include "battle/unscaled_time_particle.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "support/test_world.h"

namespace {

using engine::Object;

// Compares each axis separately, so a failure names the axis that is off. The tolerance is
// absolute, not relative to the size of the values.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A quaternion and its negative are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so a tolerance of 1e-5
// lets through a difference of about half a degree.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

struct VisualsTest : ::testing::Test {
    // Runs after the members below are built. The drag test relies on this size: the middle of the
    // screen is (640, 360).
    void SetUp() override { platform.set_screen_size(1280, 720); }
    engine::World& world() { return tw.world(); }
    void Step(double dt = 1.0 / 30.0) { tw.Step(dt); }

    // Declaration order matters for these three: the scope takes a reference to the platform, so
    // the platform must be built first. Destruction runs in reverse, so the world goes while the
    // platform is still there.
    engine::Platform platform;
    engine::ScopedPlatform scoped{platform};
    testsupport::TestWorld tw;
};

// --- depth camera and shadow matrix ---

TEST_F(VisualsTest, TheDepthCameraRendersDepthFromHighOverItsTarget) {
    Object* o = world().CreateObject("DepthCamera");
    o->SetPosition({3.0f, 10.0f, 4.0f});
    auto* cam = o->AddComponent<engine::Camera>();
    auto* depth = o->AddComponent<quor::TurnOnDepthBuffer>();
    Step();
    EXPECT_EQ(cam->depth_texture_mode(), engine::Camera::kDepth);
    EXPECT_EQ(cam->clear_flags(), engine::Camera::ClearFlags::Skybox);
    EXPECT_EQ(cam->background_color(), glm::vec4(1.0f));
    EXPECT_EQ(cam->rendering_path(), engine::Camera::RenderingPath::Forward);
    EXPECT_EQ(cam->replacement_shader(), "DepthMapGen");
    EXPECT_EQ(cam->replacement_tag(), "RenderType");
    EXPECT_FLOAT_EQ(cam->near_clip_plane(), 0.5f);
    EXPECT_FLOAT_EQ(cam->far_clip_plane(), 200.0f);
    ExpectNear(o->Position(), glm::vec3(3.0f, 150.0f, 4.0f));  // no target: only the height

    Object* player = world().CreateObject("Player");
    player->SetPosition({-7.0f, 2.5f, 11.0f});
    depth->lookTarget = player;
    depth->SetLookPosition();
    Step();
    ExpectNear(o->Position(), glm::vec3(-7.0f, 150.0f, 11.0f));
    // Nothing calls SetLookPosition after this move, so the step itself must carry the camera
    // along. The target's own height plays no part: 2.5 and 0 both leave the camera at 150.
    player->SetPosition({1.0f, 0.0f, -1.0f});
    Step();
    ExpectNear(o->Position(), glm::vec3(1.0f, 150.0f, -1.0f));
}

TEST_F(VisualsTest, TheShadowMatrixComesFromTheLastShadowCamera) {
    Object* ground = world().CreateObject("Ground");
    auto* renderer = ground->AddComponent<engine::MeshRenderer>();
    ground->AddComponent<quor::ShadowMap>();
    Step();
    EXPECT_FALSE(renderer->material().GetMatrix("_ProjMatrix").has_value());  // no light camera yet

    // Found later: the search goes on each frame; of two, the last in the camera list wins.
    Object* first = world().CreateObject("ShadowCamera");
    first->AddComponent<engine::Camera>();
    Object* second = world().CreateObject("ShadowCamera");
    // Position, tilt and projection set this camera apart from the first one, so the matrix check
    // below can tell which of the two was taken.
    second->SetPosition({0.0f, 20.0f, -5.0f});
    second->SetRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    auto* light = second->AddComponent<engine::Camera>();
    light->set_orthographic(true);
    // Created after both shadow cameras, so a search that took the newest camera whatever its name
    // would fail here.
    world().CreateObject("Main Camera")->AddComponent<engine::Camera>();
    Step();
    const auto m = renderer->material().GetMatrix("_ProjMatrix");
    ASSERT_TRUE(m.has_value());
    // The view matrix is applied first, then the projection: glm multiplies column vectors from
    // the left, so the product takes a world point into the light's clip space.
    EXPECT_EQ(*m, light->projection_matrix() * light->world_to_camera_matrix());
    EXPECT_EQ(ground->GetComponent<quor::ShadowMap>()->lightCam.Get(), light);
    // The matrix follows the light camera as it moves.
    second->SetPosition({5.0f, 20.0f, -5.0f});
    Step();
    EXPECT_EQ(*renderer->material().GetMatrix("_ProjMatrix"),
              light->projection_matrix() * light->world_to_camera_matrix());
}

TEST_F(VisualsTest, TheShadowMatrixNeedsAMeshRendererWithAMaterial) {
    world().CreateObject("ShadowCamera")->AddComponent<engine::Camera>();
    Object* bare = world().CreateObject("Bare");
    auto* bare_map = bare->AddComponent<quor::ShadowMap>();
    Object* empty = world().CreateObject("Empty");
    auto* empty_renderer = empty->AddComponent<engine::MeshRenderer>();
    // A new renderer already holds one material, so the list has to be emptied to reach this case.
    empty_renderer->SetSharedMaterials({});
    empty->AddComponent<quor::ShadowMap>();
    Step();
    EXPECT_TRUE(bare_map->lightCam);  // found, nothing to write to
    // The count must stay 0: looking for a material to write to must not add one.
    EXPECT_EQ(empty_renderer->MaterialCount(), 0u);
}

// --- turning and following ---

TEST_F(VisualsTest, ABillboardTakesTheMainCamerasOrientation) {
    Object* cam = world().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    const glm::quat r = glm::angleAxis(glm::radians(35.0f), glm::normalize(glm::vec3(1.0f, 2.0f, 0.5f)));
    cam->SetRotation(r);
    Object* board = world().CreateObject("Board");
    board->SetPosition({4.0f, 1.0f, 2.0f});
    board->AddComponent<quor::CameraFacingBillboard>();
    Step();
    // The board copies the camera's rotation and is not aimed at the camera's position, so where
    // it stands makes no difference.
    ExpectSameRotation(board->Rotation(), r);
    ExpectNear(board->Position(), glm::vec3(4.0f, 1.0f, 2.0f));
}

TEST_F(VisualsTest, FollowersKeepTheirPlaces) {
    Object* target = world().CreateObject("Target");
    target->SetPosition({2.0f, 5.0f, 3.0f});
    Object* high = world().CreateObject("Minimap");
    // Only x and z follow, by the offset (9, 0, -3), while the height stays 19.5: a target at (2,
    // 5, 3) gives (11, 19.5, 0), and one at (-1, 0, -1) gives (8, 19.5, -4).
    high->AddComponent<quor::FollowMove>()->lookTarget = target;
    Object* side = world().CreateObject("Side");
    side->SetPosition({3.0f, 6.0f, 3.0f});
    // Has no offset set here: it keeps the distance it starts with, (3, 6, 3) - (2, 5, 3) = (1, 1,
    // 0), and follows on all three axes.
    side->AddComponent<quor::FollowObject>()->target = target;
    Step();
    ExpectNear(high->Position(), glm::vec3(11.0f, 19.5f, 0.0f));
    EXPECT_EQ(high->GetComponent<quor::FollowMove>()->offset, glm::vec3(9.0f, 0.0f, -3.0f));
    target->SetPosition({-1.0f, 0.0f, -1.0f});
    Step();
    ExpectNear(high->Position(), glm::vec3(8.0f, 19.5f, -4.0f));
    ExpectNear(side->Position(), glm::vec3(0.0f, 1.0f, -1.0f));  // the start offset (1, 1, 0)
}

TEST_F(VisualsTest, NoRotationKeepsTheStartRotation) {
    Object* parent = world().CreateObject("Parent");
    Object* o = world().CreateObject("Label", parent);
    const glm::quat start = glm::angleAxis(0.3f, glm::vec3(0.0f, 1.0f, 0.0f));
    o->SetRotation(start);
    o->AddComponent<quor::NoRotation>();
    Step();
    // A child normally turns with its parent. The step before this one runs with the label still
    // at its start rotation, and the check reads the world rotation, which must not have moved.
    parent->SetRotation(glm::angleAxis(1.2f, glm::vec3(0.0f, 0.0f, 1.0f)));
    Step();
    ExpectSameRotation(o->Rotation(), start);
}

// --- textures ---

struct SheetCase {
    // Columns in x and rows in y, so one frame covers 1/x by 1/y of the texture: 4 by 2 gives
    // frames of 0.25 by 0.5.
    glm::vec2 count;
    std::vector<glm::vec2> offsets;  // after each flip, from the first
};

class SpriteSheetTest : public VisualsTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(SpriteSheetTest, FlipsOneFramePerFrameTime) {
    Object* o = world().CreateObject("Sheet");
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterials({std::make_shared<engine::Material>(), std::make_shared<engine::Material>()});
    auto* uv = o->AddComponent<quor::MaterialUVOffset>();
    uv->kRenderer = r;
    uv->kMatIndex = 1;
    uv->kSprCount = GetParam().count;
    uv->kTime = 0.25f;
    for (const glm::vec2& expected : GetParam().offsets) {
        // Half the frame time per step, so a component that flipped on each update would run ahead
        // of the table.
        Step(0.125);
        Step(0.125);  // 0.25 s: one flip
        EXPECT_EQ(r->materials()[1]->mainTextureOffset(), expected) << uv->_index;
    }
    EXPECT_EQ(r->materials()[0]->mainTextureOffset(), glm::vec2(0.0f));  // only the chosen material
}

// Frames run along a row first, then on to the next row. In the 4 by 2 sheet frame 5 is column 5 %
// 4 = 1 and row 5 / 4 = 1, so its offset is (0.25, 0.5). Each list begins with frame 1, since
// frame 0 is shown before the first flip, and runs at least until the sheet has wrapped to (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Camera, SpriteSheetTest,
    ::testing::Values(SheetCase{{4.0f, 2.0f},
                                {{0.25f, 0.0f},
                                 {0.5f, 0.0f},
                                 {0.75f, 0.0f},
                                 {0.0f, 0.5f},
                                 {0.25f, 0.5f},
                                 {0.5f, 0.5f},
                                 {0.75f, 0.5f},
                                 {0.0f, 0.0f},
                                 {0.25f, 0.0f}}},
                      SheetCase{{4.0f, 1.0f}, {{0.25f, 0.0f}, {0.5f, 0.0f}, {0.75f, 0.0f}, {0.0f, 0.0f}}},
                      SheetCase{{1.0f, 4.0f}, {{0.0f, 0.25f}, {0.0f, 0.5f}, {0.0f, 0.75f}, {0.0f, 0.0f}}}));

TEST_F(VisualsTest, ASheetWaitsForItsFrameTimeAndScrolls) {
    Object* o = world().CreateObject("Sheet");
    auto* r = o->AddComponent<engine::MeshRenderer>();
    auto* uv = o->AddComponent<quor::MaterialUVOffset>();
    uv->kRenderer = r;
    uv->kSprCount = {4.0f, 2.0f};
    uv->kTime = 0.5f;
    Step(0.125);
    Step(0.125);
    EXPECT_EQ(uv->_index, 0);
    EXPECT_EQ(r->material().mainTextureOffset(), glm::vec2(0.0f));

    // A sheet without rows (bad content) flips nothing.
    uv->kSprCount = {1.0f, 0.0f};
    Step(0.5);
    EXPECT_EQ(r->material().mainTextureOffset(), glm::vec2(0.0f));

    // A count too large for a frame number (bad content) is clamped, and the sheet still flips.
    uv->kSprCount = {1.0e30f, 1.0e30f};
    Step(0.5);
    // Going from 0 to 1 here also shows that the sheet without rows did not move the index.
    EXPECT_EQ(uv->_index, 1);
    Step(0.5);
    EXPECT_EQ(uv->_index, 2);

    // Scrolling: kSprCount texture units a second.
    uv->kType = quor::MaterialUVOffset::TYPE::UVScroll;
    uv->kSprCount = {0.5f, -1.0f};
    Step(0.25);
    Step(0.25);
    // Half a second in all: 0.5 x 0.5 = 0.25 and -1 x 0.5 = -0.5. The negative offset is kept as
    // it is, not wrapped into 0 to 1.
    EXPECT_EQ(r->material().mainTextureOffset(), glm::vec2(0.25f, -0.5f));

    // A material index outside the renderer changes nothing.
    for (auto type : {quor::MaterialUVOffset::TYPE::UVScroll, quor::MaterialUVOffset::TYPE::UVSprite}) {
        uv->kType = type;
        uv->kSprCount = {2.0f, 2.0f};
        // With no frame time to wait for, a sprite flip is due at once, so an unchanged offset
        // comes from the index and not from waiting.
        uv->kTime = 0.0f;
        // One past the only material, and one below the first.
        for (int index : {1, -1}) {
            uv->kMatIndex = index;
            Step(0.25);
            EXPECT_EQ(r->material().mainTextureOffset(), glm::vec2(0.25f, -0.5f));
            EXPECT_EQ(r->MaterialCount(), 1u);
        }
    }
}

TEST_F(VisualsTest, AMeshSpriteShowsEachTextureForOneSecond) {
    Object* o = world().CreateObject("Face");
    auto* r = o->AddComponent<engine::SkinnedMeshRenderer>();
    auto* sprite = o->AddComponent<quor::MeshSprite>();
    sprite->kRenderer = r;
    // This half second must not be taken off the first texture's time: "a" still gets its four
    // frames below.
    Step(0.5);
    EXPECT_EQ(r->material().mainTexture(), "");  // no textures: nothing
    sprite->kTexture = {"a", "b", "c"};
    std::string shown;
    for (int i = 0; i < 16; ++i) {  // 4 s at 1/4 s
        Step(0.25);
        shown += r->material().mainTexture();
    }
    // "a" from the start; a flip comes in the frame the second left drops below zero, and the
    // next texture has a full second from that frame on.
    EXPECT_EQ(shown, "aaaabbbbbcccccaa");
}

// --- dragging an object round ---

TEST_F(VisualsTest, ADragTurnsTheObjectItStartedOnAndItSpringsBack) {
    auto& input = world().AddSystem<engine::Input>();
    Object* cam = world().CreateObject("Camera");
    cam->SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cam->AddComponent<engine::Camera>();
    Object* model = world().CreateObject("Model");
    model->AddComponent<engine::physics::BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
    auto* turn = model->AddComponent<quor::ObjectRotationY>();
    turn->myCamera = camera;
    Object* other = world().CreateObject("Other");
    other->SetPosition({5.0f, 0.0f, 0.0f});
    other->AddComponent<engine::physics::BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
    Step();

    const glm::vec2 centre{640.0f, 360.0f};
    // Projected through the camera itself, so the test does not depend on the field of view. The
    // conversion to two components drops the depth.
    const glm::vec2 on_other = glm::vec2(camera->WorldToScreenPoint(other->Position()));
    // A press on the other object turns nothing.
    input.Queue(engine::InputEvent::PointerMove(on_other));
    input.Queue(engine::InputEvent::PointerButton(0, true));
    Step();
    EXPECT_FALSE(turn->hitCollider);
    // The button is still down, so this is a real drag, but one that began on another object.
    input.Queue(engine::InputEvent::PointerMove(on_other + glm::vec2(100.0f, 0.0f)));
    Step();
    ExpectSameRotation(model->LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    input.Queue(engine::InputEvent::PointerButton(0, false));
    Step();

    // A press on the model: the pointer moving right by 30 px ("Mouse X" 3) turns it by
    // -(3 x 100 x 1/30) = -10 degrees about the vertical axis.
    input.Queue(engine::InputEvent::PointerMove(centre));
    // The pointer's jump from the other object gets a frame of its own before the press. Otherwise
    // that movement could count as part of the drag and turn the model at once.
    Step();
    input.Queue(engine::InputEvent::PointerButton(0, true));
    Step();
    EXPECT_TRUE(turn->hitCollider);
    ExpectSameRotation(model->LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    input.Queue(engine::InputEvent::PointerMove(centre + glm::vec2(30.0f, 0.0f)));
    Step();
    // The angle has no sign, so the direction is checked on the next line: -10 degrees about +y
    // reads as 10 degrees about -y.
    EXPECT_NEAR(glm::degrees(glm::angle(model->LocalRotation())), 10.0f, 1e-3f);
    EXPECT_LT(glm::axis(model->LocalRotation()).y, 0.0f);

    // Released: it springs back toward no rotation, a third of the way a frame (1/30 x 10).
    input.Queue(engine::InputEvent::PointerButton(0, false));
    Step();
    EXPECT_FALSE(turn->hitCollider);
    // The spring already acts in the frame of the release: 10 x (1 - 1/3) is about 6.67 degrees.
    EXPECT_NEAR(glm::degrees(glm::angle(model->LocalRotation())), 10.0f * 2.0f / 3.0f, 1e-2f);
    // Each frame leaves two thirds of the angle, and (2/3)^60 is about 3e-11, so nothing
    // measurable remains.
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_NEAR(glm::degrees(glm::angle(model->LocalRotation())), 0.0f, 1e-2f);
}

// No step is run between the changes, so the collider has to switch within the SetEnabled call
// itself.
TEST_F(VisualsTest, TheDraggedObjectsColliderIsOnWithTheComponent) {
    Object* model = world().CreateObject("Model");
    auto* box = model->AddComponent<engine::physics::BoxCollider>();
    auto* turn = model->AddComponent<quor::ObjectRotationY>();
    EXPECT_TRUE(box->enabled());
    turn->SetEnabled(false);
    EXPECT_FALSE(box->enabled());
    turn->SetEnabled(true);
    EXPECT_TRUE(box->enabled());
}

TEST_F(VisualsTest, ParticlesRunOnRealTimeOnlyWhileThePauseIsBelowAHundredth) {
    // 0.01 lies exactly on the limit and must still count as running; 0 is the full pause.
    for (float scale : {0.01f, 0.0f}) {
        SCOPED_TRACE(scale);
        Object* o = world().CreateObject("Sparks");
        auto* ps = o->AddComponent<engine::ParticleSystem>();
        o->AddComponent<quor::UnscaledTimeParticle>();
        Step();
        // Read after a first step at normal speed, so only the time under the changed scale is
        // measured.
        const float start = ps->time();
        world().clock().SetTimeScale(scale);
        for (int i = 0; i < 30; ++i) Step();
        // Both rounds share one clock, so normal speed is restored before the next object is set
        // up.
        world().clock().SetTimeScale(1.0f);
        // A second of real time: at 0.01 the particles saw a hundredth of it, at 0 all of it.
        EXPECT_NEAR(ps->time() - start, scale == 0.0f ? 1.0f : 0.01f, 1e-3f);
        // The step after this lets the removal take effect before the next round creates its own
        // object.
        world().Destroy(o);
        Step();
    }
}

}  // namespace
