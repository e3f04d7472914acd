// The executable's play loop in the tower, offline: each floor is fought against the offline tower
// strength (not the placeholders held until an enter answer), and each run line tells the floor's
// real outcome, whatever view the tower result opens on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_bootstrap.h"
#include "app/autoplay_run.h"
#include "battle/battle_area_manager.h"
#include "battle/character_status.h"
#include "data/game_info.h"
#include "data/zyr_online_data_table.h"
#include "engine/object.h"
#include "engine/world.h"
#include "support/autoplay_client.h"

namespace quor {
namespace {

// The MonsterStat row the offline tower entries take.
constexpr std::int32_t kTowerMonsterStat = 3;

// What a floor really came to, seen from the battle itself.
struct Floor {
    bool playerDied = false;
    bool lastAreaCleared = false;
    bool towerStrength = false;  // the monster values were the offline tower row's when it started
    bool won() const { return lastAreaCleared && !playerDied; }
};

TEST(AutoplayTowerRuns, EachRunLineTellsTheFloorsRealOutcome) {
    testsupport::AutoplayClient client("autoplay-tower-runs");
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    AutoplayRun::Options o;
    o.runs = 3;
    o.tower = true;
    AutoplayRun run(client.app(), o);
    run.Begin();
    engine::World& world = client.app().world();

    // Each run's floor, taken when its line comes.
    std::vector<Floor> floors;
    Floor floor;
    bool sampled = false;
    std::vector<std::string> lastEvents;
    for (int i = 0; i < 30 * 60 * 30 && run.Step(); ++i) {
        if (run.runs().size() > floors.size()) {
            floors.push_back(floor);
            floor = {};
            sampled = false;
        }
        const BattleAreaManager* battle = BattleAreaManager::Current();
        if (!battle) continue;
        if (!sampled) {
            sampled = true;
            const GameInfo* info = GameInfo::Instance();
            const auto* row = info->ZyrOnlineData()->FindMonsterStat(kTowerMonsterStat);
            const DungeonMonsterCorrectData& d = info->DungeonMonData;
            floor.towerStrength = row && d.nMonLevel == row->Level && d.nMonHP == row->HP &&
                                  d.nDamageMin == row->damagemin && d.nDamageMax == row->damagemax &&
                                  d.nDefense == row->defence && d.nAttackRating == row->attackrating &&
                                  d.nSuccessfulBlocking == row->successfulbloking;
        }
        if (const engine::Object* player = world.FindWithTag("Player"))
            if (const auto* status = player->GetComponent<CharacterStatus>(); status && status->HP() <= 0)
                floor.playerDied = true;
        lastEvents = battle->EventLog();
        for (const std::string& e : battle->EventLog())
            if (e.find("cleared, last") != std::string::npos) floor.lastAreaCleared = true;
    }
    if (run.runs().size() > floors.size()) floors.push_back(floor);
    ASSERT_TRUE(run.done()) << run.stuckLine() << ::testing::PrintToString(lastEvents);
    ASSERT_EQ(run.runs().size(), 3u);
    ASSERT_EQ(floors.size(), 3u);
    int wins = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(AutoplayRun::RunLine(static_cast<int>(i + 1), run.runs()[i]));
        EXPECT_TRUE(floors[i].towerStrength);
        EXPECT_EQ(run.runs()[i].win, floors[i].won())
            << "died " << floors[i].playerDied << ", cleared " << floors[i].lastAreaCleared;
        wins += run.runs()[i].win ? 1 : 0;
    }
    EXPECT_NE(run.SummaryLine().find(std::to_string(wins) + (wins == 1 ? " win, " : " wins, ")),
              std::string::npos)
        << run.SummaryLine();
}

}  // namespace
}  // namespace quor
