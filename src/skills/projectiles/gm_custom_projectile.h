#pragma once

// The table-driven projectile. Its skill pops it from the pool, copies the launch values onto it
// and launches it at a target or a point; from then on it runs its own state machine once per
// frame: straight or homing (MOVE), a wandering soul, a fluttering bird, an eased flight, a
// Bezier curve, and the boomerang's way back, by the launch type of its passive-object row and
// the launch point of its skill row. It hits on contact (timed flights), directly on arrival, by
// an explosion at the aim point, or, in bird flight, by an on-hit object at each struck
// character. When the flight ends it crashes, lingers for its destroy time and goes back to the
// pool.
//
// Speeds are distances per frame (the client runs at 30 frames a second); timed legs use the
// frame time. Target and caster are handles: a character the pool handed out again meanwhile
// reads as gone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "battle/skill_info.h"
#include "engine/ref.h"
#include "skills/projectiles/g_missile_base.h"

namespace engine {
class Object;
namespace physics {
class Collider;
}
}  // namespace engine

namespace quor {

class Asset;

class GMCustomProjectile : public engine::Cloneable<GMCustomProjectile, GMissileBase> {
public:
    enum class GMFireBallStatus : int {
        READY = 0,
        MOVE = 1,
        SOUL_MOVE = 2,
        BIRD_MOVE = 3,
        ACCEL_MOVE = 4,
        SHOOTDOWN = 5,
        BEZIER = 6,
        RETURN = 7,
        RETURN_WAIT = 8,
        DEAD = 9,
    };

    GMCustomProjectile() = default;
    GMCustomProjectile(const GMCustomProjectile& other);

    // At a target: it becomes the homing target unless switched off or standing at the origin;
    // the aim point is its position + m_offsetPos. Without a target the kept aim point is used.
    void Launch(engine::Object* inTarget, GMissileBaseLaunchType inType,
                engine::Object* startTransform) override;
    // Towards a point (the start transform is not used).
    void Launch(const glm::vec3& inTarget3, GMissileBaseLaunchType inType, engine::Object* startTransform,
                engine::Object* target) override;
    glm::vec3 TargetPos() const override { return m_targetPosition; }

    void SetStatus(GMFireBallStatus state);
    void SetStatus(int state) { SetStatus(static_cast<GMFireBallStatus>(state)); }
    GMFireBallStatus Status() const { return m_status; }
    GMFireBallStatus BeforeStatus() const { return m_beforeStatus; }

    void OnFrame() override;
    void OnContactEnter(const engine::Contact& contact) override;

    // The aim point within `targetRange` of the target (or the kept centre) on each axis.
    void CalculateTargetPosition(float targetRange);
    // The aim point at `angle` degrees from the caster's facing (positive to its left), at least
    // 3 units out; its height within `targetRange` of the old aim height.
    void CalculateTargetRotate(float angle, float targetRange);

    static bool IsArrow(SkillInfo::eLaunchPoint launchPoint) {
        return SkillInfo::IsArrowLaunchPoint(launchPoint);
    }
    static float GetDistance(const glm::vec3& a, const glm::vec3& b);

    // --- accessors ---
    std::int32_t LaunchNum() const { return LaunchNum_; }
    void LaunchNum(std::int32_t n) { LaunchNum_ = n; }
    std::int32_t ORDERINDEX() const { return orderIndex_; }
    void ORDERINDEX(std::int32_t i) { orderIndex_ = i; }
    const std::string& LaunchLockPos() const { return LaunchLockPos_; }
    void LaunchLockPos(std::string v) { LaunchLockPos_ = std::move(v); }
    float LaunchAngle() const { return launchAngle_; }
    void LaunchAngle(float a) { launchAngle_ = a; }
    float LaunchSpeed() const { return m_speed; }
    void LaunchSpeed(float s) { m_speed = s; }
    float OffsetRange() const { return offsetRange_; }
    void OffsetRange(float r) { offsetRange_ = r; }
    // The cast's list of characters that got an on-hit object (shared by every projectile of the
    // cast); none: bird contacts spawn nothing.
    void CastHitObjectList(std::shared_ptr<SkillInfo::ObjectList> list) { castHitObjects_ = std::move(list); }
    const std::shared_ptr<SkillInfo::ObjectList>& CastHitObjectList() const { return castHitObjects_; }

    engine::Object* Target() const { return m_target.Get(); }
    const std::vector<std::string>& StruckNames() const { return array_; }
    const std::vector<glm::vec3>& BezierPoints() const { return bezierPosList_; }
    float AccuDistance() const { return m_accuDistance; }
    float SpendTime() const { return m_spendTime; }
    const glm::vec3& OriginTargetPosition() const { return m_originTargetPosition; }

    // --- template values ---
    std::vector<engine::Ref<engine::Object>> m_disableObjectAtCrash;
    std::vector<engine::Ref<engine::Object>> m_stopEmissionObjectAtCrash;
    std::shared_ptr<const Asset> m_chainPreb;
    float m_chainCreationDistance = 0.5f;
    float m_turningFactor = 0.2f;

    std::vector<SkillInfo::SkillPassiveObject> sendPassiveObjectArray;

protected:
    void SetUp(glm::vec3 point, GMissileBaseLaunchType inType);
    void AimStep(bool face);
    void MakeControlPoints();
    glm::vec3 CurvePoint(float t) const;
    void EndFlight();
    // False when the frame ends here (no trail step).
    bool StepMove(bool bird);
    void Step(bool bird);
    bool ArrowHit();
    void StepSoul();
    void StepAccel();
    void StepShootDown();
    void StepBezier();
    void StepReturnWait();
    void StepReturn();
    void TrailStep();
    float Duration() const { return launchDuration_; }
    float Now() const;
    float Delta() const;
    bool HasValue(std::size_t i) const { return valueList_.size() > i; }

    engine::Ref<engine::physics::Collider> attackerCollider_;
    glm::vec3 attackerDirRight_{0.0f};
    glm::vec3 m_originTargetPosition{0.0f};
    engine::Ref<engine::Object> m_target;
    glm::vec3 m_targetPosition{0.0f};
    glm::vec3 m_originPosition{0.0f};
    float m_speed = 0.0f;
    float launchAngle_ = 0.0f;
    std::string LaunchLockPos_ = "none";
    std::int32_t LaunchNum_ = 0;
    std::int32_t orderIndex_ = 0;
    glm::vec3 originLocalPos_{0.0f};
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
    GMFireBallStatus m_beforeStatus = GMFireBallStatus::READY;
    std::vector<std::string> array_;
    std::shared_ptr<SkillInfo::ObjectList> castHitObjects_;
    std::vector<glm::vec3> bezierPosList_;
};

}  // namespace quor
