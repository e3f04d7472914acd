/*
 * Walks one offline lobby through its game-mode screens in turn, driven by a table, so each round
 * must end back on the main panel before the next can press its button.
 */
#include <gtest/gtest.h>

#include <string>

#include "modes/particle_object.h"
#include "modes/ui_raid_panel.h"
#include "modes/ui_ranking_popup.h"
#include "modes/ui_reward_panel.h"
#include "modes/ui_reward_unit.h"
#include "modes/ui_roulette_panel.h"
#include "modes_fixture.h"

namespace modestest {
namespace {

class LobbyModeButtons : public ModesFixture {
protected:
    void SetUp() override { SetUpOffline(); }
};

// Each game-mode button of the main panel opens its real screen, and the screen's back button
// leads back to the main panel.
TEST_F(LobbyModeButtons, EachButtonOpensItsScreenAndItsBackButtonReturns) {
    struct Case {
        const char* button;
        const char* screen;
        // Path below the screen: for the ranking row, At() joins kManager, RankingPopup and
        // Main/BackBtn with slashes.
        const char* back;
        // The lambdas capture nothing, so they convert to plain function pointers; a null screen
        // fails too, because dynamic_cast of null yields null.
        bool (*isReal)(quor::FComponent*);
    };
    const Case cases[] = {
        {"RouletteBtn", "RoulettePanel", "LT/Root/BackBtn",
         [](quor::FComponent* s) { return dynamic_cast<quor::UIRoulettePanel*>(s) != nullptr; }},
        {"RewardBtn", "RewardPanel", "LT/Root/BackBtn",
         [](quor::FComponent* s) { return dynamic_cast<quor::UIRewardPanel*>(s) != nullptr; }},
        {"RaidBtn", "RaidPanel", "LT/Root/BackBtn",
         [](quor::FComponent* s) { return dynamic_cast<quor::UIRaidPanel*>(s) != nullptr; }},
        {"RankingBtn", "RankingPopup", "Main/BackBtn",
         [](quor::FComponent* s) { return dynamic_cast<quor::UIRankingPopup*>(s) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Fatal, since later rounds depend on the previous return.
        ASSERT_TRUE(Active(kPanel));
        ASSERT_TRUE(PressLobby(c.button, 1.5));
        EXPECT_TRUE(lobby->IsActiveUI(c.screen));
        EXPECT_TRUE(c.isReal(lobby->GetUI(c.screen)));
        ASSERT_TRUE(ui.Press(At(c.screen, c.back)));
        // PressLobby runs its settle time itself; ui.Press is called directly here, so the time
        // for closing is run separately.
        RunSeconds(1.5);
        EXPECT_FALSE(Active(At(c.screen)));
        EXPECT_TRUE(lobby->IsActiveUI("LobbyMainPanel"));
    }
}

}  // namespace
}  // namespace modestest
