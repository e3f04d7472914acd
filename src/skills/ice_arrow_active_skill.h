#pragma once

// The monsters' ice arrow (skill -1): at launch one arrow object (the skill's first passive
// object) leaves the caster's right-weapon attach point along the caster's forward, on the
// caster's attack layer, with its hit area armed; the arrow's own template decides whether it
// goes back to the pool at its first hit. When the arrow carries a straight-line mover, the mover's
// direction is the caster's forward.

#include <glm/vec3.hpp>

#include "battle/skill_info.h"
#include "skills/bow_draw.h"

namespace engine {
class Object;
}

namespace quor {

class IceArrowActiveSkill : public SkillInfo {
public:
    void ExcuteSkill() override;
    void InitState() override;
    void OnMotionEnter(AnimState animState) override;
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    // Where the arrow leaves: the right-weapon attach point of the caster's dresser, else the
    // caster's position.
    glm::vec3 LaunchPoint() const;
    const BowDraw& Bow() const { return bow_; }

private:
    BowDraw bow_;
};

}  // namespace quor
