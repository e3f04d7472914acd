#pragma once

// The flame strike: the table-driven active skill (dash, ray fan, volleys) with a weapon effect
// on the caster's right weapon when a skill motion is entered. The animation bridge does not
// deliver skill motions to the skill controller, so in battle the weapon effect does not show.
//
// Main thread only.

#include "skills/custom_active_skill.h"

namespace quor {

class FlameStrikeSkill : public CustomActiveSkill {
public:
    void OnMotionEnter(AnimState animState) override;
};

}  // namespace quor
