/*
 * Follows scene singletons through their life: Instance() returns a cached component, or else
 * looks for one in the world, and creates one only when none is found. The fixture registers two
 * small scenes, and loading one after the other shows which managers die and which stay. The later
 * tests cover a nested request during the app manager's creation, a missing world, and the plain
 * FSingleton, which needs no world.
 */
#include <gtest/gtest.h>

#include "core/app_mgr.h"
#include "core/f_scene_singleton.h"
#include "core/f_singleton.h"
#include "engine/scene_manager.h"
#include "support/app_fixture.h"

namespace quor {
namespace {

// Counts creations over all instances; the fixture sets it back to 0 for each test.
int g_created = 0;

class SceneMgrA : public FSceneSingleton<SceneMgrA> {
public:
    static constexpr const char* kClassName = "SceneMgrA";
    void OnCreate() override {
        ++g_created;
        // Asking for itself from its own creation yields this very component.
        self = Instance();
    }
    SceneMgrA* self = nullptr;
};

class KeptMgr : public FSceneSingleton<KeptMgr> {
public:
    static constexpr const char* kClassName = "KeptMgr";
    void OnCreate() override { KeepAlive(); }
};

class SingletonTest : public testsupport::AppFixture {
protected:
    SingletonTest() {
        g_created = 0;
        world().scenes().Register("One", [](engine::World& w) { w.CreateObject("one"); });
        world().scenes().Register("Two", [](engine::World& w) { w.CreateObject("two"); });
    }
    // The call only asks for the load; the frame that follows carries it out and removes the old
    // scene's objects.
    void Load(const char* name) {
        world().scenes().LoadSceneAsync(name);
        Frame();
    }
};

TEST_F(SingletonTest, CreatesAnObjectNamedAfterTheClassOnFirstUse) {
    SceneMgrA* a = SceneMgrA::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->object().name(), "SceneMgrA");
    // The component must be findable before OnCreate runs, or the nested Instance() would create
    // another one.
    EXPECT_EQ(a->self, a);
    EXPECT_EQ(SceneMgrA::Instance(), a);
    EXPECT_EQ(g_created, 1);
}

TEST_F(SingletonTest, FindsAnInstancePlacedInTheScene) {
    engine::Object* placed = world().CreateObject("Managers");
    SceneMgrA* existing = placed->AddComponent<SceneMgrA>();
    EXPECT_EQ(SceneMgrA::Instance(), existing);
    // The search goes by component type, so no object named after the class is made when one
    // already exists elsewhere.
    EXPECT_EQ(world().Find("SceneMgrA"), nullptr);
}

TEST_F(SingletonTest, UsesAnExistingObjectOfTheClassName) {
    engine::Object* named = world().CreateObject("SceneMgrA");
    SceneMgrA* a = SceneMgrA::Instance();
    EXPECT_EQ(&a->object(), named);
}

TEST_F(SingletonTest, SecondInstanceIsNotGuardedAndTheCachedOneStays) {
    SceneMgrA* first = SceneMgrA::Instance();
    engine::Object* other = world().CreateObject("other");
    SceneMgrA* second = other->AddComponent<SceneMgrA>();
    EXPECT_EQ(SceneMgrA::Instance(), first);
    // Destroying any instance that is not kept forgets the cache; the next use looks again.
    world().Destroy(other);
    Frame();
    EXPECT_EQ(SceneMgrA::Instance(), first);
    (void)second;
}

TEST_F(SingletonTest, SceneManagersDieWithTheirSceneKeptOnesSurvive) {
    Load("One");
    SceneMgrA* a = SceneMgrA::Instance();
    // Loading the next scene destroys this manager, so the raw pointer may not be used afterwards;
    // the Ref can still be asked.
    engine::Ref<SceneMgrA> aRef = a;
    KeptMgr* k = KeptMgr::Instance();
    Load("Two");
    EXPECT_TRUE(aRef.IsGone());
    SceneMgrA* fresh = SceneMgrA::Instance();
    EXPECT_NE(fresh, nullptr);
    // One creation in each scene makes 2.
    EXPECT_EQ(g_created, 2);
    EXPECT_EQ(KeptMgr::Instance(), k);
    EXPECT_TRUE(k->kept());
    // Kept managers enter the app manager's keep list.
    const auto& keep = AppMgr::Instance()->listSaveObj();
    EXPECT_TRUE(
        std::any_of(keep.begin(), keep.end(), [&](const auto& r) { return r.Get() == &k->object(); }));
}

TEST_F(SingletonTest, ManagerMadeDuringTheAppManagersCreationSeesTheSameAppManager) {
    // The configuration load asks for a kept manager, whose KeepAlive asks for the app manager
    // while the app manager is still being created.
    AppMgr::SetConfigLoader([this](std::string*) -> std::optional<Config> {
        KeptMgr::Instance();
        return config;
    });
    AppMgr* app = AppMgr::Instance();
    // A count of 2 would mean that the nested request had missed the app manager still under
    // construction.
    EXPECT_EQ(world().FindComponents<AppMgr>().size(), 1u);
    const auto& keep = app->listSaveObj();
    ASSERT_EQ(keep.size(), 2u);
    EXPECT_EQ(keep[0].Get(), &KeptMgr::Instance()->object());  // entered before the app manager
    EXPECT_EQ(keep[1].Get(), &app->object());
}

TEST_F(SingletonTest, NoWorldNoInstance) {
    GameWorld::Set(nullptr);
    EXPECT_EQ(SceneMgrA::Instance(), nullptr);
    // Put back before the test ends, so that the fixture's teardown finds its world again.
    GameWorld::Set(&world());
}

struct Plain : FSingleton<Plain> {
    int value = 0;
};

TEST(FSingleton, CreatedOnFirstUseAndReleased) {
    Plain::Instance().value = 7;
    EXPECT_EQ(Plain::Instance().value, 7);
    Plain::Instance().Release();
    // State does not outlive Release: the 7 is gone and the next use starts from the initial 0.
    EXPECT_EQ(Plain::Instance().value, 0);
}

}  // namespace
}  // namespace quor
