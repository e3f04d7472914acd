/*
 * Runs one frame loop for three projectile kinds and branches on kind_ where they differ. Launch
 * records the aim point and the flight distance and sets MOVE; after that OnFrame turns, steps
 * along the new heading, lets StepState judge the new position, and drops trail pieces. Two aim
 * points are kept apart: m_targetPosition is what Turn steers to, while m_originTargetPosition is
 * where the explosion goes. Arrive sets SHOOTDOWN, and StepState counts the lingering time until
 * DestroySelf.
 */
#include "skills/projectiles/gm_older_projectile.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/quor_skill_controller.h"
#include "core/asset.h"
#include "core/qlog.h"
#include "core/safe_instantiate.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/trail_renderer.h"
#include "engine/world.h"
#include "skills/passive_object_attack_area.h"
#include "skills/projectiles/projectile_math.h"

namespace quor {

namespace {
using LaunchType = GMissileBaseTypes::GMissileBaseLaunchType;
using AttackKind = GMissileBaseTypes::eAttackType;
constexpr float kFireBallTurn = 0.5f;
// Floor for the wanderers' turn factor: no distance is flown yet at the first turn, and a factor
// of 0 would not turn at all.
constexpr float kMinTurn = 0.05f;
constexpr float kFireBallShootDown = 1.5f;
constexpr float kWandererShootDown = 0.5f;
constexpr float kWandererDestroyDelay = 1.0f;
}  // namespace

// Copies the template values and the kind only; target, aim, counters, status and trail handle
// start at their defaults. A new template value must be added here, or copies lose it.
GMOlderProjectile::GMOlderProjectile(const GMOlderProjectile& other)
    : engine::Cloneable<GMOlderProjectile, GMissileBase>(other),
      m_chainPreb(other.m_chainPreb),
      m_chainCreationDistance(other.m_chainCreationDistance),
      m_speed(other.m_speed),
      m_turningFactor(other.m_turningFactor),
      kind_(other.kind_) {}

float GMOlderProjectile::GetDistance(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b); }

float GMOlderProjectile::Now() const { return world().clock().GameTimeSeconds(); }

engine::Object* GMOlderProjectile::Target() const {
    engine::Object* t = m_target.Get();
    return t && t->ActiveInHierarchy() ? t : nullptr;
}

void GMOlderProjectile::SetStatus(Status state) {
    m_status = state;
    if (kind_ == Kind::GhostSeeker)
        m_spendTime = 0.0f;
    else
        m_statusStartTime = Now();
}

void GMOlderProjectile::TakeTrail() {
    if (!trailRender_)
        trailRender_ =
            engine::Ref<engine::TrailRenderer>::Lasting(object().GetComponent<engine::TrailRenderer>());
}

void GMOlderProjectile::Launch(engine::Object* inTarget, GMissileBaseLaunchType inType,
                               engine::Object* startTransform) {
    // Stored first because the launch at a point reads it through Target(). Without a target the
    // aim is the last launch's point, or (0, 0, 0) when there was none.
    m_target = inTarget;
    const glm::vec3 at = inTarget ? inTarget->Position() + m_offsetPos : m_originTargetPosition;
    Launch(at, inType, startTransform, inTarget);
}

void GMOlderProjectile::Launch(const glm::vec3& inTarget3, GMissileBaseLaunchType inType, engine::Object*,
                               engine::Object*) {
    m_launchType = inType;
    SetStatus(Status::MOVE);
    m_originTargetPosition = m_targetPosition = inTarget3;
    m_chainDist = 0.0f;
    m_spendTime = 0.0f;
    m_originDist = GetDistance(object().Position(), inTarget3);

    // The wanderers start towards a point scattered by up to a third of the distance per axis: 3
    // units for a flight of 9.
    CalculateTargetPosition(Wanders() ? m_originDist / 3.0f : 0.0f);
    const glm::vec3 look = m_targetPosition - object().Position();
    if (glm::dot(look, look) > 0.0f) object().SetRotation(projectile_math::LookRotation(look));

    engine::Random& rnd = engine::DefaultRandom();
    if (inType == LaunchType::RANDOM) {
        const float pitch = static_cast<float>(rnd.Range(-20, 10));
        const float yaw = static_cast<float>(rnd.Range(-45, 45));
        // Multiplied on the right, so pitch and yaw are relative to the heading just set.
        object().SetRotation(object().Rotation() * projectile_math::Euler({pitch, yaw, 0.0f}));
    }

    if (kind_ == Kind::GhostSeeker) {
        TakeTrail();
        const auto i = static_cast<std::size_t>(rnd.Range(0, 2));
        if (engine::TrailRenderer* trail = trailRender_.Get()) {
            if (i < valueList_.size()) {
                trail->start_width = trail->end_width = static_cast<float>(valueList_[i]) / 100.0f;
            } else {
                QLOG(Level2, "GMGhostSeeker: no Etc{} for the trail width ({} values); width kept", i + 1,
                     valueList_.size());
            }
        }
    }
}

void GMOlderProjectile::CalculateTargetPosition(float range) {
    glm::vec3 centre = m_originTargetPosition;
    if (engine::Object* target = Target()) {
        centre = target->Position() + m_offsetPos;
        // For the wanderers the arrival test and the explosion follow the target through this
        // line. The fireball keeps its launch point: it chases the moving target but explodes
        // where the target was at launch.
        if (Wanders()) m_originTargetPosition = centre;
    }
    m_targetPosition = projectile_math::ScatterAround(centre, range);
}

void GMOlderProjectile::Turn() {
    float factor = kFireBallTurn;
    // With a launch distance of 10 and m_turningFactor 0.1 the floor of 0.05 holds for the first 5
    // units; after 20 units the factor is 20 / 10 x 0.1 = 0.2, so a wanderer that misses curves in
    // ever harder.
    if (Wanders()) {
        // Launched from the aim point itself there is no flight to measure: full turn.
        factor =
            m_originDist > 0.0f ? std::max(kMinTurn, m_accuDistance / m_originDist * m_turningFactor) : 1.0f;
    }
    factor = std::clamp(factor, 0.0f, 1.0f);
    const glm::vec3 look = m_targetPosition - object().Position();
    // A zero direction gives no rotation to turn to, so the heading stays.
    if (glm::dot(look, look) <= 0.0f) return;
    object().SetRotation(glm::slerp(object().Rotation(), projectile_math::LookRotation(look), factor));
}

void GMOlderProjectile::OnFrame() {
    // Only a stopped clock and DEAD hold the projectile; in SHOOTDOWN it still turns and moves
    // while it lingers.
    if (world().clock().TimeScale() <= 0.0f || m_status == Status::DEAD) return;
    if (kind_ == Kind::FireBall)
        if (engine::Object* target = Target()) m_targetPosition = target->Position() + m_offsetPos;
    Turn();
    m_inc = object().Forward() * m_speed;
    object().SetPosition(object().Position() + m_inc);
    m_accuDistance += m_speed;
    m_chainDist += m_speed;
    m_spendTime += world().clock().DeltaSeconds();

    if (Wanders()) {
        engine::Random& rnd = engine::DefaultRandom();
        // The scatter shrinks with the distance left, 3 units per axis at 9 units away and 1 at 3,
        // so the path tightens as the wanderer closes in.
        if (rnd.Range(1, 100) >= 90)
            CalculateTargetPosition(GetDistance(m_originTargetPosition, object().Position()) / 3.0f);
    }
    StepState();
    if (m_status != Status::DEAD) TrailStep();
}

void GMOlderProjectile::StepState() {
    const glm::vec3 pos = object().Position();
    switch (m_status) {
        case Status::MOVE: {
            // The fireball measures to the point it steers to, and its limit grows with the speed
            // so that a long step does not carry it past unnoticed. The wanderers measure to
            // m_originTargetPosition, not to the scattered point they are steering to.
            const bool arrived = kind_ == Kind::FireBall
                                     ? GetDistance(m_targetPosition, pos) < m_speed
                                     : GetDistance(m_originTargetPosition, pos) < kArrivalDistance;
            if (arrived) Arrive();
            break;
        }
        case Status::SHOOTDOWN:
            if (kind_ == Kind::FireBall) {
                if (Now() - m_statusStartTime >= kFireBallShootDown) {
                    m_status = Status::DEAD;
                    DestroySelf(0.0f);
                }
            } else {
                // The ghost seeker counts the frame time added up since SetStatus zeroed it; the
                // fire burst compares clock readings. DEAD is set before the delayed destruction,
                // so OnFrame stands still during that last second and cannot ask for it again.
                const float spent = kind_ == Kind::GhostSeeker ? m_spendTime : Now() - m_statusStartTime;
                if (spent >= kWandererShootDown) {
                    m_status = Status::DEAD;
                    if (kind_ == Kind::GhostSeeker) m_spendTime = 0.0f;
                    DestroySelf(kWandererDestroyDelay);
                }
            }
            break;
        case Status::READY:
        case Status::DEAD:
            break;
    }
}

void GMOlderProjectile::Arrive() {
    switch (kind_) {
        case Kind::FireBall: {
            if (auto* r = object().GetComponent<engine::Renderer>()) r->SetEnabled(false);
            if (auto* ps = object().GetComponentInChildren<engine::ParticleSystem>(true))
                ps->emission_enabled = false;
            SetStatus(Status::SHOOTDOWN);
            if (const Asset* extra = CrashEffect())
                if (engine::Object* copy = SafeInstantiate::Instance()->Instantiate(
                        *extra, object().Position(), object().Rotation(), false))
                    copy->SetParent(&object());
            createExp(m_originTargetPosition, false, nullptr, 0);
            break;
        }
        case Kind::FireBurst:
            // The direct hit comes on top of the explosion below. If the target is gone or
            // switched off by now, only the explosion remains.
            if (attackType_ == AttackKind::TARGET)
                if (engine::Object* target = Target()) {
                    attackinfo_.tracer = &object();
                    QUORSkillController::Damage(target, attackinfo_);
                }
            createExp(m_originTargetPosition, false, nullptr, 0);
            SetStatus(Status::SHOOTDOWN);
            break;
        case Kind::GhostSeeker:
            createExp(m_originTargetPosition, false, nullptr, 0);
            SetStatus(Status::SHOOTDOWN);
            m_spendTime = 0.0f;
            break;
    }
}

void GMOlderProjectile::TrailStep() {
    if (!m_chainPreb || m_chainDist < m_chainCreationDistance) return;
    if (engine::Object* piece = SafeInstantiate::Instance()->Instantiate(*m_chainPreb, object().Position(),
                                                                         object().Rotation(), false))
        PassiveObjectAttackArea::Release(piece, kChainLife);
    // Reset to 0 rather than reduced by the spacing: at speed 0.3 and spacing 0.5 a piece falls
    // every second frame, 0.6 units apart. It is reset even when no piece was made, so a failed
    // copy is not retried each frame.
    m_chainDist = 0.0f;
}

void GMOlderProjectile::DestroySelf(float seconds) {
    if (seconds <= 0.0f) {
        world().Destroy(&object());
        return;
    }
    Invoke(
        "DestroySelf", [this] { world().Destroy(&object()); }, seconds);
}

}  // namespace quor
