// The data set's hit effects as the game reads them: every hit-effect row names a template of a
// packed bundle, and the skill factory loads it and fills the pool with working effects.

#include <string>

#include <gtest/gtest.h>

#include "battle/character_generator_ctrl.h"
#include "battle/hit_effect_template.h"
#include "battle/skill_info.h"
#include "core/object_pool.h"
#include "core/object_pool_mgr.h"
#include "data/game_info.h"
#include "data/skill_table.h"
#include "data/sqlite_test.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/world.h"
#include "skills/projectiles/projectile_template.h"
#include "support/data_bundles.h"

namespace {

class HitEffectContent : public coretest::BundleWorld {};

TEST_F(HitEffectContent, EveryHitEffectRowResolvesAndIsPooled) {
    PackDataBundle("effect");
    PackDataBundle("skill");
    LoadBundles({"effect", "skill"});
    quor::HitEffectTemplate::Register(world().templates());
    quor::ProjectileTemplate::Register(world().templates());
    const quor::SkillTable* table = quor::GameInfo::Instance()->SkillTableData();
    ASSERT_NE(table, nullptr);
    ASSERT_FALSE(table->HIT_EFFECTs.empty());
    for (const auto& row : table->HIT_EFFECTs) {
        SCOPED_TRACE(row.attackKind);
        std::string name;
        int index = 0;
        ASSERT_TRUE(quor::SqliteTest::TryGetHitEffectName_GameTable(*table, row.attackKind, name, index));
        // One skill of this attack kind, through the factory's own loading and pooling.
        quor::SkillTable one;
        quor::SkillTable::QUOR_SKILL::Param skill{};
        skill.Class = "Probe";
        skill.SkillIndex = 500 + row.ID;
        skill.SkillType = "ACTIVE";
        skill.AttackKind = row.attackKind;
        one.QUOR_SKILLs = {skill};
        one.HIT_EFFECTs = table->HIT_EFFECTs;
        quor::CharacterGeneratorCtrl::SkillList list;
        quor::CharacterGeneratorCtrl::PushSkillList_GameTable(list, quor::eCLASS_TYPE::CLASS_NONE, nullptr,
                                                              "Probe", &one);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_NE(list[0]->HitEffectObject, nullptr) << name;
        EXPECT_EQ(list[0]->HitIndex, row.hitIndex);
        // 1 + 2 + 1 objects of the hit index, each with its particle system.
        auto* pool = quor::ObjectPoolMgr::Instance();
        EXPECT_EQ(pool->GetPushObjectNum("", quor::eUnitType::HitEffect, row.hitIndex), 4) << name;
        auto popped = pool->PopObject(quor::eUnitType::HitEffect, row.hitIndex, 1);
        ASSERT_TRUE(popped && !popped->empty() && (*popped)[0]) << name;
        EXPECT_NE((*popped)[0]->GetComponentInChildren<engine::ParticleSystem>(), nullptr) << name;
    }
}

}  // namespace
