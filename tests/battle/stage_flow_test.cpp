// The stage flow on the real classes: a small stage won offline and online, lost by death and by
// time, waves that clear early or make no monster, the drop mission's count, the pool filled
// before the battle, the tower's waves by delay, the end of a tower battle, and the repeat of a
// battle from its seed.

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "core/config.h"
#include "data/effect_table.h"
#include "data/game_table.h"
#include "data/mobile_item_data.h"
#include "data/skill_table.h"
#include "data/zyr_online_data_table.h"
#include "engine/random.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "proto/msg_game.h"
#include "stage_flow_fixture.h"
#include "support/online_client.h"
#include "support/wire_frames.h"

namespace battletest {
namespace {

int CountOf(const std::vector<std::string>& log, const std::string& needle) {
    return static_cast<int>(std::count_if(
        log.begin(), log.end(), [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

class StageFlowTest : public StageFlowFixture {};

TEST_F(StageFlowTest, TheSmallStageIsWonOnceWithTheOfflineRewards) {
    SmallStage();
    Select();
    ASSERT_EQ(BattleAreaManager::Current(), manager);
    EXPECT_EQ(manager->battleState, BattleAreaManager::BATTLE_STATE::BATTLE_STATE_END);
    // The monsters were pooled before the battle: two waves of two goblins pool two.
    EXPECT_EQ(quor::ObjectPoolMgr::Instance()->GetPushObjectNum("", quor::eUnitType::Character, 1001), 4);

    // No stage popup: the battle starts at the first frame once the scene is ready.
    const auto slots = Slots();
    std::map<quor::BattleSpawnPoint*, std::int64_t> spawnedAt;
    auto note = [&] {
        for (auto* s : slots)
            if (s->kMonsterObj() && !spawnedAt.count(s)) spawnedAt[s] = GameMicros();
    };
    // Noted after each frame's OnFrame, where the spawns happen.
    const int hook = world().AddStageHook(engine::FrameStage::kAnimation, note);
    Step();
    EXPECT_EQ(manager->battleState, BattleAreaManager::BATTLE_STATE::BATTLE_STATE_START);
    EXPECT_EQ(manager->area(), 0);
    EXPECT_EQ(manager->spawngroup(), 0);
    ASSERT_TRUE(StepUntil([&] { return spawnedAt.size() == 2; }));
    // Slot 1 follows slot 0 after 0.3 s of game time, and waits 0.5 s before acting.
    EXPECT_EQ(spawnedAt[slots[1]] - spawnedAt[slots[0]], 300000);
    EXPECT_FLOAT_EQ(slots[1]->CREATE_DELAY(), 0.5f);
    EXPECT_EQ(manager->GetCurrentBattleSpawnGroup(), manager->GetBattleArea(0)->GetBattleSpawnGroup(0));

    Kill(slots[0]);
    EXPECT_EQ(manager->spawngroup(), 0);
    Kill(slots[1]);
    EXPECT_EQ(manager->spawngroup(), 1);  // the wave is cleared: the next one starts
    // The death came after this frame's spawn step: the wave's first slot spawns on the next
    // frame, the second 0.3 s after the wave started.
    ASSERT_FALSE(manager->spawnList().empty());
    const auto& last = manager->spawnList().back();
    EXPECT_EQ(last.sp.Get(), slots[3]);
    EXPECT_EQ(last.delayMicros, 300000);
    const std::int64_t waveStart = last.createMicros;
    ASSERT_TRUE(StepUntil([&] { return spawnedAt.size() == 4; }));
    world().RemoveStageHook(hook);
    EXPECT_EQ(spawnedAt[slots[3]] - waveStart, 300000);
    EXPECT_LE(spawnedAt[slots[2]] - waveStart, 20000);
    Kill(slots[2]);
    EXPECT_TRUE(results.empty());
    Kill(slots[3]);

    ASSERT_EQ(results.size(), 1u);
    const auto& r = results.front();
    EXPECT_EQ(r.screen, "GameRewardsResultPopup");
    EXPECT_EQ(r.dungeonWin, quor::eDungeonWin::Win);
    ASSERT_EQ(r.rewards.size(), 22u);
    for (std::size_t i = 0; i < r.rewards.size(); ++i) {
        EXPECT_EQ(r.rewards[i].nRewardItemID, quor::GetItemNum(17, static_cast<int>(i) + 3));
        EXPECT_EQ(r.rewards[i].nRewardItemsCount, 2);
    }
    EXPECT_TRUE(r.rewardResultUpdated);
    EXPECT_EQ(r.getExp, 5000);
    EXPECT_EQ(r.btBeforeLevel, 10);
    EXPECT_EQ(r.btAfterLevel, 15);
    EXPECT_EQ(r.mobileExp, 2000);
    EXPECT_EQ(r.nextLevelUpExp, 3000);
    EXPECT_GE(r.coins, 0);
    EXPECT_LE(r.coins, 49);
    EXPECT_EQ(Params().Get<std::int32_t>(P::Reward_AddDungeonCoin), r.coins);
    EXPECT_EQ(Params().Get<std::int32_t>(P::Reward_TableID), 0);
    EXPECT_EQ(Params().Get<quor::eDungeonWin>(P::Dungeon_Win), quor::eDungeonWin::Win);
    EXPECT_EQ(manager->Missions[0].nowmisstion(), 4);
    EXPECT_EQ(manager->Missions[0].maxmisstion(), 4);
    EXPECT_FALSE(manager->GetBattleArea(0)->object().ActiveSelf());

    // Nothing more happens: one result, whatever the frames that follow.
    Steps(100);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(BattleScreens::IsOpen("GameRewardsResultPopup"));
    EXPECT_EQ(CountOf(manager->EventLog(), "result Win"), 1);
}

TEST_F(StageFlowTest, ThePlayerDyingLosesWithOneResult) {
    SmallStage();
    Select();
    Steps(2);
    Strike(player);
    EXPECT_EQ(Status(player)->HP(), 0);
    // The player's controller reports the end of its death motion.
    manager->SET_GAMEOVER(0.1f);
    Steps(4);
    EXPECT_TRUE(results.empty());  // 0.1 s of game time first
    Steps(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].screen, "GameRewardsResultPopup");
    EXPECT_EQ(results[0].dungeonWin, quor::eDungeonWin::Lose);
    EXPECT_TRUE(results[0].rewards.empty());
    EXPECT_EQ(Params().Get<quor::eDungeonWin>(P::Dungeon_Win), quor::eDungeonWin::Lose);
    Steps(100);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(StageFlowTest, DyingAfterTheWinOpensNoSecondResult) {
    ClearSmallStage();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(results.size(), 1u);
    manager->SET_GAMEOVER(0.1f);
    Steps(30);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].dungeonWin, quor::eDungeonWin::Win);
}

TEST_F(StageFlowTest, TheTimeLimitRunningOutLoses) {
    BattleMission limit;
    limit.kMissionType = Mission::TIMELIMIT;
    limit.kLimitTime = 2;
    SmallStage({limit});
    Select();
    EXPECT_FLOAT_EQ(manager->LeftTime(), 2.0f);
    Steps(50);  // 1 s
    EXPECT_NEAR(manager->LeftTime(), 1.0f, 0.021f);
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 60));
    EXPECT_FLOAT_EQ(manager->LeftTime(), 0.0f);
    EXPECT_EQ(results[0].dungeonWin, quor::eDungeonWin::Lose);
    EXPECT_EQ(Params().Get<quor::eDungeonWin>(P::Dungeon_Win), quor::eDungeonWin::Lose);
    // The clock stops with the result screen open: no second result.
    Steps(100);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_FLOAT_EQ(manager->LeftTime(), 0.0f);
}

TEST_F(StageFlowTest, AWaveClearedEarlyStartsTheNextWhileItsLaterSlotsStillSpawn) {
    Build({{{1001, 1002, 1003}, {1006}}}, {});
    Select();
    const auto slots = Slots();
    Step();
    ASSERT_NE(slots[0]->kMonsterObj(), nullptr);
    const std::int64_t t0 = GameMicros();
    Kill(slots[0]);  // before slot 1 has spawned
    EXPECT_EQ(manager->spawngroup(), 1);
    EXPECT_EQ(slots[1]->kMonsterObj(), nullptr);
    ASSERT_TRUE(SpawnedAll({slots[1], slots[2], slots[3]}));
    // The first wave's later slots came at their own times.
    EXPECT_GE(GameMicros() - t0, 600000);
    // Their deaths no longer move the flow: the current wave is the second one.
    Kill(slots[1]);
    Kill(slots[2]);
    EXPECT_EQ(manager->spawngroup(), 1);
    EXPECT_TRUE(results.empty());
    Kill(slots[3]);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(StageFlowTest, AWaveThatMakesNoMonsterCountsAsClearedAtOnce) {
    // Monster 4242 has no row: neither slot of the first wave makes a monster.
    Build({{{4242, 4242}, {1001}}}, {});
    Select();
    const auto slots = Slots();
    Step();
    EXPECT_EQ(manager->spawngroup(), 0);
    // The second slot is tried 0.3 s in; the flow moves on in the same frame.
    ASSERT_TRUE(StepUntil([&] { return manager->spawngroup() == 1; }, 16));
    ASSERT_TRUE(SpawnedAll({slots[2]}, 1));
    EXPECT_EQ(CountOf(manager->EventLog(), "made no monster"), 1);
    Kill(slots[2]);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(StageFlowTest, TheDropMissionDropsFirstAtTheFourthKillThenEveryFifth) {
    BattleMission drop;
    drop.kMissionType = Mission::DROPITEM;
    drop.kValue1 = 5;
    drop.kValue2 = 3;
    Build({{{1001}}}, {drop});
    Select();
    // The player's action state is told of the manager: its drop callback is in place.
    ASSERT_TRUE(manager->missionCallBacks[1]);
    int drops = 0;
    std::vector<int> dropAt;
    manager->missionCallBacks[1] = [&] { ++drops; };
    for (int kill = 1; kill <= 14; ++kill) {
        const int before = drops;
        manager->DiedMonster(1001);
        if (drops != before) dropAt.push_back(kill);
    }
    EXPECT_EQ(dropAt, (std::vector<int>{4, 9, 14}));
    EXPECT_EQ(manager->Missions[0].nowmisstion(), 3);  // held at its goal
}

TEST_F(StageFlowTest, ThePoolIsFilledBeforeTheBattleWithTheLargestWaveRule) {
    // 3, 3, 3 of one monster pool 6; 2 then 5 pool 7; 5 then 2 pool 5.
    Build({{{1001, 1001, 1001}, {1001, 1001, 1001}, {1001, 1001, 1001}},
           {{1002, 1002}, {1002, 1002, 1002, 1002, 1002}},
           {{1003, 1003, 1003, 1003, 1003}, {1003, 1003}}},
          {});
    Select();
    auto* pool = quor::ObjectPoolMgr::Instance();
    EXPECT_EQ(pool->GetPushObjectNum("", quor::eUnitType::Character, 1001), 6);
    EXPECT_EQ(pool->GetPushObjectNum("", quor::eUnitType::Character, 1002), 7);
    EXPECT_EQ(pool->GetPushObjectNum("", quor::eUnitType::Character, 1003), 5);
    // Before the battle the indices are -1, read as 0 by the summons' wave lookup.
    EXPECT_EQ(manager->area(), -1);
    EXPECT_EQ(manager->GetCurrentBattleSpawnGroup(), manager->GetBattleArea(0)->GetBattleSpawnGroup(0));
    // Every area but the first is switched off.
    EXPECT_TRUE(manager->GetBattleArea(0)->object().ActiveSelf());
    EXPECT_FALSE(manager->GetBattleArea(1)->object().ActiveSelf());
    EXPECT_FALSE(manager->GetBattleArea(2)->object().ActiveSelf());
}

TEST_F(StageFlowTest, TheFixedTowerPoints) {
    Build({{{1001}}}, {});
    struct Case {
        int num;
        float x, y;
    };
    for (const Case c : {Case{0, -5, -20}, Case{4, 8, -20}, Case{8, 21, -20}, Case{9, 0, -30},
                         Case{-1, 0, -30}, Case{3, 0, -30}}) {
        const auto p = manager->GetFixedSwapnPoint(c.num);
        EXPECT_EQ(p.x, c.x) << c.num;
        EXPECT_EQ(p.y, c.y) << c.num;
    }
}

TEST_F(StageFlowTest, HitsLandOnlyWhileTheBattleRuns) {
    SmallStage();
    Select();  // selected, not started yet
    engine::Object* g = Goblin(glm::vec3(0, 0, 2));
    Steps(1);  // the battle starts in this frame
    manager->battleState = BattleAreaManager::BATTLE_STATE::BATTLE_STATE_END;
    const int hp = Status(g)->HP();
    Strike(g);
    EXPECT_EQ(Status(g)->HP(), hp);
    manager->battleState = BattleAreaManager::BATTLE_STATE::BATTLE_STATE_START;
    Strike(g);
    EXPECT_EQ(Status(g)->HP(), 0);
}

// --- online ---

// A flow fixture connected to the fake servers (socket server mode), which it stops at the end.
template <class Flow>
class Online : public Flow, protected testsupport::OnlineClient {
protected:
    Online() : OnlineClient([this] { this->Step(); }) {
        this->cfg->ConnectServer = quor::eServerType::SocketServer;
    }
    ~Online() override { StopServers(quor::NetManager::InstanceIfExists()); }
};

using OnlineStageFlowTest = Online<StageFlowFixture>;

TEST_F(OnlineStageFlowTest, ClearingTheLastAreaSendsTheDungeonFinish) {
    ConnectGame();
    ASSERT_FALSE(HasFatalFailure());
    BattleScreens::hooks().consumeCount = [](quor::eConsumeItem) { return std::optional<std::int32_t>(0); };
    ClearSmallStage();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(PumpUntilReceived(game, quor::PacketType::E_C_REQ_DUNGEON_FINISH));
    const auto frames = ReceivedOf(game, quor::PacketType::E_C_REQ_DUNGEON_FINISH);
    ASSERT_EQ(frames.size(), 1u);
    const auto msg = testsupport::Read<quor::MSG_E_C_REQ_DUNGEON_FINISH>(frames[0]);
    EXPECT_EQ(msg.btZoneIndex, 1);
    EXPECT_EQ(msg.btResult, 1);
    EXPECT_EQ(msg.btUseHealPotion, 0);
    EXPECT_EQ(msg.btUseScrollOfDefense, 0);
    // Online the server's answer leads on: no result screen of the flow's own.
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Params().Get<quor::eDungeonWin>(P::Dungeon_Win), quor::eDungeonWin::Win);
}

// --- the tower ---

class TowerFlowTest : public StageFlowFixture {
protected:
    TowerFlowTest() { cfg->GameType = quor::eGameType::DivazudeDevud; }
    // A tower floor scene: one empty area, the template wave and slot, one mission.
    void Floor(int floor) {
        Params().SetParameter(P::TableStageLevel, floor);
        Build({{}}, {BattleMission{}});
        engine::Object* tw = world().CreateObject("TemplateWave");
        tw->AddComponent<quor::BattleSpawnGroup>();
        engine::Object* tp = world().CreateObject("TemplateSlot");
        tp->AddComponent<quor::BattleSpawnPoint>();
        Step();  // the manager begins: it finds the templates
        quor::AppMgr::Instance()->SetBattleAreaManager();
    }
    // Frames until the wave index reaches `wave`; the real time it started at.
    double RealWhenWave(int wave, int max = 500) {
        for (int i = 0; i < max && manager->spawngroup() < wave; ++i) Step();
        return world().clock().RealTimeSeconds();
    }
};

TEST_F(TowerFlowTest, TheFloorIsBuiltFromItsRowAndTheWavesFollowByDelayInRealTime) {
    Floor(4);  // waves of 5 x 1001 (delay 0), 3 x 1002 (delay 3), 1 x 1003 (delay 3)
    quor::BattleArea* area = manager->GetBattleArea(0);
    ASSERT_EQ(area->kSpawnGroupList.size(), 3u);
    EXPECT_EQ(area->GetBattleSpawnGroup(0)->kSpawnPointList.size(), 5u);
    EXPECT_EQ(area->GetBattleSpawnGroup(1)->kSpawnPointList.size(), 3u);
    EXPECT_FLOAT_EQ(area->GetBattleSpawnGroup(1)->spawnDelayTime, 3.0f);
    for (const auto& s : area->GetBattleSpawnGroup(0)->kSpawnPointList) {
        const glm::vec3 p = s->object().Position();  // around LEFT_TOP (-5, -20)
        EXPECT_GE(p.x, -5.0f);
        EXPECT_LE(p.x, 0.0f);
        EXPECT_GE(p.z, -20.0f);
        EXPECT_LE(p.z, -15.0f);
        EXPECT_FLOAT_EQ(p.y, 0.1f);
    }
    EXPECT_EQ(Params().Get<std::int32_t>(P::KillMonsterCount), 0);

    // The first wave starts once the battle runs; with no delay the second follows as soon as
    // the first has spawned, its monsters alive.
    RealWhenWave(0);
    EXPECT_EQ(manager->battleState, BattleAreaManager::BATTLE_STATE::BATTLE_STATE_START);
    RealWhenWave(1);
    EXPECT_TRUE(area->GetBattleSpawnGroup(0)->IsLiveMonster());
    const double second = world().clock().RealTimeSeconds();
    // At half speed the third still waits 3 s of real time.
    world().clock().SetTimeScale(0.5f);
    const double third = RealWhenWave(2);
    EXPECT_GE(third - second, 3.0);
    EXPECT_LT(third - second, 3.0 + 0.021);
}

TEST_F(TowerFlowTest, AnEmptiedAreaStartsTheNextWaveAtOnce) {
    Floor(4);
    RealWhenWave(1);
    quor::BattleArea* area = manager->GetBattleArea(0);
    std::vector<quor::BattleSpawnPoint*> alive;
    for (int w = 0; w < 2; ++w)
        for (const auto& s : area->GetBattleSpawnGroup(w)->kSpawnPointList) alive.push_back(s.Get());
    ASSERT_TRUE(SpawnedAll(alive));
    const double start = world().clock().RealTimeSeconds();
    for (auto* s : alive) Kill(s);
    EXPECT_EQ(manager->spawngroup(), 2);
    EXPECT_LT(world().clock().RealTimeSeconds() - start, 1.0);
    EXPECT_EQ(Params().Get<std::int32_t>(P::KillMonsterCount), 8);
}

TEST_F(TowerFlowTest, EndBattleRunsOnce) {
    Floor(1);
    RealWhenWave(0);
    manager->EndBattle();
    manager->EndBattle();
    EXPECT_EQ(manager->battleState, BattleAreaManager::BATTLE_STATE::BATTLE_STATE_END);
    EXPECT_FLOAT_EQ(world().clock().TimeScale(), 0.15f);
    EXPECT_EQ(CountOf(manager->EventLog(), "tower sync"), 1);
    EXPECT_EQ(CountOf(manager->EventLog(), "end Win"), 1);
    // The enemies fall with the win; the result screen opens after 1.5 s of real time.
    int fallen = 0;
    for (engine::Object* e : world().FindAllWithTag("Enemy"))
        if (const auto* s = Status(e)) {
            EXPECT_EQ(s->HP(), 0);
            ++fallen;
        }
    EXPECT_GE(fallen, 1);
    Steps(70);
    EXPECT_TRUE(results.empty());
    Steps(10);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].screen, "GameZyrQira3RewardPopup");
    EXPECT_FLOAT_EQ(world().clock().TimeScale(), 1.0f);
    Steps(100);
    EXPECT_EQ(results.size(), 1u);
}

// A tower floor's single mission comes from its InfiniteStage row: the count of kills, or the boss,
// whose slots the floor marks.
class TowerMissionTest : public TowerFlowTest {
protected:
    // The data set's tables with floor 1's row replaced.
    void FloorOneRow(std::int32_t missionType, std::int32_t missionInfo, std::int32_t wave) {
        auto game = std::make_shared<quor::GameTable>(*info->GameTable());
        for (auto& r : game->InfiniteStages)
            if (r.ID == 1) {
                r.MissionType = missionType;
                r.MissionInfo = missionInfo;
                r.SpawnGroup1 = wave;
                r.DelayTime1 = 0;
                r.SpawnGroup2 = -1;
            }
        info->SetTables(game, std::make_shared<quor::ZyrOnlineDataTable>(*info->ZyrOnlineData()),
                        std::make_shared<quor::SkillTable>(*info->SkillTableData()),
                        std::make_shared<quor::EffectTable>(*info->GetEffectTable()));
    }
    std::vector<quor::BattleSpawnPoint*> FirstWave() {
        std::vector<quor::BattleSpawnPoint*> out;
        for (const auto& s : manager->GetBattleArea(0)->GetBattleSpawnGroup(0)->kSpawnPointList)
            out.push_back(s.Get());
        return out;
    }
};

TEST_F(TowerMissionTest, AMonsterCountFloorIsWonAtItsRowsCount) {
    FloorOneRow(static_cast<int>(Mission::MONSTERCOUNT), 3, 1);  // five goblins, three to kill
    Floor(1);
    const BattleMission& m = manager->Missions.front();
    EXPECT_EQ(m.kMissionType, Mission::MONSTERCOUNT);
    EXPECT_EQ(m.kMissionStringID, 1901);
    EXPECT_EQ(m._maxmisstion, 3);
    RealWhenWave(0);
    const auto slots = FirstWave();
    ASSERT_EQ(slots.size(), 5u);
    ASSERT_TRUE(SpawnedAll(slots));
    Kill(slots[0]);
    Kill(slots[1]);
    EXPECT_EQ(CountOf(manager->EventLog(), "end Win"), 0);
    Kill(slots[2]);
    EXPECT_EQ(m._nowmisstion, 3);
    EXPECT_EQ(CountOf(manager->EventLog(), "end Win"), 1);
    EXPECT_EQ(manager->battleState, BattleAreaManager::BATTLE_STATE::BATTLE_STATE_END);
}

TEST_F(TowerMissionTest, ABossFloorMarksTheBossesSlotsAndIsWonByTheBoss) {
    using Spawn = quor::BattleAreaTypes::eSpawnObjectType;
    FloorOneRow(static_cast<int>(Mission::KILLBOSSMONSTER), 1001, 1);  // the five goblins are the boss
    Floor(1);
    const BattleMission& m = manager->Missions.front();
    EXPECT_EQ(m.kMissionType, Mission::KILLBOSSMONSTER);
    EXPECT_EQ(m.kValue1, 1001);
    EXPECT_EQ(m._maxmisstion, 1);
    const auto slots = FirstWave();
    ASSERT_EQ(slots.size(), 5u);
    for (auto* s : slots) EXPECT_EQ(s->type, Spawn::Boss);
    RealWhenWave(0);
    ASSERT_TRUE(SpawnedAll(slots));
    Kill(slots[0]);
    EXPECT_EQ(CountOf(manager->EventLog(), "end Win"), 1);
}

TEST_F(TowerMissionTest, ABossMissionForAnotherMonsterMarksNoSlotAndAKillWinsNothing) {
    using Spawn = quor::BattleAreaTypes::eSpawnObjectType;
    FloorOneRow(static_cast<int>(Mission::KILLBOSSMONSTER), 1006, 1);
    Floor(1);
    const auto slots = FirstWave();
    ASSERT_EQ(slots.size(), 5u);
    for (auto* s : slots) EXPECT_EQ(s->type, Spawn::Normal);
    RealWhenWave(0);
    ASSERT_TRUE(SpawnedAll(slots));
    Kill(slots[0]);
    Kill(slots[1]);
    EXPECT_EQ(CountOf(manager->EventLog(), "end Win"), 0);
}

using OnlineTowerFlowTest = Online<TowerFlowTest>;

TEST_F(OnlineTowerFlowTest, EveryTenthKillSyncsTheUsedConsumablesAndTheEndReportsTheFinish) {
    ConnectGame();
    ASSERT_FALSE(HasFatalFailure());
    // Five life potions held, three left on the HUD's button: two were used.
    info->CharData->Inven.push_back(
        std::make_shared<quor::MobileItemData>(0, quor::GetItemNum(17, 4), 0, 5, 99, 0, nullptr));
    BattleScreens::hooks().consumeCount = [this](quor::eConsumeItem kind) -> std::optional<std::int32_t> {
        if (kind == quor::eConsumeItem::LifePotion) return 3;
        return info->CharData->GetMobileDatasInvenItemCount(kind);
    };
    Floor(1);
    RealWhenWave(0);
    for (int kill = 1; kill <= 10; ++kill) manager->DiedMonster(4242);
    ASSERT_TRUE(PumpUntilReceived(game, quor::PacketType::E_C_REQ_INFINITE_TOWER_STAGE_SYNC));
    auto syncs = ReceivedOf(game, quor::PacketType::E_C_REQ_INFINITE_TOWER_STAGE_SYNC);
    ASSERT_EQ(syncs.size(), 1u);
    auto sync = testsupport::Read<quor::MSG_E_C_REQ_INFINITE_TOWER_STAGE_SYNC>(syncs[0]);
    EXPECT_EQ(sync.wKillMonCount, 10);
    EXPECT_EQ(sync.wUseLifePotionCount, 2);
    EXPECT_EQ(sync.wUseManaPotionCount, 0);
    // The used potions left the inventory: the next sync reports only what is used since.
    EXPECT_EQ(info->CharData->GetMobileDatasInvenItemCount(quor::eConsumeItem::LifePotion), 3);

    manager->EndBattle();
    ASSERT_TRUE(PumpUntilReceived(game, quor::PacketType::E_C_REQ_INFINITE_TOWER_STAGE_FINISH));
    syncs = ReceivedOf(game, quor::PacketType::E_C_REQ_INFINITE_TOWER_STAGE_SYNC);
    ASSERT_EQ(syncs.size(), 2u);
    sync = testsupport::Read<quor::MSG_E_C_REQ_INFINITE_TOWER_STAGE_SYNC>(syncs[1]);
    EXPECT_EQ(sync.wKillMonCount, 10);
    EXPECT_EQ(sync.wUseLifePotionCount, 0);
    const auto finish = testsupport::Read<quor::MSG_E_C_REQ_INFINITE_TOWER_STAGE_FINISH>(
        ReceivedOf(game, quor::PacketType::E_C_REQ_INFINITE_TOWER_STAGE_FINISH).at(0));
    EXPECT_EQ(finish.btResult, 1);  // no result recorded: a win
    EXPECT_GE(world().clock().RealTimeSeconds(), 1.5);
    EXPECT_TRUE(results.empty());
}

// --- the same seed, the same battle ---

// One run of the small stage in a world of its own, won by killing each monster as it appears.
class SmallStageRun : public StageFlowFixture {
public:
    void TestBody() override {}
    std::vector<std::string> Play(std::uint64_t seed) {
        engine::SeedDefaultRandom(seed);
        SmallStage();
        Select();
        for (int i = 0; i < 400 && results.empty(); ++i) {
            for (auto* s : Slots())
                if (engine::Object* m = s->kMonsterObj(); m && Status(m)->HP() > 0) Strike(m);
            Step();
        }
        EXPECT_EQ(results.size(), 1u);
        return manager->EventLog();
    }
};

std::vector<std::string> PlaySmallStage(std::uint64_t seed) {
    auto run = std::make_unique<SmallStageRun>();
    return run->Play(seed);
}

TEST(StageFlowSeedTest, TheSameSeedGivesTheSameBattle) {
    const auto a = PlaySmallStage(7);
    const auto b = PlaySmallStage(7);
    const auto c = PlaySmallStage(8);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace battletest
