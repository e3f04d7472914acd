// The play bot's stage choice and its bookkeeping after a win or a loss.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "core/app_mgr.h"
#include "data/bot_item.h"
#include "devtools/bot_tester.h"
#include "engine/object.h"
#include "support/app_fixture.h"

namespace quor {
namespace {

class BotStageChoice : public testsupport::AppFixture {
protected:
    BotStageChoice() {
        // No routine starts: the steps are driven one by one.
        config.GameType = static_cast<eGameType>(0);
        bot = world().CreateObject("BotTester")->AddComponent<BotTester>();
    }

    static std::array<int, 45> Open(int stages) {
        std::array<int, 45> open{};
        for (int i = 0; i < stages; ++i) open[static_cast<std::size_t>(i)] = 1;
        return open;
    }

    static ItemAnalysis::UpgradeItemInfo Need(int stage) {
        ItemAnalysis::UpgradeItemInfo need;
        need.m_iStage = stage;
        need.m_stMatrialItemName = "jewel";
        need.m_refItem = std::make_shared<BotItem>();
        return need;
    }

    BotTester* bot = nullptr;
};

TEST_F(BotStageChoice, FirstChoiceFromTheOpenStagesAndTheNeeds) {
    struct Case {
        const char* name;
        int open;
        std::uint32_t start, end;
        ItemAnalysis::StageList needs;
        std::uint32_t best, safe, stage;
        std::string comment;  // its start
    };
    const Case cases[] = {
        {"ten open", 10, 0, 0, {}, 10, 9, 9, "안전스테이지만반복."},
        {"a need at or below the safe stage",
         10,
         0,
         0,
         {Need(3), Need(6), Need(12)},
         10,
         9,
         6,
         "아이템보유스테이지안전공략-:강화:jewel"},
        {"needs above the safe stage only", 10, 0, 0, {Need(10), Need(12)}, 10, 9, 9, "안전스테이지만반복."},
        {"only stage 1", 1, 0, 0, {}, 1, 0, 1, "스테이지공략"},
        {"only stage 1, bounds 3 to 10", 1, 3, 10, {}, 1, 0, 11, "스테이지공략"},
        {"only stage 1, the bound the last stage", 1, 3, 45, {}, 1, 0, 1, "안전스테이지만반복."},
    };
    for (const Case& c : cases) {
        bot->Autoplay(2.0f, c.start, c.end);
        bot->iSaftyPlayCount = 0;
        bot->BeginStages(Open(c.open));
        bot->ChooseStage(c.needs, 45);
        EXPECT_EQ(bot->m_iBestStageNumber, c.best) << c.name;
        EXPECT_EQ(bot->m_iSaftyBestStageNumber, c.safe) << c.name;
        EXPECT_EQ(bot->m_iCurrentStageNumber, c.stage) << c.name;
        EXPECT_EQ(bot->m_stStageComment.rfind(c.comment, 0), 0u) << c.name << ": " << bot->m_stStageComment;
        EXPECT_FLOAT_EQ(bot->m_fGameSpeed, 2.0f);
        EXPECT_FALSE(bot->m_bBuffPlay);
    }
}

TEST_F(BotStageChoice, WinsMoveUpAfterFiveInARowAndALossDropsBelowTheLostStage) {
    bot->Autoplay(1.0f, 0, 0);
    bot->BeginStages(Open(7));
    EXPECT_EQ(bot->m_iSaftyBestStageNumber, 6u);
    bot->m_iSaftyBestStageNumber = 7;
    bot->m_iCurrentStageNumber = 7;
    // Four wins on the safe stage 7 keep the bot there; the fifth sends it to 8.
    for (int win = 1; win <= 5; ++win) {
        ++bot->iSaftyPlayCount;
        bot->WinBookkeeping();
        bot->ChooseStage({}, 45);
        EXPECT_EQ(bot->m_iCurrentStageNumber, win < 5 ? 7u : 8u) << win;
    }
    EXPECT_EQ(bot->m_stStageComment, "스테이지공략");
    // Lost on 8: the safe stage stays 7 and the next run is 7 (or a need at 7 or below).
    bot->LoseBookkeeping();
    EXPECT_EQ(bot->iSaftyPlayCount, 0);
    EXPECT_EQ(bot->m_iSaftyBestStageNumber, 7u);
    bot->ChooseStage({Need(2), Need(9)}, 45);
    EXPECT_EQ(bot->m_iCurrentStageNumber, 2u);
    bot->ChooseStage({}, 45);
    EXPECT_EQ(bot->m_iCurrentStageNumber, 7u);
    // A loss on the safe stage itself drops the safe stage one below it.
    bot->LoseBookkeeping();
    EXPECT_EQ(bot->m_iSaftyBestStageNumber, 6u);
}

TEST_F(BotStageChoice, TheFirstStageLostStaysTheFirstStage) {
    struct Case {
        const char* name;
        std::uint32_t safeBefore;
        std::uint32_t safeAfter;
    };
    // Lost on stage 1: with safe stage 1 it stays 1; with nothing won yet (safe 0) the choice
    // names stage 0, which plays stage 1 again.
    for (const Case& c : {Case{"safe 1", 1, 1}, Case{"nothing won", 0, 0}}) {
        bot->Autoplay(1.0f, 0, 0);
        bot->BeginStages(Open(1));
        bot->m_iSaftyBestStageNumber = c.safeBefore;
        bot->m_iCurrentStageNumber = 1;
        bot->LoseBookkeeping();
        EXPECT_EQ(bot->m_iSaftyBestStageNumber, c.safeAfter) << c.name;
        bot->ChooseStage({}, 45);
        EXPECT_EQ(bot->m_iCurrentStageNumber, 1u) << c.name;
    }
}

TEST_F(BotStageChoice, AWinBelowTheHighestStageIsTheBestStage) {
    bot->Autoplay(1.0f, 0, 5);
    bot->m_iSaftyBestStageNumber = 3;
    bot->m_iCurrentStageNumber = 4;
    bot->WinBookkeeping();
    EXPECT_EQ(bot->m_iBestStageNumber, 4u);
    EXPECT_EQ(bot->m_iSaftyBestStageNumber, 4u);
    bot->m_iCurrentStageNumber = 5;  // the highest stage: not the best one
    bot->m_bBuffPlay = true;         // won with buffs: not safe
    bot->WinBookkeeping();
    EXPECT_EQ(bot->m_iBestStageNumber, 4u);
    EXPECT_EQ(bot->m_iSaftyBestStageNumber, 4u);
}

}  // namespace
}  // namespace quor
