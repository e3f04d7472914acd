#pragma once

// The scene object that runs one battle: an ordered list of areas, each an ordered list of waves,
// each an ordered list of monster slots. It prepares the battle when the scene is ready (areas
// switched off, monsters pooled; a tower floor builds its waves from its table row), starts it
// from the stage popup, spawns the waves 0.3 s apart with an entry effect, advances from area to
// area, counts kills and missions, decides win and loss, reports the run to the game server and
// opens the result screens (BattleScreens). Deaths come from StageManager through its death
// report. Main thread only.
//
// Scene data (STAGELEVEL, Missions, kBattleAreaList and the areas' waves and slots) must be in
// place when the manager's object first becomes active, since its creation initialises the
// missions: build the object inactive, fill it, then switch it on. The first area needs no
// trigger; each later area's trigger, entered by the "Player", advances the battle to it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/battle_area_types.h"
#include "battle/battle_mission.h"
#include "battle/battle_spawn_group.h"
#include "core/config_types.h"
#include "data/item_types.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class Object;
}

namespace quor {

class BattleArea;
class BattleSpawnPoint;

class BattleAreaManager : public engine::Cloneable<BattleAreaManager>, public BattleAreaTypes {
public:
    static constexpr int MAX_SPAWN_GROUP = 6;
    static constexpr float kSpawnStagger = 0.3f;
    static constexpr float kSpawnCreateDelay = 0.5f;
    static constexpr const char* kSpawnSound = "SFX_MON_CM_ATTACK4";

    BattleAreaManager();

    // Puts the process-wide pieces in place: the app manager's battle-area hooks, the popups'
    // tower sync and end of battle, the AI's link to the battle (move position, the automatic
    // play's game over), the stage manager's death report. For the composition root.
    static void InstallHooks();
    // The app manager's current battle manager as this type, or none.
    static BattleAreaManager* Current();

    // --- the flow ---
    void preload();
    void StartBattle();
    void NextBattleArea();
    void NextBattleSpawnGroup();
    void CheckNextBattleSpawn();
    void DiedMonster(std::int32_t monsterid);
    void DiedMonster(BattleMission& bm, std::int32_t monsterid);
    void DiedMonster(eMISSIONTYPE, std::int32_t) {}
    void EndBattle();
    void SendDivazudeDevudSyncData(std::int32_t iKillMonsterCount);
    void SET_GAMEOVER(float t);
    void UpdateMovePos();
    BattleSpawnGroup* GetCurrentBattleSpawnGroup() const;
    BattleArea* GetBattleArea(int index) const;
    Point GetFixedSwapnPoint(int num) const;
    bool SetBattleManagerDivazudeDevud();
    void InitMissions();
    void Clean();
    void OnStageTime() {}

    // The used count of a consumable: the inventory count minus the HUD button's COUNT, 0 when
    // negative or without the HUD.
    static std::int32_t UsedConsumeCount(eConsumeItem kind);

    // --- properties ---
    engine::Object* TimeMissionCountLabel();
    const glm::vec3& MovePos() const { return _movepos; }
    float LeftTime() const { return _time; }

    // --- engine ---
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnDeactivated() override;

    // --- scene data ---
    std::int32_t STAGELEVEL = -1;
    std::vector<BattleMission> Missions;
    std::vector<engine::Ref<BattleArea>> kBattleAreaList;

    // --- state (read by the HUD, the AI and tests) ---
    static float g_spawnStartTime_;  // real time of the latest wave start, shared by all managers
    BATTLE_STATE battleState = BATTLE_STATE::BATTLE_STATE_END;
    float spawnDelayTime = 0.0f;
    std::array<std::function<void()>, static_cast<int>(eMISSIONTYPE::MAX_MISSION)> missionCallBacks;
    std::array<Point, 9> spawnPointInfo;
    engine::Ref<BattleSpawnGroup> battleSpawnGroup;  // tower templates
    engine::Ref<BattleSpawnPoint> battleSpawnPoint;
    std::vector<engine::Ref<BattleSpawnGroup>> kBattleSpawnGroup;  // not used

    int area() const { return _area; }
    int spawngroup() const { return _spawngroup; }
    bool isGameOver() const { return isGameOver_; }
    float gameoverTime() const { return gameoverTime_; }
    std::int32_t stageTimerId() const { return stageTimerId_; }
    const std::vector<spawnInfo>& spawnList() const { return spawnList_; }

    // What happened in this battle, one line per event (waves, spawns with their entry effect,
    // deaths, reports, results), with the game time: the same seed gives the same log.
    const std::vector<std::string>& EventLog() const { return eventLog_; }

private:
    bool IsTower() const;
    static bool IsOnline();
    void Event(const std::string& line);
    void LastAreaCleared();
    void SendDungeonFinish();
    void ShowRewardsResult(bool offlineRewards);
    void SpawnQueue();
    void SpawnEntry(spawnInfo& entry);
    void PoolMonsters();
    engine::Routine EndBattleDivazudeDevud(eDungeonWin result);
    // Starts the battle once through the stage popup's action when the scene has no stage popup.
    void StartWhenReady();
    void MoveOnFromEmptyWave();

    std::vector<spawnInfo> spawnList_;
    std::int32_t spawnIndex_ = 0;
    std::int32_t stageTimerId_ = -1;
    engine::Ref<engine::Object> kTimeMissionCountLabel;
    int _area = -1;
    int _spawngroup = -1;
    glm::vec3 _movepos{0.0f};
    float _time = -1.0f;
    std::int32_t _dropkillcount = 0;
    float gameoverTime_ = -1.0f;
    bool isGameOver_ = false;
    bool isInitLoad_ = false;
    float initLoadTime_ = 20.0f;
    bool prepared_ = false;
    bool startAsked_ = false;
    std::int32_t waveSerial_ = 0;  // counts the waves started; tags their queue entries
    bool waveMade_ = false;        // a slot of the latest wave made a monster
    std::vector<std::string> eventLog_;
};

}  // namespace quor
