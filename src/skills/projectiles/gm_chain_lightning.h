#pragma once

// One lightning link: a bolt drawn on the object's line renderer from a start transform (a weapon
// point, the previous target of a chain, or a plasma ball) to a target character, rebuilt with
// new jitter every frame. A link of the launch type USER8 strikes its target on a repeating
// game-time timer, up to the hit record's multi-hit count. A chain-lightning link ends 0.5 s after
// its launch; a plasma-ball link (skill 284) lasts until its target dies or is gone, or until the
// ball ends it. Either ends at once when its target dies, is destroyed or is handed out again by
// its pool: the target is held by handle, so a link never strikes a pooled character's next life.
//
// Lives on a pooled passive object (pool category PassiveObject). Main thread only.

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/ref.h"
#include "skills/projectiles/g_missile_base.h"

namespace engine {
class LineRenderer;
class Object;
}  // namespace engine

namespace quor {

class CharacterActionState;

class GMChainLightning : public engine::Cloneable<GMChainLightning, GMissileBase> {
public:
    enum class GMChainLightningStatus : int { READY = 0, MOVE = 1, SHOOTDOWN = 2, DEAD = 3 };

    static constexpr int kPlasmaBallSkill = 284;
    static constexpr float kChainLife = 0.5f;
    static constexpr float kDefaultHitTerm = 0.2f;
    // The longest bolt drawn: a guard against a walk that never closes in on its end point.
    static constexpr int kMaxLinePoints = 512;

    GMChainLightning() = default;
    GMChainLightning(const GMChainLightning& other);

    // Towards a point: the link starts (SHOOTDOWN) with the hit timer of USER8 and its first bolt.
    // The target argument is not used; the target is the one set by the launch at a transform.
    void Launch(const glm::vec3& inTarget3, GMissileBaseLaunchType inType, engine::Object* startTransform,
                engine::Object* target) override;
    // At a target: the end is the target's position + m_offsetPos.
    void Launch(engine::Object* inTarget, GMissileBaseLaunchType inType,
                engine::Object* startTransform) override;
    glm::vec3 TargetPos() const override { return m_targetPosition; }

    // Taken from the pool: no hits counted, an empty line, parked far away.
    void OnActivated() override;
    void OnFrame() override;
    // Given back to the pool or destroyed by anyone: the hit timer goes with it.
    void OnDeactivated() override;
    void OnDestroyed() override;

    // Ends the link: its timer removed, its line emptied, back to the pool (destroyed when not
    // pooled); DEAD.
    void DestroyLightning();
    // One tick of the hit timer.
    void ExpTime();
    // Builds the bolt from the start to the (spread) end point, bent by `angle` degrees by the
    // launch type.
    void CalculateOrbit(float orbitJitter, float sourceSpread, float targetSpread, float angle);
    void ResetLightning();
    void SetStatus(GMChainLightningStatus state);
    static float GetDistance(const glm::vec3& a, const glm::vec3& b);

    float CalAngle() const { return calAngle_; }
    void CalAngle(float a) { calAngle_ = a; }
    GMChainLightningStatus Status() const { return m_status; }
    engine::Object* Target() const { return m_target.Get(); }
    engine::Object* StartTransform() const { return startTransform_.Get(); }
    int HitCount() const { return hitCount_; }
    std::int32_t TimerId() const { return timerId; }
    float SpendTime() const { return m_spendTime; }
    const std::vector<glm::vec3>& LinePoints() const { return m_linePoints; }

    // --- template value ---
    engine::Ref<engine::Object> m_lightEffect;

private:
    void RemoveTimer();
    float Now() const;

    glm::vec3 m_originTargetPosition{0.0f};
    engine::Ref<engine::Object> m_target;
    engine::Ref<CharacterActionState> actionState_;
    engine::Ref<engine::Object> startTransform_;
    glm::vec3 m_targetPosition{0.0f};
    std::int32_t timerId = -1;
    engine::Ref<engine::LineRenderer> m_lineRendere;
    float m_spendTime = 0.0f;
    float m_statusStartTime = 0.0f;
    GMChainLightningStatus m_status = GMChainLightningStatus::READY;
    std::vector<glm::vec3> m_linePoints;
    glm::vec3 calPosition{0.0f};
    glm::quat calRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float calAngle_ = 45.0f;
    int hitCount_ = 0;
};

}  // namespace quor
