/*
 * Plans a volley of effects when the skill starts and launches each one when its delay has passed.
 * OnStartSkill calls ExcuteSkill, which fills the pending list with target, angle and delay;
 * StepSkill takes the due entries and createDuskVeilObj turns each into a pooled object. Delays
 * count from startTime_, so both sides must read the same pending_list clock.
 */
#include "skills/dusk_veil_skill.h"

#include <cmath>

#include "engine/object.h"
#include "engine/random.h"
#include "engine/world.h"
#include "skills/effect_object_steps.h"
#include "skills/effects/dusk_veil_effect.h"
#include "skills/passive_object_attack_area.h"
#include "skills/pending_list.h"

namespace quor {

void DuskVeilSkill::InitState() {
    index_ = 0;
    duskVeils_.clear();
    startTime_ = 0.0f;
    SkillInfo::InitState();
    effect_object_steps::PlayCasterSound(*this);
}

void DuskVeilSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

void DuskVeilSkill::ExcuteSkill() {
    if (!parentObject_.Get() || passiveObjectArray.empty()) return;
    startTime_ = pending_list::Now();
    const int n = Value(0);
    const float spacing = static_cast<float>(Value(1)) / 100.0f;
    duskVeils_.clear();
    const TargetList& targets = InTargetObjects();
    // The list is already cleared here, so a cast without targets leaves nothing pending from an
    // earlier one.
    if (targets.empty() || n <= 0) return;
    float angle = 0.0f;
    for (int i = 1; i <= n; ++i) {
        // The target count is not 0 here, so the cycling never divides by zero.
        const auto& target = targets[static_cast<std::size_t>(i - 1) % targets.size()];
        // Odd turns draw a fresh angle and even turns take the opposite: 300 is followed by (300 +
        // 180) mod 360 = 120.
        angle =
            (i % 2 == 1) ? engine::DefaultRandom().Range(0.0f, 360.0f) : std::fmod(angle + 180.0f, 360.0f);
        // The first effect is due at once. With Value(0) = 3, Value(1) = 20 and two targets, the
        // delays are 0, 0.2 and 0.4 s on targets 0, 1 and 0.
        duskVeils_.push_back({target, angle, spacing * static_cast<float>(i - 1)});
    }
}

SkillInfo::SkillState DuskVeilSkill::StepSkill() {
    SkillInfo::StepSkill();
    // Tested before due entries are taken, so the step that launches the last effect still answers
    // LOCK.
    if (duskVeils_.empty()) return SkillState::NONE;
    // The target is looked up again when due; one that has gone loses its effect.
    for (const duskVeilInfo& d : pending_list::TakeDue(duskVeils_, startTime_, pending_list::Now()))
        if (engine::Object* t = d.target.Get()) createDuskVeilObj(t, d.angle);
    return SkillState::LOCK;
}

void DuskVeilSkill::createDuskVeilObj(engine::Object* target, float angle) {
    if (!target || !target->ActiveInHierarchy()) return;
    engine::Object* obj = effect_object_steps::PopEffectObject(*this);
    if (!obj) return;
    const float r = static_cast<float>(Value(2)) / 100.0f;
    const float theta = angle * 3.14159265358979f / 180.0f;
    obj->SetLocalPosition(glm::vec3(0.0f));
    obj->SetPosition(target->Position() + glm::vec3(r * std::cos(theta), 0.0f, r * std::sin(theta)));
    if (auto* area = obj->GetComponent<PassiveObjectAttackArea>()) {
        area->attackKind_ = AttackKindValue;
        area->PassiveObjectParent(parentObject_.Get());
        area->skillIndex_ = SkillIndex;
        area->startSkillTime_ = StartSkillTime;
        area->TargetObject(target);
        area->CurrentAttackInfo(attackinfo_);
    }
    if (auto* effect = obj->GetComponent<DuskVeilEffect>()) effect->FireProjectile(target);
    effect_object_steps::SetLayerByName(*obj, "PlayerAttack");
}

}  // namespace quor
