// The play bot on the composed client writes what the result popups show: the stage result's
// rewards as reward lines, the tower result's point and experience texts and its offered rewards
// in the win line.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay_run.h"
#include "battle/battle_area_manager.h"
#include "data/game_info.h"
#include "data/item_types.h"
#include "data/zyr_online_data_table.h"
#include "devtools/bot_tester.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "modes/divazude_devud_game_effect_ui_manager.h"
#include "modes/ui_game_zyr_qira3_rewards_result_popup.h"
#include "support/autoplay_client.h"

namespace quor {
namespace {

// One offline run of the bot from the title; `eachFrame` runs after every frame.
std::vector<std::string> BotLinesOfOneRun(bool tower, const std::function<void()>& eachFrame = {}) {
    testsupport::AutoplayClient client(tower ? "bot-lines-tower" : "bot-lines-stage");
    std::string error;
    if (!client.Start(&error)) {
        ADD_FAILURE() << error;
        return {};
    }
    AutoplayRun::Options o;
    o.runs = 1;
    o.tower = tower;
    AutoplayRun run(client.app(), o);
    run.Begin();
    for (int i = 0; i < 30 * 60 * 10 && run.Step(); ++i)
        if (eachFrame) eachFrame();
    EXPECT_TRUE(run.done()) << run.stuckLine();
    const BotTester* bot = BotTester::InstanceIfExists();
    if (!bot) {
        ADD_FAILURE() << "no bot";
        return {};
    }
    return {bot->RecentLines().begin(), bot->RecentLines().end()};
}

std::string ItemName(int type, int index) {
    const auto* row = GameInfo::Instance()->ZyrOnlineData()->FindItem(type, index);
    return row ? row->Name : std::string();
}

TEST(BotResultLines, AWonStageLogsTheResultPopupsRewards) {
    std::vector<std::string> expected;
    const auto lines = BotLinesOfOneRun(false, [&] {
        // The rewards the offline win hands the popup (type 17, indexes 3 .. 24, 2 each), named
        // while the tables are there.
        if (!expected.empty() || !GameInfo::InstanceIfExists() || !GameInfo::Instance()->ZyrOnlineData())
            return;
        for (int index = 3; index <= 24; ++index)
            if (const std::string name = ItemName(17, index); !name.empty())
                expected.push_back("[보상획득]\t(아이템이름)\t" + name + "\t(갯수)\t2");
    });
    ASSERT_FALSE(expected.empty());
    std::vector<std::string> rewards;
    for (const auto& line : lines)
        if (line.rfind("[보상획득]", 0) == 0) rewards.push_back(line);
    EXPECT_EQ(rewards, expected);
}

TEST(BotResultLines, AWonTowerFloorLogsThePopupsTextsAndRewards) {
    // Offline the popup opens on its second view with nothing filled; the texts and rewards a
    // finish answer would give it are set as soon as it shows. The floor is fought against the
    // placeholder monster values, far above the offline tower strength: it ends by the
    // character's fall, through the tower result (a floor cleared by its last wave would open the
    // stage result instead).
    bool filled = false, strong = false;
    std::string potion, ore;
    const auto lines = BotLinesOfOneRun(true, [&] {
        if (!strong && BattleAreaManager::Current()) {
            GameInfo::Instance()->DungeonMonData = DungeonMonsterCorrectData{};
            strong = true;
        }
        auto* fx = DivazudeDevudGameEffectUIManager::Instance();
        auto* popup =
            fx ? fx->GetActiveUI<UIGameZyrQira3RewardsResultPopup>(UIGameZyrQira3RewardsResultPopup::kName)
               : nullptr;
        if (!popup || filled) return;
        popup->kWinPointText.Get()->SetText("+30");
        popup->kWinExpText.Get()->SetText("+1,500");
        popup->DivazudeDevudRewardList = {{GetItemNum(17, 4), 3}, {GetItemNum(17, 6), 1}};
        potion = ItemName(17, 4);
        ore = ItemName(17, 6);
        filled = true;
    });
    ASSERT_TRUE(filled);
    std::string win;
    for (const auto& line : lines)
        if (line.find("[미션결과]\t성공") != std::string::npos) win = line;
    ASSERT_FALSE(win.empty()) << ::testing::PrintToString(lines);
    EXPECT_NE(win.find("[획득포인트]\t+30\t[획득경험치]\t+1,500\t"), std::string::npos) << win;
    ASSERT_FALSE(potion.empty());
    ASSERT_FALSE(ore.empty());
    EXPECT_NE(win.find("[보상]\t" + potion + "\t3\t"), std::string::npos) << win;
    EXPECT_NE(win.find("[보상목록]\t" + potion + "\t" + ore + "\t[장착아이템]"), std::string::npos) << win;
}

}  // namespace
}  // namespace quor
