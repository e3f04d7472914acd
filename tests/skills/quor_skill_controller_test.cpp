#include <memory>
#include <string>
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
    FixedSkill(Result r, std::shared_ptr<std::vector<std::string>> log) : result(r), log_(std::move(log)) {}
    void ExcuteSkill() override {}
    Result StepSkill() override {
        log_->push_back(name + " step");
        return result;
    }
    void OnMotionEnter(AnimState s) override {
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
    FixedSkill* Add(const std::string& name, Result r, Action state = Action::NormalSkill, int classB = 0,
                    int index = 0) {
        auto s = std::make_unique<FixedSkill>(r, log);
        s->name = name;
        s->ActionState = state;
        s->ClassType = eCLASS_TYPE::CLASS_Warrior;
        s->ClassBType = classB;
        s->SkillIndex = index;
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
    EXPECT_EQ(controller->GetTargetObject(), nullptr);
    EXPECT_TRUE(log->empty());
}

TEST_F(SkillControllerTest, UpdateSkillStepsEverySkillAndKeepsTheLastResultThatIsNotNone) {
    struct Case {
        std::vector<Result> results;
        Result expect;
    };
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
        EXPECT_EQ(log->size(), c.results.size());  // all of them stepped
    }
}

TEST_F(SkillControllerTest, SelectionByStateClassAndClassBTypeOrByIndex) {
    Add("a", Result::NONE, Action::Skill1, 0, 11);
    Add("b", Result::NONE, Action::Skill1, 1, 12);
    Add("c", Result::NONE, Action::Skill2, 0, 13);
    EXPECT_EQ(controller->GetSkill(Action::Skill1, eCLASS_TYPE::CLASS_Warrior, 1)->name, "b");
    EXPECT_EQ(controller->GetSkill(Action::Skill1, eCLASS_TYPE::CLASS_Sorcerer, 0), nullptr);
    controller->ChangeSkill(Action::Skill1, eCLASS_TYPE::CLASS_Warrior, 1);
    EXPECT_EQ(controller->GetCurrentSkillInfo()->name, "b");
    // No match keeps the current skill.
    controller->ChangeSkill(Action::Skill3, eCLASS_TYPE::CLASS_Warrior, 0);
    EXPECT_EQ(controller->GetCurrentSkillInfo()->name, "b");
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
    EXPECT_EQ(*log, (std::vector<std::string>{"b after", "b start 2", "b end", "b motion 10"}));
    auto list = std::make_shared<quor::TargetList>();
    controller->TargetObjects(list);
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
    QUORSkillController::Damage(nullptr, hit);
    QUORSkillController::Damage(world().CreateObject("Plain"), hit);
    QUORSkillController::Damage(target, hit);
    EXPECT_EQ(state->GET_ATTACK_TO_ME_OBJECT(), attacker);
    QUORSkillController::MultiDamage(nullptr, hit);
}

}  // namespace
}  // namespace quor
