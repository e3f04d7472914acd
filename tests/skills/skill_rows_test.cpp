#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/character_action_state_types.h"
#include "battle/character_generator_ctrl.h"
#include "battle/skill_info.h"
#include "battle/skill_kind.h"
#include "data/skill_table.h"
#include "skills/fierce_attack_skill.h"
#include "skills/flame_strike_skill.h"
#include "skills/furious_smash_skill.h"
#include "skills/healing_skill.h"
#include "skills/projectiles/g_missile_base.h"
#include "skills/skill_maker.h"
#include "support/battle_fixture.h"
#include "support/data_assets.h"

namespace {

using quor::SkillInfo;
using quor::SkillKind;
using quor::SkillTable;
using State = quor::CharacterActionStateTypes::State;

template <class Map>
bool Named(const Map& map, const std::string& text) {
    return map.find(text) != map.end();
}

// Every enumerated text of every skill row and AI rule of the data set is the name of an
// enumerator (an unknown text would silently read as the default: ACTIVE, Walking, NONE, SPLASH),
// each skill row is cast from a skill state, and the factory builds the class each row means.
TEST(SkillRows, EveryRowNamesItsEnumerationsAndBuildsTheKindItMeans) {
    auto table = datatest::LoadSystemTable<SkillTable>("skill.asset");
    ASSERT_TRUE(table);
    const std::map<int, SkillKind> intended = {
        {12, SkillKind::CustomActiveSkill},     {13, SkillKind::CustomActiveSkill},
        {20, SkillKind::ProjectileSkill},       {21, SkillKind::CustomActiveSkill},
        {22, SkillKind::CustomProjectileSkill}, {23, SkillKind::CustomProjectileSkill},
        {24, SkillKind::CustomProjectileSkill}, {25, SkillKind::CustomProjectileSkill},
        {26, SkillKind::CustomProjectileSkill}, {27, SkillKind::CustomProjectileSkill},
        {294, SkillKind::FierceAttackSkill},    {61, SkillKind::ProjectileSkill},
        {726, SkillKind::ProjectileSkill},      {4, SkillKind::ProjectileSkill},
        {-11, SkillKind::FuriousSmashSkill},    {-12, SkillKind::HealingSkill},
        {215, SkillKind::ChainLightningSkill},  {284, SkillKind::PlasmaBallSkill},
        {28, SkillKind::CustomProjectileSkill}, {29, SkillKind::CustomProjectileSkill},
        {-1, SkillKind::IceArrowActiveSkill},   {-9, SkillKind::DombMineSkill},
        {-10, SkillKind::SummoningSkill},       {236, SkillKind::FlameStrikeSkill},
        {729, SkillKind::FlameWolfSkill},       {230, SkillKind::VoltShockSkill},
        {263, SkillKind::DuskVeilSkill},        {232, SkillKind::StrikeofRuinationSkill},
    };
    const auto& states = quor::CharacterActionStateTypes::StrToStateEnumDic();
    for (const auto& r : table->QUOR_SKILLs) {
        SCOPED_TRACE(r.SkillName);
        EXPECT_TRUE(Named(SkillInfo::StrToEnumDic(), r.SkillType)) << r.SkillType;
        ASSERT_TRUE(Named(states, r.ActionState)) << r.ActionState;
        const State s = states.at(r.ActionState);
        EXPECT_TRUE(s == State::NormalSkill || s == State::Skill1 || s == State::Skill2 || s == State::Skill3)
            << r.ActionState;
        EXPECT_TRUE(Named(SkillInfo::HitPositionToEnum(), r.HitPosition)) << r.HitPosition;
        EXPECT_TRUE(Named(SkillInfo::StrToLauchPointDic(), r.LaunchPoint)) << r.LaunchPoint;
        EXPECT_TRUE(Named(SkillInfo::StrToLauchModeDic(), r.LaunchMode)) << r.LaunchMode;
        EXPECT_TRUE(Named(SkillInfo::StrToLauchTermTypeDic(), r.LaunchTermType)) << r.LaunchTermType;
        EXPECT_TRUE(Named(quor::GMissileBase::AttackTypeToEnumDic(), r.AttackType)) << r.AttackType;
        ASSERT_TRUE(intended.count(r.SkillIndex)) << "a row this test does not know: " << r.SkillIndex;
        const auto type = SkillInfo::StrToEnumDic().at(r.SkillType);
        EXPECT_EQ(quor::SkillKindName(quor::ChooseSkillKind(type, r.SkillIndex == 0 ? -1 : r.SkillIndex)),
                  quor::SkillKindName(intended.at(r.SkillIndex)));
    }
    for (const auto& a : table->AIs) EXPECT_TRUE(Named(states, a.ActionState)) << "AI rule " << a.ID;
    for (const auto& p : table->PASSIVE_OBJECT_INFOs)
        EXPECT_TRUE(Named(quor::GMissileBase::StrToEnumDic(), p.Type)) << "passive object " << p.ID;
}

class SkillRowsFactory : public battletest::BattleFixture {};

// Through the factory with the skill maker: the rows become the special classes, with their
// values and passive objects.
TEST_F(SkillRowsFactory, TheSpecialRowsBecomeTheirClasses) {
    auto table = datatest::LoadSystemTable<SkillTable>("skill.asset");
    ASSERT_TRUE(table);
    quor::CharacterGeneratorCtrl::SetSkillMaker(&quor::MakeSkill);
    struct Case {
        quor::eCLASS_TYPE cls;
        std::string name;
        int index;
        State state;
        std::size_t passives;
    };
    const Case cases[] = {
        {quor::eCLASS_TYPE::CLASS_Warrior, "Warrior", 294, State::NormalSkill, 1},
        {quor::eCLASS_TYPE::CLASS_NONE, "StoneGolem", -11, State::Skill1, 3},
        {quor::eCLASS_TYPE::CLASS_NONE, "DarkKnight", -12, State::Skill1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        quor::CharacterGeneratorCtrl::SkillList list;
        engine::Object* o = world().CreateObject(c.name);
        quor::CharacterGeneratorCtrl::PushSkillList_GameTable(list, c.cls, o, c.name, table.get());
        const SkillInfo* found = nullptr;
        for (const auto& s : list)
            if (s->SkillIndex == c.index) found = s.get();
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->ActionState, c.state);
        EXPECT_EQ(found->passiveObjectArray.size(), c.passives);
        switch (c.index) {
            case 294:
                EXPECT_NE(dynamic_cast<const quor::FierceAttackSkill*>(found), nullptr);
                break;
            case -11:
                EXPECT_NE(dynamic_cast<const quor::FuriousSmashSkill*>(found), nullptr);
                EXPECT_EQ(found->LaunchNum, 4);
                break;
            default:
                EXPECT_NE(dynamic_cast<const quor::HealingSkill*>(found), nullptr);
                break;
        }
    }
    quor::CharacterGeneratorCtrl::SetSkillMaker(nullptr);
}

}  // namespace
