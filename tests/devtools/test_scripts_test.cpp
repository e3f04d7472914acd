// The test scripts: a click on the walkable ground sends the navigation script's agent there; the
// pooled test object goes back after 3 s; Z unloads what nothing holds.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/app_mgr.h"
#include "core/object_pool_mgr.h"
#include "core/resource_mgr.h"
#include "devtools/nav_mesh_test.h"
#include "devtools/object_pool_test.h"
#include "devtools/test_scene.h"
#include "engine/bundle_writer.h"
#include "engine/bytes.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/root.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_camera.h"
#include "support/app_fixture.h"
#include "support/test_paths.h"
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

// The pointer over a widget: only the root widget named "UIRoot" lets the click through.
TEST_F(GroundPick, AClickOverAWidgetPicksOnlyWhenTheWidgetIsTheRoot) {
    engine::Object* uiRoot = tw->CreateObject("UI Root");
    uiRoot->AddComponent<engine::ui::Root>();
    tw->CreateObject("Camera", uiRoot)->AddComponent<engine::ui::UiCamera>();
    auto* events = uiRoot->AddComponent<engine::ui::EventSystem>();
    struct Case {
        const char* widget;
        bool picks;
    };
    const glm::vec2 centre(640.0f, 360.0f);
    for (const Case& c : {Case{"UIRoot", true}, Case{"Panel", false}}) {
        SCOPED_TRACE(c.widget);
        engine::Object* w = tw->CreateObject(c.widget, uiRoot);
        w->AddComponent<engine::ui::Sprite>()->SetSize(1280.0f, 720.0f);
        w->AddComponent<engine::ui::Button>();
        events->PointerMove(centre);
        ASSERT_EQ(events->Hovered(), w);
        agent->ResetPath();
        Click(centre);
        EXPECT_EQ(agent->has_path(), c.picks);
        tw->Destroy(w);
        tw.Step();
    }
}

// The pooled test object, handed out by the pool: back in the pool 3 s of game time after each
// activation.
class PooledTestObject : public testsupport::AppFixture {
protected:
    PooledTestObject() {
        AppMgr::Instance();
        ObjectPoolMgr::SetCopyMaker([this](const std::string&, const std::string&) {
            engine::Object* o = world().CreateObject("PoolTest");
            o->AddComponent<ObjectPoolTest>();
            return o;
        });
    }
    ~PooledTestObject() override { ObjectPoolMgr::SetCopyMaker(nullptr); }
    bool InUse() const {
        return ObjectPoolMgr::Instance()
            ->dicPool()
            .at(ObjectPoolMgr::GetPoolNameByUnitType(kType))
            .at(1)[0]
            .use;
    }
    static constexpr eUnitType kType = eUnitType::PassiveObject;
};

TEST_F(PooledTestObject, GoesBackThreeSecondsAfterEachActivation) {
    ObjectPoolMgr* pool = ObjectPoolMgr::Instance();
    ASSERT_TRUE(pool->PushObjectTest("bundle", kType, 1, "PoolTest", 1));
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        auto out = pool->PopObject(kType, 1, 1);
        ASSERT_TRUE(out && out->size() == 1u);
        engine::Object* o = out->front();
        for (int i = 0; i < 29; ++i) Frame(100000);
        EXPECT_TRUE(o->ActiveSelf()) << "2.9 s";
        EXPECT_TRUE(InUse());
        Frame(100000);
        Frame(100000);
        EXPECT_FALSE(o->ActiveSelf()) << "3.1 s";
        EXPECT_FALSE(InUse());
    }
}

// Z unloads the cached resources that nothing else holds; other keys and frames unload nothing.
class UnloadKey : public testsupport::AppFixture {
protected:
    UnloadKey() {
        root = testsupport::FreshDir("test-scene-resources");
        std::filesystem::create_directories(root / "System");
        for (const char* name : {"System/A.json", "System/B.json"})
            EXPECT_TRUE(engine::WriteFileAtomic(root / name, engine::AsBytes("{}")));
        ResourceMgr::SetResourceRoot(root);
    }
    ~UnloadKey() override { ResourceMgr::SetResourceRoot({}); }
    std::filesystem::path root;
};

TEST_F(UnloadKey, ZUnloadsWhatNothingHolds) {
    AppMgr::Instance();
    ResourceMgr* resources = ResourceMgr::Instance();
    world().CreateObject("TestScene")->AddComponent<TestScene>();
    const auto held = resources->LoadResourceFromCache("System/A", engine::AssetKind::Data);
    ASSERT_TRUE(held);
    ASSERT_TRUE(resources->LoadResourceFromCache("System/B", engine::AssetKind::Data));
    engine::Input& in = world().AddSystem<engine::Input>();
    Frame();
    in.KeyDown("x");
    Frame();
    in.KeyUp("x");
    Frame();
    EXPECT_EQ(resources->dicCacheRes().size(), 2u);
    in.KeyDown("z");
    Frame();
    in.KeyUp("z");
    EXPECT_EQ(resources->dicCacheRes().size(), 1u);
    EXPECT_EQ(resources->dicCacheRes().count("System/A"), 1u);
}

}  // namespace
}  // namespace quor
