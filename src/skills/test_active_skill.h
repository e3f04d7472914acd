#pragma once

// A skill that only plays its motion and cools down: the base start, the base launch moment
// (cool time, camera shake) and the base step reporting NONE; its effect does nothing. No skill
// row or factory path builds it.

#include "battle/skill_info.h"

namespace quor {

class TestActiveSkill : public SkillInfo {
public:
    void ExcuteSkill() override {}
    SkillState StepSkill() override {
        SkillInfo::StepSkill();
        return SkillState::NONE;
    }
};

}  // namespace quor
