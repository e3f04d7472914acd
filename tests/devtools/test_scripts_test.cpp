// The navigation test script: a click on the walkable ground sends its agent there.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "devtools/nav_mesh_test.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform.h"
#include "support/test_world.h"

namespace quor {
namespace {

// A camera 20 units above the origin looking down at a 40 x 40 ground box; the walkable area is
// the 10 x 10 square around the origin.
struct GroundPick : ::testing::Test {
    engine::Platform platform;
    engine::ScopedPlatform scoped{platform};
    testsupport::TestWorld tw;
    engine::physics::PhysicsWorld* physics = nullptr;
    engine::Object* ground = nullptr;
    engine::nav::NavMeshAgent* agent = nullptr;
    NavMeshTest* script = nullptr;

    void SetUp() override {
        platform.set_screen_size(1280, 720);
        engine::Object* cam = tw->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetPosition(glm::vec3(0.0f, 20.0f, 0.0f));
        cam->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        cam->AddComponent<engine::Camera>();
        physics = &tw->AddSystem<engine::physics::PhysicsWorld>();
        ASSERT_TRUE(physics->layers().SetName(8, "Ground"));
        ground = tw->CreateObject("Ground");
        ground->SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
        ground->SetLayer(8);
        ground->AddComponent<engine::physics::BoxCollider>()->SetSize(glm::vec3(40.0f, 1.0f, 40.0f));
        engine::nav::NavMeshSource source;
        source.AddQuad(glm::vec3(-5, 0, -5), glm::vec3(5, 0, -5), glm::vec3(5, 0, 5), glm::vec3(-5, 0, 5));
        tw->CreateObject("Walkable")->AddComponent<engine::nav::NavMeshSurface>()->SetSource(source);
        engine::Object* o = tw->CreateObject("Agent");
        agent = o->AddComponent<engine::nav::NavMeshAgent>();
        script = o->AddComponent<NavMeshTest>();
        tw.Step();
    }
    // A click (a touch down and up) at the screen point.
    void Click(glm::vec2 at) {
        engine::Input& in = tw->AddSystem<engine::Input>();
        in.TouchBegan(0, at);
        tw.Step();
        in.TouchEnded(0, at);
        tw.Step();
    }
};

TEST_F(GroundPick, AClickOnTheWalkableGroundSendsTheAgentThere) {
    const glm::vec2 centre(640.0f, 360.0f);
    Click(centre);
    EXPECT_TRUE(agent->has_path());
    EXPECT_NEAR(script->targetpos.x, 0.0f, 0.05f);
    EXPECT_NEAR(script->targetpos.z, 0.0f, 0.05f);
    EXPECT_NEAR(agent->destination().x, 0.0f, 0.05f);
}

TEST_F(GroundPick, ClicksOffTheMeshOrOffTheGroundLayerAreIgnored) {
    // Far from the walkable square (more than 1 unit): no point to go to.
    Click(glm::vec2(1200.0f, 360.0f));
    EXPECT_FALSE(agent->has_path());
    // The ground on another layer: the ray finds nothing.
    ground->SetLayer(0);
    Click(glm::vec2(640.0f, 360.0f));
    EXPECT_FALSE(agent->has_path());
}

}  // namespace
}  // namespace quor
