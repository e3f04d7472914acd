#pragma once

// The dusk veil: at the launch Etc1 effects are planned, Etc2 hundredths of a second apart,
// cycling over the cast's targets in list order, on alternating sides (a random angle, then the
// opposite one) at Etc3 hundredths of a unit from the target; each due effect flies from its
// side point into its target and strikes only it. LOCK while effects are pending.
//
// Main thread only.

#include <vector>

#include "battle/skill_info.h"
#include "engine/ref.h"

namespace quor {

class DuskVeilSkill : public SkillInfo {
public:
    DuskVeilSkill() { KeepStepping(); }
    struct duskVeilInfo {
        engine::Ref<engine::Object> target;
        float angle = 0.0f;  // degrees
        float delay = 0.0f;  // seconds after startTime_
    };

    void ExcuteSkill() override;
    void InitState() override;
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    void createDuskVeilObj(engine::Object* target, float angle);

    const std::vector<duskVeilInfo>& Pending() const { return duskVeils_; }

private:
    int index_ = 0;
    float startTime_ = 0.0f;
    std::vector<duskVeilInfo> duskVeils_;
};

}  // namespace quor
