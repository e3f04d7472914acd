/*
 * Drives the key information popup and the repeat count popup through button presses and stepped
 * time, then reads back labels, shared parameters and the active scene. The character's key list
 * and its free and paid counts are set before a popup opens, and what the popup draws is compared
 * with them. The offline run tests go further: OK stores the run parameters, and the tests follow
 * those to the scene that gets loaded, or to none when the chosen level has no stage row.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/config.h"
#include "core/ui/f_list.h"
#include "data/game_table.h"
#include "data/zyr_online_data_table.h"
#include "engine/ui/label.h"
#include "lobby/ui_key_info_popup.h"
#include "lobby/ui_key_slot.h"
#include "lobby/ui_loop_key_popup.h"
#include "lobby_fixture.h"

namespace lobbytest {
namespace {

using quor::DungeonTicketData;
using quor::eDungeonTicketState;
using quor::UIKeySlot;
using P = quor::UIParameter::EParamType;

class KeyPopupsTest : public LobbyFixture {
protected:
    void SetUp() override {
        Character();
        Build();
        // Set before the panel opens: with the flag still false, a redraw of the panel opens the
        // company notice popup as well.
        App().isNoticeView_ = true;
        OpenPanel();
    }
    // The list and the two counts are independent. The repeat count works from the counts alone,
    // so its tests leave the list empty.
    void Keys(int free, int pay, std::vector<DungeonTicketData> keys = {}) {
        Char().DungeonTicket = std::move(keys);
        Char().DungeonTicketCount_Free = free;
        Char().DungeonTicketCount_Pay = pay;
    }
    std::string Loop(const std::string& child) { return std::string(kCC) + "/LoopKeyPopup/Main/" + child; }
    // Opens the popup directly instead of through a panel button, then gives it 0.3 s before the
    // first press.
    void OpenLoop() {
        lobby->ShowUI("LoopKeyPopup", 0.0f);
        RunSeconds(0.3);
    }
    // The drawn row of a key index; nullptr when none shows it.
    UIKeySlot* Row(int index) {
        auto* popup = lobby->GetUI<quor::UIKeyInfoPopup>("KeyInfoPopup");
        // An item can lack a row object or have one that is switched off, so both are ruled out
        // before the slot is read. Matching on _index ties the row to its key, not to its place
        // among the items.
        for (auto& item : popup->_listInstance.Get()->mListItem)
            if (engine::Object* row = item.mRowObject.Get(); row && row->ActiveSelf())
                if (auto* slot = row->GetComponent<UIKeySlot>(); slot && slot->_index == index) return slot;
        return nullptr;
    }
};

TEST_F(KeyPopupsTest, RowStateTexts) {
    struct Case {
        eDungeonTicketState state;
        double seconds;
        const char* text;
    };
    for (const Case& c : {Case{eDungeonTicketState::Use, 2 * 86400.0, "[FFFFFFFF]t1975"},
                          Case{eDungeonTicketState::Use, 3 * 3600.0 + 10, "[8E7E7EFF]3|t5062|"},
                          Case{eDungeonTicketState::Use, 40 * 60.0 + 1, "[8E7E7EFF]40|t5063|"},
                          Case{eDungeonTicketState::Use, 59.0, "[FF0000FF]1|t5063| t5064"},
                          Case{eDungeonTicketState::Use, 0.5, "[8E7E7EFF]||"},
                          Case{eDungeonTicketState::Use, -3.0, "[726464FF]t5066"},
                          Case{eDungeonTicketState::Used, 100.0, "[079680FF]t5065"},
                          Case{eDungeonTicketState::Expires, 100.0, "[726464FF]t5066"},
                          Case{eDungeonTicketState::Empty, 100.0, ""}})
        EXPECT_EQ(UIKeySlot::StateText(c.state, c.seconds).value_or("<none>"), c.text) << c.text;
}

TEST_F(KeyPopupsTest, KeyInformationListsEveryKeyWithoutTouchingTheCharactersList) {
    // The third key is still marked Use but has -5 s left, so its expired text must come from the
    // time and not from the stored state. Four keys against counts of 2 and 1 also show that the
    // two number labels follow the counts, not the list's length.
    Keys(2, 1,
         {DungeonTicketData("2024-03-15 10:00", 59, eDungeonTicketState::Use),
          DungeonTicketData("2024-03-14 09:00", 2 * 86400, eDungeonTicketState::Use),
          DungeonTicketData("2024-03-13 08:00", -5, eDungeonTicketState::Use),
          DungeonTicketData("2024-03-12 07:00", 0, eDungeonTicketState::Used)});
    ASSERT_TRUE(ui.Press(std::string(kPanel) + "/Top/Root/KeyInfoBtn"));
    RunSeconds(0.3);
    const std::string main = std::string(kCC) + "/KeyInfoPopup/Main/";
    EXPECT_EQ(Text(main + "PayNum"), "1");
    EXPECT_EQ(Text(main + "FreeNum"), "2");
    const char* states[] = {"[FF0000FF]1|t5063| t5064", "[FFFFFFFF]t1975", "[726464FF]t5066",
                            "[079680FF]t5065"};
    const char* dates[] = {"2024-03-15 10:00", "2024-03-14 09:00", "2024-03-13 08:00", "2024-03-12 07:00"};
    for (int i = 0; i < 4; ++i) {
        UIKeySlot* row = Row(i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->kDungeonState.Get(row->object())->Text(), states[i]);
        EXPECT_EQ(row->kDate.Get(row->object())->Text(), dates[i]);
    }
    EXPECT_EQ(Row(2)->_keyinfo.dungeonTicketState_, eDungeonTicketState::Expires);
    // The popup draws copies: the character's own key keeps its state.
    EXPECT_EQ(Char().DungeonTicket[2].ticket_state, eDungeonTicketState::Use);
}

// The upper limit is free plus paid keys, 2 + 1 = 3, so the fourth press of plus changes nothing.
// Going down, 3, 2, 1, the third press of minus stops at 1.
TEST_F(KeyPopupsTest, RepeatCountStaysWithinTheKeysHeld) {
    Keys(2, 1);
    OpenLoop();
    EXPECT_EQ(Text(Loop("NumText")), "1");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(ui.Press(Loop("PlusBtn")));
    EXPECT_EQ(Text(Loop("NumText")), "3");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ui.Press(Loop("MinusBtn")));
    EXPECT_EQ(Text(Loop("NumText")), "1");
}

// With no keys the lower limit of 1 gives way to 0, and neither button moves the count.
TEST_F(KeyPopupsTest, WithoutKeysTheCountIsZeroAndOkSaysSo) {
    Keys(0, 0);
    OpenLoop();
    EXPECT_EQ(Text(Loop("NumText")), "0");
    ASSERT_TRUE(ui.Press(Loop("PlusBtn")));
    EXPECT_EQ(Text(Loop("NumText")), "0");
    ASSERT_TRUE(ui.Press(Loop("MinusBtn")));
    EXPECT_EQ(Text(Loop("NumText")), "0");
    ASSERT_TRUE(ui.Press(Loop("OKBtn")));
    EXPECT_TRUE(Active(std::string(kManager) + "/InformationPopup"));
    EXPECT_EQ(Text(std::string(kManager) + "/InformationPopup/Text"), "t11007");
    // OK stops before it stores a series, so no run count is left behind for a later run.
    EXPECT_FALSE(Params().ContainsKey(P::LoopNum));
    RunSeconds(0.3);
    EXPECT_FALSE(Active(std::string(kCC) + "/LoopKeyPopup"));
    EXPECT_TRUE(Active(kPanel));
}

// The battle of a stage is not part of this build: the first run loads the stage's scene by its
// table name, and the test sees that scene become the active one.
TEST_F(KeyPopupsTest, OfflineFirstRunLoadsTheStageScene) {
    Keys(3, 0);
    // The stored level counts from 0: level 1 stands for stage 2, hence "stage02" and area number
    // 2 below.
    Params().SetParameter(P::Select_StageLevel, 1);
    OpenLoop();
    ASSERT_TRUE(ui.Press(Loop("PlusBtn")));
    ASSERT_TRUE(ui.Press(Loop("OKBtn")));
    // One press of plus raised the count from 1 to 2. LoopIndex stays 0 until the stage scene has
    // started its first run.
    EXPECT_EQ(Params().GetAsInt(P::LoopNum), 2);
    EXPECT_EQ(Params().GetAsInt(P::LoopIndex), 0);
    EXPECT_TRUE(App().IsLoading());
    EXPECT_TRUE(
        Until([&] { return world().scenes().ActiveSceneName() == "stage02" && !App().IsLoading(); }, 300));
    EXPECT_EQ(App().SceneType(), quor::SCENETYPE::GAME);
    EXPECT_EQ(Params().GetAsInt(P::LoopIndex), 1);  // the first run started
    EXPECT_FALSE(info->RaidStage);
    // The stage's own monster strength, as the enter answer would bring it online.
    const auto* stage = info->GameTable()->FindStage([](const auto& r) { return r.BattleAreaManager == 2; });
    ASSERT_NE(stage, nullptr);
    // The strength row is found by the stage row's ID, not by the area number that was used to
    // find the stage.
    const auto* stat = info->ZyrOnlineData()->FindMonsterStat(stage->ID);
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(info->DungeonMonData.nMonLevel, stat->Level);
    EXPECT_EQ(info->DungeonMonData.nMonHP, stat->HP);
    EXPECT_EQ(info->DungeonMonData.nDamageMax, stat->damagemax);
}

// Even when no stage is found, OK closes both the popup and the main panel; only the scene load is
// left out.
TEST_F(KeyPopupsTest, OfflineRunWithoutAStageRowLoadsNothing) {
    Keys(1, 0);
    Params().SetParameter(P::Select_StageLevel, 45);  // level 46: past the last stage row
    OpenLoop();
    ASSERT_TRUE(ui.Press(Loop("OKBtn")));
    EXPECT_FALSE(App().IsLoading());
    RunSeconds(0.5);
    EXPECT_FALSE(Active(kPanel));
    EXPECT_FALSE(Active(std::string(kCC) + "/LoopKeyPopup"));
    EXPECT_NE(quor::LobbyUIManager::Instance(), nullptr);  // still in the lobby
}

TEST_F(KeyPopupsTest, OfflineTowerRunClimbsOneToThreeFloors) {
    App().ConfigData()->GameType = quor::eGameType::DivazudeDevud;
    Keys(1, 0);
    Params().SetParameter(P::Select_StageLevel, 4);
    info->SetStartGame(true);  // a raid played before: the floor is no raid
    OpenLoop();
    ASSERT_TRUE(ui.Press(Loop("OKBtn")));
    EXPECT_FALSE(info->RaidStage);
    // The floor the run started from is kept here, because the selected level has already moved
    // on.
    EXPECT_EQ(Params().GetAsInt(P::Before_Select_StageLevel), 4);
    // The climb is 1 to 3 floors, so from 4 the result lies between 5 and 7. A missing parameter
    // becomes -1 and fails the lower bound.
    const int next = Params().GetAsInt(P::Select_StageLevel).value_or(-1);
    EXPECT_GE(next, 5);
    EXPECT_LE(next, 7);
    EXPECT_TRUE(Until(
        [&] {
            const std::string s = world().scenes().ActiveSceneName();
            return (s == "tower01" || s == "tower02" || s == "tower03") && !App().IsLoading();
        },
        300));
}

}  // namespace
}  // namespace lobbytest
