/*
 * Fires one pooled arrow as soon as the skill starts: OnStartSkill calls ExcuteSkill right after
 * the base start, and that takes the arrow, places it at LaunchPoint, turns it like the caster and
 * arms it. The bow helper runs beside this: InitState lets it search the equipment, and
 * OnMotionEnter passes it the motions entered.
 */
#include "skills/ice_arrow_active_skill.h"

#include "battle/chara_animation.h"
#include "battle/dressing/switch_equipment.h"
#include "data/item_types.h"
#include "engine/object.h"
#include "skills/effects/sc_projectile.h"
#include "skills/monster_skill_objects.h"
#include "skills/pooled_object.h"
#include "skills/skill_sound.h"

namespace quor {

void IceArrowActiveSkill::InitState() {
    SkillInfo::InitState();
    bow_.Find(equipment_.Get());
}

void IceArrowActiveSkill::OnMotionEnter(AnimState animState) {
    bow_.OnMotionEnter(animation_.Get(), animState);
}

SkillInfo::SkillState IceArrowActiveSkill::StepSkill() {
    SkillInfo::StepSkill();
    // The state from the base step is dropped, so this skill reports NONE in every step.
    return SkillState::NONE;
}

void IceArrowActiveSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

glm::vec3 IceArrowActiveSkill::LaunchPoint() const {
    const engine::Object* caster = ParentObject();
    if (!caster) return glm::vec3(0.0f);
    if (const SwitchEquipment* dresser = caster->GetComponentInChildren<SwitchEquipment>(true))
        if (const engine::Object* hand =
                dresser->AttachArray[static_cast<std::size_t>(eATTACHPART::WEAPON_R)].Get())
            return hand->Position();
    return caster->Position();
}

void IceArrowActiveSkill::ExcuteSkill() {
    engine::Object* caster = ParentObject();
    if (!caster || passiveObjectArray.empty() || !passiveObjectArray.front().passiveObject1) return;
    engine::Object* arrow =
        PopPooled(eUnitType::PassiveObject, passiveObjectArray.front().passiveObjectIndex);
    if (!arrow) return;
    const glm::vec3 forward = caster->Forward();
    arrow->SetLocalPosition(glm::vec3(0.0f));
    arrow->SetPosition(LaunchPoint());
    arrow->SetRotation(caster->Rotation());
    arrow->SetLayer(CasterAttackLayer(caster));
    // Arming must follow activation, which clears the hit area's record and struck list. An arrow
    // without a hit area passes through this call unchanged.
    monster_skill::ArmHitArea(*arrow, caster, SkillIndex, StartSkillTime, attackinfo_);
    if (auto* mover = arrow->GetComponent<SC_Projectile>()) mover->projectileDirection = forward;
}

}  // namespace quor
