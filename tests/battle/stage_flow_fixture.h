#pragma once

// A small stage built in the test on the real battle classes: a battle-area manager with its
// areas, waves of monster slots and missions, selected by the app manager as a loaded stage
// would be, with monsters made from the data set's templates and killed by direct damage.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/battle_area.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_screens.h"
#include "battle/battle_spawn_group.h"
#include "battle/battle_spawn_point.h"
#include "battle/formula_ai.h"
#include "battle/stage_manager.h"
#include "core/object_pool_mgr.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "support/battle_fixture.h"

namespace battletest {

using quor::BattleAreaManager;
using quor::BattleMission;
using quor::BattleScreens;
using Mission = BattleAreaManager::eMISSIONTYPE;
using P = quor::UIParameter::EParamType;

// Monster ids of the waves of one area.
using Waves = std::vector<std::vector<std::int32_t>>;

class StageFlowFixture : public BattleFixture {
protected:
    StageFlowFixture() {
        quor::ObjectPoolMgr::SetCopyMaker([this](const std::string& bundle, const std::string& path) {
            if (bundle != quor::BattleCharacterTemplate::kBundle)
                return static_cast<engine::Object*>(nullptr);
            auto asset = source_(bundle, path);
            if (!asset || !asset->templateInfo()) return static_cast<engine::Object*>(nullptr);
            return world().Instantiate(asset->templateInfo()->builder, asset->templateInfo()->params);
        });
        quor::UIParameter::InstallAppHooks();
        BattleAreaManager::InstallHooks();
        cfg = quor::AppMgr::Instance()->ConfigData();
        cfg->TestAttackValue = 0;
        cfg->FormulaMode = quor::eFormulaMode::FormulaData;
        quor::FormulaAI::ClearSkillFormulaList();
        quor::FormulaAI::PushSkillFormula("Monster_Max_Attack_Damage + 0", -1, "ALL", true);
        quor::FormulaAI::PushSkillFormula("Monster_Min_Attack_Damage + 0", -1, "ALL", false);
        info = quor::GameInfo::Instance();
        info->CharData = std::make_shared<quor::CharData>();
        info->DungeonMonData = {1, 1, 1, 1, 1, 1, 1};
        BattleScreens::SetListener([this](const BattleScreens::Result& r) { results.push_back(r); });
    }
    ~StageFlowFixture() override {
        quor::ObjectPoolMgr::SetCopyMaker(nullptr);
        quor::FormulaAI::ClearSkillFormulaList();
    }

    // A manager for stage level 1 with one area per entry of `areas`; slots of a wave stand 2
    // apart along x, 8 ahead of the player's start.
    BattleAreaManager* Build(const std::vector<Waves>& areas, std::vector<BattleMission> missions) {
        if (!player) player = Warrior(glm::vec3(0, 0, -5));
        // Scene data is in place before the manager's object first becomes active.
        engine::Object* root = world().CreateObject("BattleAreaManager1");
        root->SetActive(false);
        manager = root->AddComponent<BattleAreaManager>();
        manager->STAGELEVEL = 1;
        manager->Missions = std::move(missions);
        int a = 0;
        for (const Waves& waves : areas) {
            engine::Object* areaObj = world().CreateObject("Area" + std::to_string(a), root);
            areaObj->SetPosition(glm::vec3(0, 0, 8.0f + 10.0f * static_cast<float>(a)));
            auto* area = areaObj->AddComponent<quor::BattleArea>();
            int w = 0;
            for (const auto& ids : waves) {
                engine::Object* waveObj = world().CreateObject("Wave" + std::to_string(w++), areaObj);
                waveObj->SetPosition(areaObj->Position());
                auto* wave = waveObj->AddComponent<quor::BattleSpawnGroup>();
                int s = 0;
                for (std::int32_t id : ids) {
                    engine::Object* slotObj = world().CreateObject("Slot" + std::to_string(s), waveObj);
                    slotObj->SetPosition(areaObj->Position() +
                                         glm::vec3(2.0f * static_cast<float>(s++) - 3.0f, 0, 0));
                    auto* slot = slotObj->AddComponent<quor::BattleSpawnPoint>();
                    slot->kMonsterID = id;
                    wave->kSpawnPointList.emplace_back(slot);
                }
                area->kSpawnGroupList.emplace_back(wave);
            }
            manager->kBattleAreaList.emplace_back(area);
            ++a;
        }
        root->SetActive(true);
        return manager;
    }
    // The small stage: one area, two waves of two goblins, a kill mission of four.
    BattleAreaManager* SmallStage(std::vector<BattleMission> extra = {}) {
        BattleMission kill;
        kill.kMissionType = Mission::KILLMONSTER;
        kill.kValue1 = 1001;
        kill.kValue2 = 4;
        extra.insert(extra.begin(), kill);
        return Build({{{1001, 1001}, {1001, 1001}}}, std::move(extra));
    }
    // What the app manager does once the stage scene has loaded.
    void Select(int stageLevel0 = 0) {
        Params().SetParameter(P::Select_StageLevel, stageLevel0);
        quor::AppMgr::Instance()->SetBattleAreaManager();
    }
    static quor::UIParameter& Params() { return quor::UIParameter::Instance(); }

    // Every slot of the current area's waves, in order.
    std::vector<quor::BattleSpawnPoint*> Slots(int area = 0) const {
        std::vector<quor::BattleSpawnPoint*> out;
        if (quor::BattleArea* a = manager->GetBattleArea(area))
            for (const auto& w : a->kSpawnGroupList)
                for (const auto& s : w->kSpawnPointList) out.push_back(s.Get());
        return out;
    }
    // One blow no HP survives, from the player (made on first use).
    void Strike(engine::Object* target) {
        if (!player) player = Warrior(glm::vec3(0, 0, -5));
        quor::AttackArea::AttackInfo blow;
        blow.attacker = player;
        blow.attackPower = std::numeric_limits<std::int32_t>::max();
        Act(target)->Damage(blow);
    }
    // Kills the monster of a slot and steps until its death is reported.
    void Kill(quor::BattleSpawnPoint* slot) {
        engine::Object* m = slot->kMonsterObj();
        ASSERT_NE(m, nullptr);
        Strike(m);
        ASSERT_TRUE(StepUntil([&] { return slot->kMonsterObj() == nullptr; }, 20));
    }
    // The small stage selected and both of its waves killed, slot by slot.
    void ClearSmallStage() {
        SmallStage();
        Select();
        const auto slots = Slots();
        ASSERT_TRUE(SpawnedAll({slots[0], slots[1]}));
        Kill(slots[0]);
        Kill(slots[1]);
        ASSERT_TRUE(SpawnedAll({slots[2], slots[3]}));
        Kill(slots[2]);
        Kill(slots[3]);
    }
    // Steps until every slot of the list holds a monster.
    bool SpawnedAll(const std::vector<quor::BattleSpawnPoint*>& slots, int max = 200) {
        return StepUntil(
            [&] {
                for (auto* s : slots)
                    if (!s->kMonsterObj()) return false;
                return true;
            },
            max);
    }
    std::int64_t GameMicros() { return world().clock().FrameGameTimeMicros(); }

    quor::Config* cfg = nullptr;
    quor::GameInfo* info = nullptr;
    BattleAreaManager* manager = nullptr;
    engine::Object* player = nullptr;
    std::vector<BattleScreens::Result> results;
};

}  // namespace battletest
