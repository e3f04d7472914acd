#pragma once

// The shared shape of the three small projectile kinds GMFireBall, GMFireBurst and GMGhostSeeker:
// a fixed four-state flight (READY, MOVE, SHOOTDOWN, DEAD) on the projectile base. Launched by a
// PROJECTILE skill whose passive-object template carries one of them; each frame it turns
// towards its aim point, steps forward by its speed (units per frame, not scaled by the frame
// time) and drops trail pieces; on arrival it explodes at the aim point of its launch, lingers
// and is destroyed (never handed back to a pool). Contacts are not handled: the damage comes
// from the explosion's hit area and, for the fire burst, a direct hit on its target.
//
// The kinds differ in their aim and end (see Kind): the fireball homes on its target every frame
// and turns hard; the two wanderers turn slowly at first and harder the further they fly, re-aim
// now and then, and explode within 0.5 units of the launch's aim point.
//
// The target is a handle: a target destroyed or handed out again by its pool reads as none, as
// does a target switched off; the projectile then flies on to its last aim point. A launch from
// the aim point itself (distance 0) turns the wanderers at full rate instead of dividing by it.
//
// Main thread only.

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/ref.h"
#include "skills/projectiles/g_missile_base.h"

namespace engine {
class Object;
class TrailRenderer;
}  // namespace engine

namespace quor {

class Asset;

class GMOlderProjectile : public engine::Cloneable<GMOlderProjectile, GMissileBase> {
public:
    enum class Kind : int { FireBall = 0, FireBurst = 1, GhostSeeker = 2 };
    // READY made, MOVE flying, SHOOTDOWN exploded and lingering, DEAD destroyed.
    enum class Status : std::int32_t { READY = 0, MOVE = 1, SHOOTDOWN = 2, DEAD = 3 };

    static constexpr float kDefaultSpeed = 0.3f;
    static constexpr float kArrivalDistance = 0.5f;  // the wanderers' arrival
    static constexpr float kChainLife = 0.8f;        // seconds a trail piece stays

    explicit GMOlderProjectile(Kind kind = Kind::FireBall) : kind_(kind) {}
    GMOlderProjectile(const GMOlderProjectile& other);

    // The target, then the launch at its position + m_offsetPos.
    void Launch(engine::Object* inTarget, GMissileBaseLaunchType inType,
                engine::Object* startTransform) override;
    // Towards a point; the target argument and the start transform are not used (the target
    // stays the one of a launch at a transform). RANDOM turns the start by a random pitch and yaw.
    void Launch(const glm::vec3& inTarget3, GMissileBaseLaunchType inType, engine::Object* startTransform,
                engine::Object* target) override;
    glm::vec3 TargetPos() const override { return m_targetPosition; }

    // Stores the state; the fireball and the fire burst note its start time, the ghost seeker
    // zeroes its flight time.
    void SetStatus(Status state);
    Status GetStatus() const { return m_status; }
    static float GetDistance(const glm::vec3& a, const glm::vec3& b);
    // The aim point: per axis a random value within `range` of the centre (the target's position
    // + m_offsetPos when there is a target, else the launch's aim point; the wanderers keep the
    // target-based centre as their launch aim point).
    void CalculateTargetPosition(float range);

    void OnFrame() override;
    void OnContactEnter(const engine::Contact&) override {}

    Kind kind() const { return kind_; }
    engine::Object* Target() const;
    const glm::vec3& OriginTargetPosition() const { return m_originTargetPosition; }
    float AccuDistance() const { return m_accuDistance; }
    float SpendTime() const { return m_spendTime; }
    float OriginDist() const { return m_originDist; }

    // --- template values ---
    std::shared_ptr<const Asset> m_chainPreb;  // trail piece dropped along the flight
    float m_chainCreationDistance = 0.5f;
    float m_speed = kDefaultSpeed;
    float m_turningFactor = 0.1f;

protected:
    // An extra effect copied at the crash as the projectile's child (the fireball's m_explosion).
    virtual const Asset* CrashEffect() const { return nullptr; }
    // The ghost seeker's own trail renderer, taken at its first activation or launch.
    void TakeTrail();

    Kind kind_;
    glm::vec3 m_originTargetPosition{0.0f};
    engine::Ref<engine::Object> m_target;
    glm::vec3 m_targetPosition{0.0f};
    glm::vec3 m_inc{0.0f};
    float m_accuDistance = 0.0f;
    float m_chainDist = 0.0f;
    float m_spendTime = 0.0f;
    float m_originDist = 0.0f;
    float m_statusStartTime = 0.0f;
    Status m_status = Status::READY;
    engine::Ref<engine::TrailRenderer> trailRender_;

private:
    bool Wanders() const { return kind_ != Kind::FireBall; }
    float Now() const;
    void Turn();
    void StepState();
    void Arrive();
    void TrailStep();
    // Destroyed after `seconds` (at once for 0), whatever pool it came from.
    void DestroySelf(float seconds);
};

}  // namespace quor
