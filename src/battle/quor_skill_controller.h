#pragma once

// The skill controller of a character: the character's skills (filled by the skill factory) and
// the current one. The action state machine drives a cast through it (GetSkill gates a request,
// ChangeSkill and InitSkill start it, the targets are handed over, OnStartSkill is the launch
// moment, UpdateSkill steps every skill once per physics step, Endstate ends it). Damage and
// MultiDamage are the single entry of every hit of the battle.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/chara_animation_types.h"
#include "battle/character_action_state_types.h"
#include "battle/skill_info.h"
#include "data/class_type.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class QUORSkillController : public engine::Component {
public:
    using State = CharacterActionStateTypes::State;
    using AnimState = CharaAnimationTypes::AnimState;
    using SkillList = std::vector<std::unique_ptr<SkillInfo>>;
    using ObjectList = SkillInfo::ObjectList;

    QUORSkillController();

    // --- the hit entry ---
    // To the object's CharacterActionState; nothing for an object without one.
    static void Damage(engine::Object* target, AttackArea::AttackInfo& attackInfo);
    static void MultiDamage(engine::Object* target, AttackArea::AttackInfo& attackInfo);

    // --- the skill list ---
    SkillList& GetSkillInfo() { return m_skillInfo; }
    const SkillList& GetSkillInfo() const { return m_skillInfo; }
    // The skill at m_skillIndex; nullptr when the index is past the list.
    SkillInfo* GetCurrentSkillInfo() const;
    // The first skill with that action state, class and class B type; nullptr when none.
    SkillInfo* GetSkill(State state, eCLASS_TYPE classType, std::int32_t classBType) const;
    int GetSkillRowIndex(State state, eCLASS_TYPE classType, std::int32_t classBType) const;
    // Makes the first match current; without one the current skill stays.
    void ChangeSkill(State state, eCLASS_TYPE classType, std::int32_t classBType);
    void ChangeSkill(std::int32_t skillIndex);

    // --- relays to the current skill (nothing without one) ---
    void InitSkill();
    void TargetObject(engine::Object* target);
    void TargetObjects(std::shared_ptr<TargetList> list);
    void OurTeamObjects(std::shared_ptr<TargetList> list);
    engine::Object* GetTargetObject() const;
    void InitAfterState();
    void OnStartSkill(int index);
    // Steps every skill in list order; the last result that is not NONE. A skill idle after a step
    // (SkillInfo::StepIsIdle) is passed by, untouched, while SkillInfo::StepWakes() and the list's
    // storage and length stand: a skill put into the list is given its owner (ParentObject).
    SkillInfo::SkillState UpdateSkill();
    // Nothing when the list is empty.
    void Endstate(State oldState, State newState);
    // The skill motions only (NormalSkill .. Skill3) go on to the current skill. The animation
    // bridge broadcasts the entries of Move, Attack1, Hit and Down alone and reports the skill
    // motions to itself, so in battle no skill motion arrives here and the skills' motion-enter
    // hooks (bow draw, weapon effect) stay silent; this entry stays for a caller that sends one.
    void OnMotionEnter(AnimState motion);

    // The skills keep their owner: a character handed out again by its pool gives them its new
    // handle.
    void OnActivated() override;

    // Told of every launch moment that reaches a skill, after the skill took it (a developer's
    // watch on what a character casts; empty by default).
    using LaunchListener = std::function<void(const SkillInfo&)>;
    void SetLaunchListener(LaunchListener listener) { launchListener_ = std::move(listener); }

    SkillList m_skillInfo;
    std::int32_t m_skillIndex = 0;

private:
    LaunchListener launchListener_;
    // The skills the last step left with work, in list order, and the list and wakes it saw
    // (wakes 0: the next step walks the whole list).
    std::vector<SkillInfo*> awake_;
    std::uint64_t awakeWakes_ = 0;
    const std::unique_ptr<SkillInfo>* awakeList_ = nullptr;
    std::size_t awakeCount_ = 0;
};

}  // namespace quor
