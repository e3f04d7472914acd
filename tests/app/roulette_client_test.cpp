// The real client's lobby opens the roulette screen, its wheel and popups from their templates.

#include <string>

#include <gtest/gtest.h>

#include "core/app_mgr.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/roulette_wheel.h"
#include "modes/ui_roulette_history_popup.h"
#include "modes/ui_roulette_panel.h"
#include "modes/ui_roulette_result_popup.h"
#include "support/composed_client.h"

namespace {

// Works through the lobby's own ShowUI instead of building the screens by hand, so a screen passes
// only if the running client can produce it by name.
TEST(RouletteClient, TheLobbyMakesTheRouletteScreensWithTheWheel) {
    testsupport::ComposedClient client("roulette");
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    engine::World& world = client.app().world();
    quor::AppMgr* app = quor::AppMgr::Instance();
    ASSERT_TRUE(app->LoadScene("Lobby", quor::SCENETYPE::LOBBY, 0.0f));
    // LoadScene returning true does not mean the lobby is active yet, so frames are run until its
    // name shows, 300 at most; running out of frames is not reported here.
    for (int i = 0; i < 300 && world.scenes().ActiveSceneName() != "Lobby"; ++i) client.RunFrames(1);
    client.RunFrames(2);
    quor::LobbyUIManager* lobby = quor::LobbyUIManager::Instance();
    ASSERT_NE(lobby, nullptr);
    // The cast gives null both for no screen and for one of another type; the assert must stop the
    // test because panel is dereferenced next.
    auto* panel = dynamic_cast<quor::UIRoulettePanel*>(lobby->ShowUI("RoulettePanel", 0.0f));
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->rouletteWheel_.Get(), nullptr);
    EXPECT_EQ(panel->rouletteWhellAnimList.size(), 9u);
    EXPECT_NE(dynamic_cast<quor::UIRouletteResultPopup*>(lobby->ShowUI("RouletteResultPopup", 0.0f)),
              nullptr);
    EXPECT_NE(dynamic_cast<quor::UIRouletteHistoryPopup*>(lobby->ShowUI("RouletteHistoryPopup", 0.0f)),
              nullptr);
}

}  // namespace
