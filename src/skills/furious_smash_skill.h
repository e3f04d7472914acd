#pragma once

// Furious smash (skill -11): when its motion begins it marks up to LaunchNum points (the targets'
// positions, then random points in equal sectors around the caster, Etc1..Etc2 hundredths of a
// unit out and one unit up) with pooled markers; at the launch moment it bursts at the caster and
// drops a strike object on every marked point at once. The burst and the strikes get no hit
// record and no owner: what they do on contact belongs to their templates. Leaving the action
// before the launch moment removes the markers and strikes nothing.
//
// Passive objects: 0 marker, 1 burst, 2 strike. A row with fewer, or one whose random points need
// Etc1 and Etc2 it lacks, logs the miss at level 2 and does nothing further in that step.
//
// The marks belong to the caster's life: once its object is destroyed or handed out again by its
// pool, the next step releases them.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/skill_info.h"
#include "engine/ref.h"

namespace quor {

class FuriousSmashSkill : public SkillInfo {
public:
    FuriousSmashSkill() { KeepStepping(); }
    struct targetInfo {
        glm::vec3 targetPos{0.0f};
        engine::Ref<engine::Object> targetObj;  // the marker, or none
        float delay = 0.0f;                     // always 0, not read
    };

    void ExcuteSkill() override;
    void InitAfterState() override;
    void Endstate(ActionStateType oldState, ActionStateType newState) override;
    void InitState() override;
    // The base step; LOCK while points are marked, else NONE.
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    // Places one marker at the point (none when the pool has none) and returns it.
    engine::Object* createTargetObj(const targetInfo& info);
    // Places one strike at the point.
    void createAttackObj(const targetInfo& info);

    const std::vector<targetInfo>& Targets() const { return targets_; }

private:
    void ReleaseMarkers();
    int AttackLayer() const;

    float startTime_ = 0.0f;
    std::vector<targetInfo> targets_;
    std::uint32_t markLife_ = 0;
};

}  // namespace quor
