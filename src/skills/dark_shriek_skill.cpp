/*
 * Places the skill's pooled passive objects around a cast: OnStartSkill runs ExcuteSkill, which
 * sets each one down at the caster. createExp is a separate route that ExcuteSkill does not use;
 * it copies the hit effect and arms the copy's hit area.
 */
#include "skills/dark_shriek_skill.h"

#include "core/asset.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "core/safe_instantiate.h"
#include "engine/object.h"
#include "skills/passive_object_attack_area.h"
#include "skills/pooled_object.h"
#include "skills/projectiles/projectile_math.h"
#include "skills/skill_sound.h"

namespace quor {

void DarkShriekSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

void DarkShriekSkill::ExcuteSkill() {
    engine::Object* caster = ParentObject();
    if (!caster) return;
    const glm::vec3 e = projectile_math::EulerAngles(caster->Rotation());
    for (const auto& spo : passiveObjectArray) {
        engine::Object* obj = PopPooled(eUnitType::PassiveObject, spo.passiveObjectIndex);
        // The first object the pool cannot supply ends the whole loop; those already placed stay.
        if (!obj) return;
        obj->SetLocalPosition(glm::vec3(0.0f));
        obj->SetPosition(caster->Position());
        // Pitch and roll are kept: a caster at yaw 120 gives the objects yaw 30.
        obj->SetRotation(projectile_math::Euler({e.x, e.y - 90.0f, e.z}));
    }
}

bool DarkShriekSkill::createExp(const glm::vec3& point) {
    if (!hitEffectObj_) return false;
    engine::Object* copy = SafeInstantiate::Instance()->Instantiate(*hitEffectObj_, false);
    if (!copy) return false;
    if (point != glm::vec3(0.0f)) copy->SetPosition(point);
    engine::Object* caster = ParentObject();
    copy->SetLayer(CasterAttackLayer(caster));
    // Scheduled before the hit area is looked up, so a copy without one is still released on time
    // although the method returns false.
    PassiveObjectAttackArea::Release(copy, PassiveObjectAttackArea::ParticleDuration(*copy, 0.4f));
    auto* area = copy->GetComponent<PassiveObjectAttackArea>();
    if (!area) return false;
    area->isDestoryAfterEnterTrigger = false;
    area->Arm(caster, SkillIndex, StartSkillTime, attackinfo_);
    return true;
}

}  // namespace quor
