#pragma once

// The dark shriek (skill 78): at the launch moment each of its passive objects is taken from the
// pool and put at the caster, turned to the caster's yaw - 90 degrees; they get no hit record,
// owner or release time. Unlike the other special skills its step reports the base result
// (COOLTIME while cooling). No skill row or factory path builds it.

#include <memory>

#include <glm/vec3.hpp>

#include "battle/skill_info.h"

namespace quor {

class Asset;

class DarkShriekSkill : public SkillInfo {
public:
    void ExcuteSkill() override;
    void OnMotionEnter(AnimState) override {}
    void OnStartSkill(int index) override;
    // A fresh copy of hitEffectObj_ at the point (left where it is made for the zero point), on the
    // caster's attack layer, destroyed after its particle time (0.4 s by default); its hit area,
    // when it has one, armed with the caster and the cast (staying after a contact): true then.
    bool createExp(const glm::vec3& point);

    std::shared_ptr<const Asset> hitEffectObj_;  // nothing sets it
};

}  // namespace quor
