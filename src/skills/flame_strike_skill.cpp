/*
 * Lets the base skill handle the motion first, then shows the weapon effect for it.
 */
#include "skills/flame_strike_skill.h"

#include "engine/object.h"
#include "skills/effect_object_steps.h"

namespace quor {

void FlameStrikeSkill::OnMotionEnter(AnimState animState) {
    CustomActiveSkill::OnMotionEnter(animState);
    effect_object_steps::ShowWeaponEffect(*this, animState);
}

}  // namespace quor
