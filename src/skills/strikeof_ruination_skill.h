#pragma once

// The strike of ruination: at the launch a strike object lands 6 units ahead of the caster (at
// a live main target's x and z, the caster turning to it), with a line effect copied between the
// caster and the strike; the strike's hit area strikes every character on the caster's hit layer
// that it touches, once each.
//
// Main thread only.

#include "battle/skill_info.h"

namespace quor {

class StrikeofRuinationSkill : public SkillInfo {
public:
    static constexpr float kReach = 6.0f;

    void ExcuteSkill() override;
    void InitState() override;
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    int StrikesMade() const { return index_; }

private:
    int index_ = 0;
};

}  // namespace quor
