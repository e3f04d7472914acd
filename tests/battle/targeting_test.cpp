#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/sence_search_area.h"
#include "engine/physics/collider.h"
#include "support/battle_fixture.h"

namespace battletest {
namespace {

using quor::CharacterActionState;

class TargetingTest : public BattleFixture {
protected:
    Strings Names(const quor::TargetList& list) {
        Strings out;
        for (const auto& r : list) out.push_back(r ? r->name() : "<gone>");
        return out;
    }
};

TEST_F(TargetingTest, TheSphereSensesEnemiesAndAlliesAndTheListsSortNearestFirst) {
    engine::Object* w = Warrior();
    // Made far first, near last: the sensed order is not the distance order.
    engine::Object* far = Goblin({0, 0, 4.5f}, "GoblinFar");
    engine::Object* mid = Goblin({3, 0, 0}, "GoblinMid");
    engine::Object* near = Goblin({-1.5f, 0, 0}, "GoblinNear");
    engine::Object* out = Goblin({0, 0, -9}, "GoblinOut");
    engine::Object* ally = Make("character/battle/BattleWarrior.tpl", {1, 0, 1}, "Ally");
    Steps(3);
    const auto& targets = Act(w)->AttackTargets();
    ASSERT_EQ(targets.size(), 3u) << testing::PrintToString(Names(targets));
    EXPECT_EQ(Names(Act(w)->MyTeams()), Strings{"Ally"});  // never itself, never an enemy
    // Goblins sense the warrior and the ally as their targets, each other as allies.
    EXPECT_EQ(Act(near)->AttackTargets().size(), 2u);
    EXPECT_EQ(Names(Act(out)->AttackTargets()), Strings{});

    // No clicked target: nearest first, and the nearest becomes the clicked one.
    Act(w)->SetAttackTarget();
    EXPECT_EQ(Names(targets), (Strings{"GoblinNear", "GoblinMid", "GoblinFar"}));
    EXPECT_EQ(Act(w)->ClickedTarget(), near);
    EXPECT_EQ(Act(w)->MainAttackTarget(), near);

    // A clicked target comes first, the others nearest first.
    Act(w)->ClickedTarget(far);
    Act(w)->SetAttackTarget();
    EXPECT_EQ(Names(targets), (Strings{"GoblinFar", "GoblinNear", "GoblinMid"}));

    // The dead and the missing are removed; a dead clicked target is forgotten.
    Status(far)->Hp_ = 0;
    world().Destroy(mid);
    Step();
    Act(w)->SetAttackTarget();
    EXPECT_EQ(Act(w)->ClickedTarget(), near);
    EXPECT_EQ(Names(targets), Strings{"GoblinNear"});

    // Leaving the sphere removes; coming into it adds.
    near->SetPosition({0, 0, 12});
    near->GetComponent<engine::nav::NavMeshAgent>()->Warp({0, 0, 12});
    out->GetComponent<engine::nav::NavMeshAgent>()->Warp({0, 0, 2});
    Steps(2);
    EXPECT_EQ(Names(targets), Strings{"GoblinOut"});
    (void)ally;
}

// The sphere keeps what it reads of its character (state, information, root) only while nothing
// is switched, made or destroyed: a state put in place of the old one hears the next due stay.
TEST_F(TargetingTest, TheSphereReportsToTheStateItsCharacterHasNow) {
    engine::Object* w = Warrior();
    engine::Object* ally = Make("character/battle/BattleWarrior.tpl", {1, 0, 1}, "Ally");
    Goblin({2, 0, 0});
    Steps(3);
    ASSERT_EQ(Names(Act(w)->AttackTargets()), Strings{"Goblin"});
    CharacterActionState* old = Act(w);
    auto* fresh = w->AddComponent<CharacterActionState>();
    world().Destroy(old);
    ASSERT_TRUE(StepUntil([&] { return !fresh->AttackTargets().empty() && !fresh->MyTeams().empty(); }, 300));
    EXPECT_EQ(Names(fresh->AttackTargets()), Strings{"Goblin"});
    EXPECT_EQ(Names(fresh->MyTeams()), Strings{"Ally"});  // never the warrior itself
    (void)ally;
}

TEST_F(TargetingTest, ListOperationsAndTheirEdgeCases) {
    engine::Object* w = Warrior();
    engine::Object* g = Goblin({0, 0, 20});
    engine::Object* statue = world().CreateObject("Statue");  // no status: never a target
    Steps(2);
    CharacterActionState* s = Act(w);
    s->PushAttackTarget(statue);
    s->PushAttackTarget(nullptr);
    s->PushAttackTarget(g);
    s->PushAttackTarget(g);
    EXPECT_EQ(Names(s->AttackTargets()), Strings{"Goblin"});
    s->PushMyTeam(statue);  // no action state
    EXPECT_TRUE(s->MyTeams().empty());

    // One dead entry: sorting keeps it (fewer than two), the main target drops it.
    Status(g)->Hp_ = 0;
    s->SortAttackTarget();
    EXPECT_EQ(s->AttackTargets().size(), 1u);
    EXPECT_EQ(s->MainAttackTarget(), nullptr);
    EXPECT_TRUE(s->AttackTargets().empty());

    // A dead character is not taken in; clearing the clicked target removes it from the list.
    Status(g)->Hp_ = 50;
    s->PushAttackTarget(g);
    s->ClickedTarget(g);
    s->ClickedTarget(nullptr);
    EXPECT_TRUE(s->AttackTargets().empty());
    Act(g)->ChangeState(State::Died);
    ASSERT_TRUE(StepUntil([&] { return Act(g)->CurState() == State::Died; }, 20));
    s->PushAttackTarget(g);
    EXPECT_TRUE(s->AttackTargets().empty());

    // IsLive.
    EXPECT_FALSE(CharacterActionState::IsLive(nullptr));
    EXPECT_TRUE(CharacterActionState::IsLive(statue));
    statue->SetActive(false);
    EXPECT_FALSE(CharacterActionState::IsLive(statue));
}

TEST_F(TargetingTest, EqualDistancesSortByAStableKeyNotByChance) {
    engine::Object* w = Warrior();
    // Four goblins at the same distance, sensed in collider order.
    const glm::vec3 places[] = {{2, 0, 0}, {-2, 0, 0}, {0, 0, 2}, {0, 0, -2}};
    Strings expected;
    for (int i = 0; i < 4; ++i) {
        Inert(Goblin(places[i], "G" + std::to_string(i)));
        expected.push_back("G" + std::to_string(i));
    }
    Steps(3);
    // The first sort picks G0 as the clicked target; later ones keep it first and the rest in order.
    for (int round = 0; round < 3; ++round) {
        Act(w)->SetAttackTarget();
        EXPECT_EQ(Names(Act(w)->AttackTargets()), expected);
    }
    EXPECT_EQ(Act(w)->ClickedTarget()->name(), "G0");
}

// After each attack the AI takes its main target off the list, and only the sphere's next due stay
// on that character's collider brings it back. The sphere's one countdown falls due on one
// collider inside at each check; among colliders that can never be targets (the goblin's hit body,
// statues tagged as enemies without a status) the goblin beside the warrior is reported again
// within a few checks, each time, however many of them stand inside.
TEST_F(TargetingTest, ACharacterBesideCollidersThatAreNeverTargetsIsReportedAgainWithinAFewChecks) {
    for (int statues = 0; statues <= 4; ++statues) {
        SCOPED_TRACE(testing::Message() << statues << " statues");
        engine::Object* w = Inert(Warrior());
        engine::Object* g = Inert(Goblin({2, 0, 0}));
        std::vector<engine::Object*> made{w, g};
        for (int i = 0; i < statues; ++i) {
            engine::Object* statue = world().CreateObject("Statue" + std::to_string(i));
            statue->SetTag("Enemy");
            statue->SetPosition({-1.0f, 0.0f, 1.0f - static_cast<float>(i)});
            statue->AddComponent<engine::physics::BoxCollider>()->SetSize(glm::vec3(0.5f));
            made.push_back(statue);
        }
        ASSERT_TRUE(StepUntil([&] { return !Act(w)->AttackTargets().empty(); }, 10));
        // A minute of steps (a check every 0.5 s: 25 steps), the goblin taken off at once each time.
        constexpr int kStepsPerCheck = 25;
        int reports = 0, last = 0, longest = 0;
        for (int step = 1; step <= 3000; ++step) {
            Step();
            if (Act(w)->AttackTargets().empty()) continue;
            EXPECT_EQ(Names(Act(w)->AttackTargets()), Strings{"Goblin"});
            Act(w)->RemoveAttackTarget(g);
            longest = std::max(longest, step - last);
            last = step;
            ++reports;
        }
        longest = std::max(longest, 3000 - last);
        EXPECT_LE(longest, 12 * kStepsPerCheck) << reports << " reports";
        EXPECT_GE(reports, 12);
        for (engine::Object* o : made) world().Destroy(o);
        Step();
    }
}

TEST_F(TargetingTest, TheSensingRadius) {
    engine::Object* w = Warrior();
    AddSkill(w, State::NormalSkill, "slash", 101)->Scope = 7.0f;
    Steps(2);
    auto* area = w->GetComponentInChildren<quor::SenceSearchArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_FLOAT_EQ(area->ScopeRadius(), 5.0f);
    // A skill's start sets its scope (ZyrQira2); a state without a skill of its own gives 4.
    Act(w)->pushAction(State::NormalSkill);
    EXPECT_FLOAT_EQ(area->ScopeRadius(), 7.0f);
    EXPECT_FLOAT_EQ(w->GetComponentInChildren<engine::physics::SphereCollider>()->radius(), 7.0f);
    ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Walking; }, 100));
    AddSkill(w, State::Skill2, "other", 102, quor::eCLASS_TYPE::CLASS_Sorcerer);
    Act(w)->SetScope(4.0f);
    EXPECT_FLOAT_EQ(area->ScopeRadius(), 4.0f);

    // On tower floors the sphere starts at 15.
    quor::AppMgr::Instance()->ConfigData()->GameType = quor::eGameType::DivazudeDevud;
    engine::Object* tower = Warrior({10, 0, 10});
    Steps(2);
    EXPECT_FLOAT_EQ(tower->GetComponentInChildren<quor::SenceSearchArea>()->ScopeRadius(), 15.0f);
}

TEST_F(TargetingTest, SettingTheClassFillsAnEmptySkillListOnce) {
    int calls = 0;
    CharacterActionState::SetSkillFactory(
        [&](quor::QUORSkillController& c, quor::eCLASS_TYPE cls, engine::Object* character) {
            ++calls;
            auto s = std::make_unique<ProbeSkill>(nullptr);
            s->ClassType = cls;
            s->ParentObject(character);
            c.GetSkillInfo().push_back(std::move(s));
        });
    engine::Object* g = Goblin({0, 0, 0});
    Act(g)->ClassType(quor::eCLASS_TYPE::CLASS_Archer);
    Act(g)->ClassType(quor::eCLASS_TYPE::CLASS_Sorcerer);  // the list is not empty any more
    CharacterActionState::SetSkillFactory(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Act(g)->ClassType(), quor::eCLASS_TYPE::CLASS_Sorcerer);
    auto& list = g->GetComponent<quor::QUORSkillController>()->GetSkillInfo();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->ClassType, quor::eCLASS_TYPE::CLASS_Archer);
}

}  // namespace
}  // namespace battletest
