// The older stage result popup beside the newer one on a loaded stage scene of the real client:
// each row of the table is one popup, each check one of the points where the two differ (or
// must not differ).

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/app_bootstrap.h"
#include "battle/battle_area_manager.h"
#include "core/app_mgr.h"
#include "core/log_sink.h"
#include "core/ui/ui_parameter.h"
#include "data/game_info.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "modes/game_ui_manager.h"
#include "modes/result_popup_base.h"
#include "modes/ui_game_rewards_result_popup.h"
#include "modes/ui_result_popup.h"
#include "support/composed_client.h"
#include "support/ui_driver.h"

namespace modestest {
namespace {

using P = quor::UIParameter::EParamType;
using quor::ResultPopupBase;

class OlderResultPopup : public ::testing::Test {
protected:
    OlderResultPopup() : client("older-result-popup"), ui(client.app().world()) {}

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(client.Start(&error)) << error;
        client.RunFrames(2);
        App().ConfigData()->GameType = quor::eGameType::ZyrQira2;
        quor::GameInfo::Instance()->SetupOffline(quor::eCLASS_TYPE::CLASS_Warrior);
        Params().SetParameter(P::Select_StageLevel, 0);
        App().LoadScene("stage01", quor::SCENETYPE::GAME, 0.0f);
        for (int i = 0; i < 300 && (App().IsLoading() || Scene() != "stage01"); ++i) client.RunFrames(1);
        ASSERT_EQ(Scene(), "stage01");
        // The popups alone: the battle does not go on to its own end.
        for (auto* m : world().FindComponents<quor::BattleAreaManager>()) m->SetEnabled(false);
        // Counts the character clearing of an opening.
        auto& clear = quor::AppMgr::hooks().clearPoolDestroy;
        clear = [this, before = clear] {
            ++cleared;
            if (before) before();
        };
        quor::LogSink::Instance().SetSwitches({true, true, quor::eLogLevel::Level2, {}});
        // Past the first second of real time: the countdown's first frame then completes a tick
        // (its last frame time starts at 0).
        client.RunFrames(45);
        quor::LogSink::Instance().Clear();
    }

    quor::UIParameter& Params() { return quor::UIParameter::Instance(); }
    quor::AppMgr& App() { return *quor::AppMgr::Instance(); }
    engine::World& world() { return client.app().world(); }
    std::string Scene() { return world().scenes().ActiveSceneName(); }
    ResultPopupBase* Open(const char* name) {
        return dynamic_cast<ResultPopupBase*>(quor::GameUIManager::Instance()->ShowUI(name, 0.0f, true));
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) client.RunFrames(1);
        return done();
    }
    int LoggedTicks() {
        int n = 0;
        for (const auto& line : quor::LogSink::Instance().Lines())
            n += line.log.rfind("sec:", 0) == 0 ? 1 : 0;
        return n;
    }

    testsupport::ComposedClient client;
    testsupport::UiDriver ui;
    int cleared = 0;
};

// What each popup does; the newer one's row is there to show that the table tells them apart.
struct Row {
    const char* name;
    int waitSeconds;  // the countdown's length (OK by itself at its end)
    float timeScale;  // while open
    bool secondOpeningResets;
    bool clearsCharacters;      // a lost run's opening
    bool clipInFreeMode;        // the opening clip in free mode
    bool logsTicks;             // "sec:" + the tick on the debug log
    bool replaysAtTick5;        // a won run with runs left, offline
    bool okWithRunsLeftLeaves;  // offline OK after a win with runs left: the lobby (else the next run)
};

const Row kRows[] = {
    {"GameRewardsResultPopup", 60, 0.0f, false, true, false, false, true, false},
    {"ResultPopup", 6000, 0.01f, true, false, true, true, false, true},
};

TEST_F(OlderResultPopup, OpeningTheCountdownAndItsLog) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // A lost run in free mode, opened twice three seconds apart.
        Params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Lose);
        App().FreeMode = true;
        cleared = 0;
        quor::LogSink::Instance().Clear();
        ResultPopupBase* popup = Open(row.name);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->buttonWaitSecond, row.waitSeconds);
        EXPECT_FLOAT_EQ(world().clock().TimeScale(), row.timeScale);
        EXPECT_EQ(cleared > 0, row.clearsCharacters);
        EXPECT_EQ(popup->kLose.Get()->ActiveSelf(), true);
        EXPECT_EQ(popup->kWin.Get()->ActiveSelf(), false);
        const auto* clips = popup->object().GetComponent<engine::ClipPlayer>();
        EXPECT_EQ(clips->IsPlaying("ResultInLose"), row.clipInFreeMode);
        client.RunFrames(30 * 3);
        EXPECT_GE(popup->second_index_, 3);
        EXPECT_EQ(LoggedTicks() >= 3, row.logsTicks);
        const int ticks = popup->second_index_;
        Open(row.name);
        EXPECT_EQ(popup->second_index_ == 0, row.secondOpeningResets) << ticks;
        // The end of the countdown presses OK (offline: the lobby), shortened here.
        popup->buttonWaitSecond = popup->second_index_ + 2;
        client.RunFrames(30 * 3);
        EXPECT_TRUE(popup->isClicked_);
        EXPECT_TRUE(App().IsLoading());
        ASSERT_TRUE(RunUntil([&] { return Scene() == "Lobby" && !App().IsLoading(); }, 30 * 10));
        EXPECT_FLOAT_EQ(world().clock().TimeScale(), 1.0f);
        // Back to the stage for the next row.
        App().FreeMode = false;
        Params().SetParameter(P::Select_StageLevel, 0);
        App().LoadScene("stage01", quor::SCENETYPE::GAME, 0.0f);
        ASSERT_TRUE(RunUntil([&] { return Scene() == "stage01" && !App().IsLoading(); }, 300));
        for (auto* m : world().FindComponents<quor::BattleAreaManager>()) m->SetEnabled(false);
    }
}

TEST_F(OlderResultPopup, AWonRunWithRunsLeftOffline) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        Params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Win);
        Params().SetParameter(P::LoopNum, 3);
        Params().SetParameter(P::LoopIndex, 1);
        cleared = 0;
        ResultPopupBase* popup = Open(row.name);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(cleared, 0) << "runs are left";
        // The fifth tick comes about 4 s after opening.
        client.RunFrames(30 * 4 + 10);
        EXPECT_EQ(App().IsLoading(), row.replaysAtTick5)
            << popup->second_index_ << " left " << App().GET_REMAIN_LOOP_NUM() << " scene " << Scene();
        EXPECT_EQ(popup->isClicked_, row.replaysAtTick5);
        if (!row.replaysAtTick5) {
            ASSERT_TRUE(ui.Press(std::string("UI Root/GameUIManager/") + row.name + "/Main/OKBtn"));
            EXPECT_TRUE(popup->isClicked_);
            EXPECT_TRUE(App().IsLoading());
        }
        ASSERT_TRUE(RunUntil([&] { return !App().IsLoading(); }, 30 * 10));
        EXPECT_EQ(Scene(), row.okWithRunsLeftLeaves ? "Lobby" : "stage01");
        if (Scene() != "stage01") {
            Params().SetParameter(P::Select_StageLevel, 0);
            App().LoadScene("stage01", quor::SCENETYPE::GAME, 0.0f);
            ASSERT_TRUE(RunUntil([&] { return Scene() == "stage01" && !App().IsLoading(); }, 300));
        }
        for (auto* m : world().FindComponents<quor::BattleAreaManager>()) m->SetEnabled(false);
    }
}

// The newer popup clears the characters when it opens after a loss, whatever runs are left, or on
// the series' last run; a won run with runs left keeps them for the next run.
TEST_F(OlderResultPopup, TheCharactersAreClearedAfterALossOrOnTheLastRun) {
    struct Case {
        quor::eDungeonWin result;
        int loopNum, loopIndex;
        bool cleared;
    };
    using W = quor::eDungeonWin;
    const Case cases[] = {
        {W::Lose, 3, 1, true}, {W::Lose, 1, 1, true}, {W::Win, 1, 1, true}, {W::Win, 3, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "lost " << (c.result == W::Lose) << " runs left " << c.loopNum - c.loopIndex);
        Params().SetParameter(P::Dungeon_Win, c.result);
        Params().SetParameter(P::LoopNum, c.loopNum);
        Params().SetParameter(P::LoopIndex, c.loopIndex);
        cleared = 0;
        ResultPopupBase* popup = Open("GameRewardsResultPopup");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(cleared > 0, c.cleared);
        quor::GameUIManager::Instance()->HideUI("GameRewardsResultPopup");
        client.RunFrames(15);  // its close clip
        ASSERT_FALSE(popup->object().ActiveSelf());
    }
}

}  // namespace
}  // namespace modestest
