/*
 * Loads scenes one after another and checks how the lobby manager reacts: which screen it opens
 * first, whether it rebuilds the character model, and when it starts the platform SDK. The first
 * screen depends on the scene the player comes from as well as on game type and free mode, so
 * tests set the scene type or pass through other scenes before loading the lobby. The manager
 * exists only while the lobby is loaded, so its pointer is fetched again after each load. The SDK
 * tests read the plugin's recorded calls and the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/config.h"
#include "lobby_fixture.h"

namespace lobbytest {
namespace {

using quor::eGameType;
using quor::eNationType;
using quor::eServerType;
using quor::LobbyUIManager;
using quor::SCENETYPE;

// Adds no setup of its own: whether there is a character, and how the lobby is reached, is what
// these tests vary.
class LobbyManagerTest : public LobbyFixture {};

TEST_F(LobbyManagerTest, FirstSceneOfTheRunOpensTheAccountListAndBuildsTheOfflineCharacter) {
    // Set before Build, because the test character is made while the lobby loads. Character() is
    // left out on purpose, so CharData starts as null.
    App().ConfigData()->testSinglePlay = true;
    ASSERT_EQ(info->CharData, nullptr);
    Build();
    EXPECT_TRUE(Active(std::string(kManager) + "/AccountListPopup"));
    EXPECT_FALSE(Active(kPanel));
    EXPECT_EQ(App().SceneType(), SCENETYPE::LOBBY);
    // NONE as the scene before marks the lobby as the first scene of the run.
    EXPECT_EQ(App().BeForeSceneType(), SCENETYPE::NONE);
    ASSERT_NE(info->CharData, nullptr);  // the built-in test character
    EXPECT_EQ(charRtInits, 0);
}

TEST_F(LobbyManagerTest, FirstScreenByGameTypeAndFreeMode) {
    struct Case {
        eGameType type;
        bool free;
        const char* first;
    };
    // Only ZyrQira2 together with free mode goes to the stage selection; changing either one leads
    // to the account list.
    for (const Case& c : {Case{eGameType::ZyrQira2, true, "StageLevelSelectPopup"},
                          Case{eGameType::DivazudeDevud, true, "AccountListPopup"},
                          Case{eGameType::ZyrQira2, false, "AccountListPopup"}}) {
        SCOPED_TRACE(c.first);
        App().ConfigData()->GameType = c.type;
        App().FreeMode = c.free;
        // Makes the lobby see the title as the scene before it, in every round of the loop.
        App().SetSceneType(SCENETYPE::TITLE);
        ASSERT_TRUE(Load("Lobby", SCENETYPE::LOBBY));
        lobby = LobbyUIManager::Instance();
        ASSERT_NE(lobby, nullptr);
        RunSeconds(0.3);  // the open clip
        EXPECT_TRUE(lobby->IsActiveUI(c.first));
        EXPECT_FALSE(lobby->IsActiveUI("LobbyMainPanel"));
        // Leaves the lobby, so that the next case loads it afresh and chooses its first screen
        // again.
        ASSERT_TRUE(Load("Title", SCENETYPE::TITLE));
        App().FreeMode = false;
    }
}

TEST_F(LobbyManagerTest, ReturnFromAStageRebuildsTheModelAndOpensTheMainPanel) {
    Character();
    App().SetSceneType(SCENETYPE::TITLE);
    ASSERT_TRUE(Load("Lobby", SCENETYPE::LOBBY));
    ASSERT_TRUE(Load("stage01", SCENETYPE::GAME));
    EXPECT_EQ(LobbyUIManager::Instance(), nullptr);  // none outside the lobby
    // The scene before is now GAME and not TITLE, which is what selects the main panel over the
    // account list.
    ASSERT_TRUE(Load("Lobby", SCENETYPE::LOBBY));
    RunSeconds(0.5);
    lobby = LobbyUIManager::Instance();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->IsActiveUI("LobbyMainPanel"));
    EXPECT_FALSE(lobby->IsActiveUI("AccountListPopup"));
    // Two lobby visits but one model build: the visit from the title stops at the account list and
    // builds none.
    EXPECT_EQ(charRtInits, 1);
}

TEST_F(LobbyManagerTest, MainPanelOpensAfterItsWaitWithItsClip) {
    Character();
    Build();
    lobby->ShowUI("LobbyMainPanel", 0.5f);
    // The wait is 0.5 s: at 0.4 s the panel is still hidden, and 0.2 s later, at 0.6 s, it is open
    // with its clip still running.
    RunSeconds(0.4);
    EXPECT_FALSE(Active(kPanel));
    RunSeconds(0.2);
    EXPECT_TRUE(Active(kPanel));
    EXPECT_TRUE(panel->UIAni.Get()->IsPlaying("PopupOpen"));
    // An unknown screen name gives null from both calls, so callers can test the result.
    EXPECT_EQ(lobby->ShowUI("NoSuchScreen", 0.0f), nullptr);
    EXPECT_EQ(lobby->HideUI("NoSuchScreen"), nullptr);
}

TEST_F(LobbyManagerTest, SdkConfigurationByServerModeAndNation) {
    struct Case {
        eServerType server;
        int nation;
        const char* text;
    };
    // The text is compared whole, so the order of the keys counts too. Nation 7 has no entry of
    // its own: the client, service and region keys are left out, and the mode and webview keys
    // stay.
    const Case cases[] = {
        {eServerType::None, 0,
         R"({"SERVER_MODE":"SERVER_ALPHA","CLIENT_ID":"11111111-2222-3333-4444-555555555555",)"
         R"("CLIENT_SECRET":"aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee","SERVICE_CODE":"SVC000","BRIXA_REGION":"KR",)"
         R"("MAINTENANCE_WEBVIEW_OPEN":0,"WEBVIEW_ORIENTATION":"WEBVIEW_ORIENTATION_LANDSCAPE"})"},
        {eServerType::LiveMOPIServer, 1,
         R"({"SERVER_MODE":"SERVER_LIVE","CLIENT_ID":"quorglobal",)"
         R"("CLIENT_SECRET":"AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE","SERVICE_CODE":"SVC044",)"
         R"("BRIXA_REGION":"GLOBAL","MAINTENANCE_WEBVIEW_OPEN":0,)"
         R"("WEBVIEW_ORIENTATION":"WEBVIEW_ORIENTATION_LANDSCAPE"})"},
        {eServerType::AlphaMOPIServer, 7,
         R"({"SERVER_MODE":"SERVER_ALPHA","MAINTENANCE_WEBVIEW_OPEN":0,)"
         R"("WEBVIEW_ORIENTATION":"WEBVIEW_ORIENTATION_LANDSCAPE"})"},
    };
    for (const Case& c : cases) {
        App().ConfigData()->ConnectServer = c.server;
        App().ConfigData()->Nation = static_cast<eNationType>(c.nation);
        EXPECT_EQ(LobbyUIManager::clientConfig().dump(), c.text);
    }
}

TEST_F(LobbyManagerTest, SdkStartsOncePerRunAndAgainAfterAFailure) {
    Character();
    // The first start fails: the next lobby visit tries again.
    plugin->ScriptOnce("initialize", {.result_code = 9001, .error_description = "no network"});
    App().SetSceneType(SCENETYPE::TITLE);
    ASSERT_TRUE(Load("Lobby", SCENETYPE::LOBBY));
    // The SDK's answer does not come within the load, so time is run before the flags are read.
    RunSeconds(0.2);
    EXPECT_EQ(plugin->CallCount("initialize"), 1);
    EXPECT_FALSE(quor::BrixaGameStatus::GetInstance().SDKInitialized);
    // Must be false again after a failure, or the next visit would take the start as already
    // requested.
    EXPECT_FALSE(quor::Utils::RequestedAPI);
    EXPECT_TRUE(LogHas("BrixaSDK.Initialize NOT:no network"));
    EXPECT_TRUE(LogHas("result code:9001"));

    ASSERT_TRUE(Load("Title", SCENETYPE::TITLE));
    ASSERT_TRUE(Load("Lobby", SCENETYPE::LOBBY));
    RunSeconds(0.2);
    EXPECT_EQ(plugin->CallCount("initialize"), 2);
    EXPECT_TRUE(quor::BrixaGameStatus::GetInstance().SDKInitialized);
    EXPECT_TRUE(LogHas("BrixaSDK.Initialize isSuccess"));

    ASSERT_TRUE(Load("Title", SCENETYPE::TITLE));
    ASSERT_TRUE(Load("Lobby", SCENETYPE::LOBBY));
    RunSeconds(0.2);
    // Still two after a third visit, because the second start succeeded.
    EXPECT_EQ(plugin->CallCount("initialize"), 2);

    // The configuration went to the SDK whole, and was logged with its credentials masked.
    const auto calls = plugin->CallsOf("initialize");
    // The argument is a variant; get_if gives null if it is not a string, which the next line
    // checks.
    const std::string* sent = std::get_if<std::string>(&calls.at(0).args.at(0));
    ASSERT_NE(sent, nullptr);
    EXPECT_NE(sent->find("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"), std::string::npos);
    // Proves that the configuration was logged at all; without this the two checks that follow
    // would pass on an empty log.
    EXPECT_TRUE(LogHas("json{\"SERVER_MODE\""));
    EXPECT_FALSE(LogHas("aaaaaaaa-bbbb"));
    EXPECT_FALSE(LogHas("11111111-2222"));
}

}  // namespace
}  // namespace lobbytest
