#pragma once

// The plasma-ball skill (skill 284): at the launch moment it plans a list of shots from the row's
// launch mode, launch point, shot count, angle and timing, and each physics step releases the
// shots that are due, one pooled plasma ball per shot, at most max_lauch_num balls per plan. The
// skill's first passive object is the ball; the others (links and disappear effects) are handed
// to each ball.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/skill_info.h"
#include "engine/ref.h"
#include "skills/bow_draw.h"
#include "skills/projectiles/shot_plan.h"

namespace engine {
class Object;
}

namespace quor {

class PlasmaBallSkill : public SkillInfo {
public:
    using shotInfo = shot_plan::Shot;

    PlasmaBallSkill();

    void ExcuteSkill() override;
    void InitState() override;
    // A skill motion draws the bow found at the start of the cast.
    void OnMotionEnter(AnimState animState) override;
    // Releases the due shots; LOCK while a plan exists, else NONE.
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    // Releases one shot: one ball from the pool.
    void createProjectile(const shotInfo& shot);

    const std::vector<shotInfo>& ShotList() const { return shotList_; }
    std::int32_t LaunchIndex() const { return launchIndex_; }
    std::int32_t MaxLaunchNum() const { return max_lauch_num; }
    const BowDraw& Bow() const { return bow_; }

private:
    void Plan(const glm::vec3& weapon);

    BowDraw bow_;
    std::vector<shotInfo> shotList_;
    float startTime_ = 0.0f;
    glm::vec3 projectilePos_{0.0f};
    std::int32_t launchIndex_ = 0;
    std::int32_t max_lauch_num = 0;
};

}  // namespace quor
