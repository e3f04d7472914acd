#pragma once

// The skill of PROJECTILE rows without a class of their own: at the launch moment one pooled
// projectile per launch object leaves the weapon socket, at the main target or straight ahead.
// No cap and no launch sound.

#include "battle/skill_info.h"

namespace quor {

class ProjectileSkill : public SkillInfo {
public:
    void ExcuteSkill() override;
    void OnStartSkill(int index) override;
};

}  // namespace quor
