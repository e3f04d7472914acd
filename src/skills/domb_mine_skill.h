#pragma once

// The monsters' dome mine (skill -9): at launch it plans one mine on each target and the rest on
// a ring around the caster, each in its own sector; the mines are laid in the next physics step
// and blow up after the skill's LaunchDuration (Dombmine). Pending mines are dropped when the
// caster is gone or has started a new life from the pool.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/skill_info.h"

namespace quor {

class DombMineSkill : public SkillInfo {
public:
    DombMineSkill() { KeepStepping(); }
    struct domeMineInfo {
        glm::vec3 targetPos{0.0f};
        float delay = 0.0f;  // seconds after startTime_
    };

    void ExcuteSkill() override;
    void InitState() override;
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    void createDombMineObj(const domeMineInfo& entry);

    const std::vector<domeMineInfo>& Pending() const { return dombMines_; }

private:
    std::int32_t index_ = 0;
    float startTime_ = 0.0f;
    std::vector<domeMineInfo> dombMines_;
    std::uint32_t casterLife_ = 0;
};

}  // namespace quor
