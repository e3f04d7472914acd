#pragma once

// Healing (skill -12): at the launch moment it plans LaunchNum heals among the caster's allies
// and itself and applies them in the next physics step; each restores a fifth of the healed
// character's maximum HP (capped at the maximum) and shows a pooled heal effect on it.
//
// The choice sorts the ally list in place: empty entries first, then those already chosen in this
// cast, then those without a status, then by HP, lowest first. So the lowest hurt ally takes every
// heal of the cast; the caster is healed at most once, and only when the first ally is unhurt or
// there is none.
//
// Planned heals belong to the caster's life: once its object is destroyed or handed out again by
// its pool, they are dropped unapplied.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/skill_info.h"
#include "engine/ref.h"

namespace quor {

class HealingSkill : public SkillInfo {
public:
    HealingSkill() { KeepStepping(); }
    struct healInfo {
        glm::vec3 targetPos{0.0f};  // always zero, not read
        float delay = 0.0f;         // seconds after the plan; always 0
        engine::Ref<engine::Object> obj;
    };

    void ExcuteSkill() override;
    void InitState() override;
    // The base step; with heals planned, applies those due and reports LOCK, else NONE.
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    // One character to heal, or none.
    engine::Object* FindHealObject();
    // Applies one heal (nothing without a heal effect from the pool).
    void createhealInfoObj(const healInfo& info);

    const std::vector<healInfo>& Heals() const { return heals_; }

private:
    bool Chosen(const engine::Object* o) const;

    int index_ = 0;
    float startTime_ = 0.0f;
    std::vector<healInfo> heals_;
    std::uint32_t planLife_ = 0;
};

}  // namespace quor
