#pragma once

// The default ACTIVE skill: at the launch moment a fan of rays in front of the caster collects
// the enemies it touches, and they are hit once or in a series of volleys on a game-time timer
// through the skill controller's hit entry. A row with AttackDash rushes the caster towards its
// main target after the targets are handed over; leaving the skill state restores the walking
// speed. A volley series runs on its timer independent of the action state, but ends without a
// hit once the caster's object is destroyed or handed out again by its pool.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/skill_info.h"
#include "engine/ref.h"

namespace engine::physics {
class RayBatch;
}

namespace quor {

class CustomActiveSkill : public SkillInfo {
public:
    CustomActiveSkill();
    ~CustomActiveSkill() override;

    void ExcuteSkill() override;
    void InitAfterState() override;
    void Endstate(ActionStateType oldState, ActionStateType newState) override;
    void InitState() override;
    // The base (camera shake and cool time); always NONE.
    SkillState StepSkill() override;
    void OnStartSkill(int index) override;

    // One ray at `angle` degrees (0 ahead, positive to the owner's left) and `height` above the
    // owner's position; the roots of what it hits on the owner's hit layer join the hit list.
    // With `batch` (holding the ray) the ray asks the batch.
    void pushListRayAttack(float angle, float height, engine::physics::RayBatch* batch = nullptr);
    // Adds the object unless it is listed already; nothing for null.
    void PushHitObject(engine::Object* o);
    // One volley of hits.
    void pushHit();

    // The fan's angles for a row: n + 1 angles, then 0 when none of them is 0.
    static std::vector<float> FanAngles(std::int32_t launchNum, float launchAngle);

    int hitNum() const { return hitNum_; }
    bool IsEndActing() const { return isEndActing; }
    const std::vector<engine::Ref<engine::Object>>& HitObjects() const { return hitObject_; }

protected:
    // The object is among those struck.
    bool Struck(const engine::Object* o) const;
    // Removes the running volley timer, if any.
    void RemoveSeries();

    int index_ = 0;
    int hitNum_ = 0;
    bool isEndActing = true;
    std::vector<engine::Ref<engine::Object>> hitObject_;
    // Shared with the volley timer: false once this skill is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quor
