#pragma once

// The flame strike: the table-driven active skill (dash, ray fan, volleys) unchanged. Its weapon
// effect hangs on the skill motion's entry, which the animation bridge does not deliver to the
// skill controller, so it is not shown in battle.
//
// Main thread only.

#include "skills/custom_active_skill.h"

namespace quor {

class FlameStrikeSkill : public CustomActiveSkill {
public:
    void OnMotionEnter(AnimState animState) override;
};

}  // namespace quor
