/*
 * Holds a character's skills and passes the steps of a cast to the one at m_skillIndex, which the
 * ChangeSkill overloads move. The relays look the current skill up on each call and do nothing
 * when there is none. UpdateSkill works on the whole list instead, and keeps a shorter list of
 * skills that still have work.
 */
#include "battle/quor_skill_controller.h"

#include <any>

#include "battle/chara_animation.h"
#include "battle/character_action_state.h"
#include "battle/stone_statue_object.h"
#include "engine/object.h"

namespace quor {

QUORSkillController::QUORSkillController() {
    OnMessage(CharaAnimation::kMotionEnterMessage,
              [](engine::Component& self, const engine::MessageArg& arg) {
                  // The pointer form of any_cast gives null for another payload type, so such a
                  // message is ignored instead of throwing.
                  if (const auto* m = std::any_cast<AnimState>(&arg))
                      static_cast<QUORSkillController&>(self).OnMotionEnter(*m);
              });
}

// The action state takes precedence: a StoneStatueObject gets the hit only when the target has no
// CharacterActionState. A target with neither is left alone.
void QUORSkillController::Damage(engine::Object* target, AttackArea::AttackInfo& attackInfo) {
    if (!target) return;
    if (CharacterActionState* s = target->GetComponent<CharacterActionState>())
        s->Damage(attackInfo);
    else if (StoneStatueObject* statue = target->GetComponent<StoneStatueObject>())
        statue->Damage(attackInfo);
}

void QUORSkillController::MultiDamage(engine::Object* target, AttackArea::AttackInfo& attackInfo) {
    if (!target) return;
    if (CharacterActionState* s = target->GetComponent<CharacterActionState>())
        s->MultiDamage(attackInfo);
    else if (StoneStatueObject* statue = target->GetComponent<StoneStatueObject>())
        statue->MultiDamage(attackInfo);
}

void QUORSkillController::OnActivated() {
    // Only skills without an owner are given this object; an owner already set is not replaced.
    for (const auto& s : m_skillInfo)
        if (s && !s->ParentObject()) s->ParentObject(&object());
}

SkillInfo* QUORSkillController::GetCurrentSkillInfo() const {
    // The negative test comes before the cast, which would turn -1 into a huge unsigned value.
    if (m_skillIndex < 0 || static_cast<std::size_t>(m_skillIndex) >= m_skillInfo.size()) return nullptr;
    return m_skillInfo[static_cast<std::size_t>(m_skillIndex)].get();
}

int QUORSkillController::GetSkillRowIndex(State state, eCLASS_TYPE classType, std::int32_t classBType) const {
    for (std::size_t i = 0; i < m_skillInfo.size(); ++i) {
        const SkillInfo* s = m_skillInfo[i].get();
        if (s && s->ActionState == state && s->ClassType == classType && s->ClassBType == classBType)
            return static_cast<int>(i);
    }
    return -1;
}

SkillInfo* QUORSkillController::GetSkill(State state, eCLASS_TYPE classType, std::int32_t classBType) const {
    const int i = GetSkillRowIndex(state, classType, classBType);
    return i < 0 ? nullptr : m_skillInfo[static_cast<std::size_t>(i)].get();
}

void QUORSkillController::ChangeSkill(State state, eCLASS_TYPE classType, std::int32_t classBType) {
    const int i = GetSkillRowIndex(state, classType, classBType);
    if (i >= 0) m_skillIndex = i;
}

// Takes the skill's own SkillIndex, not its place in the list. If the skill with SkillIndex 7 sits
// at row 2, m_skillIndex becomes 2; an unknown number changes nothing.
void QUORSkillController::ChangeSkill(std::int32_t skillIndex) {
    for (std::size_t i = 0; i < m_skillInfo.size(); ++i)
        if (m_skillInfo[i] && m_skillInfo[i]->SkillIndex == skillIndex) {
            m_skillIndex = static_cast<std::int32_t>(i);
            return;
        }
}

void QUORSkillController::InitSkill() {
    if (SkillInfo* s = GetCurrentSkillInfo()) s->InitState();
}

void QUORSkillController::TargetObject(engine::Object* target) {
    if (SkillInfo* s = GetCurrentSkillInfo()) s->InTargetObject = target;
}

void QUORSkillController::TargetObjects(std::shared_ptr<TargetList> list) {
    if (SkillInfo* s = GetCurrentSkillInfo()) s->InTargetObjects(std::move(list));
}

void QUORSkillController::OurTeamObjects(std::shared_ptr<TargetList> list) {
    if (SkillInfo* s = GetCurrentSkillInfo()) s->OurTeamObjects(std::move(list));
}

engine::Object* QUORSkillController::GetTargetObject() const {
    const SkillInfo* s = GetCurrentSkillInfo();
    return s ? s->InTargetObject.Get() : nullptr;
}

void QUORSkillController::InitAfterState() {
    if (SkillInfo* s = GetCurrentSkillInfo()) s->InitAfterState();
}

void QUORSkillController::OnStartSkill(int index) {
    SkillInfo* s = GetCurrentSkillInfo();
    if (!s) return;
    s->OnStartSkill(index);
    if (launchListener_) launchListener_(*s);
}

SkillInfo::SkillState QUORSkillController::UpdateSkill() {
    using SkillState = SkillInfo::SkillState;
    // Read before any skill is stepped, so that a wake caused during this step shows as a
    // difference afterwards.
    const std::uint64_t wakes = SkillInfo::StepWakes();
    SkillState result = SkillState::NONE;
    // The short list holds raw pointers into m_skillInfo, so it is used only while the wake count,
    // the storage and the length all match what was recorded.
    if (awakeWakes_ == wakes && awakeList_ == m_skillInfo.data() && awakeCount_ == m_skillInfo.size()) {
        // The skills idle after the last step are still idle: they are passed by. A step that woke
        // a skill (a summon's new monsters) has the next step walk the whole list again.
        std::size_t kept = 0;
        for (SkillInfo* s : awake_) {
            const SkillState r = s->StepSkill();
            if (r != SkillState::NONE) result = r;
            // Compacts in place and keeps the order: if B goes idle in A, B, C, the list becomes
            // A, C. The write position never passes the read position.
            if (!s->StepIsIdle()) awake_[kept++] = s;
        }
        awake_.resize(kept);
        if (SkillInfo::StepWakes() != wakes) awakeWakes_ = 0;
        return result;
    }
    awake_.clear();
    for (const auto& s : m_skillInfo) {
        if (!s) continue;
        const SkillState r = s->StepSkill();
        if (r != SkillState::NONE) result = r;
        if (!s->StepIsIdle()) awake_.push_back(s.get());
    }
    // A wake during the walk may concern a skill already found idle, so 0 is stored to make the
    // next step walk everything.
    awakeWakes_ = SkillInfo::StepWakes() == wakes ? wakes : 0;
    awakeList_ = m_skillInfo.data();
    awakeCount_ = m_skillInfo.size();
    return result;
}

void QUORSkillController::Endstate(State oldState, State newState) {
    if (m_skillInfo.empty()) return;
    if (SkillInfo* s = GetCurrentSkillInfo()) s->Endstate(oldState, newState);
}

void QUORSkillController::OnMotionEnter(AnimState motion) {
    if (!CharaAnimationTypes::IsSkillAnim(motion)) return;
    if (SkillInfo* s = GetCurrentSkillInfo()) s->OnMotionEnter(motion);
}

}  // namespace quor
