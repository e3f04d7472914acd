// The reward list row in its three forms: roulette, item and reel rows.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/game_table.h"
#include "support/state_test_util.h"

#include "engine/object.h"
#include "engine/random.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "engine/ui/widget.h"
#include "lobby/lobby_fixture.h"
#include "modes/reward_info.h"
#include "modes/ui_reward_slot.h"

namespace {

using engine::Object;
using engine::ui::Label;
using engine::ui::Texture;
using quor::RewardInfo;
using quor::UIRewardSlot;

constexpr int kQuor = 17;
int ItemNum(int index) { return kQuor * 512 + index; }

class RewardSlotTest : public lobbytest::LobbyFixture {
protected:
    RewardSlotTest() { engine::SeedDefaultRandom(5); }

    struct Row {
        Object* object = nullptr;
        UIRewardSlot* slot = nullptr;
        Label* name = nullptr;
        Label* date = nullptr;
        Texture* icon = nullptr;
        Texture* coin = nullptr;
        engine::ui::Widget* reel = nullptr;
    };

    Row MakeRow(bool withDate, int reelRows = 0) {
        Row r;
        r.object = world().CreateObject("Row");
        r.slot = r.object->AddComponent<UIRewardSlot>();
        r.name = world().CreateObject("Name", r.object)->AddComponent<Label>();
        r.slot->kName.Set(*r.object, r.name);
        r.icon = world().CreateObject("Icon", r.object)->AddComponent<Texture>();
        r.slot->kIconTex.Set(*r.object, r.icon);
        if (withDate) {
            r.date = world().CreateObject("Date", r.object)->AddComponent<Label>();
            r.slot->kDate.Set(*r.object, r.date);
            r.coin = world().CreateObject("Coin", r.object)->AddComponent<Texture>();
            r.slot->kCoinTex.Set(*r.object, r.coin);
        }
        if (reelRows > 0) {
            Object* root = world().CreateObject("Reel", r.object);
            r.reel = root->AddComponent<engine::ui::Widget>();
            r.slot->slotScroolRoot.Set(*r.object, r.reel);
            for (int i = 0; i < reelRows; ++i) {
                auto* t = world().CreateObject("R" + std::to_string(i), root)->AddComponent<Texture>();
                t->SetSize(100.0f, 100.0f);
            }
        }
        return r;
    }
};

TEST_F(RewardSlotTest, RouletteRowsShowTheBoardRowItsCoinAndTheDateUnchanged) {
    struct Case {
        int id;
        const char* name;
        const char* icon;
        const char* coin;
    };
    // A stage-board prize, a raid-board prize and a hidden-board prize (which shows the raid coin).
    const std::vector<Case> cases = {
        {1, "Life Potion", "UI/Icon/Roulette/HealingPotion.png", "UI/Icon/Roulette/coin01.png"},
        {101, "Power Scroll", "UI/Icon/Roulette/ScrollofDamage.png", "UI/Icon/Roulette/coin02.png"},
        {201, "Mix Book I", "UI/Icon/Roulette/MixBook.png", "UI/Icon/Roulette/coin02.png"},
    };
    Row r = MakeRow(true);
    for (const Case& c : cases) {
        // Roulette records carry no count: the row's Num never shows as " xN".
        r.slot->UpdateSlot(3, RewardInfo{c.id, "2024.03.15  02:05PM", 0});
        EXPECT_EQ(r.name->Text(), c.name) << c.id;
        EXPECT_EQ(r.icon->TextureName(), c.icon) << c.id;
        EXPECT_EQ(r.coin->TextureName(), c.coin) << c.id;
        EXPECT_EQ(r.date->Text(), "2024.03.15  02:05PM");
        EXPECT_TRUE(r.icon->object().ActiveSelf());
    }
    EXPECT_EQ(r.slot->_index, 3);

    // An ID without a row shows only its date; the rest stays.
    r.slot->UpdateSlot(4, RewardInfo{999, "2024.01.02  09:00AM", 0});
    EXPECT_EQ(r.slot->rewardBoardId_, 999);
    EXPECT_EQ(r.date->Text(), "2024.01.02  09:00AM");
    EXPECT_EQ(r.name->Text(), "Mix Book I");
}

TEST_F(RewardSlotTest, ItemRowsShowTheRewardNameWithItsCountAndTheItemIcon) {
    Row r = MakeRow(false);
    r.slot->UpdateSlot(0, RewardInfo{ItemNum(4), "", 1});
    EXPECT_EQ(r.name->Text(), "Life Potion");
    EXPECT_EQ(r.icon->TextureName(), "UI/Icon/Item/Quor_004.png");
    r.slot->UpdateSlot(1, RewardInfo{ItemNum(6), "", 3});
    EXPECT_EQ(r.name->Text(), "Iron Ore x3");

    // The roulette folder stands in when the item folder has no icon of the model; neither: none.
    quor::lobbyscreens::SetTextureProbe(
        [](const std::string&, const std::string& path) { return path == "UI/Icon/Roulette/Quor_008.png"; });
    r.slot->UpdateSlot(2, RewardInfo{ItemNum(8), "", 2});
    EXPECT_EQ(r.icon->TextureName(), "UI/Icon/Roulette/Quor_008.png");
    r.slot->UpdateSlot(2, RewardInfo{ItemNum(4), "", 2});
    EXPECT_EQ(r.icon->TextureName(), "");

    // No tower reward row for the item: the name stays as it was.
    r.slot->UpdateSlot(3, RewardInfo{ItemNum(30), "", 2});
    EXPECT_EQ(r.name->Text(), "Life Potion x2");
}

TEST_F(RewardSlotTest, ReelRowsShowCandidatesAndEndOnTheRealReward) {
    // Stage 10 has one candidate (Mix Book II, count range [1, 1): empty, so its lower end).
    quor::lobbyscreens::SetIntParam(quor::UIParameter::EParamType::Select_StageLevel, 10);
    Row r = MakeRow(false, 3);
    r.slot->UpdateSlot(0, RewardInfo{ItemNum(8), "", 4});
    EXPECT_EQ(r.slot->rewardNames, (std::vector<std::string>{"Mix Book II", "Mix Book II", "Feather x4"}));
    EXPECT_EQ(r.name->Text(), "Feather x4");
    EXPECT_FALSE(r.icon->object().ActiveSelf());
    EXPECT_EQ(r.reel->object().Child(0)->GetComponent<Texture>()->TextureName(), "UI/Icon/Item/Quor_027.png");
    EXPECT_EQ(r.slot->rewardTextures.size(), 3u);

    // No candidates at stage 100: every reel row shows the real reward with the real count.
    quor::lobbyscreens::SetIntParam(quor::UIParameter::EParamType::Select_StageLevel, 100);
    r.slot->UpdateSlot(0, RewardInfo{ItemNum(8), "", 4});
    EXPECT_EQ(r.slot->rewardNames, (std::vector<std::string>(3, "Feather x4")));
    EXPECT_EQ(r.slot->rewardTextures.size(), 6u);

    // An unknown real reward records an empty name for its reel row.
    r.slot->UpdateSlot(0, RewardInfo{ItemNum(30), "", 1});
    EXPECT_EQ(r.slot->rewardNames, (std::vector<std::string>(3, "")));
}

// A tower reward row with MaxStage -1 has no upper bound: a candidate at its MinStage and at any
// stage above it.
TEST_F(RewardSlotTest, ARewardWithoutAnUpperStageIsACandidateFromItsLowestStageOn) {
    auto table = std::make_shared<quor::GameTable>(*statetest::DataSet().game);
    quor::GameTable::InfiniteStageReward::Param open{};
    open.MinStage = 30;
    open.MaxStage = -1;
    open.ItemType = kQuor;
    open.ItemIndex = 26;
    open.MinCount = 1;
    open.MaxCount = 1;
    open.Name = "Open Book";
    table->InfiniteStageRewards.push_back(open);
    info->SetTables(table, statetest::DataSet().zyr, statetest::DataSet().skill, statetest::DataSet().effect);
    Row r = MakeRow(false, 2);
    struct Case {
        int stage;
        const char* first;  // the candidate row's name (the name of the first row of its item)
    };
    for (const Case& c : std::vector<Case>{{29, "Feather x4"}, {30, "Mix Book I"}, {5000, "Mix Book I"}}) {
        quor::lobbyscreens::SetIntParam(quor::UIParameter::EParamType::Select_StageLevel, c.stage);
        r.slot->UpdateSlot(0, RewardInfo{ItemNum(8), "", 4});
        EXPECT_EQ(r.slot->rewardNames, (std::vector<std::string>{c.first, "Feather x4"})) << c.stage;
    }
}

TEST_F(RewardSlotTest, TheReelNameFollowsTheRowUnderTheView) {
    quor::lobbyscreens::SetIntParam(quor::UIParameter::EParamType::Select_StageLevel, 100);
    Row r = MakeRow(false, 3);
    r.slot->UpdateSlot(0, RewardInfo{ItemNum(8), "", 4});
    r.slot->rewardNames = {"a", "b", "c"};
    struct Case {
        float y;
        const char* shown;
    };
    // 100-pixel rows: -250 is reel row 2; a position past the reel leaves the name.
    for (const Case& c :
         std::vector<Case>{{-250.0f, "c"}, {0.0f, "a"}, {-99.0f, "a"}, {-100.0f, "b"}, {-400.0f, "b"}}) {
        r.reel->object().SetLocalPosition({0.0f, c.y, 0.0f});
        r.slot->OnFrame();
        EXPECT_EQ(r.name->Text(), c.shown) << c.y;
    }
}

}  // namespace
