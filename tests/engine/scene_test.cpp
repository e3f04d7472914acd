/*
 * Checks how the scene manager replaces, adds, holds and refuses scenes. A scene is a function
 * registered under a name that fills a World with objects; LoadSceneAsync returns an operation at
 * once, and the scene appears during a later step. The fixture registers three scenes before each
 * test, and the tests then start a load, step the world and look objects up by path. Marker counts
 * the destruction of the lobby's root through the fixture's counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene_manager.h"
#include "support/test_world.h"

namespace {

struct Marker : engine::Component {
    int* destroyed;
    explicit Marker(int* d) : destroyed(d) {}
    void OnDestroyed() override { ++*destroyed; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& scenes = tw->scenes();
        scenes.Register("Title", [](engine::World& w) { w.CreateObject("TitleRoot"); });
        scenes.Register("Lobby", [this](engine::World& w) {
            w.CreateObject("LobbyRoot")->AddComponent<Marker>(&destroyed);
            // The parent is looked up by name, so LobbyRoot has to be created first.
            w.CreateObject("Child", w.Find("LobbyRoot"));
        });
        scenes.Register("Inventory", [](engine::World& w) { w.CreateObject("InventoryRoot"); });
    }
    testsupport::TestWorld tw;
    int destroyed = 0;
};

TEST_F(SceneTest, HeldLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    auto op = tw->scenes().LoadSceneAsync("Lobby");
    // Set before the first step, since an unheld load is complete after one.
    op->SetAllowSceneActivation(false);
    EXPECT_EQ(op->Progress(), 0.0f);
    tw.StepFrames(10);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    // While held, the scene's function has not run, so none of its objects exist.
    EXPECT_EQ(tw->Find("LobbyRoot"), nullptr);
    op->SetAllowSceneActivation(true);
    tw.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_NE(tw->Find("LobbyRoot/Child"), nullptr);
    EXPECT_EQ(tw->scenes().ActiveSceneName(), "Lobby");
}

TEST_F(SceneTest, KeepAliveObjectsSurviveSingleLoadsOthersAreDestroyed) {
    tw->scenes().LoadSceneAsync("Lobby");
    tw.Step();
    auto* keeper = tw->CreateObject("AppMgr");
    auto* kept_child = tw->CreateObject("Kid", keeper);
    tw->DontDestroyOnLoad(kept_child);  // applies to the root
    // A Ref turns false when its object is destroyed, so it can be tested after the load; a raw
    // pointer would dangle.
    engine::Ref<engine::Object> lobby = tw->Find("LobbyRoot");
    ASSERT_TRUE(lobby);

    // Added after Lobby has loaded, so only Title is recorded.
    std::vector<std::string> loaded;
    tw->scenes().AddSceneLoadedHandler(
        [&](const std::string& name, engine::LoadSceneMode) { loaded.push_back(name); });
    tw->scenes().LoadSceneAsync("Title");
    tw.Step();
    EXPECT_FALSE(lobby);
    // Just LobbyRoot carries a Marker; Child goes with it uncounted.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(tw->Find("AppMgr"), keeper);
    EXPECT_TRUE(keeper->IsKeptAlive());
    EXPECT_NE(tw->Find("TitleRoot"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Title"}));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheLoadedScenes) {
    tw->scenes().LoadSceneAsync("Lobby");
    tw.Step();
    tw->scenes().LoadSceneAsync("Inventory", engine::LoadSceneMode::kAdditive);
    tw.Step();
    EXPECT_NE(tw->Find("LobbyRoot"), nullptr);
    EXPECT_NE(tw->Find("InventoryRoot"), nullptr);
    // An additive load does not change the active scene.
    EXPECT_EQ(tw->scenes().ActiveSceneName(), "Lobby");
    EXPECT_TRUE(tw->scenes().IsLoaded("Inventory"));
    // The default mode is a single load, which unloads both scenes.
    tw->scenes().LoadSceneAsync("Title");
    tw.Step();
    EXPECT_EQ(tw->Find("InventoryRoot"), nullptr);
    EXPECT_EQ(tw->scenes().LoadedSceneNames(), (std::vector<std::string>{"Title"}));
}

TEST_F(SceneTest, UnknownSceneFailsAtOnceAndChangesNothing) {
    tw->scenes().LoadSceneAsync("Lobby");
    tw.Step();
    auto op = tw->scenes().LoadSceneAsync("Nowhere");
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    tw.Step();
    EXPECT_NE(tw->Find("LobbyRoot"), nullptr);
    EXPECT_EQ(tw->scenes().ActiveSceneName(), "Lobby");
}

// The app manager's pattern: hold the load, allow it later from a delayed call, wait in a routine.
TEST_F(SceneTest, RoutineWaitsForAHeldLoadReleasedByADelayedCall) {
    struct Loader : engine::Component {
        bool finished = false;
        engine::Routine Load() {
            auto op = world().scenes().LoadSceneAsync("Lobby");
            op->SetAllowSceneActivation(false);
            // The lambda holds its own copy of op, so the operation stays alive until the call.
            Invoke(
                "EndLoad", [op] { op->SetAllowSceneActivation(true); }, 3.5f);
            while (!op->IsDone()) co_await engine::NextFrame();
            finished = true;
        }
    };
    auto* mgr = tw->CreateObject("AppMgr");
    // Lobby is a single load: without this the manager, and the routine on it, would be destroyed
    // before finished is set.
    tw->DontDestroyOnLoad(mgr);
    auto* loader = mgr->AddComponent<Loader>();
    loader->StartRoutine(loader->Load());
    tw.StepSeconds(3.4);
    EXPECT_FALSE(loader->finished);
    tw.StepSeconds(0.2);
    // 3.4 + 0.2 = 3.6 s is past the 3.5 s call; the extra step lets the load finish and the
    // routine see it.
    tw.Step();
    EXPECT_TRUE(loader->finished);
    EXPECT_NE(tw->Find("LobbyRoot"), nullptr);
}

}  // namespace
