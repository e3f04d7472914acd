#pragma once

// The plasma ball: flies along its facing for LaunchDuration seconds (its speed a distance per
// frame), strikes each character it touches once per flight, and keeps one lightning link to
// every enemy its sensing sphere reports, for as long as that enemy stays sensed and alive. When
// its flight time is over it stops, lingers until DestroyTime from its launch, leaves its
// disappear effects and goes back to the pool; its links end with it.
//
// Lives on a pooled passive object (pool category PassiveObject). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/skill_info.h"
#include "engine/ref.h"
#include "skills/projectiles/g_missile_base.h"

namespace engine {
class Object;
}

namespace quor {

class Asset;
class GMChainLightning;

class GMPlasmaBallProjectile : public engine::Cloneable<GMPlasmaBallProjectile, GMissileBase> {
public:
    enum class GMFireBallStatus : int { READY = 0, MOVE = 1, SOUL_MOVE = 2, SHOOTDOWN = 3, DEAD = 4 };
    static constexpr float kLinkAngle = 5.0f;
    static constexpr float kTrailLife = 0.8f;

    GMPlasmaBallProjectile() = default;
    GMPlasmaBallProjectile(const GMPlasmaBallProjectile& other);

    // Sensing: a live enemy gets one link per link object; a dead one loses its links.
    void PushAttackTarget(engine::Object* target) override;
    // Leaving the sphere ends the target's links.
    void RemoveAttackTarget(engine::Object* target) override;
    void OnContactEnter(const engine::Contact& contact) override;
    void Launch(const glm::vec3& inTarget3, GMissileBaseLaunchType inType, engine::Object* startTransform,
                engine::Object* target) override;
    void Launch(engine::Object* inTarget, GMissileBaseLaunchType inType,
                engine::Object* startTransform) override;
    glm::vec3 TargetPos() const override { return m_targetPosition; }

    void OnFrame() override;
    // Ends every link.
    void OnDeactivated() override;

    // One link of `spo` from `start` to `end`, kept in the ball's list.
    void launchChainLightning(const SkillInfo::SkillPassiveObject& spo, engine::Object* start,
                              engine::Object* end, const glm::vec3& startOffset, const glm::vec3& endOffset,
                              float angle);
    void SetStatus(GMFireBallStatus state);
    void SetStatus(int state) { SetStatus(static_cast<GMFireBallStatus>(state)); }
    GMFireBallStatus Status() const { return m_status; }
    static float GetDistance(const glm::vec3& a, const glm::vec3& b);
    void CalculateTargetPosition(float targetRange);
    void CalculateTargetRotate(float angle, float targetRange);

    const std::string& LaunchLockPos() const { return LaunchLockPos_; }
    void LaunchLockPos(std::string v) { LaunchLockPos_ = std::move(v); }
    float LaunchAngle() const { return launchAngle_; }
    void LaunchAngle(float a) { launchAngle_ = a; }
    float LaunchSpeed() const { return m_speed; }
    void LaunchSpeed(float s) { m_speed = s; }
    float OffsetRange() const { return offsetRange_; }
    void OffsetRange(float r) { offsetRange_ = r; }

    // The live links (those whose link object still runs them).
    std::vector<GMChainLightning*> Links() const;
    float SpendTime() const { return m_spendTime; }
    const std::vector<std::string>& StruckNames() const { return array_; }

    // --- template values ---
    std::vector<engine::Ref<engine::Object>> m_disableObjectAtCrash;
    std::vector<engine::Ref<engine::Object>> m_stopEmissionObjectAtCrash;
    std::shared_ptr<const Asset> m_chainPreb;
    float m_chainCreationDistance = 0.5f;
    float m_turningFactor = 0.2f;

    // The skill's passive objects from the second on: link objects and disappear effects.
    std::vector<SkillInfo::SkillPassiveObject> passiveObjectArray;

private:
    struct Link {
        engine::Ref<GMChainLightning> link;
        engine::Ref<engine::Object> target;
    };
    // A link still running for its target.
    static bool Runs(const Link& l);
    void EndLinks(const engine::Object* target);
    void EndAllLinks();
    void StepShootDown();
    float Now() const;

    std::vector<Link> chains_;
    glm::vec3 m_originTargetPosition{0.0f};
    engine::Ref<engine::Object> m_target;
    glm::vec3 m_targetPosition{0.0f};
    glm::vec3 m_originPosition{0.0f};
    float m_speed = 0.0f;
    float launchAngle_ = 0.0f;
    std::string LaunchLockPos_ = "none";
    float offsetRange_ = 0.0f;
    glm::vec3 m_inc{0.0f};
    float m_accuDistance = 0.0f;
    float m_chainDist = 0.0f;
    float m_spendTime = 0.0f;
    float m_originDist = 0.0f;
    bool m_bHit = false;
    float m_hitRemainTime = 0.0f;
    float m_statusStartTime = 0.0f;
    GMFireBallStatus m_status = GMFireBallStatus::READY;
    std::vector<std::string> array_;
};

}  // namespace quor
