#pragma once

// A destructible statue placed by a spawn point: a hit target that is not a character. It takes
// the plain power of every hit (no miss, no formula, no bonus), blinks while standing and breaks
// into its broken model when its HP runs out; the stage manager is told through the break hook.

#include <cstdint>
#include <functional>

#include "battle/attack_area.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
namespace physics {
class Collider;
}
}  // namespace engine

namespace quor {

class StoneStatueObject : public engine::Cloneable<StoneStatueObject> {
public:
    enum class State : int { Stand = 0, Destroy = 1 };

    static constexpr const char* kBrokenBundle = "character";
    static constexpr const char* kBrokenModel = "character/monster/StoneStatue_02";
    static constexpr const char* kBreakSound = "SFX_MON_STONE_DEATH";

    // Told when a statue breaks, in place of the stage manager (which clears the statue's spawn
    // slot and reports the death).
    using BreakHandler = std::function<void(StoneStatueObject& statue)>;
    static void SetBreakHandler(BreakHandler handler);

    StoneStatueObject();

    void MultiDamage(AttackArea::AttackInfo& attackInfo) { Damage(attackInfo); }
    void Damage(AttackArea::AttackInfo& attackInfo);
    // Placement at `position`: standing, full HP, no hits counted.
    void InitStoneStatueObject(const glm::vec3& position);

    std::int32_t HitSkillIndex() const { return hitSkillIndex_; }
    void HitSkillIndex(std::int32_t v) { hitSkillIndex_ = v; }
    float HitSkillStartTime() const { return hitSkillStartTime_; }
    void HitSkillStartTime(float v) { hitSkillStartTime_ = v; }
    std::int32_t KnockBackDistance() const { return knockBackDistance_; }
    void KnockBackDistance(std::int32_t v) { knockBackDistance_ = v; }
    float HitDelay() const { return hitDelay_; }
    void HitDelay(float v) { hitDelay_ = v; }
    std::int32_t SkillHitNum() const { return skillHitNum_; }
    void SkillHitNum(std::int32_t v) { skillHitNum_ = v; }
    State state() const { return state_; }
    float Hp() const { return Hp_; }

    void OnBegin() override;
    void OnActivated() override;

    float MaxHP_ = 10.0f;

private:
    void Break();

    State state_ = State::Stand;
    float hitSkillStartTime_ = 0.0f;
    std::int32_t hitSkillIndex_ = 0;
    std::int32_t knockBackDistance_ = 0;
    float hitDelay_ = 0.0f;
    std::int32_t skillHitNum_ = 0;
    float Hp_ = 10.0f;
    engine::Ref<engine::physics::Collider> bodyCollier_;
};

}  // namespace quor
