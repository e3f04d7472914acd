/*
 * Checks the raid screens of the lobby and the way from them into the raid scene, without fighting
 * a battle. Both fixtures register a raid scene holding a single object before their base setup
 * runs, so an attack can complete its scene switch cheaply. The offline tests set account values,
 * press buttons by path and read back texts, row counts and active screens. The online test walks
 * through the same buttons and compares the count of received messages before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ui/f_list.h"
#include "data/dungeon_ticket_data.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "modes/raid_stage.h"
#include "modes_fixture.h"

namespace modestest {
namespace {

using quor::DungeonTicketData;
using quor::eDungeonTicketState;

class RaidScreensTest : public ModesFixture {
protected:
    void SetUp() override {
        world().scenes().Register(quor::RaidStage::kScene,
                                  [](engine::World& w) { w.CreateObject("Battle"); });
        SetUpOffline();
    }
    // Gives -1 when the object or its list component is missing, so a wrong path is not mistaken
    // for an empty list, which gives 0.
    int Rows(const std::string& listPath) {
        engine::Object* o = ui.Find(listPath);
        auto* list = o ? o->GetComponent<quor::FList>() : nullptr;
        return list ? list->TotalItemCount() : -1;
    }
    void OpenRaid() {
        ASSERT_TRUE(PressLobby("RaidBtn"));
        ASSERT_TRUE(lobby->IsActiveUI("RaidPanel"));
    }
};

TEST_F(RaidScreensTest, BothListsHaveARowPerAccountSlotAndThePanelShowsTheTopMenu) {
    // The three amounts differ, so a label bound to the wrong one shows up. They are set before
    // the panel opens.
    Char().TicketRaid = 3;
    Char().CoinStage = 12;
    Char().CoinRaid = 7;
    Char().DungeonTicket = {
        DungeonTicketData("2024.03.15", 2 * 3600 + 5 * 60 + 30, eDungeonTicketState::Use)};
    OpenRaid();
    EXPECT_EQ(Rows(At("RaidPanel", "List")), 20);
    EXPECT_TRUE(Active(At("RaidPanel", "List/0/AttackBtn")));
    // The ticket has 7530 seconds left: 2 hours, 5 minutes and 30 seconds, of which the seconds
    // are dropped.
    EXPECT_EQ(Text(At("RaidPanel", "Top/Root/KeyTime")), "2h5m");
    EXPECT_EQ(Text(At("RaidPanel", "Top/Root/RaidTicket")), "3");
    EXPECT_EQ(Text(At("RaidPanel", "Top/Root/StageCoin")), "12");
    EXPECT_EQ(Text(At("RaidPanel", "Top/Root/RaidCoin")), "7");
    // The key text follows the key every frame: minutes only under an hour, none once expired.
    Char().DungeonTicket = {DungeonTicketData("2024.03.15", 9 * 60 + 10, eDungeonTicketState::Use)};
    Frame();
    // 550 seconds are 9 minutes and 10 seconds; the hour part is left out rather than shown as
    // "0h".
    EXPECT_EQ(Text(At("RaidPanel", "Top/Root/KeyTime")), "9m");
    // Expiry is reached by emptying the ticket list, not by letting the time run down.
    Char().DungeonTicket.clear();
    Frame();
    EXPECT_EQ(Text(At("RaidPanel", "Top/Root/KeyTime")), "t1051");

    ASSERT_TRUE(ui.Press(At("RaidPanel", "List/0/RecordBtn")));
    RunSeconds(0.3);
    EXPECT_TRUE(lobby->IsActiveUI("RaidEnterPopup"));
    EXPECT_EQ(Rows(At("RaidEnterPopup", "Main/List")), 20);
}

TEST_F(RaidScreensTest, AnAttackFromEitherListEntersTheRaidScene) {
    struct Case {
        const char* name;
        const char* popup;   // opened from the first row first; none for the panel's own list
        const char* attack;  // the attack button's path below the manager
    };
    const Case cases[] = {{"raid list", nullptr, "RaidPanel/List/3/AttackBtn"},
                          {"record list", "RaidEnterPopup", "RaidEnterPopup/Main/List/0/AttackBtn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start flag is cleared on each pass, since the pass before has already entered a
        // raid.
        info->SetStartGame(false);
        OpenRaid();
        if (c.popup) {
            ASSERT_TRUE(ui.Press(At("RaidPanel", "List/0/RecordBtn")));
            RunSeconds(0.3);
        }
        ASSERT_TRUE(ui.Press(At(c.attack)));
        // The flag and the loading popup are checked straight after the press, before the wait
        // lets the switch finish.
        EXPECT_TRUE(info->RaidStage);
        EXPECT_TRUE(Active(At("LoadingPopup")));
        EXPECT_TRUE(UntilScene(quor::RaidStage::kScene));
        EXPECT_EQ(App().SceneType(), quor::SCENETYPE::GAME);
        // Back to a new lobby for the next case.
        ASSERT_TRUE(Load("Lobby", quor::SCENETYPE::LOBBY));
        // The fixture's pointer belongs to the lobby that was left, so it is fetched again before
        // the next OpenRaid() uses it.
        lobby = quor::LobbyUIManager::Instance();
        ASSERT_NE(lobby, nullptr);
        OpenPanel();
    }
}

// The main panel must still be hidden 0.1 s after the press and be back at 0.3 s, which pins the
// order: the raid panel closes first, then the main panel shows.
TEST_F(RaidScreensTest, BackShowsTheMainPanelOnceThePanelHasClosed) {
    OpenRaid();
    ASSERT_TRUE(ui.Press(At("RaidPanel", "LT/Root/BackBtn")));
    EXPECT_FALSE(Active(kPanel));
    RunSeconds(0.1);
    EXPECT_FALSE(Active(kPanel));
    RunSeconds(0.2);
    EXPECT_TRUE(Active(kPanel));
    EXPECT_FALSE(Active(At("RaidPanel")));
}

TEST_F(RaidScreensTest, TheRewardPopupOpensAndClosesAndTheInventoryButtonOpensNothing) {
    OpenRaid();
    ASSERT_TRUE(ui.Press(At("RaidPanel", "List/1/RewardBtn")));
    RunSeconds(0.3);
    EXPECT_TRUE(lobby->IsActiveUI("RaidRewardPopup"));
    ASSERT_TRUE(ui.Press(At("RaidRewardPopup", "Main/OKBtn")));
    RunSeconds(0.3);
    EXPECT_FALSE(Active(At("RaidRewardPopup")));
    ASSERT_TRUE(ui.Press(At("RaidPanel", "RT/Root/OptionBtn")));
    // The option popup is looked up under `kCC`, not among the screens below the lobby's manager.
    EXPECT_TRUE(Active(std::string(kCC) + "/OptionPopup"));
    // The inventory is no screen of the lobby's manager: the click only.
    ASSERT_TRUE(ui.Press(At("RaidPanel", "RT/Root/InvenBtn")));
    EXPECT_EQ(lobby->GetUI("InventoryPopup"), nullptr);
    EXPECT_TRUE(lobby->IsActiveUI("RaidPanel"));
}

class OnlineRaidTest : public OnlineModes {
protected:
    void SetUp() override {
        world().scenes().Register(quor::RaidStage::kScene,
                                  [](engine::World& w) { w.CreateObject("Battle"); });
        // Runs after the registration, so the raid scene is known before the online client is set
        // up.
        OnlineModes::SetUp();
    }
};

TEST_F(OnlineRaidTest, TheRaidScreensSendNothing) {
    ASSERT_TRUE(PressLobby("RaidBtn"));
    // Lets messages from entering the lobby arrive first, so they fall into the baseline and not
    // into the raid's count.
    Settle(0.1);
    const std::size_t before = ReceivedCount();
    for (const char* button :
         {"List/0/RewardBtn", "List/0/RecordBtn", "RT/Root/OptionBtn", "RT/Root/InvenBtn"}) {
        ASSERT_TRUE(ui.Press(At("RaidPanel", button))) << button;
        RunSeconds(0.3);
    }
    // The attack comes last because it leaves the lobby and its panel.
    ASSERT_TRUE(ui.Press(At("RaidPanel", "List/2/AttackBtn")));
    EXPECT_TRUE(UntilScene(quor::RaidStage::kScene));
    // A message sent late in the switch gets time to arrive before the counts are compared.
    Settle(0.2);
    EXPECT_EQ(ReceivedCount(), before);
    EXPECT_TRUE(info->RaidStage);
}

}  // namespace
}  // namespace modestest
