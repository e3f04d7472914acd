// Screens at a scene load: a screen that is not Fixed stays inactive until something shows it, on
// every frame of the load of the lobby (with the inventory's scene on top), a stage battle and the
// tower battle.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/stage_run.h"
#include "core/app_mgr.h"
#include "core/ui/f_component.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "support/composed_client.h"

namespace {

using quor::FComponent;

// The active screens that are not Fixed and that nothing opened (a screen playing its close clip
// after its close was asked for is still closing, not shown).
std::vector<std::string> ShownUnopened(const engine::World& w) {
    std::vector<std::string> out;
    for (const FComponent* s : w.FindComponents<FComponent>()) {
        if (s->Type == FComponent::TYPE::Fixed || s->IsPreActive) continue;
        const engine::ClipPlayer* ani = s->UIAni.Get();
        if (ani && ani->IsPlaying()) continue;
        out.push_back(s->object().Path());
    }
    return out;
}

class ScreensAtLoad : public ::testing::Test {
protected:
    ScreensAtLoad() : client("screens-at-load") {
        std::string error;
        started = client.Start(&error);
        EXPECT_TRUE(started) << error;
    }
    engine::World& world() { return client.app().world(); }
    // An object below an active root, inactive ones included.
    const engine::Object* Below(const char* root, const std::string& path) {
        const engine::Object* r = world().Find(root);
        return r ? r->FindChild(path) : nullptr;
    }

    // Runs `frames` frames with `step`, checking the screens after each; the scenes seen.
    std::vector<std::string> Watch(int frames, const std::function<void()>& step) {
        std::vector<std::string> scenes;
        for (int i = 0; i < frames; ++i) {
            step();
            const std::string scene = world().scenes().ActiveSceneName();
            if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
            for (const std::string& path : ShownUnopened(world()))
                ADD_FAILURE() << "frame " << i << " of scene " << scene << ": " << path
                              << " is active and nothing showed it";
        }
        return scenes;
    }
    std::vector<std::string> Watch(int frames) {
        return Watch(frames, [this] { client.RunFrames(1); });
    }
    void LoadLobby() {
        ASSERT_TRUE(quor::AppMgr::Instance()->LoadScene("Lobby", quor::SCENETYPE::LOBBY, 0.0f));
        const auto scenes = Watch(60);
        ASSERT_EQ(scenes.back(), "Lobby");
        // The lobby main panel loads the inventory's scene on top of it; so does this.
        world().scenes().LoadSceneAsync("Inventory", engine::LoadSceneMode::kAdditive);
        Watch(30);
        const engine::Object* yesNo = Below("Inventory UI", "InventoryUIManager/YesNoPopup");
        ASSERT_NE(yesNo, nullptr);
        EXPECT_FALSE(yesNo->ActiveSelf());
    }

    testsupport::ComposedClient client;
    bool started = false;
};

TEST_F(ScreensAtLoad, NoScreenButAFixedOneIsActiveBeforeItIsShown) {
    ASSERT_TRUE(started);
    Watch(30);  // the title
    LoadLobby();
    // The screens that the lobby made but nobody opened are there, inactive.
    for (const char* name : {"AccountSignupPopup", "TermPopup", "ServerListPopup", "AccountCharListPopup"}) {
        const engine::Object* o = Below("UI Root", std::string("LobbyUIManager/") + name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_FALSE(o->ActiveSelf()) << name;
    }

    // Every stage's battle, each after the lobby.
    for (int stage = 1; stage <= 5; ++stage) {
        SCOPED_TRACE(stage);
        if (stage > 1) LoadLobby();
        quor::StageRun run(client.app(), stage);
        std::string error;
        ASSERT_TRUE(run.Begin(&error)) << error;
        const auto scenes = Watch(150, [&] { run.Step(); });
        ASSERT_EQ(scenes.back(), "stage0" + std::to_string(stage));
        const engine::Object* tooltip = Below("UI Root", "GameUIManager/ToolTip");
        ASSERT_NE(tooltip, nullptr);
        EXPECT_FALSE(tooltip->ActiveSelf());
    }

    // Back to the lobby, then the tower.
    LoadLobby();
    ASSERT_TRUE(quor::AppMgr::Instance()->LoadScene("tower01", quor::SCENETYPE::GAME, 0.0f));
    const auto scenes = Watch(150);
    EXPECT_EQ(scenes.back(), "tower01");
}

}  // namespace
