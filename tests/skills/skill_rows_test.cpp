#include <map>
#include <memory>
#include <set>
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
    std::map<int, SkillKind> intended = {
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
        {40, SkillKind::CustomProjectileSkill}, {41, SkillKind::CustomProjectileSkill},
        {42, SkillKind::CustomProjectileSkill}, {43, SkillKind::CustomProjectileSkill},
        {46, SkillKind::CustomProjectileSkill},
    };
    // The melee classes' own strikes are plain table-driven actives.
    for (int index : {30, 31, 32, 33, 34, 35, 36, 37, 38, 44, 45, 47, 48})
        intended.emplace(index, SkillKind::CustomActiveSkill);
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

// The ten classes' rows: each class casts NormalSkill, Skill1, Skill2 and Skill3 in both skill sets,
// every row is the first of its (state, class, class B type) (the action state machine casts the
// first match, so a later one would never fire), no class names a skill index twice (the factory
// would merge the rows into one skill), and between them the classes cast every kind of the
// factory's table that has a non-negative index and every flight of the custom projectile.
TEST(SkillRows, EveryClassCastsEightSkillsNoneShadowedAndAllKindsAndFlightsBetweenThem) {
    auto table = datatest::LoadSystemTable<SkillTable>("skill.asset");
    ASSERT_TRUE(table);
    const auto& states = quor::CharacterActionStateTypes::StrToStateEnumDic();
    std::set<std::string> kinds, flights;
    std::set<int> indices;
    for (const auto& [type, cls] : quor::CharacterGeneratorCtrl::ClassTypeToColumnNameDic()) {
        if (type == quor::eCLASS_TYPE::CLASS_All) continue;
        SCOPED_TRACE(cls);
        std::map<std::pair<std::string, int>, int> first;  // (state, variant) -> row
        std::map<int, int> byIndex;                        // skill index -> row
        for (const auto& r : table->QUOR_SKILLs) {
            if (r.Class != cls) continue;
            EXPECT_TRUE(first.emplace(std::make_pair(r.ActionState, r.ClassBType), r.ID).second)
                << "row " << r.ID << " is shadowed by row " << first[{r.ActionState, r.ClassBType}];
            EXPECT_TRUE(byIndex.emplace(r.SkillIndex, r.ID).second)
                << "rows " << byIndex[r.SkillIndex] << " and " << r.ID << " share skill " << r.SkillIndex;
            EXPECT_GE(r.SkillIndex, 1) << "row " << r.ID;
            indices.insert(r.SkillIndex);
            kinds.emplace(quor::SkillKindName(
                quor::ChooseSkillKind(SkillInfo::StrToEnumDic().at(r.SkillType), r.SkillIndex)));
        }
        for (const char* state : {"NormalSkill", "Skill1", "Skill2", "Skill3"})
            for (int variant : {0, 1}) {
                ASSERT_TRUE(states.count(state));
                EXPECT_TRUE(first.count({state, variant})) << state << " of set " << variant;
            }
    }
    for (const auto& p : table->PASSIVE_OBJECT_INFOs)
        if (indices.count(p.SkillIndex)) flights.insert(p.Type);
    for (const char* kind :
         {"CustomProjectileSkill", "PlasmaBallSkill", "ChainLightningSkill", "ProjectileSkill",
          "VoltShockSkill", "StrikeofRuinationSkill", "FlameStrikeSkill", "DuskVeilSkill",
          "FierceAttackSkill", "FlameWolfSkill", "CustomActiveSkill"})
        EXPECT_TRUE(kinds.count(kind)) << kind << " is cast by no class";
    EXPECT_FALSE(kinds.count("TestActiveSkill") || kinds.count("DarkShriekSkill"));
    for (const char* flight : {"NORMAL", "RANDOM", "SOUL", "BIRD", "ACCEL", "BEZIER", "USER8", "DISAPPEAR"})
        EXPECT_TRUE(flights.count(flight)) << flight << " is flown by no class";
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
