#pragma once

// The flame wolf: at the launch one ray from above the caster along its facing, on its hit
// layer; where it first strikes, the skill's hit effect explodes and carries the hit, or, with
// no such explosion, the struck character takes the hit directly. Also shows the weapon effect
// when a skill motion is entered.
//
// Main thread only.

#include <glm/vec3.hpp>

#include "battle/skill_info.h"

namespace quor {

class FlameWolfSkill : public SkillInfo {
public:
    void ExcuteSkill() override;
    void InitState() override;
    void OnMotionEnter(AnimState animState) override;
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    // The explosion at the impact point; true when an armed hit area came about.
    bool createExp(const glm::vec3& point);
};

}  // namespace quor
