#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim_log.h"
#include "engine/animation_system.h"
#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/object.h"
#include "support/anim_test_util.h"
#include "support/test_world.h"

namespace {

using animtest::EventRecorder;
using animtest::HookLog;
using engine::Animator;
using engine::AnimatorController;
using Strings = std::vector<std::string>;

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        hooks = std::make_shared<Strings>();
        auto log = hooks;
        engine::Animation(tw.world()).RegisterBehaviour("Hook", [log] {
            return std::make_shared<HookLog>(log);
        });
        auto c = AnimatorController::FromJson(animtest::CharacterController());
        ASSERT_TRUE(c.ok()) << c.error();
        controller = *c;
        hero = tw->CreateObject("Hero");
        events = hero->AddComponent<EventRecorder>(
            Strings{"Step", "StartAnimSwitch", "StartAttackHit", "EndAttackHit", "OnPlaySoundClip", "Link"});
        animator = hero->AddComponent<Animator>();
        animator->SetController(controller);
    }
    std::string Current(int layer = 0) const {
        return std::string(animator->GetCurrentStateInfo(layer).name);
    }
    float Time(int layer = 0) const { return animator->GetCurrentStateInfo(layer).normalized_time; }
    engine::AnimLog& Log() { return engine::Animation(tw.world()).log(); }

    testsupport::TestWorld tw;
    std::shared_ptr<Strings> hooks;
    std::shared_ptr<const AnimatorController> controller;
    engine::Object* hero = nullptr;
    EventRecorder* events = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TransitionsFollowTheirParameters) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        float seconds;  // after the parameters are set
        const char* state;
    };
    const Case cases[] = {
        {"bool", [](Animator& a) { a.SetBool("Attacking", true); }, 0.1f, "Attack"},
        {"float above the threshold", [](Animator& a) { a.SetFloat("Speed", 0.6f); }, 0.1f, "Move"},
        {"float at the threshold is not above it", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, 0.1f,
         "Idle"},
        {"int equal", [](Animator& a) { a.SetInteger("Combo", 3); }, 0.1f, "Skill"},
        {"int not equal", [](Animator& a) { a.SetInteger("Combo", 2); }, 0.1f, "Idle"},
        {"trigger from any state", [](Animator& a) { a.SetTrigger("Damage"); }, 0.1f, "Hit"},
        {"exit time waits for the end of the clip",
         [](Animator& a) {
             a.SetBool("Attacking", true);
             a.Update(0.0f);
             a.SetBool("Attacking", false);
         },
         0.9f, "Attack"},
        {"exit time reached",
         [](Animator& a) {
             a.SetBool("Attacking", true);
             a.Update(0.0f);
             a.SetBool("Attacking", false);
         },
         1.05f, "Idle"},
        {"exit time with its condition false stays",
         [](Animator& a) {
             a.SetBool("Attacking", true);
             a.Update(0.0f);
         },
         1.5f, "Attack"},
        {"trigger interrupts an attack from any state",
         [](Animator& a) {
             a.SetBool("Attacking", true);
             a.Update(0.3f);
             a.SetBool("Attacking", false);
             a.SetTrigger("Damage");
         },
         0.1f, "Hit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animator->SetController(controller);  // starts over
        animator->Update(0.0f);
        ASSERT_EQ(Current(), "Idle");
        c.set(*animator);
        animator->Update(c.seconds);
        EXPECT_EQ(Current(), c.state);
    }
}

// A state that was stepped without a transition whose conditions hold takes one as soon as any
// change lets it: a parameter set by whatever way, a condition that holds on a cleared bool, or the
// layer put into another state while the parameters stay as they are.
TEST_F(AnimatorTest, AStateWaitingForItsTransitionsHearsEveryChange) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> before;  // from Idle, then stepped a few times
        std::function<void(Animator&)> change;
        const char* state;  // after one more step
        Strings hooks;      // of that step
    };
    const auto nothing = [](Animator&) {};
    const Case cases[] = {
        {"a float set through its slot",
         nothing,
         [](Animator& a) { a.SetFloatAt(a.FloatSlot(Animator::StringToHash("Speed")), 0.6f); },
         "Move",
         {"exit Idle", "enter Move"}},
        {"an int",
         nothing,
         [](Animator& a) { a.SetInteger("Combo", 3); },
         "Skill",
         {"exit Idle", "enter Skill"}},
        {"a bool cleared for an if_not past the exit time",
         [](Animator& a) { a.SetBool("Attacking", true); },
         [](Animator& a) { a.SetBool("Attacking", false); },
         "Idle",
         {"exit Attack", "enter Idle"}},
        // Move leaves at once for Idle while Speed stays below its threshold.
        {"another state played",
         nothing,
         [](Animator& a) { a.Play("Move"); },
         "Idle",
         {"exit Idle", "enter Move", "exit Move", "enter Idle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animator->SetController(controller);  // starts over
        animator->Update(0.0f);
        c.before(*animator);
        for (int i = 0; i < 4; ++i) animator->Update(0.4f);
        hooks->clear();
        c.change(*animator);
        animator->Update(0.1f);
        EXPECT_EQ(Current(), c.state);
        EXPECT_EQ(*hooks, c.hooks);
    }
}

// A state waiting for an exit time is left in the step that reaches it, however the time is cut
// into steps: also when its speed changes, when its condition starts to hold on a later loop, when
// it is played again from an earlier point after it waited, when it is played again from the very
// exit point it had passed (played anew, it is at that point), and when a blend into itself takes
// it back to before an exit point it had passed.
TEST(AnimatorExitTimeTest, AStateIsLeftInTheStepThatReachesItsExitTime) {
    testsupport::TestWorld tw;
    auto c = AnimatorController::FromJson(nlohmann::json::parse(R"({
      "name": "Waits",
      "clips": [{"name": "Wait01", "length": 1.0}, {"name": "Loop01", "length": 1.0, "wrap": "loop"}],
      "parameters": [{"name": "WaitSpeed", "type": "float", "default": 1.0}, {"name": "Go", "type": "bool"}],
      "layers": [{"name": "Base", "default_state": "Wait", "states": [
        {"name": "Wait", "clip": "Wait01", "speed_parameter": "WaitSpeed",
         "transitions": [{"to": "Done", "has_exit_time": true, "exit_time": 1.0}]},
        {"name": "Loop", "clip": "Loop01",
         "transitions": [{"to": "Done", "has_exit_time": true, "exit_time": 0.5,
                          "conditions": [{"parameter": "Go", "mode": "if"}]}]},
        {"name": "Again", "clip": "Loop01",
         "transitions": [{"to": "Done", "has_exit_time": true, "exit_time": 0.3,
                          "conditions": [{"parameter": "Go", "mode": "if"}]},
                         {"to": "Again", "has_exit_time": true, "exit_time": 0.9, "duration": 0.2}]},
        {"name": "Done"}]}]
    })"));
    ASSERT_TRUE(c.ok()) << c.error();
    struct Change {
        float at;  // seconds from the start
        std::function<void(Animator&)> make;
    };
    struct Case {
        const char* name;
        const char* state;
        float step;
        std::vector<Change> changes;
        float leaves;  // seconds from the start
    };
    const auto slower = [](Animator& a) { a.SetFloat("WaitSpeed", 0.5f); };
    const auto go = [](Animator& a) { a.SetBool("Go", true); };
    const Case cases[] = {
        {"small steps", "Wait", 0.013f, {}, 1.0f},
        {"long steps", "Wait", 0.3f, {}, 1.0f},
        {"half the speed from 0.4 s", "Wait", 0.025f, {{0.4f, slower}}, 1.6f},
        {"played again from its start at 0.6 s",
         "Wait",
         0.025f,
         {{0.6f, [](Animator& a) { a.Play("Wait", 0, 0.0f); }}},
         1.6f},
        {"its condition from the second loop on", "Loop", 0.025f, {{1.3f, go}}, 1.5f},
        {"played again from 0.1 after it waited for the second loop's exit point",
         "Loop",
         0.025f,
         {{0.7f, go}, {1.0f, [](Animator& a) { a.Play("Loop", 0, 0.1f); }}},
         1.4f},
        {"played again from the exit point it passed as its condition came to hold there",
         "Loop",
         0.25f,
         {{0.5f,
           [](Animator& a) {
               a.SetBool("Go", true);
               a.Update(0.0f);
               a.Play("Loop", 0, 0.5f);
           }}},
         0.5f},
        // Into itself at 0.9 s, blended to 1.1 s: from 0.2 its exit point at 0.3 comes first.
        {"blended into itself back before an exit point it passed", "Again", 0.025f, {{0.5f, go}}, 1.2f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Animator* a = tw->CreateObject("Waiter")->AddComponent<Animator>();
        a->SetController(*c);
        a->Play(k.state);
        a->Update(0.0f);
        std::size_t next = 0;
        double elapsed = 0.0;
        while (elapsed < 3.0 && a->GetCurrentStateInfo(0).name == k.state) {
            // A change is made before the first step that starts at its time (the steps fall on the times).
            for (; next < k.changes.size() && elapsed + 1e-4 >= k.changes[next].at; ++next)
                k.changes[next].make(*a);
            a->Update(k.step);
            elapsed += k.step;
        }
        EXPECT_EQ(a->GetCurrentStateInfo(0).name, "Done");
        EXPECT_GE(elapsed, k.leaves - 1e-4);
        EXPECT_LT(elapsed, k.leaves + k.step + 1e-4);
    }
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItFires) {
    tw.Step();
    animator->SetTrigger("Damage");
    tw.Step(0.1);
    EXPECT_EQ(Current(), "Hit");
    EXPECT_FALSE(animator->GetBool("Damage"));
    // Hit ends after 0.5 s and goes back to Idle; the trigger does not fire a second time.
    tw.StepFrames(10, 0.1);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(*hooks, (Strings{"enter Idle", "exit Idle", "enter Hit", "exit Hit", "enter Idle"}));
    // A trigger no transition can take yet stays set until one can.
    animator->SetBool("Attacking", true);
    tw.Step(0.1);
    animator->SetTrigger("Damage");
    EXPECT_TRUE(animator->GetBool("Damage"));
    animator->ResetTrigger("Damage");
    tw.Step(0.1);
    EXPECT_EQ(Current(), "Attack");
}

TEST_F(AnimatorTest, ASpeedParameterScalesNormalisedTime) {
    animator->SetInteger("Combo", 3);
    tw.Step(0.0);
    tw.Step(0.0);
    ASSERT_EQ(Current(), "Skill");
    animator->SetInteger("Combo", 0);
    // The clip is 2 s long: at speed 1 half a second is a quarter of it.
    tw.Step(0.5);
    EXPECT_NEAR(Time(), 0.25f, 1e-5f);
    animator->SetFloat("SkillSpeed", 2.0f);
    tw.Step(0.5);
    EXPECT_NEAR(Time(), 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).speed_multiplier, 2.0f);
    // The animator's own speed multiplies too; 0 stands still.
    animator->SetSpeed(0.0f);
    tw.Step(0.5);
    EXPECT_NEAR(Time(), 0.75f, 1e-5f);
    animator->SetSpeed(0.5f);
    tw.Step(0.1);
    EXPECT_NEAR(Time(), 0.8f, 1e-5f);
    // The end comes after 0.2 s; the exit time then blends into Idle over 0.25 s: Skill is still
    // current, Idle next.
    animator->SetSpeed(1.0f);
    tw.Step(0.3);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Skill");
    EXPECT_EQ(animator->GetNextStateInfo(0).name, "Idle");
    EXPECT_NEAR(animator->GetNextStateInfo(0).normalized_time, 0.1f, 1e-4f);
    tw.Step(0.2);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FALSE(animator->GetNextStateInfo(0).valid);
}

// A float parameter's slot sets it as SetFloat does; other types and unknown names have none, and
// a change of controller moves the generation a slot holds for.
TEST_F(AnimatorTest, AFloatSlotSetsItsParameterUntilTheControllerChanges) {
    const int slot = animator->FloatSlot(Animator::StringToHash("SkillSpeed"));
    ASSERT_GE(slot, 0);
    animator->SetFloatAt(slot, 2.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("SkillSpeed"), 2.5f);
    animator->SetFloatAt(slot, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(animator->GetFloat("SkillSpeed"), 0.0f);              // as SetFloat keeps it finite
    EXPECT_EQ(animator->FloatSlot(Animator::StringToHash("Combo")), -1);  // an int
    EXPECT_EQ(animator->FloatSlot(Animator::StringToHash("NoSuchParameter")), -1);
    const auto before = animator->Generation();
    animator->SetController(controller);
    EXPECT_NE(animator->Generation(), before);
    EXPECT_EQ(animator->FloatSlot(Animator::StringToHash("SkillSpeed")), slot);
    EXPECT_EQ(Log().MissCount(), 0u);
}

// A bool's or a trigger's slot sets it as SetBool and SetTrigger do: a trigger set through it fires
// the transition waiting for it (the waiting layer sees the change) and is consumed by it; other
// types and unknown names have none.
TEST_F(AnimatorTest, ABoolSlotSetsABoolOrATrigger) {
    struct Case {
        const char* name;
        bool has;
    };
    for (const Case& c : {Case{"Attacking", true}, Case{"Damage", true}, Case{"SkillSpeed", false},
                          Case{"Combo", false}, Case{"NoSuchParameter", false}})
        EXPECT_EQ(animator->BoolSlot(Animator::StringToHash(c.name)) >= 0, c.has) << c.name;
    tw.StepFrames(3, 0.1);
    animator->SetBoolAt(animator->BoolSlot(Animator::StringToHash("Damage")), true);
    tw.Step(0.1);
    EXPECT_EQ(Current(), "Hit");
    EXPECT_FALSE(animator->GetBool("Damage"));
    const int flag = animator->BoolSlot(Animator::StringToHash("Attacking"));
    animator->SetBoolAt(flag, true);
    EXPECT_TRUE(animator->GetBool("Attacking"));
    animator->SetBoolAt(flag, false);
    EXPECT_FALSE(animator->GetBool("Attacking"));
    EXPECT_EQ(Log().MissCount(), 0u);
}

TEST_F(AnimatorTest, EventsFireOnceAcrossALongFrame) {
    tw.Step(0.1);
    events->log.clear();
    animator->SetBool("Attacking", true);
    animator->Update(0.0f);
    ASSERT_EQ(Current(), "Attack");
    // The event at the clip's start is sent as the state starts.
    EXPECT_EQ(events->log, (Strings{"StartAnimSwitch"}));
    // Back to Idle; then a single frame enters the attack and passes all four events of its clip:
    // each is sent once, in time order.
    animator->SetBool("Attacking", false);
    animator->Play("Idle", 0, 0.0f);
    animator->Update(0.0f);
    animator->SetBool("Attacking", true);
    events->log.clear();
    tw.Step(0.95);
    EXPECT_EQ(events->log, (Strings{"StartAnimSwitch", "StartAttackHit(float 1.500000)",
                                    "EndAttackHit(text open)", "OnPlaySoundClip(clip swing)"}));
    events->log.clear();
    tw.StepFrames(5, 0.01);
    EXPECT_TRUE(events->log.empty());
    // Past the end of a clip that does not loop nothing repeats, also while it holds there.
    tw.Step(1.5);
    EXPECT_TRUE(events->log.empty());
    EXPECT_EQ(Current(), "Attack");
    EXPECT_EQ(animator->GetCurrentStateInfo(0).LoopCount(), 2);
}

TEST_F(AnimatorTest, EventsFireOncePerLoopAcrossAWrap) {
    // Idle loops over 1 s with an event at its middle.
    tw.Step(0.0);
    for (int i = 0; i < 10; ++i) tw.Step(0.3);  // 3 s: the middles of loops 1, 2 and 3
    EXPECT_EQ(events->log, (Strings{"Step(int 7)", "Step(int 7)", "Step(int 7)"}));
    EXPECT_EQ(animator->GetCurrentStateInfo(0).LoopCount(), 3);
    events->log.clear();
    // From 3.0 to 5.2 in one frame: the middles of loops 4 and 5.
    tw.Step(2.2);
    EXPECT_EQ(events->log, (Strings{"Step(int 7)", "Step(int 7)"}));
    // A step that ends exactly on the event sends it, the next one does not again.
    events->log.clear();
    tw.Step(0.3);
    EXPECT_EQ(events->log, (Strings{"Step(int 7)"}));
    tw.Step(0.1);
    EXPECT_EQ(events->log.size(), 1u);
}

TEST_F(AnimatorTest, AFrameThatChangesStateTwiceRunsTheHooksInOrder) {
    auto updates = std::make_shared<Strings>();
    animator->AddBehaviour(0, "ChainC", std::make_shared<HookLog>(updates, true));
    tw.Step();
    hooks->clear();
    animator->SetBool("Go", true);
    tw.Step(0.0);  // Idle -> ChainA
    animator->SetBool("Go", false);
    // Each chain state lasts 0.2 s and leaves at its middle: 0.25 s passes A (0.1 s) and B (0.1 s).
    tw.Step(0.25);
    EXPECT_EQ(Current(), "ChainC");
    EXPECT_NEAR(Time(), 0.25f, 1e-4f);
    EXPECT_EQ(*hooks, (Strings{"exit Idle", "enter ChainA", "exit ChainA", "enter ChainB", "exit ChainB",
                               "enter ChainC"}));
    // Each state's event at a quarter of its clip was passed once: A, B, and C at exactly 0.25.
    EXPECT_EQ(events->log, (Strings{"Link", "Link", "Link"}));
    // The state the frame ends in gets its update once, after its enter.
    EXPECT_EQ(*updates, (Strings{"enter ChainC", "update ChainC"}));
}

// Updates reach the behaviours with an update of their own, every step, in their order, whatever
// behaviours without one stand before them; a behaviour added by an update joins from the next step.
TEST_F(AnimatorTest, UpdatesReachEachBehaviourWithAnUpdateOfItsOwn) {
    struct EnterOnly : engine::StateBehaviour {
        explicit EnterOnly(std::shared_ptr<Strings> log) : log(std::move(log)) {}
        void OnStateEnter(Animator&, const engine::AnimatorStateInfo& s, int) override {
            log->push_back("plain enter " + std::string(s.name));
        }
        std::shared_ptr<Strings> log;
    };
    struct Adder : engine::StateBehaviour {
        explicit Adder(std::shared_ptr<Strings> log) : log(std::move(log)) {}
        void OnStateUpdate(Animator& a, const engine::AnimatorStateInfo& s, int) override {
            log->push_back("adder " + std::string(s.name));
            if (!added) a.AddBehaviour(0, "Idle", std::make_shared<HookLog>(log, true));
            added = true;
        }
        std::shared_ptr<Strings> log;
        bool added = false;
    };
    auto log = std::make_shared<Strings>();
    animator->AddBehaviour(0, "Idle", std::make_shared<EnterOnly>(log));
    animator->AddBehaviour(0, "Idle", std::make_shared<engine::StateBehaviour>());
    animator->AddBehaviour(0, "Idle", std::make_shared<Adder>(log));
    for (int i = 0; i < 3; ++i) tw.Step();
    EXPECT_EQ(*log, (Strings{"plain enter Idle", "adder Idle", "adder Idle", "update Idle", "adder Idle",
                             "update Idle"}));
}

// A state whose behaviours turned out to have no update, or that has none, still updates one added
// later, from the next step on.
TEST_F(AnimatorTest, ABehaviourAddedAfterStepsWithoutUpdatesGetsThem) {
    animator->SetLayerWeight(1, 1.0f);
    animator->AddBehaviour(1, "Idle_Wing", std::make_shared<engine::StateBehaviour>());
    tw.StepFrames(3);
    animator->AddBehaviour(1, "Idle_Wing", std::make_shared<HookLog>(hooks, true));
    hooks->clear();
    tw.StepFrames(2);
    EXPECT_EQ(*hooks, (Strings{"update Idle_Wing", "update Idle_Wing"}));
}

TEST_F(AnimatorTest, AnOverrideControllerReplacesAClipByName) {
    engine::AnimClipLibrary clips;
    ASSERT_TRUE(clips.Load(nlohmann::json::parse(R"({"clips": [
        {"name": "BowAttack01", "length": 2.0, "events": [{"time": 1.0, "function": "StartAttackHit", "int": 2}]}]})")));
    auto oc = engine::AnimatorOverrideController::FromJson(
        nlohmann::json::parse(R"({"name": "Hero_Bow", "controller": "Hero", "overrides": [
            {"original": "Attack01", "override": "BowAttack01"},
            {"original": "NoSuchClip", "override": "BowAttack01"},
            {"original": "Run01", "override": "Missing"}]})"),
        controller, &clips, &Log());
    ASSERT_TRUE(oc.ok()) << oc.error();
    EXPECT_EQ(Log().MissCount(), 2u);
    EXPECT_TRUE(Log().Logged("NoSuchClip"));
    EXPECT_TRUE(Log().Logged("Missing"));

    animator->SetBool("Wing", true);
    animator->SetController(*oc);
    EXPECT_EQ(animator->ControllerName(), "Hero_Bow");
    EXPECT_FALSE(animator->GetBool("Wing"));  // a new controller starts over
    ASSERT_NE(animator->FindClip("BowAttack01"), nullptr);
    EXPECT_FLOAT_EQ(animator->FindClip("BowAttack01")->length, 2.0f);
    EXPECT_NE(animator->FindClip("Run01"), nullptr);  // not replaced
    EXPECT_EQ(animator->FindClip("Attack01"), nullptr);
    // The attack state now plays the bow clip: its length and its events.
    animator->SetBool("Attacking", true);
    tw.Step(0.0);
    tw.Step(0.0);
    ASSERT_EQ(Current(), "Attack");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 2.0f);
    EXPECT_EQ(animator->CurrentClip(0)->name, "BowAttack01");
    events->log.clear();
    tw.Step(1.0);
    EXPECT_NEAR(Time(), 0.5f, 1e-5f);
    EXPECT_EQ(events->log, (Strings{"StartAttackHit(int 2)"}));
    // The base controller is untouched.
    animator->SetController(controller);
    EXPECT_EQ(animator->ControllerName(), "Hero");
    EXPECT_NE(animator->FindClip("Attack01"), nullptr);
}

TEST_F(AnimatorTest, ASwitchedOffAnimatorFreezes) {
    tw.Step();
    animator->SetBool("Attacking", true);
    tw.Step(0.0);
    tw.Step(0.3);
    ASSERT_EQ(Current(), "Attack");
    const float frozen = Time();
    events->log.clear();
    animator->SetEnabled(false);
    animator->SetTrigger("Damage");  // parameters can still be set
    tw.StepFrames(20, 0.1);
    EXPECT_EQ(Current(), "Attack");
    EXPECT_FLOAT_EQ(Time(), frozen);
    EXPECT_TRUE(events->log.empty());
    // Switched on again it goes on where it stood (no start over): the trigger now fires.
    animator->SetEnabled(true);
    tw.Step(0.1);
    EXPECT_EQ(Current(), "Hit");
    // Deactivating the object and activating it again starts over from the default state.
    animator->SetFloat("Speed", 0.7f);
    hero->SetActive(false);
    hero->SetActive(true);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
    EXPECT_EQ(Current(), "Idle");
    hooks->clear();
    tw.Step(0.1);
    EXPECT_EQ(*hooks, (Strings{"enter Idle"}));
}

TEST_F(AnimatorTest, PlayAndCrossFadeByStateName) {
    tw.Step();
    EXPECT_TRUE(animator->Play("Move"));
    EXPECT_EQ(Current(), "Idle");  // applied at the next step
    animator->SetFloat("Speed", 1.0f);
    tw.Step(0.1);
    EXPECT_EQ(Current(), "Move");
    EXPECT_TRUE(animator->Play("Base.Idle", 0, 0.5f));
    animator->SetFloat("Speed", 0.0f);
    animator->Update(0.0f);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FLOAT_EQ(Time(), 0.5f);
    EXPECT_TRUE(animator->CrossFade("Hit", 0.2f));
    tw.Step(0.1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetNextStateInfo(0).name, "Hit");
    EXPECT_NEAR(animator->GetNextStateInfo(0).normalized_time, 0.2f, 1e-5f);
    tw.Step(0.15);
    EXPECT_EQ(Current(), "Hit");
    // Play on another layer, by the layer's own state.
    EXPECT_TRUE(animator->Play("Idle_Wing"));
    // Unknown states are refused and logged.
    EXPECT_FALSE(animator->Play("Fly"));
    EXPECT_FALSE(animator->Play("Idle_Wing", 0));
    EXPECT_TRUE(Log().Logged("\"Fly\""));
}

TEST_F(AnimatorTest, LayersHaveWeightsAndOnlyWeightedLayersSendEvents) {
    ASSERT_EQ(animator->LayerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("WingLayer"), 1);
    EXPECT_EQ(animator->GetLayerName(1), "WingLayer");
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
    tw.Step(0.0);
    tw.Step(0.6);
    EXPECT_EQ(events->log, (Strings{"Step(int 7)"}));  // from the base layer only
    EXPECT_EQ(animator->GetCurrentStateInfo(1).name, "Idle_Wing");
    EXPECT_TRUE(animator->GetCurrentStateInfo(1).IsTag("Idle_Wing"));
    EXPECT_EQ(animator->GetCurrentStateInfo(1).tag_hash, engine::AnimHash("Idle_Wing"));
    events->log.clear();
    animator->SetLayerWeight(0, 0.0f);
    animator->SetLayerWeight(1, 3.0f);  // clamped
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    tw.Step(1.0);
    EXPECT_EQ(events->log, (Strings{"Step(int 7)"}));  // now from the wing layer only
    animator->SetLayerWeight(5, 1.0f);
    EXPECT_TRUE(Log().Logged("SetLayerWeight"));
}

TEST_F(AnimatorTest, ABaseLayerThatAlwaysPlaysSendsItsEventsAtWeightZero) {
    animator->SetBaseLayerAlwaysPlays(true);
    animator->SetLayerWeight(0, 0.0f);
    animator->SetLayerWeight(1, 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 0.0f);  // the weight reads as set
    tw.Step(0.0);
    tw.Step(0.6);
    // From the base layer and from the wing layer.
    EXPECT_EQ(events->log, (Strings{"Step(int 7)", "Step(int 7)"}));
    // A copy keeps the setting.
    engine::Object* copy = tw->Instantiate(*hero);
    EXPECT_TRUE(copy->GetComponent<Animator>()->base_layer_always_plays());
}

TEST_F(AnimatorTest, MissesAreLoggedAndNothingBreaks) {
    auto json = nlohmann::json::parse(R"({"name": "Sparse", "parameters": [{"name": "On", "type": "bool"}],
        "layers": [{"name": "Base", "states": [
          {"name": "A", "clip": "NotThere", "length": 0.5,
           "transitions": [{"to": "B", "has_exit_time": true, "exit_time": 1.0}]},
          {"name": "B", "clip": "AlsoMissing"}]}]})");
    auto c = AnimatorController::FromJson(json, nullptr, &Log());
    ASSERT_TRUE(c.ok()) << c.error();
    EXPECT_EQ(Log().MissCount(), 2u);
    EXPECT_TRUE(Log().Logged("NotThere"));
    animator->SetController(*c);
    EXPECT_TRUE(animator->Clips().empty());
    tw.Step(0.0);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 0.5f);  // the state's own length
    EXPECT_EQ(animator->CurrentClip(0), nullptr);
    tw.Step(0.6);
    EXPECT_EQ(Current(), "B");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 1.0f);  // no length given: 1 s

    Log().Clear();
    EXPECT_EQ(animator->FindClip("Attack01"), nullptr);
    animator->SetBool("Nope", true);
    animator->SetFloat("On", 1.0f);  // a bool read as a float
    EXPECT_FALSE(animator->GetBool("Nope"));
    EXPECT_EQ(Log().MissCount(), 4u);
    EXPECT_TRUE(animator->HasParameter("On"));
    EXPECT_FALSE(animator->HasParameter("Nope"));
    EXPECT_TRUE(animator->HasParameter(Animator::StringToHash("On")));

    // A state behaviour nobody registered is a miss; the state still runs.
    auto unknown = nlohmann::json::parse(R"({"name": "U", "layers": [{"name": "Base", "states": [
        {"name": "S", "behaviours": ["Ghost"]}]}]})");
    Log().Clear();
    animator->SetController(*AnimatorController::FromJson(unknown));
    EXPECT_TRUE(Log().Logged("Ghost"));
    tw.Step(0.1);
    EXPECT_EQ(Current(), "S");
}

TEST(AnimatorControllerTest, MalformedControllersAreRefusedWithAReason) {
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"([])", "not a JSON object"},
        {R"({"layers": []})", "no name"},
        {R"({"name": "X", "layers": []})", "no layers"},
        {R"({"name": "X", "layers": [{"name": "B", "states": []}]})", "no states"},
        {R"({"name": "X", "layers": [{"name": "B", "states": [{"name": "A"}, {"name": "A"}]}]})",
         "given twice"},
        {R"({"name": "X", "layers": [{"name": "B", "default_state": "Z", "states": [{"name": "A"}]}]})",
         "no state Z"},
        {R"({"name": "X", "layers": [{"name": "B", "states": [{"name": "A", "transitions": [{"to": "Q", "has_exit_time": true}]}]}]})",
         "no state Q"},
        {R"({"name": "X", "layers": [{"name": "B", "states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
         "needs a condition or an exit time"},
        {R"({"name": "X", "parameters": [{"name": "p", "type": "float"}], "layers": [{"name": "B", "states": [
            {"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "p", "mode": "if"}]}]}]}]})",
         "does not fit"},
        {R"({"name": "X", "layers": [{"name": "B", "states": [{"name": "A", "transitions": [
            {"to": "A", "conditions": [{"parameter": "q", "mode": "if"}]}]}]}]})",
         "no parameter q"},
        {R"({"name": "X", "parameters": [{"name": "p", "type": "vector"}], "layers": [{"name": "B", "states": [{"name": "A"}]}]})",
         "unknown type"},
        {R"({"name": "X", "layers": [{"name": "B", "states": [{"name": "A", "speed": -1}]}]})", "bad speed"},
        {R"({"name": "X", "layers": [{"name": "B", "states": [{"name": "A", "speed_parameter": "s"}]}]})",
         "not a float parameter"},
        {R"({"name": "X", "clips": [{"name": "c", "length": 1, "events": [{"time": 2, "function": "F"}]}],
             "layers": [{"name": "B", "states": [{"name": "A"}]}]})",
         "outside the clip"},
        {R"({"name": "X", "clips": [{"name": "c", "length": 1, "events": [{"time": 0.5, "function": "F", "int": 1, "float": 2}]}],
             "layers": [{"name": "B", "states": [{"name": "A"}]}]})",
         "more than one argument"},
        // Numbers beyond a float's range would load as infinities, ints beyond int's would be cut.
        {R"({"name": "X", "layers": [{"name": "B", "states": [{"name": "A", "length": 1e300}]}]})",
         "bad length"},
        {R"({"name": "X", "layers": [{"name": "B", "weight": -1e39, "states": [{"name": "A"}]}]})",
         "bad weight"},
        {R"({"name": "X", "clips": [{"name": "c", "length": 1e39}], "layers": [{"name": "B", "states": [{"name": "A"}]}]})",
         "no valid length"},
        {R"({"name": "X", "parameters": [{"name": "n", "type": "int", "default": 4294967297}],
             "layers": [{"name": "B", "states": [{"name": "A"}]}]})",
         "bad default of n"},
        {R"({"name": "X", "parameters": [{"name": "n", "type": "int", "default": 18446744073709551615}],
             "layers": [{"name": "B", "states": [{"name": "A"}]}]})",
         "bad default of n"},
        {R"({"name": "X", "parameters": [{"name": "n", "type": "int", "default": -2147483649}],
             "layers": [{"name": "B", "states": [{"name": "A"}]}]})",
         "bad default of n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto json = nlohmann::json::parse(c.json, nullptr, false);
        ASSERT_FALSE(json.is_discarded());
        auto r = AnimatorController::FromJson(json);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().find(c.reason), std::string::npos) << r.error();
    }
}

// The animator moves at the animation stage: after OnFrame (a parameter set there is seen in the
// same frame) and before OnLateFrame (which sees the new state).
class StageProbe : public engine::Component {
public:
    void OnFrame() override {
        if (set_in_frame) GetComponent<Animator>()->SetBool("Attacking", true);
    }
    void OnLateFrame() override { late_state = GetComponent<Animator>()->GetCurrentStateInfo(0).name; }
    bool set_in_frame = false;
    std::string late_state;
};

TEST_F(AnimatorTest, StepsAtTheAnimationStageInCreationOrder) {
    auto* probe = hero->AddComponent<StageProbe>();
    tw.Step();
    probe->set_in_frame = true;
    tw.Step();
    EXPECT_EQ(probe->late_state, "Attack");

    // Two animators step in the order they were made, whatever the hierarchy order.
    auto order = std::make_shared<Strings>();
    struct Named : engine::StateBehaviour {
        Named(std::shared_ptr<Strings> o) : order(std::move(o)) {}
        void OnStateEnter(Animator& a, const engine::AnimatorStateInfo&, int) override {
            order->push_back(a.object().name());
        }
        std::shared_ptr<Strings> order;
    };
    engine::Animation(tw.world()).RegisterBehaviour("Hook", [order] {
        return std::make_shared<Named>(order);
    });
    engine::Object* second = tw->CreateObject("Second");
    engine::Object* first = tw->CreateObject("First");
    first->SetSiblingIndex(0);
    second->AddComponent<Animator>()->SetController(controller);
    first->AddComponent<Animator>()->SetController(controller);
    tw.Step();
    EXPECT_EQ(*order, (Strings{"Second", "First"}));
    EXPECT_EQ(engine::Animation(tw.world()).AnimatorCount(), 3u);
    tw->Destroy(second);
    tw.Step();
    EXPECT_EQ(engine::Animation(tw.world()).AnimatorCount(), 2u);
}

// The step walks the animators switched on, in creation order, as they stand when it reaches each:
// one switched on during the step steps in this frame when it comes after the animator stepping,
// in the next when it comes before; one switched off or made during the step waits.
TEST_F(AnimatorTest, AnimatorsSwitchedDuringTheStepStepInCreationOrder) {
    auto order = std::make_shared<Strings>();
    auto during = std::make_shared<std::function<void(const std::string&)>>();
    struct Tick : engine::StateBehaviour {
        Tick(std::shared_ptr<Strings> o, std::shared_ptr<std::function<void(const std::string&)>> d)
            : order(std::move(o)), during(std::move(d)) {}
        void OnStateUpdate(Animator& a, const engine::AnimatorStateInfo&, int) override {
            order->push_back(a.object().name());
            if (*during) (*during)(a.object().name());
        }
        std::shared_ptr<Strings> order;
        std::shared_ptr<std::function<void(const std::string&)>> during;
    };
    engine::Animation(tw.world()).RegisterBehaviour("Hook", [order, during] {
        return std::make_shared<Tick>(order, during);
    });
    std::vector<engine::Object*> made;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        made.push_back(tw->CreateObject(name));
        made.back()->AddComponent<Animator>()->SetController(controller);
    }
    engine::Object *a = made[0], *b = made[1], *d = made[3], *e = made[4];
    hero->SetActive(false);
    const auto frame = [&](std::function<void(const std::string&)> act) {
        order->clear();
        *during = std::move(act);
        tw.Step();
        *during = nullptr;
        return *order;
    };
    EXPECT_EQ(frame(nullptr), (Strings{"A", "B", "C", "D", "E"}));

    // Put away and brought back between frames: back in its place, not at the end.
    b->SetActive(false);
    d->GetComponent<Animator>()->SetEnabled(false);
    EXPECT_EQ(frame(nullptr), (Strings{"A", "C", "E"}));
    b->SetActive(true);
    d->GetComponent<Animator>()->SetEnabled(true);
    EXPECT_EQ(frame(nullptr), (Strings{"A", "B", "C", "D", "E"}));

    // During C's step: A (before) and D (after) come back, E goes, B goes and comes back, and a
    // new animator is made.
    a->SetActive(false);
    d->SetActive(false);
    engine::Object* f = nullptr;
    EXPECT_EQ(frame([&](const std::string& name) {
                  if (name != "C") return;
                  a->SetActive(true);
                  d->SetActive(true);
                  e->SetActive(false);
                  b->SetActive(false);
                  b->SetActive(true);
                  f = tw->CreateObject("F");
                  f->AddComponent<Animator>()->SetController(controller);
              }),
              (Strings{"B", "C", "D"}));
    // Destroyed during the step: passed over, and the others go on.
    EXPECT_EQ(frame([&](const std::string& name) {
                  if (name == "A") tw->Destroy(b);
              }),
              (Strings{"A", "C", "D", "F"}));
    EXPECT_EQ(frame(nullptr), (Strings{"A", "C", "D", "F"}));
    e->SetActive(true);
    EXPECT_EQ(frame(nullptr), (Strings{"A", "C", "D", "E", "F"}));
    EXPECT_EQ(engine::Animation(tw.world()).AnimatorCount(), 6u);
}

// A copied object's animator takes the controller and starts from the default state.
TEST_F(AnimatorTest, ACopyStartsFromTheDefaultState) {
    animator->SetBool("Attacking", true);
    tw.Step();
    tw.Step();
    ASSERT_EQ(Current(), "Attack");
    engine::Object* copy = tw->Instantiate(*hero);
    auto* a = copy->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ControllerName(), "Hero");
    EXPECT_EQ(a->GetCurrentStateInfo(0).name, "Idle");
    EXPECT_FALSE(a->GetBool("Attacking"));
}

}  // namespace

namespace {

// Hooks and event handlers may change the animator under the step: a new controller, a deactivated
// object. The step ends cleanly and the animator goes on from the new situation; the hook's state
// info still reads the dropped controller's texts through the rest of its call.
TEST_F(AnimatorTest, HooksAndHandlersMayChangeTheAnimatorMidStep) {
    struct Swap : engine::StateBehaviour {
        std::shared_ptr<const AnimatorController> to;
        int* entered;
        std::string* left;
        void OnStateEnter(Animator& a, const engine::AnimatorStateInfo& info, int) override {
            ++*entered;
            a.SetController(to);  // inside the step
            a.SetBool("Wing", true);
            *left = std::string(info.name) + "/" + std::string(info.tag);
        }
    };
    int entered = 0;
    std::string left;
    engine::Animation(tw.world()).RegisterBehaviour("Swap", [&] {
        auto s = std::make_shared<Swap>();
        s->to = controller;
        s->entered = &entered;
        s->left = &left;
        return s;
    });
    auto swapper = AnimatorController::FromJson(nlohmann::json::parse(R"({"name": "Swapper", "layers": [
        {"name": "Base", "states": [{"name": "Swinging a long blade", "tag": "a tag longer than a short text",
         "behaviours": ["Swap"]}]}, {"name": "Two", "states": [{"name": "T"}]}]})"));
    ASSERT_TRUE(swapper.ok());
    animator->SetController(std::move(*swapper));  // the animator holds the only reference
    tw.Step(0.1);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, "Swinging a long blade/a tag longer than a short text");
    EXPECT_EQ(animator->ControllerName(), "Hero");
    EXPECT_TRUE(animator->GetBool("Wing"));  // set after the swap: kept
    tw.Step(0.1);
    EXPECT_EQ(Current(), "Idle");

    // A handler that switches the object off stops the rest of the frame's events.
    int calls = 0;
    events->OnMessage("StartAttackHit", [&](engine::Component&, const engine::MessageArg&) {
        ++calls;
        hero->SetActive(false);
    });
    animator->SetBool("Attacking", true);
    tw.Step(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(events->log, (Strings{"StartAnimSwitch"}));
    hero->SetActive(true);
    EXPECT_EQ(Current(), "Idle");  // started over
}

}  // namespace
