#include "skills/flame_strike_skill.h"

#include "engine/object.h"

namespace quor {

void FlameStrikeSkill::OnMotionEnter(AnimState animState) { CustomActiveSkill::OnMotionEnter(animState); }

}  // namespace quor
