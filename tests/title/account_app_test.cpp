// The account screens in the composition root: the offline run's lobby opens with the account
// list on the built-in accounts, and a slot starts the game.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_bootstrap.h"
#include "app/composition_root.h"
#include "core/app_mgr.h"
#include "core/log_sink.h"
#include "core/ui/ui_parameter.h"
#include "data/game_info.h"
#include "engine/world.h"
#include "lobby/lobby_char_rt.h"
#include "lobby/lobby_ui_manager.h"
#include "net/dispatch_screen_hooks.h"
#include "support/test_paths.h"
#include "support/ui_driver.h"

namespace quor {
namespace {

class AccountApp : public ::testing::Test {
protected:
    AccountApp() {
        AppMgr::hooks() = {};
        AppMgr::SetConfigLoader(nullptr);
        LogSink::Instance().Clear();
        UIParameter::Instance().ClearParameter();
        dir = testsupport::FreshDir("account_app");
    }
    ~AccountApp() override {
        AppMgr::SetConfigLoader(nullptr);
        LogSink::Instance().Clear();
        UIParameter::Instance().ClearParameter();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

TEST_F(AccountApp, OfflineRunReachesTheAccountListAndStartsWithASlot) {
    AppOptions o;
    o.offline = true;
    o.frames = 3000;
    o.dataDir = dir / "data";
    auto client = CompositionRoot::MakeClient(o);
    AppBootstrap& app = *client;
    std::string err;
    ASSERT_TRUE(app.Start(&err)) << err;
    // From the title (its start-up is tested with it) straight to the lobby, as its start does
    // offline.
    for (int i = 0; i < 3; ++i) app.StepFrame();
    ASSERT_EQ(AppMgr::Instance()->SceneType(), SCENETYPE::TITLE);
    ASSERT_TRUE(AppMgr::Instance()->LoadScene("Lobby", SCENETYPE::LOBBY, 0.0f));
    testsupport::UiDriver ui(app.world());
    auto listShown = [&] {
        LobbyUIManager* lobby = LobbyUIManager::Instance();
        return lobby && lobby->GetActiveUI("AccountListPopup") != nullptr;
    };
    while (!listShown() && app.StepFrame()) {}
    ASSERT_TRUE(listShown());
    EXPECT_EQ(AppMgr::Instance()->SceneType(), SCENETYPE::LOBBY);
    // The hooks of the answer dispatch are these screens'.
    EXPECT_TRUE(DispatchScreenHooks::Get().accountListDeSelect);
    EXPECT_TRUE(DispatchScreenHooks::Get().updatePushNotification);
    EXPECT_TRUE(DispatchScreenHooks::Get().deletePushTag);
    EXPECT_TRUE(DispatchScreenHooks::Get().setRequestedAPI);

    // The built-in accounts, with their texts from the data set.
    GameInfo* info = GameInfo::Instance();
    EXPECT_EQ(ui.Text("UI Root/LobbyUIManager/AccountListPopup/List/0/kAccountID"),
              info->ZyrAccountList[0].AccountID);
    EXPECT_TRUE(ui.IsActive("UI Root/LobbyUIManager/AccountListPopup/List/12/kAccountBtn"));
    ASSERT_TRUE(ui.Press("UI Root/LobbyUIManager/AccountListPopup/BtnStart"));
    app.StepFrame();
    EXPECT_FALSE(ui.Text("UI Root/LobbyUIManager/InformationPopup/Text").value_or("").empty());  // text 1080
    ASSERT_TRUE(ui.Press("UI Root/LobbyUIManager/InformationPopup/BtnOK"));
    ASSERT_TRUE(ui.Press("UI Root/LobbyUIManager/AccountListPopup/List/2"));
    ASSERT_TRUE(ui.Press("UI Root/LobbyUIManager/AccountListPopup/BtnStart"));
    for (int i = 0; i < 15; ++i) app.StepFrame();
    EXPECT_EQ(info->ZyrAccountIndex, 2);
    ASSERT_TRUE(info->CharData);
    EXPECT_FALSE(listShown());
    // The lobby's character stage shows the slot's character.
    ASSERT_NE(LobbyCharRT::Current(), nullptr);
    EXPECT_NE(LobbyCharRT::Current()->_chargo.Get(), nullptr);
    app.Quit();
}

}  // namespace
}  // namespace quor
