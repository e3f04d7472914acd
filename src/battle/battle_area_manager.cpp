/*
 * Runs a battle from its scene's preparation to its result. preload hides the areas, opens the
 * first and fills the monster pool; StartBattle, and later the player entering an area, lead
 * through NextBattleArea to NextBattleSpawnGroup. A wave's slots wait in spawnList_ until OnFrame
 * creates them, deaths come back through DiedMonster, and a cleared wave leads to the next wave,
 * the next area or LastAreaCleared. The tower builds its waves from tables, also starts them by
 * time, and finishes through EndBattle. battleState, _area and _spawngroup steer this flow, so the
 * order in which they change matters.
 */
#include "battle/battle_area_manager.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "battle/ai_ctrl.h"
#include "battle/battle_area.h"
#include "battle/battle_screens.h"
#include "battle/battle_spawn_point.h"
#include "battle/character_action_state.h"
#include "battle/character_generator_ctrl.h"
#include "battle/character_status.h"
#include "battle/self_ctrl.h"
#include "battle/stage_manager.h"
#include "core/app_mgr.h"
#include "core/asset.h"
#include "core/config.h"
#include "core/game_world.h"
#include "core/global_timer.h"
#include "core/log_sink.h"
#include "core/resource_mgr.h"
#include "core/sound_go_manager.h"
#include "core/ui/popup_services.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/item_types.h"
#include "engine/asset_data.h"
#include "engine/clock.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/world.h"
#include "net/net_manager.h"

namespace quor {

// Real time in seconds at the last wave's start. Being static, it is shared by the managers;
// CheckNextBattleSpawn measures the wait for the next tower wave from it.
float BattleAreaManager::g_spawnStartTime_ = 0.0f;

namespace {

using P = UIParameter::EParamType;

constexpr const char* kEffectBundle = "effect";
constexpr float kEffectLife = 2.0f;
// Slow motion and wait at a tower's end. The wait is in real seconds: measured in game time at
// scale 0.15, the same 1.5 would last 10 real seconds.
constexpr float kEndTimeScale = 0.15f;
constexpr float kEndWaitRealSeconds = 1.5f;

const Config* ConfigData() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->ConfigData() : nullptr;
}

eGameType GameType() {
    const Config* c = ConfigData();
    return c ? c->GameType : eGameType::ZyrQira2;
}

// The battle being started or fought is the raid's (the raid flag of the account state).
bool RaidBattle() {
    const GameInfo* info = GameInfo::InstanceIfExists();
    return info && info->RaidStage;
}

const GameTable* Table() {
    GameInfo* info = GameInfo::InstanceIfExists();
    return info ? info->GameTable() : nullptr;
}

std::optional<std::int32_t> IntParam(P key) { return UIParameter::Instance().Get<std::int32_t>(key); }
void SetIntParam(P key, std::int32_t v) { UIParameter::Instance().SetParameter(key, v); }
void SetWin(eDungeonWin v) { UIParameter::Instance().SetParameter(P::Dungeon_Win, v); }
std::optional<eDungeonWin> WinParam() { return UIParameter::Instance().Get<eDungeonWin>(P::Dungeon_Win); }

const char* WinName(eDungeonWin w) {
    switch (w) {
        case eDungeonWin::Win:
            return "Win";
        case eDungeonWin::Lose:
            return "Lose";
        case eDungeonWin::None:
            break;
    }
    return "None";
}

void StopLoopSounds() {
    if (SoundGOManager* sound = SoundGOManager::InstanceIfExists()) sound->LoopAudioStop();
}

// The first component of the scene in hierarchy order, inactive objects included.
template <class T>
T* FirstInScene(engine::World& world) {
    for (engine::Object* root : world.Roots())
        if (T* t = root->GetComponentInChildren<T>(true); t && !t->object().IsBeingDestroyed()) return t;
    return nullptr;
}

BattleAreaManager* AsManager(engine::Component* c) { return dynamic_cast<BattleAreaManager*>(c); }

// The result popup's name as the screens take it, made once (the battle asks every frame).
const std::string& RewardsResultPopup() {
    static const std::string name(BattleScreens::kRewardsResultPopup);
    return name;
}

// What the player's action state does when a battle manager becomes current: the battle counters
// start again and the drop mission's callback plays the mission effect over the player.
void TellCharacters(engine::World& world, BattleAreaManager& manager) {
    // The totals live in AppMgr, not in the battle manager, so without the zeroing below a new
    // battle would go on counting from the last one's.
    for (CharacterActionState* state : world.FindComponents<CharacterActionState>()) {
        if (!state->enabled() || !state->IS_MY_CONTROL()) continue;
        if (AppMgr* app = AppMgr::InstanceIfExists()) {
            app->totalBlowCount_ = 0;
            app->totalBlowDamage_ = 0;
            app->totalHitCount_ = 0;
            app->totalHitDamage_ = 0;
        }
        // The callback keeps a handle, not a pointer: it may run long after this call, and asks
        // for the object only then.
        engine::Ref<engine::Object> player(&state->object());
        manager.missionCallBacks[static_cast<int>(BattleAreaTypes::eMISSIONTYPE::DROPITEM)] = [player] {
            BattleScreens::AddMissionEffect(player.Get());
        };
        manager.missionCallBacks[static_cast<int>(BattleAreaTypes::eMISSIONTYPE::KILLMONSTER)] = [] {};
        manager.missionCallBacks[static_cast<int>(BattleAreaTypes::eMISSIONTYPE::MONSTERCOUNT)] = [] {};
    }
}

template <class Slot, class F>
void Fill(Slot& slot, F&& fn) {
    if (!slot) slot = std::forward<F>(fn);
}

}  // namespace

// ---------------------------------------------------------------- set-up

BattleAreaManager::BattleAreaManager()
    : spawnPointInfo{
          {{-5, -20}, {0, -13}, {9, -7}, {0, -30}, {8, -20}, {17, -12}, {8, -33}, {16, -29}, {21, -20}}} {}

// Connects the battle with callers that know it only as an engine::Component or a plain function.
// Fill leaves a slot that already holds a function alone, while the death report is set anew on
// every call. The hooks are handed their manager or look it up when called, so none holds on to an
// old battle.
void BattleAreaManager::InstallHooks() {
    auto& h = AppMgr::hooks();
    Fill(h.generatorStageLevel, []() -> std::optional<std::int32_t> {
        engine::World* world = GameWorld::Get();
        const CharacterGeneratorCtrl* gen = world ? world->FindComponent<CharacterGeneratorCtrl>() : nullptr;
        if (!gen) return std::nullopt;
        return gen->STAGE_LEVEL;
    });
    // Picks the manager for a stage and prepares it. For ZyrQira2 the first one with the wanted
    // STAGELEVEL wins and the others are switched off, later ones of the same level included: with
    // levels 1, 2, 2 and level 2 wanted, the second is chosen and the first and third go off.
    // DivazudeDevud takes the first manager found and leaves the rest alone.
    Fill(h.selectBattleArea, [](std::int32_t level, eGameType type) -> engine::Component* {
        engine::World* world = GameWorld::Get();
        if (!world) return nullptr;
        BattleAreaManager* chosen = nullptr;
        const auto managers = world->FindComponents<BattleAreaManager>();
        // A raid scene runs its own battle, whatever stage was chosen before it, and as a stage
        // does in either game type (see IsTower).
        if (RaidBattle()) {
            if (const auto* gen = world->FindComponent<CharacterGeneratorCtrl>()) level = gen->STAGE_LEVEL;
            type = eGameType::ZyrQira2;
        }
        if (type == eGameType::ZyrQira2) {
            for (BattleAreaManager* m : managers) {
                if (m->STAGELEVEL == level && !chosen) {
                    chosen = m;
                } else {
                    m->object().SetActive(false);
                }
            }
        } else if (type == eGameType::DivazudeDevud && !managers.empty()) {
            chosen = managers.front();
        }
        if (!chosen) return nullptr;
        chosen->object().SetActive(true);
        chosen->SetEnabled(true);
        chosen->preload();
        if (type == eGameType::ZyrQira2) TellCharacters(*world, *chosen);
        return chosen;
    });
    Fill(h.findBattleArea, []() -> engine::Component* {
        engine::World* world = GameWorld::Get();
        return world ? world->FindComponent<BattleAreaManager>() : nullptr;
    });
    auto& p = PopupServices::Get();
    Fill(p.sendTowerSync, [](engine::Component* area, std::int32_t kills) {
        if (BattleAreaManager* m = AsManager(area)) m->SendDivazudeDevudSyncData(kills);
    });
    Fill(p.endBattle, [](engine::Component* area) {
        if (BattleAreaManager* m = AsManager(area)) m->EndBattle();
    });
    auto& link = AICtrl::Link();
    Fill(link.movePos, []() -> std::optional<glm::vec3> {
        if (const BattleAreaManager* m = Current()) return m->MovePos();
        return std::nullopt;
    });
    Fill(link.updateMovePos, [] {
        if (BattleAreaManager* m = Current()) m->UpdateMovePos();
    });
    // The automatic play's own game over: the same as the player controller's, while fighting.
    Fill(link.playerDied, [] {
        if (BattleAreaManager* m = Current(); m && m->battleState == BATTLE_STATE::BATTLE_STATE_START)
            m->SET_GAMEOVER(0.1f);
    });
    StageManager::SetDeathReport([](std::int32_t monsterId) {
        if (BattleAreaManager* m = Current()) m->DiedMonster(monsterId);
    });
}

BattleAreaManager* BattleAreaManager::Current() {
    AppMgr* app = AppMgr::InstanceIfExists();
    engine::Component* c = app ? app->CURRENT_BATTLE_MANAGER() : nullptr;
    if (!c) return nullptr;
    // A component's type never changes: the one last cast (by handle) casts the same. Asked
    // some hundreds of times a frame (the monsters' controllers, every hit).
    static engine::Ref<engine::Component> seen;
    static BattleAreaManager* cast = nullptr;
    if (!seen.Refers(c)) {
        seen = engine::Ref<engine::Component>::Lasting(c);
        cast = AsManager(c);
    }
    // A component of another type leaves cast null, and that null is remembered too, so the
    // dynamic_cast is repeated only when the selected component changes.
    return cast;
}

// The raid is no tower floor: in the tower game type its scene's one area would otherwise be
// rebuilt from the tower's tables, its mission replaced by a floor's, and its end would wait for
// the tower result, which the raid scene does not carry. It is fought by its scene's own waves and
// ends as a stage does: the raid result once its last wave is cleared, the stage result on a loss.
bool BattleAreaManager::IsTower() const { return GameType() == eGameType::DivazudeDevud && !RaidBattle(); }

// Free mode counts as offline even with a server configured, and so does a missing configuration.
// Area ends, the tower sync and the tower result branch on this.
bool BattleAreaManager::IsOnline() {
    const Config* c = ConfigData();
    const AppMgr* app = AppMgr::InstanceIfExists();
    return c && c->ConnectServer != eServerType::None && !(app && app->FreeMode);
}

void BattleAreaManager::Event(const std::string& line) {
    eventLog_.push_back(fmt::format("{:.3f} {}", world().clock().GameTimeSeconds(), line));
}

void BattleAreaManager::OnCreate() {
    InitMissions();
    isGameOver_ = false;
    stageTimerId_ = -1;
    _dropkillcount += 1;
    gameoverTime_ = 1.0f;
    initLoadTime_ = 20.0f;
}

void BattleAreaManager::OnBegin() {
    if (!IsTower()) return;
    battleSpawnGroup = FirstInScene<BattleSpawnGroup>(world());
    battleSpawnPoint = FirstInScene<BattleSpawnPoint>(world());
}

void BattleAreaManager::OnDeactivated() { Clean(); }

// Lets go of the cached label, destroyed areas and the stage timer. The id returns to -1, the mark
// for no timer, so that neither a second call nor LastAreaCleared removes it again. Later areas
// move up when one is erased, so an index may then name another area.
void BattleAreaManager::Clean() {
    kTimeMissionCountLabel.Reset();
    kBattleAreaList.erase(std::remove_if(kBattleAreaList.begin(), kBattleAreaList.end(),
                                         [](const engine::Ref<BattleArea>& r) { return !r.Get(); }),
                          kBattleAreaList.end());
    if (stageTimerId_ != -1) {
        if (GlobalTimer* timer = GlobalTimer::InstanceIfExists()) timer->RemoveTimer(stageTimerId_);
        stageTimerId_ = -1;
    }
}

// Sets up mission progress. On a tower floor the first mission is rewritten from the floor's table
// row, which must happen before the loop below copies kValue2 into _maxmisstion and takes the time
// limit. Without a row, or with a type of 0 or less, the scene's mission stays.
void BattleAreaManager::InitMissions() {
    if (IsTower() && !Missions.empty()) {
        const std::int32_t floor = IntParam(P::TableStageLevel).value_or(1);
        const GameTable* table = Table();
        const GameTable::InfiniteStage::Param* row = table ? table->FindInfiniteStage(floor) : nullptr;
        if (row && row->MissionType > 0) {
            BattleMission& m = Missions.front();
            m.kMissionType = static_cast<eMISSIONTYPE>(row->MissionType);
            switch (m.kMissionType) {
                case eMISSIONTYPE::MONSTERCOUNT:
                    m.kMissionStringID = 1901;
                    m.kSuccessMissionStringID = 5139;
                    m.kIconName.clear();
                    // MissionInfo is read differently by each type. Here it is the number of
                    // deaths needed: with 50, _maxmisstion becomes 50 and the fiftieth death ends
                    // the floor.
                    m.kValue2 = row->MissionInfo;
                    break;
                case eMISSIONTYPE::KILLBOSSMONSTER:
                    m.kMissionStringID = 1956;
                    m.kSuccessMissionStringID = 5142;
                    m.kIconName.clear();
                    m.kValue1 = row->MissionInfo;
                    m.kValue2 = 1;
                    break;
                case eMISSIONTYPE::TIMELIMIT:
                    m.kMissionStringID = 1905;
                    m.kSuccessMissionStringID = 5141;
                    m.kIconName.clear();
                    m.kLimitTime = row->MissionInfo;
                    break;
                default:
                    break;
            }
        }
    }
    kTimeMissionCountLabel.Reset();
    // Below 0 means no time limit for OnFrame. With several limited missions the last one counts:
    // limits of 60 and 90 give 90.
    _time = -1.0f;
    for (BattleMission& m : Missions) {
        if (m.kLimitTime > 0) _time = static_cast<float>(m.kLimitTime);
        m._nowmisstion = 0;
        m._maxmisstion = m.kValue2;
        m._dropkillcount += 1;
    }
}

engine::Object* BattleAreaManager::TimeMissionCountLabel() {
    if (engine::Object* cached = kTimeMissionCountLabel.Get()) return cached;
    for (const BattleMission& m : Missions)
        if (m.kLimitTime >= 0) kTimeMissionCountLabel = m._kMissionCountLabel;
    return kTimeMissionCountLabel.Get();
}

// ---------------------------------------------------------------- preparation

void BattleAreaManager::preload() {
    // Leaves the first area open and the others hidden. The steps build on each other: the tower's
    // waves must exist before the pool is counted, and the areas go off before the first goes on.
    AppMgr* app = AppMgr::InstanceIfExists();
    const Config* config = ConfigData();
    if (app && config && config->ConnectServer == eServerType::None && app->SceneType() != SCENETYPE::GAME)
        app->SetSceneType(SCENETYPE::GAME);
    // A new battle scene: no result screen is open yet.
    BattleScreens::CloseAll();
    eventLog_.clear();
    prepared_ = true;

    // A tower scene is rebuilt only when it lists exactly one area. If the floor cannot be built,
    // the steps below are skipped and no area is opened here.
    if (IsTower() && kBattleAreaList.size() == 1 && !SetBattleManagerDivazudeDevud()) return;
    for (const auto& ref : kBattleAreaList) {
        BattleArea* area = ref.Get();
        if (!area) {
            PushLog("prelad battlearea null", eLogLevel::Level1);
            return;
        }
        area->object().SetActive(false);
        if (engine::Object* gate = area->kEnterBarricade.Get()) gate->SetActive(false);
        if (engine::Object* gate = area->kExitBarricade.Get()) gate->SetActive(false);
    }
    if (BattleArea* first = GetBattleArea(0)) {
        first->OnBattleArea();
        _movepos = first->object().Position();
    }
    PoolMonsters();
}

void BattleAreaManager::PoolMonsters() {
    // Works out how many of each monster to keep ready. A wave adds its count only while the
    // running total is not above that count. Waves with 3, 5 and 4 of one monster give 0 + 3 = 3,
    // then 3 + 5 = 8, and the 4 adds nothing because 8 is already more, so 8 are pooled.
    std::map<std::int32_t, std::int32_t> counts;
    for (const auto& areaRef : kBattleAreaList) {
        const BattleArea* area = areaRef.Get();
        if (!area) continue;
        for (const auto& waveRef : area->kSpawnGroupList) {
            const BattleSpawnGroup* wave = waveRef.Get();
            if (!wave) continue;
            std::map<std::int32_t, std::int32_t> inWave;
            for (const auto& sp : wave->kSpawnPointList)
                if (const BattleSpawnPoint* p = sp.Get()) ++inWave[p->kMonsterID];
            for (const auto& [id, c] : inWave) {
                std::int32_t& running = counts[id];
                if (running <= c) running += c;
            }
        }
    }
    if (!GameInfo::InstanceIfExists()) return;
    const GameTable* table = Table();
    StageManager* stage = StageManager::Instance();
    for (const auto& [id, count] : counts) {
        if (!table || !table->FindMonster(id)) continue;
        if (stage) stage->PushObjectMonster(id, count);
        Event(fmt::format("pool {} x{}", id, count));
    }
}

BattleAreaManager::Point BattleAreaManager::GetFixedSwapnPoint(int num) const {
    if (num >= 0 && num <= static_cast<int>(FIXED_POS::MAX_FIXED_POS))
        return spawnPointInfo[static_cast<std::size_t>(num)];
    return Point{0.0f, -30.0f};
}

// Builds a tower floor's waves from its table row and appends them to the first area. It returns
// false, which stops preload, when the floor number, the tables, a usable row, a template or the
// area is missing.
bool BattleAreaManager::SetBattleManagerDivazudeDevud() {
    SetIntParam(P::KillMonsterCount, 0);
    std::optional<std::int32_t> floor = IntParam(P::TableStageLevel);
    // TableStageLevel comes first, then Select_StageLevel; a floor that has no row of its own is
    // built from the row of floor 1.
    if (!floor) floor = IntParam(P::Select_StageLevel);
    if (!floor) return false;
    const GameTable* table = Table();
    if (!table) return false;
    const GameTable::InfiniteStage::Param* row = table->FindInfiniteStage(*floor);
    if (!row) row = table->FindInfiniteStage(1);
    if (!row) return false;
    if (!battleSpawnGroup.Get() || !battleSpawnPoint.Get()) {
        // The templates are looked up when the manager begins; a scene prepared before its first
        // frame looks them up here.
        battleSpawnGroup = FirstInScene<BattleSpawnGroup>(world());
        battleSpawnPoint = FirstInScene<BattleSpawnPoint>(world());
    }
    BattleSpawnGroup* waveTemplate = battleSpawnGroup.Get();
    BattleSpawnPoint* pointTemplate = battleSpawnPoint.Get();
    if (!waveTemplate || !pointTemplate) return false;
    BattleArea* area = GetBattleArea(0);
    if (!area) return false;
    const std::array<std::pair<std::int32_t, std::int32_t>, MAX_SPAWN_GROUP> columns{{
        {row->SpawnGroup1, row->DelayTime1},
        {row->SpawnGroup2, row->DelayTime2},
        {row->SpawnGroup3, row->DelayTime3},
        {row->SpawnGroup4, row->DelayTime4},
        {row->SpawnGroup5, row->DelayTime5},
        {row->SpawnGroup6, row->DelayTime6},
    }};
    for (const auto& [groupId, delay] : columns) {
        // -1 ends the list even if later columns are filled, while an id without a table row is
        // just skipped. With 5, -1, 7 the 7 is not looked at.
        if (groupId == -1) break;
        const GameTable::InfiniteMonsterGroup::Param* group = table->FindInfiniteMonsterGroup(groupId);
        if (!group) continue;
        engine::Object* waveObj = world().Instantiate(waveTemplate->object());
        BattleSpawnGroup* wave = waveObj ? waveObj->GetComponent<BattleSpawnGroup>() : nullptr;
        if (!wave) continue;
        waveObj->SetPosition(glm::vec3(0.0f));
        waveObj->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The wait that follows this wave, not the one before it: NextBattleSpawnGroup takes it
        // over when the wave starts, and CheckNextBattleSpawn lets it pass before the next.
        wave->spawnDelayTime = static_cast<float>(delay);
        for (std::int32_t i = 0; i < group->Count; ++i) {
            engine::Object* pointObj = world().Instantiate(pointTemplate->object());
            BattleSpawnPoint* point = pointObj ? pointObj->GetComponent<BattleSpawnPoint>() : nullptr;
            if (!point) continue;
            point->kMonsterID = group->MonsterID;
            if (row->MissionType == static_cast<int>(eMISSIONTYPE::KILLBOSSMONSTER) &&
                row->MissionInfo == group->MonsterID)
                point->type = eSpawnObjectType::Boss;
            // Monsters of a group share one fixed position, so each is shifted by a random amount
            // on both axes. FixedPos 0 is (-5, -20); with 2 and 3 drawn, the monster stands at x
            // -3, z -17.
            const Point p = GetFixedSwapnPoint(group->FixedPos);
            const float r1 = engine::DefaultRandom().Range(0.0f, 5.0f);
            const float r2 = engine::DefaultRandom().Range(0.0f, 5.0f);
            pointObj->SetPosition(glm::vec3(p.x + r1, 0.1f, p.y + r2));
            wave->kSpawnPointList.emplace_back(point);
        }
        area->kSpawnGroupList.emplace_back(wave);
    }
    return true;
}

// ---------------------------------------------------------------- the battle

void BattleAreaManager::StartBattle() {
    // In a stage this starts the first wave at once. In the tower NextBattleSpawnGroup refuses
    // until battleState is BATTLE_STATE_START, so only _area and _spawngroup move here, and
    // CheckNextBattleSpawn starts wave 0 from OnFrame.
    BattleAreaManager* current = Current();
    if (current) current->NextBattleArea();
    if (AppMgr* app = AppMgr::InstanceIfExists())
        if (Config* c = app->ConfigData()) c->PlayerLockMode = false;
    battleState = BATTLE_STATE::BATTLE_STATE_START;
    world().clock().SetTimeScale(1.0f);
    Event("start");
}

// Called every frame, it acts once, after preload. With a stage popup present the start is not
// asked for here, yet the flag is set all the same.
void BattleAreaManager::StartWhenReady() {
    if (startAsked_ || !prepared_) return;
    startAsked_ = true;
    if (!BattleScreens::HasStagePopup()) BattleScreens::OnStartBattle();
}

// Called by StartBattle and by BattleArea when the player enters it. _spawngroup goes to -1
// because NextBattleSpawnGroup adds 1 before it looks, which gives wave 0. Past the last area only
// the two indices change.
void BattleAreaManager::NextBattleArea() {
    _area += 1;
    _spawngroup = -1;
    if (GetBattleArea(_area)) {
        Event(fmt::format("area {}", _area));
        NextBattleSpawnGroup();
    }
}

BattleArea* BattleAreaManager::GetBattleArea(int index) const {
    if (index < 0 || index >= static_cast<int>(kBattleAreaList.size())) return nullptr;
    return kBattleAreaList[static_cast<std::size_t>(index)].Get();
}

BattleSpawnGroup* BattleAreaManager::GetCurrentBattleSpawnGroup() const {
    const BattleArea* area = GetBattleArea(std::max(_area, 0));
    return area ? area->GetBattleSpawnGroup(std::max(_spawngroup, 0)) : nullptr;
}

// Moves one wave on after a death, after the tower's delay or from an empty wave. If there is a
// wave at the new index it is started; otherwise the area is finished, and the next one is opened
// or the battle concluded. _spawngroup rises even when no wave is found.
void BattleAreaManager::NextBattleSpawnGroup() {
    const bool tower = IsTower();
    if (tower && battleState != BATTLE_STATE::BATTLE_STATE_START) return;
    _spawngroup += 1;
    BattleArea* area = GetBattleArea(_area);
    if (!area) return;
    if (BattleSpawnGroup* wave = area->GetBattleSpawnGroup(_spawngroup)) {
        if (_spawngroup == 0) area->OnBattleArea();
        _movepos = wave->object().Position();
        g_spawnStartTime_ = world().clock().RealTimeSeconds();
        if (tower) spawnDelayTime = wave->spawnDelayTime;
        // The new number is stamped on this wave's slots, so that SpawnEntry and
        // MoveOnFromEmptyWave can tell them from slots of an earlier wave still in the queue.
        ++waveSerial_;
        waveMade_ = false;
        for (spawnInfo& info : wave->SpawnMonster(kSpawnStagger, 0.0f)) {
            info.wave = waveSerial_;
            spawnList_.push_back(info);
        }
        Event(fmt::format("wave {}.{} slots {}", _area, _spawngroup, wave->kSpawnPointList.size()));
        return;
    }
    // Tower waves can overlap because time starts them too, so running out of waves does not yet
    // clear the area; the last monster's death leads here again.
    if (tower && area->IsLiveMonsterArea()) return;
    area->OffBattleArea();
    if (BattleArea* next = GetBattleArea(_area + 1)) {
        Event(fmt::format("area {} cleared", _area));
        // SendDungeonFinish derives the zone from _area, which still names the cleared area: _area
        // 0 is reported as zone 1.
        if (IsOnline()) {
            SetWin(eDungeonWin::Win);
            SendDungeonFinish();
        }
        // Switching the object on lets its trigger meet the player. That contact, not this call,
        // starts the next area's first wave.
        next->object().SetActive(true);
        _movepos = next->object().Position();
        return;
    }
    LastAreaCleared();
}

// Ends the battle after its final area. Offline, the raid shows its own result, a free-mode tower
// goes through EndBattle, and the rest get a result filled in here. Online, a tower goes through
// EndBattle, while a stage or raid reports to the server and opens no result screen here.
void BattleAreaManager::LastAreaCleared() {
    Event(fmt::format("area {} cleared, last", _area));
    if (stageTimerId_ != -1) {
        if (GlobalTimer* timer = GlobalTimer::InstanceIfExists()) timer->RemoveTimer(stageTimerId_);
        stageTimerId_ = -1;
    }
    const bool tower = IsTower();
    if (!IsOnline()) {
        const AppMgr* app = AppMgr::InstanceIfExists();
        if (RaidBattle()) {
            BattleScreens::Result r;
            r.screen = BattleScreens::kResultRaidPopup;
            r.dungeonWin = WinParam().value_or(eDungeonWin::None);
            BattleScreens::ShowResult(r);
            return;
        }
        if (tower && app && app->FreeMode) {
            SetWin(eDungeonWin::Win);
            EndBattle();
            return;
        }
        const std::int32_t coins = engine::DefaultRandom().Range(0, 50);
        StopLoopSounds();
        SetIntParam(P::Reward_TableID, 0);
        SetIntParam(P::Reward_AddDungeonCoin, coins);
        SetWin(eDungeonWin::Win);
        BattleScreens::Result r;
        r.screen = BattleScreens::kRewardsResultPopup;
        r.dungeonWin = eDungeonWin::Win;
        r.coins = coins;
        for (int i = 3; i <= 24; ++i) r.rewards.push_back(RewardItemInfo{GetItemNum(17, i), 2});
        r.rewardResultUpdated = true;
        r.getExp = 5000;
        r.btBeforeLevel = 10;
        r.btAfterLevel = 15;
        r.mobileExp = 2000;
        r.nextLevelUpExp = 3000;
        Event(fmt::format("result Win coins {}", coins));
        BattleScreens::ShowResult(r);
        return;
    }
    SetWin(eDungeonWin::Win);
    if (tower) {
        if (battleState == BATTLE_STATE::BATTLE_STATE_START) EndBattle();
        return;
    }
    SendDungeonFinish();
}

// The count in the character's inventory minus the count BattleScreens still reports: 10 held and
// 7 left give 3. A negative difference gives 0, and the top is 65535 because callers narrow the
// result to 16 bits. Without a character or a reported count it is 0.
std::int32_t BattleAreaManager::UsedConsumeCount(eConsumeItem kind) {
    GameInfo* info = GameInfo::InstanceIfExists();
    const CharData* character = info ? info->CharData.get() : nullptr;
    const std::optional<std::int32_t> left = BattleScreens::ConsumeCount(kind);
    if (!character || !left) return 0;
    const std::int64_t used = static_cast<std::int64_t>(character->GetMobileDatasInvenItemCount(kind)) -
                              static_cast<std::int64_t>(*left);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(used, 0, 0xFFFF));
}

void BattleAreaManager::SendDungeonFinish() {
    const auto zone = static_cast<std::uint8_t>(_area + 1);
    const auto heal = static_cast<std::uint16_t>(UsedConsumeCount(eConsumeItem::LifePotion));
    const auto mana = static_cast<std::uint16_t>(UsedConsumeCount(eConsumeItem::ManaPotion));
    const auto power = static_cast<std::uint16_t>(UsedConsumeCount(eConsumeItem::PowerScroll));
    const auto defence = static_cast<std::uint16_t>(UsedConsumeCount(eConsumeItem::DefenseScroll));
    Event(fmt::format("dungeon finish zone {} result 1", zone));
    if (NetManager* net = NetManager::InstanceIfExists())
        net->Send_E_C_REQ_DUNGEON_FINISH(zone, heal, mana, power, defence, 1);
}

// Reports the consumables used since the last sync together with the kill count. What is counted
// is also removed from the character, so the next difference starts afresh: 10 held and 7 left
// report 3 and leave 7, and a sync straight after reports 0. The removal precedes the online test,
// so it happens offline too.
void BattleAreaManager::SendDivazudeDevudSyncData(std::int32_t iKillMonsterCount) {
    const std::array<std::pair<eConsumeItem, int>, 4> kinds{{
        {eConsumeItem::LifePotion, 4},
        {eConsumeItem::ManaPotion, 5},
        {eConsumeItem::PowerScroll, 2},
        {eConsumeItem::DefenseScroll, 3},
    }};
    std::array<std::uint16_t, 4> used{};
    GameInfo* info = GameInfo::InstanceIfExists();
    CharData* character = info ? info->CharData.get() : nullptr;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::int32_t n = UsedConsumeCount(kinds[i].first);
        used[i] = static_cast<std::uint16_t>(n);
        if (n > 0 && character) character->RemoveItemCount(GetItemNum(17, kinds[i].second), n);
    }
    Event(fmt::format("tower sync kills {}", iKillMonsterCount));
    if (!IsOnline()) return;
    if (NetManager* net = NetManager::InstanceIfExists())
        net->Send_E_C_REQ_INFINITE_TOWER_STAGE_SYNC(
            used[0], used[1], used[2], used[3],
            static_cast<std::uint16_t>(std::clamp(iKillMonsterCount, 0, 0xFFFF)));
}

// The tower's timed way to the next wave, beside the one through deaths. It waits until the queue
// is empty and does nothing when no wave is left. With a wave started at real time 100 and a delay
// of 20, the next starts on the first frame after 120.
void BattleAreaManager::CheckNextBattleSpawn() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    if (!app || !app->IS_BATTLE_MANAGER_SELECTED()) return;
    if (battleState != BATTLE_STATE::BATTLE_STATE_START || !spawnList_.empty()) return;
    // Index 0 rather than _area, since the tower's waves are all built into the first area.
    const BattleArea* area = GetBattleArea(0);
    if (!area || !area->GetBattleSpawnGroup(_spawngroup + 1)) return;
    if (world().clock().RealTimeSeconds() > g_spawnStartTime_ + spawnDelayTime) NextBattleSpawnGroup();
}

// ---------------------------------------------------------------- deaths and missions

void BattleAreaManager::DiedMonster(std::int32_t monsterid) {
    // Missions are counted before the waves are looked at, since one may end the battle; in the
    // tower the changed state then keeps NextBattleSpawnGroup from starting another wave.
    const bool tower = IsTower();
    Event(fmt::format("died {}", monsterid));
    if (tower) {
        const std::int32_t kills = IntParam(P::KillMonsterCount).value_or(0) + 1;
        SetIntParam(P::KillMonsterCount, kills);
        // Syncs at the 10th, 20th, 30th kill and so on; EndBattle sends the final count.
        if (kills % 10 == 0) SendDivazudeDevudSyncData(kills);
    }
    for (BattleMission& m : Missions) DiedMonster(m, monsterid);
    BattleScreens::GameUIUpdate();
    BattleArea* area = GetBattleArea(_area);
    if (!area) return;
    if (tower) {
        // The tower asks about the whole area because its waves overlap; a stage, below, asks only
        // about the current wave.
        if (!area->IsLiveMonsterArea()) NextBattleSpawnGroup();
        return;
    }
    if (const BattleSpawnGroup* wave = area->GetBattleSpawnGroup(_spawngroup); wave && !wave->IsLiveMonster())
        NextBattleSpawnGroup();
}

// Advances one mission by one death. In the tower a count or boss mission ends the battle as soon
// as it is met; in a stage only progress is kept here. TIMELIMIT has no case because OnFrame runs
// its clock.
void BattleAreaManager::DiedMonster(BattleMission& bm, std::int32_t monsterid) {
    const bool tower = IsTower();
    switch (bm.kMissionType) {
        case eMISSIONTYPE::DROPITEM:
            bm._dropkillcount += 1;
            // kValue1 is the number of deaths per drop. Counting from 0 with kValue1 5, the fifth
            // death runs the callback, returns the count to 0 and adds one to the progress, which
            // stops at _maxmisstion.
            if (bm._dropkillcount == bm.kValue1) {
                if (auto& cb = missionCallBacks[static_cast<int>(eMISSIONTYPE::DROPITEM)]) cb();
                bm._dropkillcount = 0;
                bm._nowmisstion = std::min(bm._maxmisstion, bm._nowmisstion + 1);
                Event(fmt::format("drop {}/{}", bm._nowmisstion, bm._maxmisstion));
            }
            break;
        case eMISSIONTYPE::KILLMONSTER:
            if (monsterid == bm.kValue1) bm._nowmisstion = std::min(bm._maxmisstion, bm._nowmisstion + 1);
            break;
        case eMISSIONTYPE::MONSTERCOUNT:
            bm._nowmisstion += 1;
            if (bm._nowmisstion >= bm._maxmisstion) {
                bm._nowmisstion = bm._maxmisstion;
                if (tower) {
                    SetWin(eDungeonWin::Win);
                    EndBattle();
                }
            }
            break;
        case eMISSIONTYPE::KILLBOSSMONSTER:
            if (monsterid == bm.kValue1) {
                bm._nowmisstion += 1;
                if (tower) {
                    SetWin(eDungeonWin::Win);
                    EndBattle();
                }
            }
            break;
        default:
            break;
    }
}

// Only arms the loss; OnFrame counts t down and then ends the battle. Meanwhile the time limit and
// the spawning stand still, because the game-over branch returns early.
void BattleAreaManager::SET_GAMEOVER(float t) {
    isGameOver_ = true;
    gameoverTime_ = t;
}

// Chooses the automatic play's target. During a wave it is a live monster, or the area itself when
// none is found; with no wave at the index it is the next area. Without a next area _movepos keeps
// its value.
void BattleAreaManager::UpdateMovePos() {
    const int index = std::max(_area, 0);
    const BattleArea* area = GetBattleArea(index);
    if (!area) return;
    const BattleSpawnGroup* wave = area->GetBattleSpawnGroup(std::max(_spawngroup, 0));
    const engine::Object* target = nullptr;
    if (wave) {
        target = wave->GetObjectLiveMonster();
        if (!target) target = &area->object();
    } else {
        const BattleArea* next = GetBattleArea(index + 1);
        if (!next) {
            PushLog(fmt::format(" not search area null:{}groupCnt:{}", index, _spawngroup),
                    eLogLevel::Level1);
            return;
        }
        if (_movepos == next->object().Position()) return;
        target = &next->object();
    }
    _movepos = target->Position();
}

// ---------------------------------------------------------------- the end

void BattleAreaManager::EndBattle() {
    // Only the first call in a running battle gets through. The state changes right away, which
    // shuts out calls from further deaths and makes SpawnQueue drop its waiting slots.
    if (battleState != BATTLE_STATE::BATTLE_STATE_START) return;
    battleState = BATTLE_STATE::BATTLE_STATE_END;
    const std::int32_t kills = IntParam(P::KillMonsterCount).value_or(0);
    if (BattleAreaManager* current = Current()) current->SendDivazudeDevudSyncData(kills);
    const eDungeonWin result = WinParam().value_or(eDungeonWin::Win);
    Event(fmt::format("end {}", WinName(result)));
    StartRoutine(EndBattleDivazudeDevud(result));
}

// Plays out the tower's end over several frames: slow motion, player controllers off, enemies at 0
// HP on a win, then the result screen offline or the report online. Object pointers are used only
// before the co_await, since an object may be gone when the routine resumes. battleState is
// already BATTLE_STATE_END, so deaths caused here start no wave.
engine::Routine BattleAreaManager::EndBattleDivazudeDevud(eDungeonWin result) {
    world().clock().SetTimeScale(kEndTimeScale);
    if (engine::Object* player = world().FindWithTag("Player")) {
        if (auto* ai = player->GetComponent<AICtrl>()) ai->SetEnabled(false);
        if (auto* self = player->GetComponent<SelfCtrl>()) self->SetEnabled(false);
    }
    if (result == eDungeonWin::Win)
        for (engine::Object* enemy : world().FindAllWithTag("Enemy"))
            if (auto* status = enemy->GetComponent<CharacterStatus>()) status->HP(0);
    BattleScreens::PlayMainPanelClip(1);
    co_await engine::WaitRealSeconds(kEndWaitRealSeconds);
    world().clock().SetTimeScale(1.0f);
    if (!IsOnline()) {
        BattleScreens::Result r;
        r.screen = BattleScreens::kTowerRewardPopup;
        const std::optional<eDungeonWin> recorded = WinParam();
        r.dungeonWin = recorded.value_or(eDungeonWin::None);
        r.towerFailedPanel = recorded.has_value();
        Event(fmt::format("result {}", WinName(result)));
        BattleScreens::ShowResult(r);
        co_return;
    }
    // None is neither a win nor a loss, so nothing is sent; a win sends 1 and a loss 0.
    if (result == eDungeonWin::None) co_return;
    Event(fmt::format("tower finish {}", result == eDungeonWin::Win ? 1 : 0));
    if (NetManager* net = NetManager::InstanceIfExists())
        net->Send_E_C_REQ_INFINITE_TOWER_STAGE_FINISH(result == eDungeonWin::Win ? 1 : 0);
}

// ---------------------------------------------------------------- each frame

void BattleAreaManager::OnFrame() {
    // The order matters: a game over shuts out everything after it, then the time limit may end
    // the battle, and only then are waves started and slots created.
    const AppMgr* app = AppMgr::InstanceIfExists();
    if (!app || !app->IS_BATTLE_MANAGER_SELECTED()) return;
    StartWhenReady();
    const bool tower = IsTower();
    const float dt = world().clock().DeltaSeconds();

    if (isGameOver_) {
        // With 0.1 set and frames of 0.04 the rest is 0.06, 0.02, then -0.02, so the loss comes on
        // the third frame. Once at 0 or below, the countdown does not run again.
        if (gameoverTime_ > 0.0f) {
            gameoverTime_ -= dt;
            if (gameoverTime_ <= 0.0f && battleState == BATTLE_STATE::BATTLE_STATE_START) {
                StopLoopSounds();
                SetWin(eDungeonWin::Lose);
                Event("game over");
                if (!tower) {
                    if (!BattleScreens::IsOpen(RewardsResultPopup())) {
                        BattleScreens::Result r;
                        r.screen = BattleScreens::kRewardsResultPopup;
                        r.dungeonWin = eDungeonWin::Lose;
                        Event("result Lose");
                        BattleScreens::ShowResult(r);
                    }
                } else {
                    EndBattle();
                }
                gameoverTime_ = 0.0f;
            }
        }
        return;
    }

    if (_time >= 0.0f) {
        if (!tower) {
            // The clock stands still while the result popup is open, so a stage already won does
            // not run out of time behind it. After a time-out the open popup also keeps the loss
            // from being shown again.
            if (!BattleScreens::IsOpen(RewardsResultPopup())) {
                _time -= dt;
                if (_time < 0.0f) {
                    _time = 0.0f;
                    StopLoopSounds();
                    SetWin(eDungeonWin::Lose);
                    BattleScreens::Result r;
                    r.screen = BattleScreens::kRewardsResultPopup;
                    r.dungeonWin = eDungeonWin::Lose;
                    Event("time out, result Lose");
                    BattleScreens::ShowResult(r);
                }
            }
        } else if (!Missions.empty() && Missions.front().kMissionType == eMISSIONTYPE::TIMELIMIT &&
                   battleState == BATTLE_STATE::BATTLE_STATE_START) {
            _time -= dt;
            if (_time < 0.0f) {
                _time = 0.0f;
                const BattleArea* area = GetBattleArea(_area);
                // Running out of time is still a win if no monster is left alive; a missing area
                // counts as a loss.
                SetWin(!area || area->IsLiveMonsterArea() ? eDungeonWin::Lose : eDungeonWin::Win);
                Event("time out");
                EndBattle();
            }
        }
    }

    // In this order a slot already due can be created on the frame its wave starts, and the
    // empty-wave test sees the outcome of that frame's tries.
    if (tower) CheckNextBattleSpawn();
    SpawnQueue();
    MoveOnFromEmptyWave();
}

// Creates the slots that are due. One queued at 2,000,000 microseconds with a delay of 300,000 is
// due from 2,300,000 on. The time is read once, so the loop and the erase after it agree on what
// is due.
void BattleAreaManager::SpawnQueue() {
    if (spawnList_.empty()) return;
    const std::int64_t now = world().clock().FrameGameTimeMicros();
    bool spawned = false;
    for (std::size_t i = 0; i < spawnList_.size(); ++i) {
        if (battleState == BATTLE_STATE::BATTLE_STATE_END) {
            spawnList_.clear();
            return;
        }
        spawnInfo& entry = spawnList_[i];
        if (entry.isCreated || now < entry.createMicros + entry.delayMicros) continue;
        // Marked before the attempt, so a slot is tried once even if no monster comes of it.
        entry.isCreated = true;
        spawned = true;
        SpawnEntry(entry);
    }
    if (!spawned) return;
    spawnList_.erase(std::remove_if(spawnList_.begin(), spawnList_.end(),
                                    [now](const spawnInfo& e) {
                                        return e.isCreated || now >= e.createMicros + e.delayMicros;
                                    }),
                     spawnList_.end());
}

// Tries one slot: effect, monster, then sound and log line. A destroyed spawn point makes nothing
// and leaves waveMade_ alone, so MoveOnFromEmptyWave can pass a wave of such slots.
void BattleAreaManager::SpawnEntry(spawnInfo& entry) {
    BattleSpawnPoint* sp = entry.sp.Get();
    if (!sp) return;
    const glm::vec3 at = sp->object().Position();
    const char* effectName = engine::DefaultRandom().Range(0, 2) == 0 ? "PS_Respawn01" : "PS_Respawn02";
    if (ResourceMgr* res = ResourceMgr::InstanceIfExists()) {
        std::string path = "effect/";
        path.append(effectName).append(engine::kTemplateExtension);
        if (auto asset = res->LoadFromAssetBundle(kEffectBundle, path); asset && asset->templateInfo()) {
            engine::Object* effect =
                world().Instantiate(asset->templateInfo()->builder, asset->templateInfo()->params);
            if (effect) {
                effect->SetLocalPosition(glm::vec3(0.0f));
                effect->SetPosition(at);
                // The effect may be destroyed by other means within its 2 seconds; the delayed
                // call then finds null and does nothing.
                engine::Ref<engine::Object> ref(effect);
                Invoke(
                    "",
                    [this, ref] {
                        if (engine::Object* o = ref.Get()) world().Destroy(o);
                    },
                    kEffectLife);
            }
        }
    }
    sp->CREATE_DELAY(kSpawnCreateDelay);
    engine::Object* monster = nullptr;
    if (StageManager* stage = StageManager::Instance()) monster = sp->CreateMonster(*stage);
    // A late slot from an earlier wave does not count, or it would make a new wave that is empty
    // look filled.
    if (monster && entry.wave == waveSerial_) waveMade_ = true;
    if (SoundGOManager* sound = SoundGOManager::InstanceIfExists())
        sound->PlayAudioClip3D(kSpawnSound, &object(), SoundGOManager::AUDIOTYPE::SFX_ETC, false);
    Event(fmt::format("spawn {} {} at {:.2f},{:.2f} {}", sp->kMonsterID, effectName, at.x, at.z,
                      monster ? monster->name() : std::string("failed")));
}

void BattleAreaManager::MoveOnFromEmptyWave() {
    // A wave none of whose slots made a monster counts as cleared: no death will report it, so
    // the flow moves on as soon as its last slot has been tried.
    if (waveMade_ || waveSerial_ == 0 || battleState != BATTLE_STATE::BATTLE_STATE_START) return;
    const bool pending = std::any_of(spawnList_.begin(), spawnList_.end(),
                                     [this](const spawnInfo& e) { return e.wave == waveSerial_; });
    if (pending) return;
    BattleArea* area = GetBattleArea(_area);
    if (!area || !area->GetBattleSpawnGroup(_spawngroup)) return;
    // Monsters still alive will report their deaths, and DiedMonster moves on then. The tower
    // looks at the whole area because an earlier wave may still be fighting.
    if (IsTower() ? area->IsLiveMonsterArea() : area->GetBattleSpawnGroup(_spawngroup)->IsLiveMonster())
        return;
    // Set before the call, because NextBattleSpawnGroup clears it when it starts a wave. Set
    // afterwards, it would mark that new wave as filled, and an empty one would hold up the
    // battle.
    waveMade_ = true;  // once per wave
    Event(fmt::format("wave {}.{} made no monster", _area, _spawngroup));
    NextBattleSpawnGroup();
}

}  // namespace quor
