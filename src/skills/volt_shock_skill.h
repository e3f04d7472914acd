#pragma once

// The volt shock: at the launch the skill's effect object stands at the caster, its hit area
// armed to strike every character on the caster's hit layer it touches, once each, staying
// after its first hit. The object's own template ends it.
//
// Main thread only.

#include <glm/vec3.hpp>

#include "battle/skill_info.h"

namespace quor {

class VoltShockSkill : public SkillInfo {
public:
    void ExcuteSkill() override;
    void InitState() override;
    void OnMotionEnter(AnimState) override {}
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    // The flame wolf's explosion routine; nothing calls it.
    bool createExp(const glm::vec3& point);
};

}  // namespace quor
