/*
 * Drives a character's state machine through the world's steps and checks which requested states
 * it takes. An attack request made with pushAction first shows up in NextState while CurState
 * reads Waiting, and CurState follows once the matching motion shows, hence the StepUntil loops.
 * The gate tests read NextState straight after the request with no step between, so a controller
 * cannot ask for another state first. Characters come from a template, apart from one test that
 * builds a bare object around a controller with hand-picked parameters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/character_action_state.h"
#include "battle/character_information.h"
#include "battle/character_status.h"
#include "battle/self_ctrl.h"
#include "engine/animation_system.h"
#include "engine/animator_controller.h"
#include "engine/nav/nav_mesh_agent.h"
#include "support/battle_fixture.h"

namespace battletest {
namespace {

using quor::CharacterActionState;

class ActionStateTest : public BattleFixture {};

TEST_F(ActionStateTest, ACharacterFromItsTemplateStartsWalkingOnIdle) {
    engine::Object* w = Warrior();
    ASSERT_NE(w, nullptr);
    Steps(3);
    EXPECT_EQ(Act(w)->CurState(), State::Walking);
    EXPECT_EQ(Bridge(w)->AnimStateValue(), Anim::Idle);
    EXPECT_TRUE(Bridge(w)->IsExistNormalSkill());
    EXPECT_TRUE(Bridge(w)->IsExistDownMotion());
    EXPECT_EQ(w->GetComponent<quor::CharacterInformation>()->EnemyTeamName(), "Enemy");
    EXPECT_TRUE(w->GetComponent<engine::nav::NavMeshAgent>()->is_on_nav_mesh());
}

// The normal attack's hit effect comes from the hit-effect row of its attack kind; a kind without a
// row gives -1 (and the hit shows none), not the pool id 0 that nothing fills.
TEST_F(ActionStateTest, TheNormalAttacksHitIndexComesFromItsAttackKindsRow) {
    // Both rows build a new warrior, so the index 6 found for "Normal" cannot linger and hide a
    // failed lookup for "NoSuchKind".
    for (const auto& [kind, index] : {std::pair{"Normal", 6}, std::pair{"NoSuchKind", -1}}) {
        SCOPED_TRACE(kind);
        engine::Object* w = Warrior();
        ASSERT_NE(w, nullptr);
        w->GetComponent<quor::CharacterStatus>()->attackKind = kind;
        Step();
        EXPECT_EQ(w->GetComponent<quor::CharacterActionState>()->AttackDefaultHitIndex(), index);
        world().Destroy(w);
        Step();
    }
}

TEST_F(ActionStateTest, AStateCountsOnlyOnceItsMotionShows) {
    engine::Object* w = Warrior();
    // The machine alone: no controller asks for the next state.
    w->GetComponent<quor::SelfCtrl>()->SetEnabled(false);
    Steps(2);
    // The request takes effect inside the call: the checks up to StepUntil run before another
    // step. While waiting, the state time stays 0 and no animation end is reported, so the Idle
    // motion still playing cannot pass for a finished attack.
    Act(w)->pushAction(State::Attacking);
    EXPECT_EQ(Act(w)->CurState(), State::Waiting);
    EXPECT_EQ(Act(w)->NextState(), State::Attacking);
    EXPECT_EQ(Act(w)->StateTime(), 0.0f);
    EXPECT_FALSE(Act(w)->IsEndAnimation());
    ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Attacking; }, 10));
    EXPECT_EQ(Bridge(w)->AnimStateValue(), Anim::Attack1);
    EXPECT_GT(Act(w)->StateTime(), 0.0f);
    // The swing ends and the combo without a press goes back to Idle (a controller would then ask Walking).
    ASSERT_TRUE(StepUntil([&] { return Bridge(w)->AnimStateValue() == Anim::Idle; }, 60));
    // The length compared is the one of the motion playing now (Idle, 1 s).
    Steps(15);
    EXPECT_TRUE(Act(w)->IsEndAnimation());
}

// A controller with the motions named, for the gate's "no such motion" rows.
nlohmann::json SparseController(bool normalSkill, bool attacking) {
    // json::array keeps the outer level a list although it starts with a single object; push_back
    // then appends further parameters to it.
    nlohmann::json params = nlohmann::json::array({{{"name", "Speed"}, {"type", "float"}}});
    if (normalSkill) params.push_back({{"name", "NormalSkill"}, {"type", "bool"}});
    if (attacking) params.push_back({{"name", "Attacking"}, {"type", "bool"}});
    // The layer has the same single Idle state whatever the arguments, so the parameter list alone
    // makes the difference between the caller's rows.
    return {{"name", "Sparse"},
            {"parameters", params},
            {"layers",
             {{{"name", "Base"},
               {"states", {{{"name", "Idle"}, {"tag", "Idle"}, {"behaviours", {"IdleStateHook"}}}}}}}}};
}

TEST_F(ActionStateTest, TheRequestGate) {
    struct Case {
        const char* name;
        // May be null, in which case the request is made from the plain Walking state.
        std::function<void(engine::Object*, ProbeSkill*)> setup;
        State request;
        State expectNext;  // nextState after the request (unchanged: refused)
    };
    // Forced with ChangeState rather than requested, then stepped until confirmed, so the row's
    // request meets a character really in Hit. A failed ASSERT inside the lambda leaves only the
    // lambda; the row's own checks still run.
    auto intoHit = [this](engine::Object* w, ProbeSkill*) {
        Act(w)->ChangeState(State::Hit);
        ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Hit; }, 10));
    };
    auto intoDown = [this](engine::Object* w, ProbeSkill*) {
        Act(w)->ChangeState(State::Down);
        ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Down; }, 10));
    };
    // Waits until the attack is confirmed. The "while waiting" rows push the same request but take
    // no step, which leaves CurState at Waiting instead.
    auto intoAttack = [this](engine::Object* w, ProbeSkill*) {
        Act(w)->pushAction(State::Attacking);
        ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Attacking; }, 10));
    };
    // The mana rows fix the boundary: with a cost of 30, 29 MP refuses the skill and NextState
    // stays Walking, while exactly 30 MP lets it through. The waiting rows show that a pending
    // attack holds off a skill but gives way to Walking.
    const Case cases[] = {
        {"walking from walking", nullptr, State::Walking, State::Walking},
        {"a skill from walking", nullptr, State::NormalSkill, State::NormalSkill},
        {"a skill while cooling", [](engine::Object*, ProbeSkill* s) { s->OnStartSkill(0); },
         State::NormalSkill, State::Walking},
        {"a skill with too little mana",
         [this](engine::Object* w, ProbeSkill* s) {
             s->UseMana = 30;
             Status(w)->MP(29);
         },
         State::NormalSkill, State::Walking},
        {"a skill with just enough mana",
         [this](engine::Object* w, ProbeSkill* s) {
             s->UseMana = 30;
             Status(w)->MP(30);
         },
         State::NormalSkill, State::NormalSkill},
        {"a skill while attacking", intoAttack, State::NormalSkill, State::Attacking},
        {"a skill while waiting",
         [this](engine::Object* w, ProbeSkill*) { Act(w)->pushAction(State::Attacking); }, State::NormalSkill,
         State::Attacking},
        {"walking while waiting replaces the request",
         [this](engine::Object* w, ProbeSkill*) { Act(w)->pushAction(State::Attacking); }, State::Walking,
         State::Walking},
        {"walking while flinching", intoHit, State::Walking, State::Hit},
        {"an attack while flinching", intoHit, State::Attacking, State::Hit},
        {"walking while knocked down", intoDown, State::Walking, State::Down},
        {"chasing from walking", nullptr, State::Chasing, State::Chasing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object* w = Warrior();
        ProbeSkill* skill = AddSkill(w, State::NormalSkill, "slash", 101);
        Steps(2);
        if (c.setup) c.setup(w, skill);
        // Read after the setup, so for the row "a skill while waiting" this is Waiting, not
        // Walking.
        const State before = Act(w)->CurState();
        Act(w)->pushAction(c.request);
        EXPECT_EQ(Act(w)->NextState(), c.expectNext);
        // A refusal must leave the current state alone as well as the next one. Accepted requests
        // skip this check because they may move CurState, for example to Waiting.
        if (c.expectNext != c.request) {
            EXPECT_EQ(Act(w)->CurState(), before);
        }
        world().Destroy(w);
        Step();
    }
}

TEST_F(ActionStateTest, WithoutASkillMotionASkillRequestBecomesAnAttackOrIsDropped) {
    struct Case {
        bool normalSkill, attacking;
        State expectNext;
    };
    // The first row asks for NormalSkill, the other two for Skill1. Without the NormalSkill
    // parameter, Skill1 turns into Attacking if that parameter exists; with neither, the request
    // is dropped and NextState stays Walking.
    const Case cases[] = {
        {true, true, State::NormalSkill},
        {false, true, State::Attacking},
        {false, false, State::Walking},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("NormalSkill ") + (c.normalSkill ? "yes" : "no") + ", Attacking " +
                     (c.attacking ? "yes" : "no"));
        engine::Object* o = world().CreateObject("Bare");
        auto controller = engine::AnimatorController::FromJson(SparseController(c.normalSkill, c.attacking));
        ASSERT_TRUE(controller.ok());
        // The sparse controller's Idle state names IdleStateHook, so the hooks are registered
        // before the animator is given that controller.
        quor::CharaAnimation::RegisterStateHooks(engine::Animation(world()));
        o->AddComponent<engine::Animator>()->SetController(*controller);
        auto* state = o->AddComponent<CharacterActionState>();
        o->AddComponent<quor::CharacterStatus>();
        o->AddComponent<quor::CharaAnimation>();
        o->AddComponent<quor::QUORSkillController>();
        Steps(2);
        ASSERT_EQ(state->CurState(), State::Walking);
        // Skill1 too: the normal skill's motion decides for all four.
        state->pushAction(c.normalSkill ? State::NormalSkill : State::Skill1);
        EXPECT_EQ(state->NextState(), c.expectNext == State::NormalSkill ? State::NormalSkill : c.expectNext);
        world().Destroy(o);
        Step();
    }
}

}  // namespace
}  // namespace battletest
