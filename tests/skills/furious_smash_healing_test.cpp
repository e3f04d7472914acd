#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "projectile_fixture.h"
#include "skills/furious_smash_skill.h"
#include "skills/healing_skill.h"

namespace projectiletest {
namespace {

using quor::FuriousSmashSkill;
using quor::HealingSkill;
using SkillState = quor::SkillInfo::SkillState;
using battletest::State;

class SpecialSkillFixture : public ProjectileFixture {
protected:
    void AddObject(quor::SkillInfo& skill, int poolId, const std::string& path, int copies = 6) {
        quor::ObjectPoolMgr::Instance()->PushObject(kBundle, quor::eUnitType::PassiveObject, poolId, path,
                                                    copies, false);
        quor::SkillInfo::SkillPassiveObject spo;
        spo.passiveObjectIndex = poolId;
        spo.passiveObject1 = Tpl(path);
        skill.passiveObjectArray.push_back(spo);
    }
    // The active objects named `name`.
    std::vector<engine::Object*> Out(const std::string& name) {
        std::vector<engine::Object*> out;
        for (auto* a : world().FindComponents<quor::PassiveObjectAttackArea>())
            if (a->object().name() == name && a->object().ActiveInHierarchy()) out.push_back(&a->object());
        return out;
    }
};

class FuriousSmashTest : public SpecialSkillFixture {
protected:
    FuriousSmashTest() {
        targets = std::make_shared<quor::TargetList>();
        skill = std::make_unique<FuriousSmashSkill>();
        skill->ParentObject(caster);
        skill->InTargetObjects(targets);
        skill->SkillIndex = -11;
        skill->LaunchNum = 4;
        skill->ValueList({150, 300});
        AddObject(*skill, 61, "skill/common/SmashMarker.tpl");
        AddObject(*skill, 62, "skill/common/SmashBurst.tpl");
        AddObject(*skill, 63, "skill/common/SmashStrike.tpl");
    }
    void Begin(std::vector<engine::Object*> list) {
        targets->Clear();
        for (auto* o : list) targets->Append(o);
        skill->InitState();
        skill->InitAfterState();
    }

    std::shared_ptr<quor::TargetList> targets;
    std::unique_ptr<FuriousSmashSkill> skill;
};

TEST_F(FuriousSmashTest, MarksTargetsThenSectorsAndStrikesEveryMarkAtOnce) {
    engine::Object* a = Enemy({4, 0, 6}, "A");
    engine::Object* b = Enemy({-3, 0, 5}, "B");
    const glm::vec3 pa = a->Position();
    const glm::vec3 pb = b->Position();
    Begin({a, b});
    const auto& marks = skill->Targets();
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].targetPos, pa);
    EXPECT_EQ(marks[1].targetPos, pb);
    const glm::vec3 c = caster->Position();
    for (std::size_t i = 2; i < 4; ++i) {
        const glm::vec3 d = marks[i].targetPos - c;
        EXPECT_NEAR(d.y, 1.0f, 1e-5f);
        float theta = glm::degrees(std::atan2(d.z, d.x));
        if (theta < 0.0f) theta += 360.0f;
        EXPECT_GE(theta, 90.0f * static_cast<float>(i) - 1e-3f);
        EXPECT_LE(theta, 90.0f * static_cast<float>(i + 1) + 1e-3f);
        const float r = std::hypot(d.x, d.z);
        EXPECT_GE(r, 1.5f - 1e-4f);
        EXPECT_LT(r, 3.0f);
    }
    // Each point carries a marker there; the skill is pending.
    ASSERT_EQ(Out("SmashMarker").size(), 4u);
    for (const auto& m : marks) EXPECT_EQ(m.targetObj->Position(), m.targetPos);
    EXPECT_EQ(skill->StepSkill(), SkillState::LOCK);

    // A target that moves away is not at its strike: the strikes land on the marked points.
    Place(a, {8, 0, 8});
    skill->OnStartSkill(0);
    EXPECT_TRUE(Out("SmashMarker").empty());
    ASSERT_EQ(Out("SmashBurst").size(), 1u);
    EXPECT_EQ(Out("SmashBurst").front()->Position(), c);
    const auto strikes = Out("SmashStrike");
    ASSERT_EQ(strikes.size(), 4u);
    EXPECT_EQ(strikes[0]->Position(), pa);
    EXPECT_EQ(skill->StepSkill(), SkillState::NONE);
    // The strikes have no owner and no record: the damage belongs to their templates (ours deal
    // none), so B, standing in its strike, is not hit.
    Steps(5);
    EXPECT_EQ(Hits(b), 0);
    // They go back to the pool after their particle time (0.4 s).
    Steps(25);
    EXPECT_TRUE(Out("SmashStrike").empty());
    EXPECT_TRUE(Out("SmashBurst").empty());
}

TEST_F(FuriousSmashTest, AnInterruptedMotionRemovesItsMarksAndStrikesNothing) {
    engine::Object* a = Enemy({4, 0, 6}, "A");
    Status(caster)->MP(100);
    skill->UseMana = 30;
    const int mp = Status(caster)->MP();
    Begin({a});
    // Mana is taken at the start of the cast, whatever follows.
    EXPECT_EQ(Status(caster)->MP(), mp - 30);
    EXPECT_EQ(Out("SmashMarker").size(), 4u);
    skill->Endstate(State::Skill1, State::Hit);
    EXPECT_TRUE(Out("SmashMarker").empty());
    EXPECT_EQ(skill->StepSkill(), SkillState::NONE);
    skill->OnStartSkill(0);
    EXPECT_TRUE(Out("SmashStrike").empty());
    EXPECT_EQ(Status(caster)->MP(), mp - 30);
}

TEST_F(FuriousSmashTest, MissingValuesObjectsOrPoolsStopTheirStepWithoutACrash) {
    engine::Object* a = Enemy({4, 0, 6}, "A");
    // No Etc1/Etc2: the target's point is marked, the random points are not.
    skill->ValueList({});
    Begin({a});
    EXPECT_EQ(skill->Targets().size(), 1u);
    skill->Endstate(State::Skill1, State::Walking);

    // An empty marker pool: the points stay marked without a marker, and are still struck.
    skill->ValueList({150, 300});
    skill->passiveObjectArray[0].passiveObjectIndex = 99;  // no such pool
    Begin({a});
    ASSERT_EQ(skill->Targets().size(), 4u);
    for (const auto& m : skill->Targets()) EXPECT_FALSE(m.targetObj);
    skill->OnStartSkill(0);
    EXPECT_EQ(Out("SmashStrike").size(), 4u);

    // Fewer than three passive objects: the launch does nothing (the marks stay until the end).
    skill->passiveObjectArray.pop_back();
    skill->passiveObjectArray[0].passiveObjectIndex = 61;
    Steps(25);
    Begin({a});
    skill->OnStartSkill(0);
    EXPECT_TRUE(Out("SmashStrike").empty());
    EXPECT_TRUE(Out("SmashBurst").empty());
    EXPECT_EQ(skill->StepSkill(), SkillState::LOCK);
    skill->Endstate(State::Skill1, State::Walking);
    EXPECT_TRUE(Out("SmashMarker").empty());

    // LaunchNum 0 or below marks nothing (no sector is divided by it).
    skill->LaunchNum = 0;
    Begin({});
    EXPECT_TRUE(skill->Targets().empty());
    skill->LaunchNum = 4;
    // No passive objects: no marks at all.
    skill->passiveObjectArray.clear();
    Begin({a});
    EXPECT_TRUE(skill->Targets().empty());
}

TEST_F(FuriousSmashTest, ACasterReusedFromItsPoolLeavesNoMarkBehind) {
    engine::Object* a = Enemy({4, 0, 6}, "A");
    Begin({a});
    ASSERT_EQ(Out("SmashMarker").size(), 4u);
    caster->BeginNewLife();
    skill->ParentObject(caster);
    EXPECT_EQ(skill->StepSkill(), SkillState::NONE);
    EXPECT_TRUE(Out("SmashMarker").empty());
}

class HealingTest : public SpecialSkillFixture {
protected:
    HealingTest() {
        allies = std::make_shared<quor::TargetList>();
        skill = std::make_unique<HealingSkill>();
        skill->ParentObject(caster);
        skill->OurTeamObjects(allies);
        skill->SkillIndex = -12;
        AddObject(*skill, 71, "skill/common/HealEffect.tpl");
    }
    engine::Object* Ally(const glm::vec3& at, const std::string& name, int hp, int maxHp) {
        engine::Object* o = Make("character/battle/BattleWarrior.tpl", at, name);
        Status(o)->MAX_HP(maxHp);
        Status(o)->HP(hp);
        allies->Append(o);
        return o;
    }
    void Cast(int launchNum) {
        skill->LaunchNum = launchNum;
        skill->InitState();
        skill->OnStartSkill(0);
    }

    std::shared_ptr<quor::TargetList> allies;
    std::unique_ptr<HealingSkill> skill;
};

TEST_F(HealingTest, TheLowestHurtAllyTakesEveryHealOfTheCastInTheNextStep) {
    engine::Object* low = Ally({3, 0, 3}, "Low", 300, 1000);
    engine::Object* mid = Ally({-3, 0, 3}, "Mid", 500, 1000);
    Status(caster)->MAX_HP(1000);
    Status(caster)->HP(100);
    Cast(2);
    ASSERT_EQ(skill->Heals().size(), 2u);
    // Planned, not yet applied.
    EXPECT_EQ(Status(low)->HP(), 300);
    EXPECT_EQ(skill->StepSkill(), SkillState::LOCK);
    EXPECT_EQ(Status(low)->HP(), 700);
    EXPECT_EQ(Status(mid)->HP(), 500);
    EXPECT_EQ(Status(caster)->HP(), 100);
    EXPECT_EQ(skill->StepSkill(), SkillState::NONE);
    // The ally list was sorted in place: the healed first.
    EXPECT_EQ(allies->front().Get(), low);
    // Each heal showed an effect at the healed character, half its collider's height up.
    const auto effects = Out("HealEffect");
    ASSERT_EQ(effects.size(), 2u);
    const float half = low->GetComponent<engine::physics::Collider>()->bounds().extents.y;
    EXPECT_NEAR(effects[0]->Position().x, low->Position().x, 1e-5f);
    EXPECT_NEAR(effects[0]->Position().y, half, 1e-5f);
    EXPECT_NEAR(effects[0]->Position().z, low->Position().z, 1e-5f);
}

TEST_F(HealingTest, UnhurtAlliesLeaveOneHealForTheCasterAndHealsAreCapped) {
    Ally({3, 0, 3}, "Full1", 1000, 1000);
    Ally({-3, 0, 3}, "Full2", 1000, 1000);
    Status(caster)->MAX_HP(999);
    Status(caster)->HP(500);
    Cast(3);
    ASSERT_EQ(skill->Heals().size(), 1u);
    skill->StepSkill();
    EXPECT_EQ(Status(caster)->HP(), 699);  // 999 * 0.2 gives 199
    Status(caster)->HP(900);
    Cast(3);
    skill->StepSkill();
    EXPECT_EQ(Status(caster)->HP(), 999);  // never above the maximum
    // An empty entry sorts first and chooses nobody, not even the caster.
    allies->Append(nullptr);
    Status(caster)->HP(500);
    Cast(3);
    EXPECT_TRUE(skill->Heals().empty());
    EXPECT_EQ(allies->front().Get(), nullptr);
    allies->EraseFront();
    // No ally list at all: the caster.
    allies->Clear();
    Status(caster)->HP(100);
    Cast(1);
    skill->StepSkill();
    EXPECT_EQ(Status(caster)->HP(), 299);
}

TEST_F(HealingTest, NoObjectsNoPoolOrACasterInANewLifeHealsNobody) {
    engine::Object* low = Ally({3, 0, 3}, "Low", 300, 1000);
    // An empty heal-effect pool: the heal is not applied.
    skill->passiveObjectArray[0].passiveObjectIndex = 98;
    Cast(1);
    skill->StepSkill();
    EXPECT_EQ(Status(low)->HP(), 300);
    // No passive object: nothing planned.
    skill->passiveObjectArray.clear();
    Cast(2);
    EXPECT_TRUE(skill->Heals().empty());
    EXPECT_EQ(skill->StepSkill(), SkillState::NONE);
    // Planned, then the caster's object begins a new life: the plan is dropped.
    AddObject(*skill, 71, "skill/common/HealEffect.tpl");
    Cast(1);
    ASSERT_EQ(skill->Heals().size(), 1u);
    caster->BeginNewLife();
    skill->ParentObject(caster);
    EXPECT_EQ(skill->StepSkill(), SkillState::NONE);
    EXPECT_EQ(Status(low)->HP(), 300);
}

}  // namespace
}  // namespace projectiletest
