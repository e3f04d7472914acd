// Stage runs offline on the real client, pressed by path: the lobby's explore button, the stage
// list, the repeat count, the stage played automatically, its result and the way back; a series
// of three runs replayed by the result popup itself; a lost run that does not replay.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_bootstrap.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_screens.h"
#include "core/app_mgr.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_game_rewards_result_popup.h"
#include "support/auto_play_hand_over.h"
#include "support/composed_client.h"
#include "support/ui_driver.h"

namespace modestest {
namespace {

using P = quor::UIParameter::EParamType;
using quor::UIGameRewardsResultPopup;

constexpr const char* kLobby = "UI Root/LobbyUIManager";
constexpr const char* kResult = "UI Root/GameUIManager/GameRewardsResultPopup";

class OfflineSeries : public ::testing::Test {
protected:
    OfflineSeries() : client("offline-series"), ui(client.app().world()) {}

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(client.Start(&error)) << error;
        Run(2);
        // Straight into the lobby, as the title does without the server connection.
        App().LoadScene("Lobby", quor::SCENETYPE::LOBBY, 0.0f);
        ASSERT_TRUE(
            Until([&] { return quor::LobbyUIManager::Instance() != nullptr && InScene("Lobby"); }, 300))
            << world().scenes().ActiveSceneName() << " loading " << App().IsLoading() << " frames " << frames;
        App().ConfigData()->GameType = quor::eGameType::ZyrQira2;
        quor::GameInfo* info = quor::GameInfo::Instance();
        info->SetupOffline(quor::eCLASS_TYPE::CLASS_Warrior);
        info->CharData->DungeonTicketCount_Free = 5;
        // The monster strength of stage 1 (online the enter answer carries it; the offline entry
        // keeps what was there).
        info->CopyMonsterStat(1);
        quor::AppMgr::Instance()->isNoticeView_ = true;
        Params().SetParameter(P::Before_Select_StageLevel, 1);  // stage 1 chosen before
        quor::LobbyUIManager::Instance()->ShowUI("LobbyMainPanel", 0.0f);
        Run(30);
    }

    engine::World& world() { return client.app().world(); }
    quor::UIParameter& Params() { return quor::UIParameter::Instance(); }
    quor::AppMgr& App() { return *quor::AppMgr::Instance(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // One frame; the player's character is handed to the automatic play as the HUD's switch does.
    void Step() {
        ++frames;
        client.app().StepFrame();
        autoPlay.Step(world());
    }
    bool Until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    UIGameRewardsResultPopup* Result() {
        quor::GameUIManager* game = quor::GameUIManager::Instance();
        return game ? game->GetActiveUI<UIGameRewardsResultPopup>(UIGameRewardsResultPopup::kName) : nullptr;
    }
    bool InScene(const std::string& scene) {
        return world().scenes().ActiveSceneName() == scene && !App().IsLoading();
    }
    // From the main panel: the explore button, the list's Select, `runs` on the repeat count, OK.
    void StartSeries(int runs) {
        ASSERT_TRUE(ui.Press(std::string(kLobby) + "/LobbyMainPanel/RB/Root/ExploreBtn"));
        Run(15);
        ASSERT_TRUE(ui.IsActive(std::string(kLobby) + "/CC/StageLevelSelectPopup"));
        EXPECT_EQ(Params().GetAsInt(P::Select_StageLevel), 0);
        ASSERT_TRUE(ui.Press(std::string(kLobby) + "/CC/StageLevelSelectPopup/Main/SelectBtn"));
        Run(10);
        for (int i = 1; i < runs; ++i)
            ASSERT_TRUE(ui.Press(std::string(kLobby) + "/CC/LoopKeyPopup/Main/PlusBtn"));
        ASSERT_TRUE(ui.Press(std::string(kLobby) + "/CC/LoopKeyPopup/Main/OKBtn"));
    }
    // The tower game type from the main panel (shown again for it): the tower's run button,
    // `runs` on the repeat count, OK.
    void StartTowerSeries(int runs) {
        App().ConfigData()->GameType = quor::eGameType::DivazudeDevud;
        Params().SetParameter(P::Select_StageLevel, 0);
        quor::LobbyUIManager::Instance()->HideUI("LobbyMainPanel");
        Run(15);
        quor::LobbyUIManager::Instance()->ShowUI("LobbyMainPanel", 0.0f);
        Run(15);
        ASSERT_TRUE(ui.Press(std::string(kLobby) + "/LobbyMainPanel/R/Root/ExploreBtn3"));
        Run(10);
        for (int i = 1; i < runs; ++i)
            ASSERT_TRUE(ui.Press(std::string(kLobby) + "/CC/LoopKeyPopup/Main/PlusBtn"));
        ASSERT_TRUE(ui.Press(std::string(kLobby) + "/CC/LoopKeyPopup/Main/OKBtn"));
    }
    // Runs until a result popup of a loaded stage is open.
    UIGameRewardsResultPopup* PlayToResult() {
        Until([&] { return Result() != nullptr; }, 30 * 240);
        return Result();
    }

    testsupport::ComposedClient client;
    testsupport::UiDriver ui;
    testsupport::AutoPlayHandOver autoPlay;
    long frames = 0;
};

TEST_F(OfflineSeries, OneRunFromTheMainPanelToTheResultAndBack) {
    StartSeries(1);
    ASSERT_TRUE(Until([&] { return InScene("stage01"); }, 300));
    UIGameRewardsResultPopup* result = PlayToResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(world().clock().TimeScale(), 0.0f) << "the game stands still under the result";
    EXPECT_EQ(result->RewardList.size(), 22u);
    EXPECT_TRUE(ui.IsActive(std::string(kResult) + "/Main"));
    EXPECT_FALSE(ui.IsActive(std::string(kResult) + "/Img"));
    ASSERT_TRUE(ui.Press(std::string(kResult) + "/Main/OKBtn"));
    ASSERT_TRUE(Until([&] { return InScene("Lobby"); }, 300)) << "the load counts real time at time scale 0";
    EXPECT_EQ(world().clock().TimeScale(), 1.0f);
    EXPECT_EQ(Params().GetAsInt(P::LoopIndex), 1);
    Run(30);
    EXPECT_TRUE(ui.IsActive(std::string(kLobby) + "/LobbyMainPanel"));
    EXPECT_FALSE(ui.IsActive(std::string(kLobby) + "/InformationPopup")) << "no series message after one run";
}

// A series of `runs` runs chosen on the repeat count: each stage load counts one run, every run
// but the last replays by itself, and the last waits for OK.
class OfflineStageSeries : public OfflineSeries, public ::testing::WithParamInterface<int> {};

TEST_P(OfflineStageSeries, RunsReplayByThemselvesAndTheLobbyTellsHowTheSeriesEnded) {
    const int runs = GetParam();
    quor::GameInfo::Instance()->CharData->DungeonTicketCount_Free = runs;
    StartSeries(runs);
    std::vector<double> replayAt;
    for (int run = 1; run <= runs; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(Until([&] { return InScene("stage01"); }, 300));
        EXPECT_EQ(Params().GetAsInt(P::LoopIndex), run);
        UIGameRewardsResultPopup* result = PlayToResult();
        ASSERT_NE(result, nullptr);
        if (run == runs) break;
        const double opened = world().clock().RealTimeSeconds();
        ASSERT_TRUE(Until([&] { return App().IsLoading(); }, 30 * 10)) << "the replay starts unpressed";
        replayAt.push_back(world().clock().RealTimeSeconds() - opened);
        EXPECT_EQ(result->second_index_, 5);
        EXPECT_TRUE(result->isClicked_);
    }
    ASSERT_FALSE(HasFatalFailure());
    for (double t : replayAt) {
        EXPECT_GT(t, 3.5);
        EXPECT_LT(t, 5.1);
    }
    // The last run waits for OK.
    Run(30 * 8);
    EXPECT_FALSE(App().IsLoading());
    ASSERT_TRUE(ui.Press(std::string(kResult) + "/Main/OKBtn"));
    ASSERT_TRUE(Until([&] { return InScene("Lobby"); }, 300));
    Run(30);
    ASSERT_TRUE(ui.IsActive(std::string(kLobby) + "/InformationPopup"));
    const std::string text = ui.Text(std::string(kLobby) + "/InformationPopup/Text").value_or("");
    EXPECT_EQ(text, "연속 진행을 모두 마쳤습니다.\n진행한 횟수: " + std::to_string(runs) + "회");
    EXPECT_EQ(Params().GetAsInt(P::LoopIndex), runs);
    std::printf("offline series of %d on stage 1: %ld frames, game time %.2f s, real time %.2f s\n", runs,
                frames, world().clock().GameTimeSeconds(), world().clock().RealTimeSeconds());
}

INSTANTIATE_TEST_SUITE_P(Runs, OfflineStageSeries, ::testing::Values(3, 10));

TEST_F(OfflineSeries, ALostRunDoesNotReplayAndItsLobbyButtonDoes) {
    StartSeries(2);
    ASSERT_TRUE(Until([&] { return InScene("stage01"); }, 300));
    ASSERT_TRUE(Until([&] { return quor::BattleAreaManager::Current() != nullptr; }, 300));
    Params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Lose);
    quor::BattleScreens::Result lost;
    lost.screen = quor::BattleScreens::kRewardsResultPopup;
    lost.dungeonWin = quor::eDungeonWin::Lose;
    ASSERT_TRUE(quor::BattleScreens::ShowResult(lost));
    ASSERT_NE(Result(), nullptr);
    EXPECT_TRUE(ui.IsActive(std::string(kResult) + "/Img"));
    EXPECT_FALSE(ui.IsActive(std::string(kResult) + "/Main"));
    Run(30 * 8);
    EXPECT_FALSE(App().IsLoading()) << "no replay after a loss";
    ASSERT_TRUE(ui.Press(std::string(kResult) + "/Img/Lose"));  // OK: offline with a run left, nothing
    Run(30);
    EXPECT_FALSE(App().IsLoading());
    ASSERT_TRUE(ui.Press(std::string(kResult) + "/Img/LobbyBtn"));  // the next run
    EXPECT_TRUE(App().IsLoading());
    ASSERT_TRUE(Until([&] { return InScene("stage01"); }, 300));
    EXPECT_EQ(Params().GetAsInt(P::LoopIndex), 2);
}

// The tower offline: the floor's end opens the result on its second view at once (no pick); Continue
// climbs one to three floors once however often it is pressed; OK leads back to the lobby; the
// trial stops above floor index 8.
TEST_F(OfflineSeries, TowerFloorsClimbedByContinueThenBackToTheLobby) {
    constexpr const char* kTower = "UI Root/DivazudeDevudGameEffectUIManager/GameZyrQira3RewardPopup";
    StartTowerSeries(1);
    ASSERT_FALSE(HasFatalFailure());
    auto inTower = [&] {
        const std::string s = world().scenes().ActiveSceneName();
        return s.rfind("tower0", 0) == 0 && !App().IsLoading();
    };
    // The floor ends won (its drop missions do not end it by themselves).
    auto endFloor = [&] {
        ASSERT_TRUE(Until(
            [] {
                auto* m = quor::BattleAreaManager::Current();
                return m && m->battleState == quor::BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START;
            },
            30 * 20));
        Params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Win);
        quor::BattleAreaManager::Current()->EndBattle();
        ASSERT_TRUE(Until([&] { return ui.IsActive(std::string(kTower) + "/WinUI/Result2"); }, 30 * 3));
        EXPECT_FALSE(ui.IsActive(std::string(kTower) + "/WinUI/Result1"));
        EXPECT_FALSE(ui.IsActive(std::string(kTower) + "/LoseUI"));
    };
    ASSERT_TRUE(Until(inTower, 300));
    const int first = Params().GetAsInt(P::Select_StageLevel).value_or(-1);
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 3);
    endFloor();
    if (HasFatalFailure()) return;

    ASSERT_TRUE(ui.Press(std::string(kTower) + "/WinUI/Result2/ContinueBtn"));
    ASSERT_TRUE(ui.Press(std::string(kTower) + "/WinUI/Result2/ContinueBtn"));
    EXPECT_EQ(Params().GetAsInt(P::Before_Select_StageLevel), first);
    const int next = Params().GetAsInt(P::Select_StageLevel).value_or(-1);
    EXPECT_GE(next - first, 1) << "one climb of 1 to 3 floors";
    EXPECT_LE(next - first, 3) << "one climb of 1 to 3 floors";
    ASSERT_TRUE(Until([&] { return App().IsLoading(); }, 5));
    ASSERT_TRUE(Until([&] { return inTower() && quor::BattleAreaManager::Current(); }, 300));
    endFloor();
    if (HasFatalFailure()) return;

    // The trial's limit, then the way out.
    App().FreeMode = true;
    Params().SetParameter(P::Select_StageLevel, 9);
    ASSERT_TRUE(ui.Press(std::string(kTower) + "/WinUI/Result2/ContinueBtn"));
    EXPECT_TRUE(ui.IsActive("UI Root/GameUIManager/GameInformationPopup"));
    EXPECT_FALSE(App().IsLoading());
    App().FreeMode = false;
    ASSERT_TRUE(ui.Press(std::string(kTower) + "/WinUI/Result2/OKBtn"));
    ASSERT_TRUE(Until([&] { return InScene("Lobby"); }, 300));
}

// A tower series of `runs` chosen on the repeat count offline, played out by the automatic play:
// the first run is a tower floor, and each result starts the next run by itself while runs are
// left. Offline a floor whose last wave is cleared ends in the stage result, and the next run is
// the stage row of the floor index + 1, as for a stage series. Each load counts one run; the last
// run's result waits for OK, which goes back to the lobby with the series' message.
class OfflineTowerSeries : public OfflineSeries, public ::testing::WithParamInterface<int> {};

TEST_P(OfflineTowerSeries, EachRunCountsOnceAndTheLastWaitsForOk) {
    const int runs = GetParam();
    App().ConfigData()->NeverDieMode = true;  // a lost run does not replay: every run is won here
    quor::GameInfo::Instance()->CharData->DungeonTicketCount_Free = runs;
    StartTowerSeries(runs);
    ASSERT_FALSE(HasFatalFailure());
    for (int run = 1; run <= runs; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(Until([&] { return !App().IsLoading() && quor::BattleAreaManager::Current(); }, 300));
        if (run == 1) {
            EXPECT_EQ(world().scenes().ActiveSceneName().rfind("tower0", 0), 0u);
        }
        EXPECT_EQ(Params().GetAsInt(P::LoopIndex), run) << world().scenes().ActiveSceneName();
        UIGameRewardsResultPopup* result = PlayToResult();
        ASSERT_NE(result, nullptr) << world().scenes().ActiveSceneName();
        if (run == runs) break;
        ASSERT_TRUE(Until([&] { return App().IsLoading(); }, 30 * 10)) << "the replay starts unpressed";
    }
    ASSERT_FALSE(HasFatalFailure());
    // The last run's result: past the replay's tick nothing loads.
    Run(30 * 20);
    EXPECT_FALSE(App().IsLoading());
    ASSERT_NE(Result(), nullptr);
    EXPECT_EQ(Params().GetAsInt(P::LoopIndex), runs);
    ASSERT_TRUE(ui.Press(std::string(kResult) + "/Main/OKBtn"));
    ASSERT_TRUE(Until([&] { return InScene("Lobby"); }, 300));
    Run(30);
    ASSERT_TRUE(ui.IsActive(std::string(kLobby) + "/InformationPopup"));
    EXPECT_EQ(ui.Text(std::string(kLobby) + "/InformationPopup/Text").value_or(""),
              "연속 진행을 모두 마쳤습니다.\n진행한 횟수: " + std::to_string(runs) + "회");
}

INSTANTIATE_TEST_SUITE_P(Runs, OfflineTowerSeries, ::testing::Values(3, 10));

}  // namespace
}  // namespace modestest
