// A stage played end to end on the real client: the stage scene loaded the way the offline stage
// entry loads it, the player's character made at the start point from the current character and
// played automatically, the battle fought until the result screen opens.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/stage_run.h"
#include "battle/ai_ctrl.h"
#include "battle/battle_area.h"
#include "battle/battle_area_manager.h"
#include "battle/character_action_state.h"
#include "battle/character_generator_ctrl.h"
#include "battle/character_status.h"
#include "battle/dressing/switch_equipment.h"
#include "battle/quor_skill_controller.h"
#include "battle/self_ctrl.h"
#include "battle/skill_info.h"
#include "battle/stage_manager.h"
#include "core/app_mgr.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "engine/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/object.h"
#include "engine/world.h"
#include "support/composed_client.h"

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

struct Played {
    std::string line;
    quor::StageRun::Outcome outcome;
};

// `inspect` looks at the player's character once the run is over.
Played Play(int stage, std::uint32_t seed, quor::eCLASS_TYPE cls = quor::eCLASS_TYPE::CLASS_Warrior,
            const std::function<void(engine::Object*)>& inspect = {}) {
    auto options = testsupport::ComposedClient::OfflineOptions();
    options.seed = seed;
    testsupport::ComposedClient client("stage-play-" + std::to_string(stage) + "-" + std::to_string(seed),
                                       options);
    std::string error;
    EXPECT_TRUE(client.Start(&error)) << error;
    quor::StageRun run(client.app(), stage, true, cls);
    EXPECT_TRUE(run.Begin(&error)) << error;
    run.Play(30 * 60 * 10);  // ten minutes of game at most
    if (inspect) {
        const auto* generator = client.app().world().FindComponent<quor::CharacterGeneratorCtrl>();
        inspect(generator ? generator->SelfCtrl.Get() : nullptr);
    }
    return {run.ResultLine(), run.outcome()};
}

TEST(StagePlay, TheStageSceneHoldsThePlayersCharacterAndItsManager) {
    testsupport::ComposedClient client("stage-scene");
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    quor::StageRun run(client.app(), 1);
    ASSERT_TRUE(run.Begin(&error)) << error;
    // The load is held 3.5 s; the character is made at the scene's first frame.
    engine::World& world = client.app().world();
    quor::CharacterGeneratorCtrl* generator = nullptr;
    for (int i = 0; i < 30 * 5 && !(generator && generator->SelfCtrl.Get()); ++i) {
        run.Step();
        generator = world.FindComponent<quor::CharacterGeneratorCtrl>();
    }
    ASSERT_NE(generator, nullptr);
    engine::Object* player = generator->SelfCtrl.Get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->name(), "Warrior");
    EXPECT_EQ(player->tag(), "Player");
    // At the start point, on the floor.
    EXPECT_NEAR(player->Position().x, 0.0f, 0.01f);
    EXPECT_NEAR(player->Position().y, 0.0f, 0.2f);
    EXPECT_NEAR(player->Position().z, -5.0f, 0.5f);
    auto* state = player->GetComponent<quor::CharacterActionState>();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->IS_MY_CONTROL());
    EXPECT_EQ(state->ClassType(), quor::eCLASS_TYPE::CLASS_Warrior);
    // Dressed from the record, with the record's life and mana.
    auto* dress = player->GetComponent<quor::SwitchEquipment>();
    ASSERT_NE(dress, nullptr);
    EXPECT_FALSE(dress->partlist_.empty());
    const quor::CharData* record = quor::GameInfo::Instance()->CharData.get();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(player->GetComponent<quor::CharacterStatus>()->MAX_HP(), record->Life);
    // Played automatically, in mission mode, once the battle runs.
    for (int i = 0; i < 15; ++i) run.Step();
    EXPECT_TRUE(player->GetComponent<quor::AICtrl>()->enabled());
    EXPECT_EQ(player->GetComponent<quor::AICtrl>()->AIMODE(), quor::AICtrl::AIMode::Mission);
    EXPECT_FALSE(player->GetComponent<quor::SelfCtrl>()->enabled());

    auto* manager = quor::BattleAreaManager::Current();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->STAGELEVEL, 1);
    EXPECT_EQ(manager->kBattleAreaList.size(), 2u);
    EXPECT_EQ(manager->battleState, quor::BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START);
    EXPECT_EQ(manager->area(), 0);
    EXPECT_EQ(manager->spawngroup(), 0);
    EXPECT_TRUE(manager->object().ActiveInHierarchy());
    EXPECT_TRUE(manager->GetBattleArea(0)->object().ActiveInHierarchy());
    EXPECT_FALSE(manager->GetBattleArea(1)->object().ActiveInHierarchy());
    // The first wave came with its entry effects.
    const auto& events = manager->EventLog();
    ASSERT_FALSE(events.empty());
    EXPECT_NE(Join(events).find("spawn 1001 PS_Respawn0"), std::string::npos) << Join(events);
    EXPECT_TRUE(world.Find("PS_Respawn01") || world.Find("PS_Respawn02")) << "an entry effect in the scene";
}

// A stage the stage table does not know is refused before anything is loaded.
TEST(StagePlay, AnUnknownStageIsRefused) {
    testsupport::ComposedClient client("stage-unknown");
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    quor::StageRun run(client.app(), 46);
    EXPECT_FALSE(run.Begin(&error));
    EXPECT_EQ(error, "no stage 46");
    EXPECT_FALSE(quor::AppMgr::Instance()->IsLoading());
    EXPECT_EQ(run.ResultLine(), "quor: stage 46: undecided, kills 0");
}

// The tower floor scene: its one manager builds the floor's waves from the table row, out of the
// scene's template wave and slot, and the first wave spawns on the wave timer.
TEST(StagePlay, TheTowerFloorBuildsItsWavesFromItsRow) {
    testsupport::ComposedClient client("tower-scene");
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    client.RunFrames(3);
    ASSERT_EQ(quor::AppMgr::Instance()->ConfigData()->GameType, quor::eGameType::DivazudeDevud);
    auto& params = quor::UIParameter::Instance();
    params.SetParameter(quor::UIParameter::EParamType::Select_StageLevel, std::int32_t{0});
    ASSERT_TRUE(quor::AppMgr::Instance()->LoadScene("tower02", quor::SCENETYPE::GAME, 0.1f));
    client.RunFrames(30 * 3);
    auto* manager = quor::BattleAreaManager::Current();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->kBattleAreaList.size(), 1u);
    // Floor 1: two waves (groups 1 and 1), five goblins each.
    const quor::BattleArea* area = manager->GetBattleArea(0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->kSpawnGroupList.size(), 2u);
    const std::string events = Join(manager->EventLog());
    EXPECT_NE(events.find("wave 0.0 slots 5"), std::string::npos) << events;
    EXPECT_NE(events.find("spawn 1001"), std::string::npos) << events;
    EXPECT_NE(client.app().world().FindComponent<quor::CharacterGeneratorCtrl>()->SelfCtrl.Get(), nullptr);
}

// Each stage's areas lead from one to the next and to the win: every monster that appears is
// struck down at once, and the player's character is put where the flow sends it (into the next
// area's trigger). The result is the offline win with all of the stage's monsters killed.
TEST(StagePlay, EachStagesAreasLeadToItsWin) {
    const std::pair<int, int> stages[] = {{1, 7}, {2, 11}, {3, 13}, {4, 17}, {5, 30}};
    for (const auto& [stage, monsters] : stages) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        testsupport::ComposedClient client("stage-areas-" + std::to_string(stage));
        std::string error;
        ASSERT_TRUE(client.Start(&error)) << error;
        quor::StageRun run(client.app(), stage);
        ASSERT_TRUE(run.Begin(&error)) << error;
        for (int frame = 0; frame < 30 * 120 && run.Step(); ++frame) {
            auto* manager = quor::BattleAreaManager::Current();
            quor::StageManager* stageManager = quor::StageManager::InstanceIfExists();
            // Struck down once the whole wave stands (a wave emptied earlier counts as cleared
            // while its later slots are still to come).
            if (manager && manager->spawnList().empty() && stageManager &&
                !stageManager->monsterlist().empty()) {
                quor::AICtrl* ai = stageManager->monsterlist().front().Get();
                engine::Object* monster = ai ? &ai->object() : nullptr;
                stageManager->DestroyMonster(ai);
                if (monster) monster->SetActive(false);
            }
            auto* generator = client.app().world().FindComponent<quor::CharacterGeneratorCtrl>();
            engine::Object* player = generator ? generator->SelfCtrl.Get() : nullptr;
            if (manager && player && frame % 15 == 0) {
                auto* agent = player->GetComponent<engine::nav::NavMeshAgent>();
                player->SetPosition(manager->MovePos());
                if (agent) agent->Warp(manager->MovePos());
            }
        }
        const auto& outcome = run.outcome();
        ASSERT_TRUE(outcome.decided) << Join(outcome.events);
        EXPECT_EQ(outcome.result, quor::eDungeonWin::Win) << Join(outcome.events);
        EXPECT_EQ(outcome.kills, monsters) << Join(outcome.events);
        EXPECT_EQ(outcome.rewards, 22);
        EXPECT_EQ(outcome.rewardUnits, 44);
        EXPECT_LE(outcome.coins, 49);
    }
}

// The stage is fought to its result; the line says how it ended; one seed repeats the battle.
TEST(StagePlay, StageOneIsFoughtToItsResultAndOneSeedRepeatsIt) {
    const Played first = Play(1, 11);
    ASSERT_TRUE(first.outcome.decided) << first.line << "\n" << Join(first.outcome.events);
    EXPECT_EQ(first.line.rfind("quor: stage 1: ", 0), 0u) << first.line;
    // The auto-played Warrior wins: every monster of the stage killed, the offline rewards.
    EXPECT_EQ(first.outcome.result, quor::eDungeonWin::Win) << Join(first.outcome.events);
    EXPECT_EQ(first.outcome.kills, 7);
    EXPECT_EQ(first.outcome.rewards, 22);
    EXPECT_EQ(first.outcome.rewardUnits, 44);
    EXPECT_GE(first.outcome.coins, 0);
    EXPECT_LE(first.outcome.coins, 49);
    EXPECT_GT(first.outcome.seconds, 0.0);
    EXPECT_LT(first.outcome.seconds, 180.0);
    EXPECT_NE(first.line.find(": win, kills 7, time "), std::string::npos) << first.line;
    EXPECT_NE(first.line.find(", rewards 22 x 2, coins "), std::string::npos) << first.line;

    const Played again = Play(1, 11);
    EXPECT_EQ(again.line, first.line);
    EXPECT_EQ(again.outcome.events, first.outcome.events);
    // Another seed, another battle (the entry effects at least are drawn).
    EXPECT_NE(Play(1, 12).outcome.events, first.outcome.events);
}

// The Sorcerer's test character plays the same stage: made from its own template, auto-played
// with its spells, it wins with every monster killed.
TEST(StagePlay, TheAutoPlayedSorcererWinsStageOne) {
    std::string name, controller;
    std::vector<std::string> cast;
    const Played run = Play(1, 11, quor::eCLASS_TYPE::CLASS_Sorcerer, [&](engine::Object* player) {
        if (!player) return;
        name = player->name();
        if (auto* a = player->GetComponent<engine::Animator>()) controller = a->ControllerName();
        if (auto* skills = player->GetComponent<quor::QUORSkillController>())
            for (const auto& s : skills->GetSkillInfo())
                if (s && s->StartSkillTime > 0.0f) cast.push_back(s->name);
    });
    EXPECT_EQ(name, "Sorcerer");
    EXPECT_EQ(controller, "Sorcerer_A");
    EXPECT_FALSE(cast.empty()) << "the Sorcerer fought with its spells";
    ASSERT_TRUE(run.outcome.decided) << run.line << "\n" << Join(run.outcome.events);
    EXPECT_EQ(run.outcome.result, quor::eDungeonWin::Win) << Join(run.outcome.events);
    EXPECT_EQ(run.outcome.kills, 7);
    EXPECT_EQ(run.outcome.rewards, 22);
    EXPECT_LT(run.outcome.seconds, 180.0);
    EXPECT_NE(run.line.find(": win, kills 7, time "), std::string::npos) << run.line;
}

}  // namespace
