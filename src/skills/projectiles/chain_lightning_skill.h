#pragma once

// The chain-lightning skill (skill 215): at the launch moment it throws a chain of lightning
// links at once, from the caster's weapon points to the main target, from there to the next
// target, and so on, up to Etc1 targets (every target in range when the row has no values). The
// range (AttackDistance) is measured from the main target. The caster's target list is shared:
// the targets out of range are removed from it.

#include <glm/vec3.hpp>

#include "battle/skill_info.h"

namespace engine {
class Object;
}

namespace quor {

class ChainLightningSkill : public SkillInfo {
public:
    static constexpr float kFirstHopAngle = 65.0f;
    static constexpr float kNextHopAngle = 5.0f;

    void ExcuteSkill() override;
    void InitState() override;
    // The base step (camera shake, cool time); always NONE.
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    // Launches one link of `spo` from `start` to `end`.
    void launchChainLightning(const SkillPassiveObject& spo, engine::Object* start, engine::Object* end,
                              const glm::vec3& startOffset, const glm::vec3& endOffset, float angle);
};

}  // namespace quor
