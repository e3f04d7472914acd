/*
 * Holds the pool, layer, sound and timing steps that effect-object skills call on a SkillInfo.
 * ShowWeaponEffect and CreateExplosion each pop an object, place it and schedule its return
 * themselves, while a caller of PopEffectObject must arrange the return on its own. Layer changes
 * go through LayerNamed, whose -1 means no change.
 */
#include "skills/effect_object_steps.h"

#include "battle/chara_animation.h"
#include "battle/character_information.h"
#include "battle/dressing/switch_equipment.h"
#include "battle/skill_info.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "core/sound_go_manager.h"
#include "data/item_types.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"
#include "skills/passive_object_attack_area.h"
#include "skills/pooled_object.h"

namespace quor::effect_object_steps {

engine::Object* PopEffectObject(const SkillInfo& skill) {
    if (skill.passiveObjectArray.empty()) {
        QLOG(Level2, " objs null");
        return nullptr;
    }
    // Only the front entry is used; further passive objects of the skill are ignored here.
    return PopPooled(eUnitType::PassiveObject, skill.passiveObjectArray.front().passiveObjectIndex);
}

void ArmHitArea(PassiveObjectAttackArea* area, SkillInfo& skill) {
    if (!area) return;
    area->Arm(skill.ParentObject(), skill.SkillIndex, skill.StartSkillTime, skill.GetAttackInfo());
}

void PlayCasterSound(const SkillInfo& skill) {
    SoundGOManager* sound = SoundGOManager::InstanceIfExists();
    if (!sound || skill.SFX1.empty()) return;
    engine::Object* caster = skill.ParentObject();
    const bool player = caster && caster->CompareTag("Player");
    sound->PlayAudioClip3D(
        skill.SFX1, caster,
        player ? SoundGOManager::AUDIOTYPE::SFX_PLAYER_ATTACK : SoundGOManager::AUDIOTYPE::SFX_OTHER_ATTACK,
        false);
}

int LayerNamed(engine::World& world, std::string_view name) {
    const auto* physics = world.GetSystem<engine::physics::PhysicsWorld>();
    return physics ? physics->layers().FromName(name) : -1;
}

void SetLayerByName(engine::Object& o, std::string_view name) {
    // An unknown name leaves the object on its present layer.
    if (const int layer = LayerNamed(o.world(), name); layer >= 0) o.SetLayer(layer);
}

void ShowWeaponEffect(SkillInfo& skill, CharaAnimationTypes::AnimState animState) {
    // Both early tests come before the pop, so no pooled object is taken out that would then have
    // to be given back.
    if (!CharaAnimation::IsSkillAnim(animState)) return;
    engine::Object* caster = skill.ParentObject();
    if (!caster || skill.passiveObjectArray.empty()) return;
    engine::Object* effect = PopEffectObject(skill);
    if (!effect) return;
    const SwitchEquipment* equipment = caster->GetComponent<SwitchEquipment>();
    engine::Object* weapon =
        equipment ? equipment->AttachArray[static_cast<std::size_t>(eATTACHPART::WEAPON_R)].Get() : nullptr;
    // Without a right-hand weapon the effect keeps the place the pool gave it, but is still timed
    // and released below.
    if (weapon) {
        effect->SetParent(weapon, false);
        effect->SetLocalPosition(glm::vec3(0.0f));
        effect->SetLocalRotation(weapon->LocalRotation());
        effect->SetLocalScale(glm::vec3(1.0f));
    }
    const CharaAnimation* animation = caster->GetComponent<CharaAnimation>();
    // A caster without CharaAnimation counts as a one-second clip. A 1.2 s clip at speed 1.5 lasts
    // 0.8 s, so the effect is released after 1.3 s.
    float length = animation ? animation->GetLength(skill.AnimationFileName) : 1.0f;
    // A speed of 0 leaves the clip's own length (no division by zero).
    if (skill.AnimateSpeed != 0.0f) length /= skill.AnimateSpeed;
    PassiveObjectAttackArea::Release(effect, length + 0.5f);
}

bool CreateExplosion(SkillInfo& skill, const glm::vec3& point) {
    if (!skill.HitEffectObject) return false;
    engine::Object* exp = PopPooled(eUnitType::HitEffect, skill.HitIndex);
    if (!exp) return false;
    if (point != glm::vec3(0.0f)) exp->SetPosition(point);
    engine::Object* caster = skill.ParentObject();
    if (caster)
        if (const auto* info = caster->GetComponent<CharacterInformation>())
            SetLayerByName(*exp, info->ourAttackLayer_);
    // Scheduled before the hit area is looked up, so an explosion without one still goes back to
    // the pool although the method then returns false.
    PassiveObjectAttackArea::Release(exp, PassiveObjectAttackArea::ParticleDuration(*exp, 0.4f));
    auto* area = exp->GetComponent<PassiveObjectAttackArea>();
    if (!area) return false;
    // Switched off on each use, so the explosion can strike more than one target during its life.
    area->isDestoryAfterEnterTrigger = false;
    ArmHitArea(area, skill);
    return true;
}

}  // namespace quor::effect_object_steps
