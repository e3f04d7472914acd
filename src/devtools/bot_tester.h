#pragma once

// The automatic play bot: plays the game unattended through its real screens, pressing buttons by
// their object paths, reading the result popups, upgrading the worn items between runs and
// choosing the next stage. Two routines: the stage routine (stage game type) and the tower routine
// (tower game type). The console's "autoplay" command starts and stops it.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/f_scene_singleton.h"
#include "data/item_analysis.h"
#include "devtools/game_stage_analysys.h"
#include "engine/routine.h"
#include "engine/world_system.h"

namespace quor {

class CharData;
class ItemUpgradeRequests;

class BotTester : public FSceneSingleton<BotTester> {
public:
    static constexpr const char* kClassName = "BotTester";
    // Wins in a row on safe stages before the stage routine tries a higher stage.
    static constexpr int TRYSAFTYPLAYMAXCOUNT = 5;

    enum class SceneState : int { SS_TITLE = 0, SS_LOBBY = 1 };
    enum class LobbyState : int { LS_SELECTCHARACTER = 0 };

    // The paths the bot presses.
    static constexpr const char* kTestKeyPath =
        "UI Root/LobbyUIManager/LobbyMainPanel/RB/Root/TestDungeonCoin";
    static constexpr const char* kExplorePath = "LobbyMainPanel/RB/Root/ExploreBtn";
    static constexpr const char* kTowerEntryPath = "LobbyMainPanel/R/Root/ExploreBtn3";
    static constexpr const char* kSelectPath =
        "UI Root/LobbyUIManager/CC/StageLevelSelectPopup/Main/SelectBtn";
    static constexpr const char* kRepeatOkPath = "UI Root/LobbyUIManager/CC/LoopKeyPopup/Main/OKBtn";
    static constexpr const char* kWinOkPath = "GameRewardsResultPopup/Main/OKBtn";
    static constexpr const char* kLosePath = "GameRewardsResultPopup/Img/Lose";
    static constexpr const char* kTowerWinPath = "GameZyrQira3RewardPopup/WinUI/Result2";
    static constexpr const char* kTowerWinOkPath = "GameZyrQira3RewardPopup/WinUI/Result2/OKBtn";
    static constexpr const char* kTowerLosePath = "GameZyrQira3RewardPopup/LoseUI";
    static constexpr const char* kTowerLoseOkPath = "GameZyrQira3RewardPopup/LoseUI/OKBtn";
    static constexpr const char* kKeyCommand = "getticket 50 10000";

    float m_fGameSpeed = 1.0f;
    std::uint32_t m_iMinStageNumber = 1;
    std::uint32_t m_iMaxStageNumber = 45;
    std::uint32_t m_iBestStageNumber = 1;
    std::uint32_t m_iSaftyBestStageNumber = 0;
    std::uint32_t m_iCurrentStageNumber = 0;
    std::uint32_t m_iUsedKey = 0;
    std::string m_stStageComment = "None";
    GameStageAnalysys m_stageAnalysys;
    SceneState m_sceneState = SceneState::SS_TITLE;
    engine::RoutineId m_exeRoutine{};
    int m_exeCallCount = 0;
    bool m_bBuffPlay = false;
    // Wins in a row (the stage routine's count).
    int iSaftyPlayCount = 0;

    BotTester();
    ~BotTester() override;

    void OnCreate() override;
    void OnBegin() override;

    // Starts the routine of the configured game type; one already running goes on beside it.
    void Autoplay(float inGameSpeed, std::uint32_t inStartStage, std::uint32_t inEndStage);
    // Stops the routine started last and forgets it; the time scale stays.
    void Stopplay();
    GameStageAnalysys& GetGameStageAnalysys() { return m_stageAnalysys; }

    // Presses the button of the active object at the path (a path of no root names the first
    // object whose trailing names match); false when there is none, or it is inactive or disabled.
    bool CallComponentInObject(std::string_view rootObjectName, std::string_view callFunction);
    // The object at the path exists and is active.
    bool IsActiveComponentInObject(std::string_view rootObjectName) const;

    // --- the stage routine's steps (public for the tools and tests that drive them) ---
    // The best stage from the open stages (1 per open stage index), the safe stage below it.
    void BeginStages(const std::array<int, 45>& openStages);
    // The next stage from the upgrade needs (ascending stage order) and the number of stages.
    void ChooseStage(const ItemAnalysis::StageList& needs, std::size_t stageCount);
    void WinBookkeeping();
    void LoseBookkeeping();
    // In buff mode: presses the scroll buttons whose buff is not running and that hold more than 1.
    void BuffStep();

    // The state the running routine is in (the routines' state numbers; the lobby check is 1, the
    // battle step 11 in the stage routine and 9 in the tower routine); -1 with none running.
    int State() const { return state_; }
    // How many buttons the routines pressed and requests they sent so far (what a watchdog sees
    // the bot doing).
    std::uint64_t Actions() const { return actions_; }

    // One finished run, as the routines see it (for the executable's run lines).
    struct RunEnd {
        std::uint32_t stage = 0;  // the stage run (the tower: the floor logged)
        bool win = false;
        float seconds = 0.0f;  // unscaled, from the repeat popup's OK to the result
    };
    void SetRunListener(std::function<void(const RunEnd&)> listener) { runListener_ = std::move(listener); }

    // What the result popups show, read through these (the popups' own screens fill them): the
    // stage result's rewards (item number, count) and the tower result's texts and rewards.
    using Rewards = std::vector<std::pair<int, int>>;
    struct TowerTexts {
        std::string point, exp, loseExp;
        Rewards rewards;
    };
    void SetResultSources(std::function<Rewards()> stageRewards, std::function<TowerTexts()> towerTexts) {
        rewardSource_ = std::move(stageRewards);
        towerTexts_ = std::move(towerTexts);
    }
    // The readers a world gives every bot made in it (the composition root adds them, since the
    // popups' screens are read there); a bot takes them when it is created.
    struct ResultSources : engine::WorldSystem {
        using engine::WorldSystem::WorldSystem;
        std::function<Rewards()> stageRewards;
        std::function<TowerTexts()> towerTexts;
    };

    // The last lines the bot wrote to its text log, oldest first (at most kRecentLines).
    static constexpr std::size_t kRecentLines = 64;
    const std::deque<std::string>& RecentLines() const { return recent_; }

    // The stage routine and the tower routine.
    engine::Routine ExeCmd();
    engine::Routine ExeDivazudeDevudCmd();

private:
    void Log(std::string text);
    void Special(const std::string& text);
    bool InLobby() const;
    ItemUpgradeRequests* Requests();
    std::string StartLine(bool tower, std::uint32_t loggedStage) const;
    std::string EquipmentList() const;
    std::string ItemName(int itemNum) const;
    void StageSelectStep();
    // In the lobby: the bot's game speed, a new planner for the visit.
    void EnterLobby();
    // One look of the upgrade step: the planner rebuilt from the inventory and the first ready
    // enhancement, else mix, requested; false when none was sent.
    bool SendUpgrade();
    void EndRun(bool win);
    Rewards ResultRewards() const;
    std::string TowerWinLine() const;
    std::string TowerLoseLine() const;

    int state_ = -1;
    std::uint64_t actions_ = 0;
    std::unique_ptr<ItemAnalysis> itemAnalysis_;
    std::shared_ptr<CharData> cData_;
    std::unique_ptr<ItemUpgradeRequests> offlineRequests_;
    std::unique_ptr<ItemUpgradeRequests> onlineRequests_;
    std::function<void(const RunEnd&)> runListener_;
    std::deque<std::string> recent_;
    std::uint32_t towerStage_ = 1;
    bool towerRun_ = false;
    std::function<Rewards()> rewardSource_;
    std::function<TowerTexts()> towerTexts_;
};

}  // namespace quor
