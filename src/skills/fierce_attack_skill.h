#pragma once

// Fierce attack (skill 294): at the launch moment one pooled figure (FierceAttackEffect) leaps at
// the first live target of the cast and then from enemy to enemy, striking each once at the end
// of its attack clip, up to Etc1 further times. The skill itself has nothing pending: StepSkill
// reports NONE and the caster is free while the figure works.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/skill_info.h"

namespace quor {

class FierceAttackSkill : public SkillInfo {
public:
    // Declared and not used.
    struct FierceAttackInfo {
        engine::Ref<engine::Object> target;
        float angle = 0.0f;
        float delay = 0.0f;
    };

    void ExcuteSkill() override;
    void InitState() override;
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    // One figure from the pool for `targetObj`, placed at `fromPos` (the angle is not used).
    void createFierceAttackObj(engine::Object* targetObj, float angle, const glm::vec3& fromPos);
    // A figure for the first of `targets` not yet in targets_, while hitNum_ < Etc1. Not called.
    void NextCreateFierceAttackObj(ObjectList& targets, const glm::vec3& fromPos);

    std::int32_t FierceOrderIndex() const { return fierceOrderIndex_; }

private:
    int index_ = 0;
    std::int32_t hitNum_ = 0;
    float startTime_ = 0.0f;
    ObjectList targets_;
    std::int32_t fierceOrderIndex_ = 0;
};

}  // namespace quor
