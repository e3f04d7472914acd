/*
 * Places one effect object at the caster as soon as the skill starts and arms its hit area. All
 * the work happens in that one call; later steps only pass on the base class's state.
 */
#include "skills/volt_shock_skill.h"

#include "engine/object.h"
#include "skills/effect_object_steps.h"
#include "skills/passive_object_attack_area.h"

namespace quor {

void VoltShockSkill::InitState() { SkillInfo::InitState(); }

SkillInfo::SkillState VoltShockSkill::StepSkill() { return SkillInfo::StepSkill(); }

void VoltShockSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

bool VoltShockSkill::createExp(const glm::vec3& point) {
    return effect_object_steps::CreateExplosion(*this, point);
}

void VoltShockSkill::ExcuteSkill() {
    engine::Object* caster = parentObject_.Get();
    if (!caster || passiveObjectArray.empty()) return;
    effect_object_steps::PlayCasterSound(*this);
    engine::Object* obj = effect_object_steps::PopEffectObject(*this);
    if (!obj) return;
    // The position is set once, at launch; no step here updates it when the caster moves.
    obj->SetPosition(caster->Position());
    effect_object_steps::SetLayerByName(*obj, "PlayerAttack");
    if (auto* area = obj->GetComponent<PassiveObjectAttackArea>()) {
        // The hit effect and hit index are filled in before the area is armed, so it is complete
        // by then.
        area->expObject_ = HitEffectObject;
        area->hitIndex_ = HitIndex;
        effect_object_steps::ArmHitArea(area, *this);
        area->isDestoryAfterEnterTrigger = false;
    }
}

}  // namespace quor
