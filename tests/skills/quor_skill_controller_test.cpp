/*
 * Drives a QUORSkillController with small hand-made skills and checks what it passes on to them
 * and what it returns. FixedSkill writes the calls it gets into a log shared with the fixture,
 * which shows who was called and in what order. CoolingSkill keeps the real base step, so that a
 * controller's list can be compared with an equal list stepped by hand. The tests edit the
 * controller's skill list directly, so the controller has to cope with entries being cleared,
 * swapped or appended between two calls. The last tests cover the choice of the current skill, the
 * calls relayed to it, and the static hit entries.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle/character_action_state.h"
#include "battle/character_status.h"
#include "battle/quor_skill_controller.h"
#include "battle/skill_info.h"
#include "engine/object.h"
#include "support/app_fixture.h"

namespace quor {
namespace {

using Result = SkillInfo::SkillState;
using Action = CharacterActionStateTypes::State;
using Anim = CharaAnimationTypes::AnimState;

// A skill whose step reports a fixed result and which records the calls it gets.
class FixedSkill : public SkillInfo {
public:
    // KeepStepping stops the controller from passing the skill by as idle; otherwise its step
    // could be missing from the log. The log is shared so that it outlives the skills when the
    // list is cleared.
    FixedSkill(Result r, std::shared_ptr<std::vector<std::string>> log) : result(r), log_(std::move(log)) {
        KeepStepping();
    }
    void ExcuteSkill() override {}
    Result StepSkill() override {
        log_->push_back(name + " step");
        return result;
    }
    void OnMotionEnter(AnimState s) override {
        // The motion is logged as its enumeration number, which is why a test below expects
        // "motion 10" for Skill2.
        log_->push_back(name + " motion " + std::to_string(static_cast<int>(s)));
    }
    void Endstate(ActionStateType, ActionStateType) override { log_->push_back(name + " end"); }
    void InitAfterState() override { log_->push_back(name + " after"); }
    void OnStartSkill(int i) override { log_->push_back(name + " start " + std::to_string(i)); }
    Result result;

private:
    std::shared_ptr<std::vector<std::string>> log_;
};

class SkillControllerTest : public testsupport::AppFixture {
protected:
    SkillControllerTest() {
        owner = world().CreateObject("Owner");
        controller = owner->AddComponent<QUORSkillController>();
        log = std::make_shared<std::vector<std::string>>();
    }
    // Appends a skill to the controller's list, which owns it from then on. State, class and class
    // B type are the keys of one way of selecting, the index is the key of the other. The class is
    // Warrior throughout, so asking for another class finds nothing.
    FixedSkill* Add(const std::string& name, Result r, Action state = Action::NormalSkill, int classB = 0,
                    int index = 0) {
        auto s = std::make_unique<FixedSkill>(r, log);
        s->name = name;
        s->ActionState = state;
        s->ClassType = eCLASS_TYPE::CLASS_Warrior;
        s->ClassBType = classB;
        s->SkillIndex = index;
        // Taken before the move empties the unique_ptr. It stays valid until the skill leaves the
        // list.
        FixedSkill* raw = s.get();
        controller->GetSkillInfo().push_back(std::move(s));
        return raw;
    }
    engine::Object* owner = nullptr;
    QUORSkillController* controller = nullptr;
    std::shared_ptr<std::vector<std::string>> log;
};

TEST_F(SkillControllerTest, AnEmptyListDoesNothing) {
    EXPECT_EQ(controller->GetCurrentSkillInfo(), nullptr);
    EXPECT_EQ(controller->UpdateSkill(), Result::NONE);
    controller->Endstate(Action::Walking, Action::Hit);
    controller->InitSkill();
    controller->OnStartSkill(0);
    controller->InitAfterState();
    controller->TargetObject(owner);
    // With no current skill the target handed over is not kept, so it reads back as null.
    EXPECT_EQ(controller->GetTargetObject(), nullptr);
    EXPECT_TRUE(log->empty());
}

TEST_F(SkillControllerTest, UpdateSkillStepsEverySkillAndKeepsTheLastResultThatIsNotNone) {
    struct Case {
        std::vector<Result> results;
        Result expect;
    };
    // Position decides, not the kind of result: ING followed by COOLTIME gives COOLTIME, and in
    // the first case the LOCK in third place replaces the earlier COOLTIME while the NONE after it
    // changes nothing.
    const Case cases[] = {
        {{Result::COOLTIME, Result::NONE, Result::LOCK, Result::NONE}, Result::LOCK},
        {{Result::COOLTIME, Result::NONE}, Result::COOLTIME},
        {{Result::ING, Result::COOLTIME}, Result::COOLTIME},
        {{Result::NONE, Result::NONE}, Result::NONE},
    };
    for (const Case& c : cases) {
        controller->GetSkillInfo().clear();
        log->clear();
        for (std::size_t i = 0; i < c.results.size(); ++i) Add("s" + std::to_string(i), c.results[i]);
        EXPECT_EQ(controller->UpdateSkill(), c.expect);
        // One log entry per skill shows that the controller does not stop at the first result that
        // is not NONE.
        EXPECT_EQ(log->size(), c.results.size());  // all of them stepped
    }
}

// A skill of the base step; given KeepStepping, a kind with a step of its own that reports LOCK
// while it has pending work, which its step runs down (set from outside, with nothing else told).
class CoolingSkill : public SkillInfo {
public:
    // Without KeepStepping the controller may pass the skill by while it is idle, and would then
    // miss pending work written straight into the field.
    explicit CoolingSkill(bool ownStep) {
        if (ownStep) KeepStepping();
    }
    void ExcuteSkill() override {}
    Result StepSkill() override {
        // The base step runs first even while work is pending, so the cool time goes on falling
        // during the steps that report LOCK.
        const Result base = SkillInfo::StepSkill();
        // With pending at 3, the next three steps report LOCK and leave 2, 1 and 0; the fourth
        // returns the base result.
        if (pending == 0) return base;
        --pending;
        return Result::LOCK;
    }
    int pending = 0;
};

// Counts the "CameraShake" messages its object gets.
class ShakeCount : public engine::Component {
public:
    void OnCreate() override {
        OnMessage("CameraShake", [this](engine::Component&, const engine::MessageArg&) { ++shakes; });
    }
    int shakes = 0;
};

// The controller's steps against the same skills stepped one by one by hand, after every step:
// the result, each skill's cool time, armed shake and pending work, and the shakes sent. A list
// whose skills all went idle must take up every way a skill comes to have work again.
TEST_F(SkillControllerTest, AnIdleListTakesUpEverySkillThatComesToHaveWork) {
    // Step advances both lists and compares them. The others change both sides alike and compare
    // nothing, so a difference they cause shows at the next Step.
    enum class Op { Step, Launch, Pend, Outside, HandOver, Append };
    struct Do {
        Op op;
        int index = 0;
    };
    struct Case {
        const char* what;
        std::vector<Do> ops;
    };
    const Do step{Op::Step};
    const Case cases[] = {
        {"a launch after the list went idle", {step, step, {Op::Launch, 0}, step, step, step, step, step}},
        {"a launch of the skill with a shake", {step, {Op::Launch, 1}, step, step, step, step, step}},
        {"two launches while one still cools",
         {step, {Op::Launch, 0}, step, {Op::Launch, 1}, step, step, step, step, step}},
        {"pending work of a kind with its own step", {step, step, {Op::Pend, 2}, step, step, step, step}},
        {"a skill launched outside, handed over in place",
         {{Op::Outside}, step, step, {Op::HandOver, 0}, step, step, step, step, step}},
        {"a skill launched outside, appended",
         {{Op::Outside}, step, {Op::Append}, step, step, step, step, step}},
        {"a launch within the first step's list", {{Op::Launch, 1}, step, step, step, step, step}},
    };
    Frame();  // a frame's delta for the cool times to fall by
    // The twins get an owner of their own, so that the shakes sent by the two sides are counted
    // apart.
    engine::Object* twinOwner = world().CreateObject("Twin");
    auto* twinShakes = twinOwner->AddComponent<ShakeCount>();
    auto* shakes = owner->AddComponent<ShakeCount>();
    // The third skill is of a kind with its own step (never passed by) or of the base step.
    for (const bool ownThird : {true, false})
        for (const Case& c : cases) {
            const bool pends =
                std::any_of(c.ops.begin(), c.ops.end(), [](const Do& d) { return d.op == Op::Pend; });
            // A base-step skill may be passed by when idle, so nothing would run its pending work
            // down. The case holds just for the kind with its own step.
            if (pends && !ownThird) continue;
            SCOPED_TRACE(std::string(c.what) + (ownThird ? ", third with its own step" : ""));
            controller->GetSkillInfo().clear();
            std::vector<std::unique_ptr<CoolingSkill>> twins;
            shakes->shakes = twinShakes->shakes = 0;
            // Both sides are built here and so start equal. Cool times differ per skill, 0.04,
            // 0.08 and 0.12 for the list and 0.16 for the outside one, so the skills go idle at
            // different moments. The skill numbered 1 alone gets a shake time.
            const auto make = [](bool own, int skill) {
                auto s = std::make_unique<CoolingSkill>(own);
                s->MaxCoolTime = 0.04f * static_cast<float>(skill + 1);
                s->CameraShakeTime = skill == 1 ? 0.3f : 0.0f;
                return s;
            };
            for (int i = 0; i < 3; ++i) {
                auto s = make(i == 2 && ownThird, i);
                s->ParentObject(owner);
                controller->GetSkillInfo().push_back(std::move(s));
                twins.push_back(make(i == 2 && ownThird, i));
                twins.back()->ParentObject(twinOwner);
            }
            // Looks the skill up anew at each use, because HandOver puts another object into the
            // slot and a kept pointer would still mean the old one. The cast holds since make()
            // built each entry of this list.
            auto mine = [&](int i) {
                return static_cast<CoolingSkill*>(controller->GetSkillInfo()[i].get());
            };
            // Held as the base type because std::swap needs the same type as the controller's
            // list. The twin list holds CoolingSkill directly.
            std::unique_ptr<SkillInfo> outside;
            std::unique_ptr<CoolingSkill> twinOutside;
            int steps = 0;
            for (const Do& d : c.ops) {
                switch (d.op) {
                    case Op::Step: {
                        ++steps;
                        // The expected result follows the controller's own rule, the last one that
                        // is not NONE, but steps each twin without passing any by. A skill wrongly
                        // taken for idle then falls behind its twin.
                        Result expect = Result::NONE;
                        for (const auto& t : twins)
                            if (const Result r = t->StepSkill(); r != Result::NONE) expect = r;
                        EXPECT_EQ(controller->UpdateSkill(), expect) << "step " << steps;
                        // Fatal, because the loop below indexes both lists by the same positions.
                        ASSERT_EQ(controller->GetSkillInfo().size(), twins.size());
                        for (std::size_t i = 0; i < twins.size(); ++i) {
                            // The floats are compared exactly, so the controller's side has to
                            // arrive at the very same value as a skill stepped each time.
                            EXPECT_EQ(mine(static_cast<int>(i))->CoolTime, twins[i]->CoolTime)
                                << "step " << steps;
                            EXPECT_EQ(mine(static_cast<int>(i))->IsCoolTime(), twins[i]->IsCoolTime());
                            EXPECT_EQ(mine(static_cast<int>(i))->IsOnCameraShake(),
                                      twins[i]->IsOnCameraShake());
                            EXPECT_EQ(mine(static_cast<int>(i))->pending, twins[i]->pending);
                        }
                        EXPECT_EQ(shakes->shakes, twinShakes->shakes) << "step " << steps;
                        break;
                    }
                    case Op::Launch:
                        // Called on the skill itself and not through the controller's relay, so
                        // the controller has to notice the new cool time without being told.
                        mine(d.index)->OnStartSkill(0);
                        twins[static_cast<std::size_t>(d.index)]->OnStartSkill(0);
                        break;
                    case Op::Pend:
                        mine(d.index)->pending = 3;
                        twins[static_cast<std::size_t>(d.index)]->pending = 3;
                        break;
                    case Op::Outside:
                        // Launched before it has a parent or a place in a list. Steps made before
                        // it is handed over touch neither it nor its twin.
                        outside = make(false, 3);
                        twinOutside = make(false, 3);
                        outside->OnStartSkill(0);
                        twinOutside->OnStartSkill(0);
                        break;
                    case Op::HandOver:
                    case Op::Append:
                        outside->ParentObject(owner);
                        twinOutside->ParentObject(twinOwner);
                        if (d.op == Op::HandOver) {  // the skill it takes the place of lives on outside
                            // A swap leaves the list's size unchanged, so a controller that
                            // watched the size alone would miss the new skill. Append covers the
                            // other way, where the list grows.
                            std::swap(controller->GetSkillInfo()[static_cast<std::size_t>(d.index)], outside);
                            std::swap(twins[static_cast<std::size_t>(d.index)], twinOutside);
                        } else {
                            controller->GetSkillInfo().push_back(std::move(outside));
                            twins.push_back(std::move(twinOutside));
                        }
                        break;
                }
            }
            // Every case ends with its cool times run out and its pending work done.
            for (const auto& t : twins) EXPECT_TRUE(!t->IsCoolTime() && t->pending == 0);
        }
    // The counters are reset for each case, so this sees the last one run. That case launches
    // skill 1, the one with a shake time; the check rules out that both sides agreed merely
    // because no shake was ever sent.
    EXPECT_GT(twinShakes->shakes, 0);
}

TEST_F(SkillControllerTest, SelectionByStateClassAndClassBTypeOrByIndex) {
    // The first two differ in class B type alone, so finding "b" proves that this key is compared
    // as well.
    Add("a", Result::NONE, Action::Skill1, 0, 11);
    Add("b", Result::NONE, Action::Skill1, 1, 12);
    Add("c", Result::NONE, Action::Skill2, 0, 13);
    EXPECT_EQ(controller->GetSkill(Action::Skill1, eCLASS_TYPE::CLASS_Warrior, 1)->name, "b");
    // A failed GetSkill returns null, whereas a failed ChangeSkill leaves the selection as it was.
    EXPECT_EQ(controller->GetSkill(Action::Skill1, eCLASS_TYPE::CLASS_Sorcerer, 0), nullptr);
    controller->ChangeSkill(Action::Skill1, eCLASS_TYPE::CLASS_Warrior, 1);
    EXPECT_EQ(controller->GetCurrentSkillInfo()->name, "b");
    // No match keeps the current skill.
    controller->ChangeSkill(Action::Skill3, eCLASS_TYPE::CLASS_Warrior, 0);
    EXPECT_EQ(controller->GetCurrentSkillInfo()->name, "b");
    // The number is matched against SkillIndex, not against the place in the list: 13 finds "c",
    // which stands at position 2. m_skillIndex below is such a position, so with three skills 3 is
    // the first value out of range.
    controller->ChangeSkill(13);
    EXPECT_EQ(controller->GetCurrentSkillInfo()->name, "c");
    controller->ChangeSkill(99);
    EXPECT_EQ(controller->GetCurrentSkillInfo()->name, "c");
    // An index past the list gives no current skill.
    controller->m_skillIndex = 3;
    EXPECT_EQ(controller->GetCurrentSkillInfo(), nullptr);
}

TEST_F(SkillControllerTest, RelaysGoToTheCurrentSkillOnly) {
    Add("a", Result::NONE);
    Add("b", Result::NONE);
    controller->m_skillIndex = 1;
    controller->InitAfterState();
    controller->OnStartSkill(2);
    controller->Endstate(Action::NormalSkill, Action::Walking);
    // Only the skill motions go on.
    for (Anim m : {Anim::Move, Anim::Attack1, Anim::Hit, Anim::Down, Anim::Skill2})
        owner->SendMessage("OnMotionEnter", m);
    // Comparing the whole log also proves that "a" got no call. Of the five motions sent, Skill2
    // alone is passed on; Attack1 does not count as a skill motion.
    EXPECT_EQ(*log, (std::vector<std::string>{"b after", "b start 2", "b end", "b motion 10"}));
    auto list = std::make_shared<quor::TargetList>();
    controller->TargetObjects(list);
    // The addresses are compared, so the skill has to refer to the caller's list itself and not to
    // a copy with equal contents.
    EXPECT_EQ(&controller->GetCurrentSkillInfo()->InTargetObjects(), list.get());
}

TEST_F(SkillControllerTest, TheHitEntryReachesTheActionStateOnly) {
    engine::Object* target = world().CreateObject("Target");
    auto* state = target->AddComponent<CharacterActionState>();
    target->AddComponent<CharacterStatus>();
    engine::Object* attacker = world().CreateObject("Attacker");
    attacker->AddComponent<CharacterStatus>();
    Frame();
    AttackArea::AttackInfo hit;
    hit.attacker = attacker;
    // A null target and, next, an object without any of the battle components have to be accepted
    // quietly. The third call has a full target, whose action state then remembers the attacker.
    QUORSkillController::Damage(nullptr, hit);
    QUORSkillController::Damage(world().CreateObject("Plain"), hit);
    QUORSkillController::Damage(target, hit);
    EXPECT_EQ(state->GET_ATTACK_TO_ME_OBJECT(), attacker);
    QUORSkillController::MultiDamage(nullptr, hit);
}

}  // namespace
}  // namespace quor
