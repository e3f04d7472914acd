// The ice arrow and the dome mine on a hand-driven battle world: the arrow leaves along the
// caster's forward on its attack layer and strikes once; mines go on the targets and on the
// ring in their sectors, blow up after their fuse with a blast that strikes, never blow without
// a blast, and an empty pool gives no object. The factory builds the monster skill classes from
// the data set's rows.

#include <cmath>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>

#include "battle/character_generator_ctrl.h"
#include "data/game_info.h"
#include "projectile_fixture.h"
#include "skills/domb_mine_skill.h"
#include "skills/dombmine.h"
#include "skills/ice_arrow_active_skill.h"
#include "skills/monster_skill_template.h"
#include "skills/skill_maker.h"
#include "skills/summoning_skill.h"

namespace projectiletest {
namespace {

using quor::SkillInfo;

class MonsterSkills : public ProjectileFixture {
protected:
    static constexpr const char* kArrow = "skill/monster/IceArrow.tpl";
    static constexpr const char* kMine = "skill/monster/DombMine.tpl";
    static constexpr const char* kBlast = "skill/monster/DombMineBlast.tpl";

    MonsterSkills() { quor::MonsterSkillTemplate::Register(world().templates()); }

    // A passive object of the skill, its template from the data set, `copies` in the pool.
    void AddObject(SkillInfo& s, int index, const char* path, int copies) {
        SkillInfo::SkillPassiveObject o;
        o.passiveObjectIndex = index;
        o.passiveObject1 = Tpl(path);
        s.passiveObjectArray.push_back(o);
        if (copies > 0)
            quor::ObjectPoolMgr::Instance()->PushObject(kBundle, quor::eUnitType::PassiveObject, index, path,
                                                        copies, false);
    }
    template <class Skill>
    std::unique_ptr<Skill> Make(int index) {
        auto s = std::make_unique<Skill>();
        s->SkillIndex = index;
        s->ParentObject(caster);
        auto& rec = s->GetAttackInfo();
        rec.attacker = caster;
        rec.attackPower = 5;
        rec.hitSkillIndex = index;
        rec.attackKind = "Fire";
        return s;
    }
    // Objects of that name out of the pool (active) now.
    int Out(const std::string& name) {
        int n = 0;
        for (auto* c : world().FindComponents<engine::Component>())
            if (c->object().name() == name && c->object().ActiveInHierarchy() &&
                c == c->object().Components()[0].get())
                ++n;
        return n;
    }
    int Layer(const char* name) {
        return world().GetSystem<engine::physics::PhysicsWorld>()->layers().FromName(name);
    }
};

TEST_F(MonsterSkills, TheFactoryBuildsTheMonsterSkillsFromTheRows) {
    quor::CharacterGeneratorCtrl::SetSkillMaker(&quor::MakeSkill);
    struct Case {
        const char* name;
        int index;
        bool (*is)(const SkillInfo*);
    };
    const Case cases[] = {
        {"GoblinArcher", -1,
         [](const SkillInfo* s) { return dynamic_cast<const quor::IceArrowActiveSkill*>(s) != nullptr; }},
        {"DarkKnight", -9,
         [](const SkillInfo* s) { return dynamic_cast<const quor::DombMineSkill*>(s) != nullptr; }},
        {"DarkKnight", -10,
         [](const SkillInfo* s) { return dynamic_cast<const quor::SummoningSkill*>(s) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        quor::CharacterGeneratorCtrl::SkillList list;
        quor::CharacterGeneratorCtrl::PushSkillList_GameTable(list, quor::eCLASS_TYPE::CLASS_NONE, nullptr,
                                                              c.name,
                                                              quor::GameInfo::Instance()->SkillTableData());
        const SkillInfo* found = nullptr;
        for (const auto& s : list)
            if (s->SkillIndex == c.index) found = s.get();
        ASSERT_NE(found, nullptr) << ::testing::PrintToString([&] {
            std::vector<int> got;
            for (const auto& s : list) got.push_back(s->SkillIndex);
            return got;
        }());
        EXPECT_TRUE(c.is(found));
        EXPECT_FALSE(found->passiveObjectArray.empty());
    }
}

TEST_F(MonsterSkills, TheIceArrowFliesAlongTheCasterAndStrikesOnce) {
    caster->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // facing +x
    engine::Object* g = Enemy(caster->Position() + glm::vec3(3.0f, 0, 0), "Target");
    engine::Object* behind = Enemy(caster->Position() + glm::vec3(-3.0f, 0, 0), "Behind");
    auto skill = Make<quor::IceArrowActiveSkill>(-1);
    AddObject(*skill, 41, kArrow, 1);
    skill->OnStartSkill(0);
    EXPECT_TRUE(skill->IsCoolTime());
    EXPECT_EQ(Out("IceArrow"), 1);  // the arrow is out
    EXPECT_EQ(skill->StepSkill(), SkillInfo::SkillState::NONE);
    Steps(3);
    EXPECT_EQ(Hits(g), 0);  // still on its way: it moves at its mover's speed
    Steps(30);
    EXPECT_EQ(Hits(g), 1);
    EXPECT_EQ(Hits(behind), 0);
    EXPECT_EQ(Out("IceArrow"), 0);  // back at its first hit, as its template says
    // A pool that gives nothing: no arrow.
    skill->passiveObjectArray[0].passiveObjectIndex = 99;
    skill->OnStartSkill(0);
    EXPECT_EQ(Out("IceArrow"), 0);
}

TEST_F(MonsterSkills, MinesGoOnTheTargetsAndOnTheRingInTheirSectors) {
    engine::Object* a = Enemy({4, 0, 4}, "A");
    engine::Object* b = Enemy({-4, 0, 4}, "B");
    auto skill = Make<quor::DombMineSkill>(-9);
    skill->LaunchNum = 4;
    skill->LaunchDuration = 10.0f;
    skill->ValueList({200, 401, 0, 0, 0, 0, 0, 0});
    AddObject(*skill, 42, kMine, 8);
    skill->InTargetObjects(std::make_shared<quor::TargetList>(quor::TargetList{a, b}));
    for (int round = 0; round < 20; ++round) {
        skill->ExcuteSkill();
        const auto& plan = skill->Pending();
        ASSERT_EQ(plan.size(), 4u);
        EXPECT_EQ(plan[0].targetPos, a->Position());
        EXPECT_EQ(plan[1].targetPos, b->Position());
        for (int i = 2; i < 4; ++i) {
            const glm::vec3 d = plan[static_cast<std::size_t>(i)].targetPos - caster->Position();
            EXPECT_FLOAT_EQ(d.y, 1.0f);
            const float r = std::hypot(d.x, d.z);
            EXPECT_GE(r, 2.0f - 1e-4f);
            EXPECT_LE(r, 4.0f + 1e-4f);
            float deg = glm::degrees(std::atan2(d.z, d.x));
            if (deg < 0.0f) deg += 360.0f;
            EXPECT_GE(deg, 90.0f * static_cast<float>(i) - 0.01f) << i;
            EXPECT_LE(deg, 90.0f * static_cast<float>(i + 1) + 0.01f) << i;
        }
    }
    // Laid in the next physics step, which reports LOCK; then nothing is pending.
    EXPECT_EQ(skill->StepSkill(), SkillInfo::SkillState::LOCK);
    EXPECT_TRUE(skill->Pending().empty());
    EXPECT_EQ(Out("DombMine"), 4);
    EXPECT_EQ(skill->StepSkill(), SkillInfo::SkillState::NONE);
    // No mine at all: nothing pending, NONE.
    skill->LaunchNum = 0;
    skill->ExcuteSkill();
    EXPECT_TRUE(skill->Pending().empty());
    EXPECT_EQ(skill->StepSkill(), SkillInfo::SkillState::NONE);
}

TEST_F(MonsterSkills, AMineBlowsUpAfterItsFuseOnlyWithABlast) {
    engine::Object* g = Enemy(caster->Position() + glm::vec3(0, 0, 3), "Target");
    for (const bool withBlast : {true, false}) {
        SCOPED_TRACE(withBlast ? "with a blast" : "without a blast");
        auto skill = Make<quor::DombMineSkill>(-9);
        skill->LaunchNum = 1;
        skill->LaunchDuration = withBlast ? 0.1f : 0.0f;
        AddObject(*skill, withBlast ? 42 : 45, kMine, 1);
        if (withBlast) AddObject(*skill, 43, kBlast, 1);
        skill->InTargetObjects(std::make_shared<quor::TargetList>(quor::TargetList{g}));
        skill->OnStartSkill(0);
        skill->StepSkill();
        ASSERT_EQ(Out("DombMine"), 1);
        const int before = Hits(g);
        Steps(10);
        if (withBlast) {
            EXPECT_EQ(Out("DombMine"), 0);  // the mine is back once its blast exists
            EXPECT_EQ(Hits(g), before + 1);
            EXPECT_EQ(Out("DombMineBlast"), 1);  // the blast lives 2 s
            Steps(110);
            EXPECT_EQ(Out("DombMineBlast"), 0);
        } else {
            EXPECT_EQ(Out("DombMine"), 1);  // never blows up, never leaves by itself
            EXPECT_EQ(Hits(g), before);
        }
    }
}

TEST_F(MonsterSkills, ABlastThePoolCannotGiveIsTriedAgainNextFrame) {
    engine::Object* g = Enemy(caster->Position() + glm::vec3(0, 0, 3), "Target");
    auto skill = Make<quor::DombMineSkill>(-9);
    skill->LaunchNum = 1;
    skill->LaunchDuration = 0.0f;
    AddObject(*skill, 42, kMine, 1);
    AddObject(*skill, 46, kBlast, 0);  // a blast the pool does not have yet
    skill->InTargetObjects(std::make_shared<quor::TargetList>(quor::TargetList{g}));
    skill->OnStartSkill(0);
    skill->StepSkill();
    Steps(3);
    EXPECT_EQ(Out("DombMine"), 1);  // still waiting for its blast
    EXPECT_EQ(Hits(g), 0);
    quor::ObjectPoolMgr::Instance()->PushObject(kBundle, quor::eUnitType::PassiveObject, 46, kBlast, 1,
                                                false);
    Steps(3);
    EXPECT_EQ(Out("DombMine"), 0);
    EXPECT_EQ(Hits(g), 1);
}

TEST_F(MonsterSkills, PendingMinesEndWithTheCastersLife) {
    auto skill = Make<quor::DombMineSkill>(-9);
    skill->LaunchNum = 2;
    skill->ValueList({200, 401, 0, 0, 0, 0, 0, 0});
    AddObject(*skill, 42, kMine, 2);
    skill->OnStartSkill(0);
    ASSERT_EQ(skill->Pending().size(), 2u);
    caster->BeginNewLife();  // back to its pool and out again before the mines were laid
    EXPECT_EQ(skill->StepSkill(), SkillInfo::SkillState::NONE);
    EXPECT_TRUE(skill->Pending().empty());
    EXPECT_EQ(Out("DombMine"), 0);
}

}  // namespace
}  // namespace projectiletest
