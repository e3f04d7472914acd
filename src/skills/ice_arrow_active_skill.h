#pragma once

// The monsters' ice arrow (skill -1): at launch one arrow object (the skill's first passive
// object) leaves the caster's right-weapon attach point along the caster's forward, on the
// caster's attack layer, with its hit area armed; the arrow's own template decides whether it
// goes back to the pool at its first hit. The arrow's straight-line mover gets the caster's
// forward through the aimer hook (the mover's class plugs itself in there).

#include <functional>

#include <glm/vec3.hpp>

#include "skills/skill_info.h"

namespace engine {
class Object;
}

namespace quor {

class IceArrowActiveSkill : public SkillInfo {
public:
    // Gives an arrow's straight-line mover its direction; nothing without an aimer.
    using ArrowAimer = std::function<void(engine::Object& arrow, const glm::vec3& direction)>;
    static void SetArrowAimer(ArrowAimer aimer);

    void ExcuteSkill() override;
    void InitState() override;
    void OnMotionEnter(AnimState animState) override;
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    // Where the arrow leaves: the right-weapon attach point of the caster's dresser, else the
    // caster's position.
    glm::vec3 LaunchPoint() const;
};

}  // namespace quor
