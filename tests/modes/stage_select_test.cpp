// The stage list and its rows in the lobby: the default selection and the view's start, the
// reward preview, Select's three ways on, and the offline road from the main panel into a stage.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/f_list.h"
#include "data/game_table.h"
#include "data/item_analysis.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/texture.h"
#include "lobby/lobby_fixture.h"
#include "modes/ui_stage_level_reward_slot.h"
#include "modes/ui_stage_level_select_popup.h"
#include "modes/ui_stage_level_slot.h"

namespace modestest {
namespace {

using lobbytest::LobbyFixture;
using quor::eStageLevel;
using quor::UIStageLevelRewardSlot;
using quor::UIStageLevelSelectPopup;
using quor::UIStageLevelSlot;
using P = quor::UIParameter::EParamType;
using View = quor::GameTable::StageRewardView::Param;

class StageSelectTest : public LobbyFixture {
protected:
    static constexpr const char* kList = "UI Root/LobbyUIManager/CC/StageLevelSelectPopup";

    void SetUp() override {
        Character();
        Build();
        App().isNoticeView_ = true;
        popup = lobby->GetUI<UIStageLevelSelectPopup>("StageLevelSelectPopup");
        ASSERT_NE(popup, nullptr);
    }
    // Stages 1..open are open to the character, `open` the opened grade.
    void Open(int open) {
        Char().StageEntranceTickets.fill(0);
        for (int i = 0; i < open; ++i) Char().StageEntranceTickets[static_cast<std::size_t>(i)] = 1;
        Char().MaxClearStage = open;
    }
    void ShowList() {
        lobby->ShowUI("StageLevelSelectPopup", 0.0f);
        RunSeconds(0.3);
    }
    // The pooled row that shows stage index i, nullptr when none does.
    UIStageLevelSlot* Row(int i) {
        for (const auto& item : popup->_listInstance.Get()->mListItem) {
            engine::Object* o = item.mRowObject.Get();
            if (o && o->ActiveInHierarchy() && item.mIndex == i) return o->GetComponent<UIStageLevelSlot>();
        }
        return nullptr;
    }
    // The row at the top of the list's view.
    int FirstShownRow() {
        quor::FList* list = popup->_listInstance.Get();
        const glm::vec4 clip = list->mPanel.Get()->FinalClipRegion();
        const float top = clip.y + 0.5f * clip.w - 0.5f * list->TotalItemSize().y;
        int first = -1;
        float best = 1e9f;
        for (const auto& item : list->mListItem) {
            engine::Object* o = item.mRowObject.Get();
            if (!o || !o->ActiveInHierarchy()) continue;
            const float d = std::abs(o->LocalPosition().y - top);
            if (d < best) best = d, first = item.mIndex;
        }
        return first;
    }
    // The game table with other reward preview rows.
    void Views(std::vector<View> rows) {
        auto game = std::make_shared<quor::GameTable>(*statetest::DataSet().game);
        game->StageRewardViews = std::move(rows);
        const auto& t = statetest::DataSet();
        info->SetTables(game, t.zyr, t.skill, t.effect);
    }
    static View Reward(int stage, int clearInfo, int type, int index, int number = 1, int cls = 255) {
        View v{};
        v.BattleAreaManager = stage;
        v.ClearInfo = clearInfo;
        v.ItemType = type;
        v.ItemIndex = index;
        v.Number = number;
        v.Class = cls;
        v.Mark = 1;
        return v;
    }
    static int IndexOf(const UIStageLevelRewardSlot* cell) {
        return cell && cell->MOBILE_ITEM_DATA() ? cell->MOBILE_ITEM_DATA()->ItemIndex() : -1;
    }
    // The item indexes of a row's jewel cells that are up, in cell order; with `inView` only
    // those whose cell lies in the jewel list's view.
    static std::vector<int> Jewels(const UIStageLevelSlot* row, bool inView = false) {
        const quor::FList* list = row->_listInstance.Get(row->object());
        if (!list || !list->mPanel.Get()) return {};
        const glm::vec4 clip = list->mPanel.Get()->FinalClipRegion();
        std::vector<std::pair<int, int>> cells;  // (cell index, item index)
        for (const auto& item : list->mListItem) {
            const engine::Object* o = item.mRowObject.Get();
            if (!o || !o->ActiveInHierarchy()) continue;
            if (inView && std::abs(o->LocalPosition().x - clip.x) > 0.5f * clip.z) continue;
            cells.emplace_back(item.mIndex, IndexOf(o->GetComponent<UIStageLevelRewardSlot>()));
        }
        std::sort(cells.begin(), cells.end());
        std::vector<int> out;
        for (const auto& [cell, index] : cells) out.push_back(index);
        return out;
    }
    UIStageLevelSelectPopup* popup = nullptr;
};

TEST_F(StageSelectTest, DefaultSelectionAndTheViewsFirstRow) {
    struct Case {
        int open;
        int before;  // Before_Select_StageLevel, 0 = absent
        int selected;
        int firstRow;
    };
    // Only stage 1 open: its index is never taken, nothing is selected. Stages 1..7: the highest
    // open one, the view two rows above it. An earlier choice wins even on a locked stage.
    for (const Case& c : {Case{1, 0, -2, 0}, Case{7, 0, 6, 4}, Case{5, 12, 11, 9}, Case{45, 0, 44, 42}}) {
        SCOPED_TRACE(c.open * 100 + c.before);
        Open(c.open);
        if (c.before) {
            Params().SetParameter(P::Before_Select_StageLevel, c.before);
        } else {
            Params().RemoveParameter(P::Before_Select_StageLevel);
        }
        ShowList();
        EXPECT_EQ(Params().GetAsInt(P::Select_StageLevel), c.selected);
        EXPECT_EQ(FirstShownRow(), c.firstRow);
        if (UIStageLevelSlot* row = Row(c.selected)) {
            EXPECT_TRUE(row->kSelSpr.Get(row->object())->object().ActiveInHierarchy());
        }
        lobby->HideUI("StageLevelSelectPopup");
        RunSeconds(0.3);
    }
}

TEST_F(StageSelectTest, SelectWithoutASelectionShowsTheNoticeAndTouchingARowSelectsIt) {
    Open(1);
    ShowList();
    ASSERT_TRUE(ui.Press(std::string(kList) + "/Main/SelectBtn"));
    EXPECT_TRUE(Active(std::string(kManager) + "/InformationPopup"));
    EXPECT_EQ(Text(std::string(kManager) + "/InformationPopup/Text"), "t1910");
    EXPECT_FALSE(Active(std::string(kCC) + "/LoopKeyPopup"));
    lobby->HideUI("InformationPopup");

    // A locked row ignores the touch outside free mode; an open one takes the selection.
    Row(3)->OnClickSlot();
    EXPECT_EQ(Params().GetAsInt(P::Select_StageLevel), -2);
    Row(0)->OnClickSlot();
    EXPECT_EQ(Params().GetAsInt(P::Select_StageLevel), 0);
    EXPECT_TRUE(Row(0)->kSelSpr.Get(Row(0)->object())->object().ActiveInHierarchy());
    ASSERT_TRUE(ui.Press(std::string(kList) + "/Main/SelectBtn"));
    EXPECT_EQ(Params().GetAsInt(P::Before_Select_StageLevel), 1);
    EXPECT_TRUE(Active(std::string(kCC) + "/LoopKeyPopup"));
    EXPECT_TRUE(Active(kList));  // the list stays under the repeat count
}

TEST_F(StageSelectTest, RewardPreviewByClearStateClassAndKind) {
    // Stage 2: cleared with 3 opened; stage 3, the highest open one, and stage 4, locked, are not.
    Views({Reward(2, 2, 17, 0), Reward(2, 2, 17, 1), Reward(2, 1, 17, 6), Reward(3, 1, 17, 0),
           Reward(3, 1, 17, 12), Reward(3, 1, 17, 13), Reward(3, 1, 17, 14), Reward(3, 2, 17, 9),
           Reward(4, 1, 0, 13), Reward(4, 1, 7, 1), Reward(4, 1, 17, 1), Reward(4, 1, 17, 0),
           Reward(4, 1, 17, 20, 1, static_cast<int>(quor::eCLASS_TYPE::CLASS_Warrior)),
           Reward(4, 1, 17, -3)});
    Open(3);
    ShowList();
    struct Case {
        int row;
        int equipIndex, coin1, coin2;
        std::vector<int> jewels;  // cell order
    };
    for (const Case& c :
         {Case{1, -1, 1, 0, {}}, Case{2, -1, 0, -1, {14, 13, 12}}, Case{3, 1, 1, 0, {-3 & 511}}}) {
        SCOPED_TRACE(c.row);
        UIStageLevelSlot* row = Row(c.row);
        ASSERT_NE(row, nullptr);
        const engine::Object& o = row->object();
        EXPECT_EQ(IndexOf(row->kEquipSlot.Get(o)), c.equipIndex);
        EXPECT_EQ(IndexOf(row->kCoin1Slot.Get(o)), c.coin1);
        EXPECT_EQ(IndexOf(row->kCoin2Slot.Get(o)), c.coin2);
        EXPECT_EQ(Jewels(row), c.jewels);
        EXPECT_EQ(row->kCloseBGSpr.Get(o)->object().ActiveInHierarchy(), c.row >= 3) << "the lock";
        EXPECT_EQ(row->kStageIndexLabel.Get(o)->Text(), std::to_string(c.row + 1));
    }
    // The equipment cell takes the last equipment row: type 7 index 1.
    EXPECT_EQ(Row(3)->kEquipSlot.Get(Row(3)->object())->MOBILE_ITEM_DATA()->ItemType(), 7);
    EXPECT_EQ(Row(3)
                  ->kEquipSlot.Get(Row(3)->object())
                  ->kItemNumLabel.Get(Row(3)->kEquipSlot.Get(Row(3)->object())->object())
                  ->Text(),
              "x1");
}

TEST_F(StageSelectTest, SixJewelsScrollIntoViewInReverseTableOrder) {
    // Stage 2, cleared: six jewels A..F (indexes 21..26) in table order, among the other rewards.
    Views({Reward(2, 2, 17, 21), Reward(2, 2, 17, 22), Reward(2, 2, 17, 0), Reward(2, 2, 17, 23),
           Reward(2, 2, 17, 24), Reward(2, 2, 0, 13), Reward(2, 2, 17, 25), Reward(2, 2, 17, 26),
           Reward(3, 2, 17, 30)});
    Open(3);
    ShowList();
    UIStageLevelSlot* row = Row(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->_GetElementCount(), 6);
    // Four in view from the list's start, F first; the list keeps one cell more than it shows.
    EXPECT_EQ(Jewels(row, true), (std::vector<int>{26, 25, 24, 23}));
    EXPECT_EQ(Jewels(row), (std::vector<int>{26, 25, 24, 23, 22}));

    // Dragged two cells on, to its end: the cells that left the view on the left came back on the
    // right.
    quor::FList* list = row->_listInstance.Get(row->object());
    engine::ui::ScrollView* sv = list->mScrollView.Get();
    sv->Press(true);
    sv->Drag({-180.0f, 0.0f});
    sv->Press(false);
    RunSeconds(1.0);
    EXPECT_EQ(Jewels(row, true), (std::vector<int>{24, 23, 22, 21}));
    EXPECT_EQ(list->MaxItemCount(), 5);

    // Another row drawn into the same row object (the list scrolled on) starts its jewels anew.
    Row(2)->UpdateSlot(1, eStageLevel::Entrance, 3);
    EXPECT_EQ(Jewels(Row(2), true), (std::vector<int>{26, 25, 24, 23}));
}

TEST_F(StageSelectTest, RecommendedMarkOnlyOnOpenRows) {
    // One worn item lacks its enhancement material, which drops at stage 4 only: the planner
    // recommends stage 4.
    constexpr int kStage = 4;
    const quor::GameTable* table = info->GameTable();
    for (const auto& r : Char().Inven) r->Use = 0;
    const quor::GameTable::MobileItemEnchant::Param* enchant = nullptr;
    for (const auto& r : Char().Inven) {
        if (!r || r->ItemType() == 17 || r->ItemLevel > 14) continue;
        enchant = table->FindMobileItemEnchant([&](const quor::GameTable::MobileItemEnchant::Param& p) {
            return p.Type == r->ItemType() && p.ItemIndex == r->ItemIndex() && p.Grade == r->Grade;
        });
        if (!enchant) continue;
        r->Use = 1;
        break;
    }
    ASSERT_NE(enchant, nullptr) << "no item of the test character has an enhancement row";
    const int materialType = enchant->MaterialItemType, materialIndex = enchant->MaterialItemIndex;
    for (const auto& r : Char().Inven)
        if (r->ItemType() == materialType && r->ItemIndex() == materialIndex) r->ItemCount = 0;
    Views({Reward(kStage, 2, materialType, materialIndex)});
    quor::ItemAnalysis* plan = App().ItemAnalysis();
    ASSERT_NE(plan, nullptr);
    plan->Create(Char().Inven);
    plan->ProcessEnchantAndUpgradeItemInfo(false);
    plan->ProcessMixUpgradeItemAndUpgradeItemInfo(false);
    plan->MakeRewardStageList(false, false);
    ASSERT_EQ(plan->GetRewardStagelist().size(), 1u);
    ASSERT_EQ(plan->GetRewardStagelist().front().m_iStage, kStage);

    auto marked = [&](int row) {
        const UIStageLevelSlot* slot = Row(row);
        return slot && slot->kRecommendedText.Get(slot->object())->object().ActiveInHierarchy();
    };
    // Stage 4 open, then locked (three open).
    for (const int open : {kStage, kStage + 3, kStage - 1}) {
        SCOPED_TRACE(open);
        Open(open);
        Params().SetParameter(P::Before_Select_StageLevel, kStage);
        ShowList();
        for (int row = 0; row < kStage + 2; ++row)
            EXPECT_EQ(marked(row), row == kStage - 1 && open >= kStage) << "row " << row;
        lobby->HideUI("StageLevelSelectPopup");
        RunSeconds(0.3);
    }
}

TEST_F(StageSelectTest, ARewardOfTheCharactersClassIsPreviewedAndOneOfAnotherIsNot) {
    const int sorcerer = static_cast<int>(quor::eCLASS_TYPE::CLASS_Sorcerer);
    const int warrior = static_cast<int>(quor::eCLASS_TYPE::CLASS_Warrior);
    ASSERT_EQ(static_cast<int>(Char().BaseClass), sorcerer);
    // Stage 2 (cleared): a jewel, a coin and an equipment row of each class, and of every class.
    Views({Reward(2, 2, 17, 31, 1, 255), Reward(2, 2, 17, 32, 1, sorcerer), Reward(2, 2, 17, 33, 1, warrior),
           Reward(2, 2, 17, 1, 1, warrior), Reward(2, 2, 17, 0, 1, sorcerer), Reward(2, 2, 7, 2, 1, sorcerer),
           Reward(2, 2, 7, 3, 1, warrior)});
    Open(3);
    ShowList();
    UIStageLevelSlot* row = Row(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Jewels(row), (std::vector<int>{32, 31}));
    EXPECT_EQ(IndexOf(row->kCoin1Slot.Get(row->object())), 0);
    EXPECT_EQ(IndexOf(row->kCoin2Slot.Get(row->object())), -1);
    EXPECT_EQ(IndexOf(row->kEquipSlot.Get(row->object())), 2);
}

TEST_F(StageSelectTest, IconNames) {
    struct Case {
        const char* model;
        int type, index, count;
        const char* path;
    };
    for (const Case& c : {Case{"Quor_004.tpl", 17, 4, 3, "UI/Icon/Item/Quor_004.png"},
                          Case{"Potion_013.tpl", 14, 13, 3, "UI/Icon/Item/Potion_013_03.png"},
                          Case{"Potion_013", 14, 13, 12, "UI/Icon/Item/Potion_013_12.png"},
                          Case{"Sword.old.tpl", 0, 13, 1, "UI/Icon/Item/Sword.old.png"}})
        EXPECT_EQ(UIStageLevelRewardSlot::IconPath(c.model, c.type, c.index, c.count), c.path);
}

TEST_F(StageSelectTest, FreeModeTitleHidesThePreviewAndLoadsTheStageAtOnce) {
    App().FreeMode = true;
    Open(5);
    ShowList();
    EXPECT_EQ(Text(std::string(kList) + "/Main/Title"), "t11010t5028");
    UIStageLevelSlot* row = Row(4);
    ASSERT_NE(row, nullptr);
    for (auto* cell : {&row->kEquipSlot, &row->kCoin1Slot, &row->kCoin2Slot})
        EXPECT_FALSE(cell->Get(row->object())->object().ActiveInHierarchy());
    EXPECT_FALSE(row->_listInstance.Get(row->object())->object().ActiveInHierarchy());

    // A locked stage asks whether to leave the trial.
    Row(5)->OnClickSlot();
    EXPECT_TRUE(Active(std::string(kManager) + "/YesNoPopup"));
    lobby->HideUI("YesNoPopup");

    Params().SetParameter(P::LoopIndex, 7);
    ASSERT_TRUE(ui.Press(std::string(kList) + "/Main/SelectBtn"));
    EXPECT_FALSE(Active(std::string(kCC) + "/LoopKeyPopup"));
    EXPECT_EQ(Params().GetAsInt(P::LoopIndex), 0);
    EXPECT_TRUE(App().IsLoading());
    EXPECT_EQ(info->DungeonMonData.nMonLevel, 5);  // the MonsterStat row of stage 5
    EXPECT_TRUE(Until([&] { return world().scenes().ActiveSceneName() == "stage05"; }, 300));
}

// The offline road of one run: the main panel's explore button, the list, Select, the repeat
// count's OK and the stage's scene.
TEST_F(StageSelectTest, MainPanelToTheStageScene) {
    Char().DungeonTicketCount_Free = 3;
    OpenPanel();
    ASSERT_TRUE(ui.Press(std::string(kPanel) + "/RB/Root/ExploreBtn"));
    RunSeconds(0.5);
    ASSERT_TRUE(Active(kList));
    EXPECT_EQ(Params().GetAsInt(P::Select_StageLevel), 44);  // the test character opens all 45
    Row(44)->OnClickSlot();
    ASSERT_TRUE(ui.Press(std::string(kList) + "/Main/SelectBtn"));
    RunSeconds(0.3);
    ASSERT_TRUE(ui.Press(std::string(kCC) + "/LoopKeyPopup/Main/OKBtn"));
    EXPECT_EQ(Params().GetAsInt(P::LoopNum), 1);
    EXPECT_TRUE(
        Until([&] { return world().scenes().ActiveSceneName() == "stage05" && !App().IsLoading(); }, 300));
    EXPECT_EQ(Params().GetAsInt(P::LoopIndex), 1);
}

}  // namespace
}  // namespace modestest
