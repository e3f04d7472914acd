// The skill factory from the table asset: the rows of the class (or of the character's name), the
// skill class chosen by type and index, the column defaults, one skill per skill index.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/character_generator_ctrl.h"
#include "battle_fixture.h"
#include "data/skill_table.h"
#include "skills/skill_info.h"
#include "skills/skill_kind.h"

namespace battletest {
namespace {

using quor::CharacterGeneratorCtrl;
using quor::SkillKind;
using Row = quor::SkillTable::QUOR_SKILL::Param;

// A skill that remembers the class the factory chose for it.
class KindSkill : public quor::SkillInfo {
public:
    explicit KindSkill(SkillKind k) : kind(k) {}
    void ExcuteSkill() override {}
    SkillKind kind;
};

class SkillFactory : public BattleFixture {
protected:
    SkillFactory() {
        CharacterGeneratorCtrl::SetSkillMaker([](SkillKind k) { return std::make_unique<KindSkill>(k); });
    }
    ~SkillFactory() override { CharacterGeneratorCtrl::SetSkillMaker(nullptr); }
    static Row MakeRow(const std::string& cls, int index, const std::string& type, const std::string& state) {
        Row r{};
        r.Class = cls;
        r.SkillIndex = index;
        r.SkillType = type;
        r.ActionState = state;
        return r;
    }
    static SkillKind Kind(const quor::SkillInfo& s) { return dynamic_cast<const KindSkill&>(s).kind; }
    quor::SkillTable table;
};

TEST_F(SkillFactory, TheClassRowsBecomeSkillsWithTheColumnDefaults) {
    Row first = MakeRow("Warrior", 12, "ACTIVE", "NormalSkill");
    first.SkillName = "first";
    Row second = first;
    second.SkillName = "second";
    second.CoolTime = 7.0;
    Row ice = MakeRow("Warrior", 0, "ACTIVE", "Skill1");
    ice.Etc1 = 4;
    ice.Etc2 = 5;
    ice.Etc4 = 6;
    table.QUOR_SKILLs = {first, MakeRow("Sorcerer", 20, "PROJECTILE", "Skill1"), second, ice,
                         MakeRow("Warrior", 294, "ACTIVE", "Skill2"), MakeRow("Warrior", 40, "Launch", "Flying")};
    engine::Object* w = Warrior();
    CharacterGeneratorCtrl::SkillList list;
    CharacterGeneratorCtrl::PushSkillList_GameTable(list, quor::eCLASS_TYPE::CLASS_Warrior, w, "Warrior", &table);
    ASSERT_EQ(list.size(), 4u);
    // Two rows with one index: one skill, in the first row's place, with the second row's values.
    EXPECT_EQ(list[0]->SkillIndex, 12);
    EXPECT_EQ(list[0]->name, "second");
    EXPECT_FLOAT_EQ(list[0]->CoolTime, 7.0f);
    EXPECT_EQ(list[0]->ParentObject(), w);
    // Index 0 reads as -1 and makes an IceArrowActiveSkill; all eight values are kept.
    EXPECT_EQ(list[1]->SkillIndex, -1);
    EXPECT_EQ(Kind(*list[1]), SkillKind::IceArrowActiveSkill);
    EXPECT_EQ(list[1]->ValueList(), (std::vector<std::int32_t>{4, 5, 0, 6, 0, 0, 0, 0}));
    EXPECT_EQ(Kind(*list[2]), SkillKind::FierceAttackSkill);
    // Names that match nothing take the first value.
    EXPECT_EQ(list[3]->skillType, quor::SkillInfo::SkillType::ACTIVE);
    EXPECT_EQ(list[3]->ActionState, State::Walking);
    EXPECT_EQ(Kind(*list[3]), SkillKind::CustomActiveSkill);
    // Zero columns take their defaults.
    const quor::SkillInfo& s = *list[3];
    EXPECT_FLOAT_EQ(s.CoolTime, 2.0f);
    EXPECT_FLOAT_EQ(s.MaxCoolTime, 2.0f);
    EXPECT_FLOAT_EQ(s.AttackDistance, 5.0f);
    EXPECT_FLOAT_EQ(s.DestroyTime, -1.0f);
    EXPECT_FLOAT_EQ(s.AttackRayDistance, 10.0f);
    EXPECT_EQ(s.MultiHitNum, 1);
    EXPECT_EQ(s.LaunchNum, 1);
    EXPECT_FLOAT_EQ(s.Scope, 5.0f);
    EXPECT_EQ(s.AttackKindValue, "Normal");
    EXPECT_EQ(s.LaunchLockPos, "none");
    EXPECT_EQ(s.ClassType, quor::eCLASS_TYPE::CLASS_Warrior);
}

TEST_F(SkillFactory, RowsAreSelectedByColumnNameOrByTheCharacterName) {
    table.QUOR_SKILLs = {MakeRow("ALL", 1, "ACTIVE", "Skill1"), MakeRow("Goblin", 2, "PROJECTILE", "Skill1"),
                         MakeRow("Goblin", 215, "PROJECTILE", "Skill2")};
    struct Case {
        quor::eCLASS_TYPE cls;
        std::string name;
        std::vector<int> indices;
    };
    for (const Case& c : {Case{quor::eCLASS_TYPE::CLASS_All, "x", {1}},
                          Case{quor::eCLASS_TYPE::CLASS_NONE, "Goblin", {2, 215}},
                          Case{quor::eCLASS_TYPE::CLASS_Warrior, "Goblin", {}}}) {
        CharacterGeneratorCtrl::SkillList list;
        CharacterGeneratorCtrl::PushSkillList_GameTable(list, c.cls, nullptr, c.name, &table);
        std::vector<int> got;
        for (const auto& s : list) got.push_back(s->SkillIndex);
        EXPECT_EQ(got, c.indices) << c.name;
    }
    CharacterGeneratorCtrl::SkillList list;
    CharacterGeneratorCtrl::PushSkillList_GameTable(list, quor::eCLASS_TYPE::CLASS_NONE, nullptr, "Goblin", &table);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Kind(*list[0]), SkillKind::ProjectileSkill);
    EXPECT_EQ(Kind(*list[1]), SkillKind::ChainLightningSkill);
    EXPECT_EQ(CharacterGeneratorCtrl::ClassTypeToColumnNameDic().size(), 11u);
    EXPECT_EQ(CharacterGeneratorCtrl::ClassTypeToColumnNameDic().at(quor::eCLASS_TYPE::CLASS_Reaver), "Reaver");
}

}  // namespace
}  // namespace battletest
