#pragma once

// The steps the effect-object skills share: popping the skill's effect object from the pool,
// arming the hit area on it, the caster's attack sound, the weapon effect on the caster's right
// weapon, and the explosion where a hit lands.
//
// Main thread only.

#include <string_view>

#include <glm/vec3.hpp>

#include "battle/chara_animation_types.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace quor {

class PassiveObjectAttackArea;
class SkillInfo;

namespace effect_object_steps {

// One object of the skill's first passive object (category PassiveObject); none, with the line
// " objs null" at level 2, when the pool gives none or the skill has no passive object.
engine::Object* PopEffectObject(const SkillInfo& skill);
// Owner, skill index and start time, then a copy of the skill's hit record (with its bonus-hit
// roll). Nothing for a null area.
void ArmHitArea(PassiveObjectAttackArea* area, SkillInfo& skill);
// SFX1 at the caster: SFX_PLAYER_ATTACK for a caster tagged "Player", else SFX_OTHER_ATTACK
// (also without a caster object).
void PlayCasterSound(const SkillInfo& skill);
// The layer of that name in the object's world; -1 when unknown.
int LayerNamed(engine::World& world, std::string_view name);
// Sets the layer on the object (only that object).
void SetLayerByName(engine::Object& o, std::string_view name);
// The weapon effect of a skill motion: the effect object on the caster's right weapon, back to
// the pool after the skill clip's length (divided by AnimateSpeed when not 0) + 0.5 s.
void ShowWeaponEffect(SkillInfo& skill, CharaAnimationTypes::AnimState animState);
// The explosion of a hit at `point` (the skill's hit effect from the pool, category HitEffect
// under HitIndex): placed there (a point exactly at the origin leaves it where it is), on the
// caster's attack layer, back after its particle duration (0.4 s without one). Its hit area, if
// any, is armed and stays after its first hit; true when such an armed explosion came about.
bool CreateExplosion(SkillInfo& skill, const glm::vec3& point);

}  // namespace effect_object_steps
}  // namespace quor
