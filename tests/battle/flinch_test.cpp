/*
 * Checks how a character reacts to being hit: turning, knock-back, hit stop, super armour, state
 * confirmation, death and camera shake. A typical test places a warrior and a goblin, steps the
 * world so their components are running, calls Damage to record the hit and then ChangeState to
 * begin the flinch. A requested state appears in NextState first and reaches CurState some steps
 * later, so the tests use StepUntil or count steps between the two. Steps last 0.02 s of game
 * time.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "battle/main_camera_shake.h"
#include "core/global_timer.h"
#include "engine/animation_system.h"
#include "engine/animator_controller.h"
#include "support/battle_fixture.h"

namespace battletest {
namespace {

using quor::AttackArea;
using quor::CharacterActionState;

// Writes the named messages its object receives into a shared log, with the receiver's name.
class MessageLog : public engine::Component {
public:
    // Registers one handler per name. Each handler copies its name, because the loop's reference
    // does not outlive the constructor, and appends an entry such as "Goblin EndOfHit". The log is
    // held jointly with the test, which can read it whatever happens to the object.
    MessageLog(std::shared_ptr<Strings> log, Strings names) : log_(std::move(log)) {
        for (const auto& n : names)
            OnMessage(n, [this, n](engine::Component& self, const engine::MessageArg&) {
                log_->push_back(self.object().name() + " " + n);
            });
    }

private:
    std::shared_ptr<Strings> log_;
};

class FlinchTest : public BattleFixture {
protected:
    // The defaults describe a plain hit that neither pushes the target nor freezes its motion.
    // KnockBack is in hundredths of a unit, as the 150 that moves a goblin 1.5 units shows;
    // HitDelay is in seconds.
    AttackArea::AttackInfo Hit(engine::Object* attacker, int knockBack = 0, float hitDelay = 0.0f) {
        AttackArea::AttackInfo a;
        a.attacker = attacker;
        a.attackKind = "Normal";
        a.KnockBack = knockBack;
        a.HitDelay = hitDelay;
        return a;
    }
};

TEST_F(FlinchTest, KnockBackGoesAwayFromTheAttackerAndTheFlinchEndsOnArrival) {
    engine::Object* w = Warrior({0, 0, 3});
    engine::Object* g = Inert(Goblin({0, 0, 0}));
    // The attacker stands along +Z, so starting at a right angle to it makes the turn in Damage
    // visible.
    g->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // looking along +X
    auto msgs = std::make_shared<Strings>();
    g->AddComponent<MessageLog>(msgs, Strings{"EndOfHit", "StartBlink"});
    Steps(2);
    auto hit = Hit(w, 150, 0.0f);
    Act(g)->Damage(hit);
    // It turned to face the attacker.
    EXPECT_NEAR(g->Forward().z, 1.0f, 1e-4f);
    // The hit direction points from the attacker to the target, opposite to the new facing.
    EXPECT_NEAR(Act(g)->HitDirection().z, -1.0f, 1e-4f);
    EXPECT_EQ(Act(g)->GET_ATTACK_TO_ME_OBJECT(), w);
    Act(g)->ChangeState(State::Hit);
    // 1.5 units behind it, away from the attacker.
    EXPECT_NEAR(Move(g)->TargetPos().z, -1.5f, 1e-3f);
    EXPECT_NEAR(Move(g)->TargetPos().x, 0.0f, 1e-3f);
    // ChangeState only requests the flinch; CurState follows within a few steps, and goes back to
    // Walking when the knock-back is over.
    ASSERT_TRUE(StepUntil([&] { return Act(g)->CurState() == State::Hit; }, 5));
    ASSERT_TRUE(StepUntil([&] { return Act(g)->CurState() == State::Walking; }, 200));
    // The wide tolerance allows the flinch to end before the exact target point is reached.
    EXPECT_NEAR(g->Position().z, -1.5f, 0.55f);
    EXPECT_NE(std::find(msgs->begin(), msgs->end(), "Goblin EndOfHit"), msgs->end());
    // The flinch must leave no changed speed behind, or the goblin would go on walking with it.
    EXPECT_FLOAT_EQ(Move(g)->Speed(), Act(g)->WalkSpeed());
}

TEST_F(FlinchTest, AZeroLengthDirectionKeepsTheFacing) {
    engine::Object* w = Warrior({2, 0, 2});
    engine::Object* g = Inert(Goblin({2, 0, 2}));  // the attacker stands exactly on it
    // A facing of 30 degrees shows a reset: the dot product of two unit quaternions is the cosine
    // of half the angle between them, so falling back to no rotation would give cos 15 = 0.966 and
    // not 1.
    const glm::quat facing = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    g->SetRotation(facing);
    Steps(2);
    auto hit = Hit(w);
    Act(g)->Damage(hit);
    EXPECT_NEAR(glm::dot(g->Rotation(), facing), 1.0f, 1e-5f);
    Move(g)->SetDirection(glm::vec3(0, 3, 0));  // straight up: no ground part
    EXPECT_NEAR(glm::dot(g->Rotation(), facing), 1.0f, 1e-5f);
    // Normalising a zero vector would divide by zero and put NaN in the rotation, which then
    // spreads to everything computed from it.
    EXPECT_TRUE(std::isfinite(g->Forward().x));
}

TEST_F(FlinchTest, HitStopFreezesTheMotionForItsTime) {
    engine::Object* w = Warrior({0, 0, 3});
    engine::Object* g = Goblin({0, 0, 0});
    Steps(2);
    // The 0.1 s delay covers five steps, so the checks below fall once inside it and once after
    // it.
    auto hit = Hit(w, 0, 0.1f);
    Act(g)->Damage(hit);
    Act(g)->ChangeState(State::Hit);
    ASSERT_TRUE(StepUntil([&] { return Act(g)->CurState() == State::Hit; }, 5))
        << static_cast<int>(Act(g)->CurState()) << " " << static_cast<int>(Bridge(g)->AnimStateValue());
    Step();
    auto* animator = g->GetComponent<engine::Animator>();
    EXPECT_FALSE(animator->enabled());
    const float frozen = animator->GetCurrentStateInfo(0).normalized_time;
    Steps(3);
    EXPECT_FALSE(animator->enabled());
    // An equal normalised time three steps later proves that the motion stood still, beyond the
    // switch being off.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalized_time, frozen);
    Steps(3);  // 0.12 s in all
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(Act(g)->DelayTime(), 0.0f);
}

TEST_F(FlinchTest, AnAnimatorSwitchedOffOutsideAFlinchIsOnAgainAtTheNextStep) {
    struct Case {
        const char* what;
        int stepsBefore;  // steps in which no switch moved before it is switched off
        int times;        // switched off again after each step
    };
    const Case cases[] = {
        {"at the first step", 0, 1},
        {"after quiet steps", 6, 1},
        {"again after each step", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Object* g = Inert(Goblin({0, 0, 0}));
        auto* animator = g->GetComponent<engine::Animator>();
        Steps(2 + c.stepsBefore);
        // Walking confirms that no flinch is running, since during a hit stop the animator is off
        // on purpose.
        ASSERT_EQ(Act(g)->CurState(), State::Walking);
        for (int i = 0; i < c.times; ++i) {
            // It has to be on before it is switched off, so that each round tests one recovery and
            // not the result of an earlier one.
            ASSERT_TRUE(animator->enabled());
            animator->SetEnabled(false);
            Step();
            EXPECT_TRUE(animator->enabled()) << "time " << i;
        }
        world().Destroy(g);
        Step();
    }
}

TEST_F(FlinchTest, SuperArmour) {
    struct Case {
        const char* name;
        bool mode;
        float rate;
        int flinches;
        // Seconds of armour left right after the flinches. No step runs between them and the
        // check, so a fresh 8 s has not begun to run down.
        float expectArmour;
        int expectCount;
    };
    const Case cases[] = {
        {"five counted flinches start nothing", true, 0.0f, 5, 0.0f, 5},
        {"the sixth starts 8 s and resets the count", true, 0.0f, 6, 8.0f, 0},
        {"a draw below the rate starts it at once", true, 100.0f, 1, 8.0f, 1},
        {"without the mode never", false, 100.0f, 7, 0.0f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object* g = Goblin({0, 0, 0});
        Steps(2);
        Act(g)->isSuperArmorMode = c.mode;
        Act(g)->superArmorRate = c.rate;
        // Each request counts as a flinch at once, without waiting for the state to be confirmed.
        // With rate 0 the draw starts nothing, so the count alone decides: five leave it at 5, the
        // sixth starts the armour and sets it to 0. Armour won by the draw leaves the count at 1.
        for (int i = 0; i < c.flinches; ++i) Act(g)->ChangeState(State::Hit);
        EXPECT_FLOAT_EQ(Act(g)->SuperArmorTime(), c.expectArmour);
        EXPECT_EQ(Act(g)->HitCount(), c.expectCount);
        world().Destroy(g);
        Step();
    }
    // The armour runs down in game time and keeps the facing while it lasts.
    engine::Object* w = Warrior({0, 0, 3});
    engine::Object* g = Goblin({0, 0, 0});
    Steps(2);
    Act(g)->superArmorRate = 100.0f;
    Act(g)->ChangeState(State::Hit);
    Steps(50);  // 1 s
    // 50 steps of 0.02 s take 1 s from the 8 s.
    EXPECT_NEAR(Act(g)->SuperArmorTime(), 7.0f, 1e-3f);
    const glm::quat before = g->Rotation();
    auto hit = Hit(w);
    Act(g)->Damage(hit);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(g->Rotation(), before)), 1.0f, 1e-5f);
}

TEST_F(FlinchTest, TheConfirmationTimesOutAfterOneSecond) {
    // A controller with an "Attacking" parameter but no attack state: the motion never shows.
    nlohmann::json j = {
        {"name", "NoAttack"},
        {"parameters", {{{"name", "Attacking"}, {"type", "bool"}}}},
        {"layers",
         {{{"name", "Base"},
           {"states", {{{"name", "Idle"}, {"tag", "Idle"}, {"behaviours", {"IdleStateHook"}}}}}}}}};
    auto controller = engine::AnimatorController::FromJson(j);
    ASSERT_TRUE(controller.ok());
    // The JSON names IdleStateHook as a state behaviour, so the hooks are registered before the
    // animator receives the controller.
    quor::CharaAnimation::RegisterStateHooks(engine::Animation(world()));
    engine::Object* o = world().CreateObject("Bare");
    o->AddComponent<engine::Animator>()->SetController(*controller);
    auto* state = o->AddComponent<CharacterActionState>();
    o->AddComponent<quor::CharacterStatus>();
    o->AddComponent<quor::CharaAnimation>();
    Steps(2);
    for (State request : {State::Attacking, State::Nothing}) {
        SCOPED_TRACE(static_cast<int>(request));
        state->pushAction(request);
        const float start = Now();
        // The state must stay Waiting until just short of 1 s. The three steps after the loop
        // carry the time past the limit, where the request is given up and the character walks
        // again. The second request starts from that Walking state.
        while (Now() - start < 0.98f) {
            Step();
            ASSERT_EQ(state->CurState(), State::Waiting) << "after " << Now() - start;
        }
        Steps(3);
        EXPECT_EQ(state->CurState(), State::Walking);
        EXPECT_EQ(state->NextState(), State::Walking);
        EXPECT_GT(state->StateTime(), 0.0f);
    }
}

TEST_F(FlinchTest, TheDeathCheckWaitsForAPendingRequest) {
    engine::Object* g = Inert(Goblin({0, 0, 0}));
    Steps(2);
    // The request comes before HP reaches 0, so the death check meets a state that is still
    // unconfirmed.
    Act(g)->pushAction(State::Attacking);
    Status(g)->Hp_ = 0;
    Step();  // the attack motion is not showing yet: no death check
    EXPECT_EQ(Act(g)->NextState(), State::Attacking);
    Step();  // confirmed, and at once dying
    EXPECT_EQ(Act(g)->NextState(), State::Died);
    ASSERT_TRUE(StepUntil([&] { return Act(g)->CurState() == State::Died; }, 10));
    Step();
    EXPECT_TRUE(Status(g)->died);
    // A request leaves Died, and the check brings it back while HP stays at 0.
    Act(g)->pushAction(State::Walking);
    EXPECT_EQ(Act(g)->NextState(), State::Walking);
    EXPECT_TRUE(StepUntil([&] { return Act(g)->NextState() == State::Died; }, 100));

    // The player's character under NeverDieMode does not die.
    quor::AppMgr::Instance()->ConfigData()->NeverDieMode = true;
    engine::Object* w = Warrior({5, 0, 0});
    Steps(2);
    // The mode is tested on a character under the player's control, so this is set before HP
    // drops.
    Act(w)->IS_MY_CONTROL(true);
    Status(w)->Hp_ = 0;
    Steps(5);
    EXPECT_EQ(Act(w)->CurState(), State::Walking);
}

TEST_F(FlinchTest, CameraShakeOnlyForThePlayersCharacter) {
    engine::Object* cam = world().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* shake = cam->AddComponent<quor::MainCameraShake>();
    engine::Object* w = Warrior();
    engine::Object* g = Goblin({3, 0, 0});
    Steps(2);
    Act(w)->IS_MY_CONTROL(true);
    g->SendMessage("CameraShake", 0.7f);
    EXPECT_EQ(shake->SHAKE(), 0.0f);
    w->SendMessage("CameraShake", 0.4f);
    // The two messages carry different amounts, so 0.4 can have come from the warrior alone.
    EXPECT_FLOAT_EQ(shake->SHAKE(), 0.4f);
}

}  // namespace
}  // namespace battletest
