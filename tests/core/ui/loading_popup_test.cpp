/*
 * Drives the loading popup through a LobbyUIManager and checks two things: the bar while a scene
 * load is held, and when the background texture is taken and dropped. The fixture registers the
 * scene and the manager, then runs one frame so the manager is in place before ShowUI. Frames move
 * the bar, the load and the retry for a background.
 */
#include <gtest/gtest.h>

#include "core/ui/loading_popup.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "lobby/lobby_ui_manager.h"
#include "screen_fixture.h"

namespace quor::testing_ui {
namespace {

class LoadingPopupTest : public ScreenFixture {
protected:
    LoadingPopupTest() {
        world().scenes().Register("Inventory", [](engine::World& w) { w.CreateObject("scene:Inventory"); });
        lobby = MakeManager<LobbyUIManager>("LobbyUIManager", {"LoadingPopup"});
        Frame();
    }
    // The probe is static and one test's lambda refers to a local vector, so it must be cleared
    // before the next test.
    ~LoadingPopupTest() override { LoadingPopup::SetAssetProbe(nullptr); }

    float Fill() const {
        const auto* bar = ui.Find("UI Root/LobbyUIManager/LoadingPopup/Bar");
        // -1 is no possible fill, so a bar that was not found cannot pass for an empty one.
        return bar ? bar->GetComponent<engine::ui::Sprite>()->FillAmount() : -1.0f;
    }
    LobbyUIManager* lobby = nullptr;
};

TEST_F(LoadingPopupTest, TheBarFollowsAHeldSceneLoadToTheEnd) {
    lobby->ShowUI("LoadingPopup", 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(Fill(), 0.0f);  // no load: the bar stays

    world().clock().SetTimeScale(0.25f);  // a slowed game
    AppMgr* app = AppMgr::Instance();
    ASSERT_TRUE(app->LoadScene("Inventory", SCENETYPE::INVENTORY, 3.5f));
    Frame();
    Frame();
    ASSERT_TRUE(app->Async());
    EXPECT_FLOAT_EQ(app->Async()->Progress(), 0.9f);
    EXPECT_EQ(world().clock().TimeScale(), 1.0f);  // a load under way puts the game back to speed

    float last = Fill();
    bool rising = true;
    // Sampling ends at 3.3 s, inside the 3.5 s hold, so the popup is still there to be read.
    while (world().clock().RealTimeSeconds() < 3.3f) {
        Frame();
        rising = rising && Fill() >= last;
        last = Fill();
    }
    EXPECT_TRUE(rising);
    // Held at 0.9, the bar heads for the end (1), not for 0.9.
    EXPECT_GT(Fill(), 0.9f);
    EXPECT_LE(Fill(), 1.0f);
    EXPECT_TRUE(app->IsLoading());
    EXPECT_TRUE(ui.IsActive("UI Root/LobbyUIManager/LoadingPopup"));

    // The cap of 100 frames turns a load that never ends into failed checks instead of a hang.
    for (int i = 0; i < 100 && app->IsLoading(); ++i) Frame();
    EXPECT_EQ(app->SceneType(), SCENETYPE::INVENTORY);
    // The popup went with its scene.
    EXPECT_FALSE(ui.Exists("UI Root/LobbyUIManager/LoadingPopup"));
    EXPECT_TRUE(ui.Exists("scene:Inventory"));
}

TEST_F(LoadingPopupTest, BackgroundIsTakenWhenShownOrLaterAndDroppedWhenClosed) {
    auto* popup = dynamic_cast<LoadingPopup*>(lobby->ShowUI("LoadingPopup", 0.0f));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->HasBackground());  // no bundle yet

    std::vector<std::string> asked;
    LoadingPopup::SetAssetProbe([&](const std::string& bundle, const std::string& path) {
        asked.push_back(bundle + ":" + path);
        return true;
    });
    Frame();  // every frame without a background tries again
    EXPECT_TRUE(popup->HasBackground());
    EXPECT_EQ(asked, (std::vector<std::string>{"ui:UI/Texture/loading_bg.png"}));
    EXPECT_EQ(popup->kBackground->TextureName(), "UI/Texture/loading_bg.png");

    lobby->HideUI("LoadingPopup");
    EXPECT_FALSE(popup->HasBackground());
    lobby->ShowUI("LoadingPopup", 0.0f);
    EXPECT_TRUE(popup->HasBackground());
}

}  // namespace
}  // namespace quor::testing_ui
