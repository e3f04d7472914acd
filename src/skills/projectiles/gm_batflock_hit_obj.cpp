/*
 * Flies a flock around the struck point and damages its target on a timer. Setting the target
 * starts a flight and resets its counters, so the hit record has to be in place before that call.
 * OnFrame then steers, moves, strikes and leaves trail pieces. After the last hit, or when the
 * target is found dead or inactive, the status becomes SHOOTDOWN, and the next running frame turns
 * it to DEAD and releases the object.
 */
#include "skills/projectiles/gm_batflock_hit_obj.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "battle/character_status.h"
#include "battle/quor_skill_controller.h"
#include "core/asset.h"
#include "core/safe_instantiate.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/world.h"
#include "skills/projectiles/projectile_math.h"

namespace quor {

namespace {
using Status = GMBatflockHitObj::GMBatflockHitObjStatus;
constexpr float kArrival = 0.2f;
constexpr float kChainLife = 0.8f;

// The normalised linear blend of two rotations along the shorter way.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    // A rotation and its negative are the same turn; flipping one when the dot product is negative
    // keeps the blend from going the long way round.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}
}  // namespace

// Copies the tuning values only; the flight state of the new object starts from its defaults.
GMBatflockHitObj::GMBatflockHitObj(const GMBatflockHitObj& other)
    : engine::Cloneable<GMBatflockHitObj, PassiveObjectAttackArea>(other),
      m_chainPreb(other.m_chainPreb),
      m_chainCreationDistance(other.m_chainCreationDistance),
      durationT_(other.durationT_),
      m_speed(other.m_speed),
      m_turningFactor(other.m_turningFactor) {}

float GMBatflockHitObj::GetDistance(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b); }

void GMBatflockHitObj::OnActivated() {
    PassiveObjectAttackArea::OnActivated();
    // A pooled flock may still hold handles from its last use; they are dropped before a new
    // target is set.
    targetObject_.Reset();
    targetCollider_.Reset();
}

void GMBatflockHitObj::CalculateTargetPosition(float range) {
    // Scatters around the record's hit position, not the last aim point, so repeated calls do not
    // drift away from the struck point.
    m_originTargetPosition = attackinfo_.hitPos;
    m_targetPosition = projectile_math::ScatterAround(m_originTargetPosition, range);
}

void GMBatflockHitObj::TargetObject(engine::Object* target) {
    targetObject_ = target;
    SetStatus(Status::MOVE);
    m_chainDist = 0.0f;
    const glm::vec3 H = attackinfo_.hitPos;
    m_originTargetPosition = m_targetPosition = H;
    float range = GetDistance(H, object().Position());
    // Keeps the scatter range and the divisor m_originDist above zero when the flock starts
    // exactly on the hit point.
    if (range == 0.0f) range = 1.0f;
    m_originDist = range;
    CalculateTargetPosition(range);
    m_originPosition = object().Position();
    const glm::vec3 look = m_targetPosition - object().Position();
    if (glm::dot(look, look) > 0.0f) object().SetRotation(projectile_math::LookRotation(look));
    // The move onto the target comes after range and heading were taken from the old position. The
    // collider's vertical extent raises it: a target at height 1 with extent 0.9 puts the flock at
    // 1.9.
    if (target) {
        glm::vec3 at = target->Position();
        if (auto* c = target->GetComponent<engine::physics::Collider>()) {
            targetCollider_ = c;
            at.y += c->bounds().extents.y;
        }
        object().SetPosition(at);
    }
    m_multihitTime = 0.0f;
    multihitCnt_ = 0;
    SetStatus(Status::MOVE);
}

void GMBatflockHitObj::End() { Release(&object(), 0.0f); }

void GMBatflockHitObj::OnFrame() {
    if (world().clock().TimeScale() <= 0.0f || m_status == Status::DEAD) return;
    const float dt = world().clock().DeltaSeconds();
    const glm::vec3 aimBefore = m_targetPosition;

    const glm::vec3 look = m_targetPosition - object().Position();
    if (glm::dot(look, look) > 0.0f) {
        // Turning sharpens with the distance flown since the last arrival. With m_originDist 0.5
        // and m_turningFactor 0.1, 3 units flown give 3 / 0.5 * 0.1 = 0.6; just after an arrival
        // the floor of 0.05 applies.
        const float factor = m_originDist > 0.0f
                                 ? std::clamp(m_accuDistance / m_originDist * m_turningFactor, 0.05f, 1.0f)
                                 : 1.0f;
        object().SetRotation(Nlerp(object().Rotation(), projectile_math::LookRotation(look), factor));
    }
    // m_speed is a distance per frame; the frame time feeds only the timers.
    m_inc = glm::vec3(0.0f, 0.0f, m_speed);
    object().SetPosition(object().Position() + object().Rotation() * m_inc);
    if (GetDistance(aimBefore, object().Position()) < kArrival) {
        m_accuDistance = 0.0f;
        m_originDist = 0.5f;
        CalculateTargetPosition(0.5f);
    }
    m_accuDistance += m_speed;
    m_chainDist += m_speed;
    m_spendTime += dt;
    // Now and then a new aim point is picked early, scattered as widely as the flock is currently
    // away from the struck point.
    if (engine::DefaultRandom().Range(1, 100) >= 90)
        CalculateTargetPosition(GetDistance(m_originTargetPosition, object().Position()));

    if (m_status == Status::SHOOTDOWN) {
        SetStatus(Status::DEAD);
        End();
        return;
    }
    if (m_status == Status::MOVE) {
        m_multihitTime += dt;
        if (engine::Object* target = targetObject_.Get()) {
            const auto* status = target->GetComponent<CharacterStatus>();
            bool dropped = (status && status->died) || !target->ActiveInHierarchy();
            if (dropped) targetObject_.Reset();
            const int n = attackinfo_.multiHitNum;
            // Six seconds and three hits give one hit every 2 seconds. The n > 0 test guards the
            // division; with n at 0 the count already meets it and the flock shuts down at once.
            if (!dropped && n > 0 && multihitCnt_ < n &&
                m_multihitTime >= durationT_ / static_cast<float>(n)) {
                m_multihitTime = 0.0f;
                // Flocks with another index count the hit without dealing damage, so they last as
                // long as the first.
                if (objectIndex_ == 0) QUORSkillController::Damage(target, attackinfo_);
                ++multihitCnt_;
            }
            if (dropped || multihitCnt_ >= n) SetStatus(Status::SHOOTDOWN);
        }
    }
    // With the default speed and spacing, both 0.3, a piece is left on each moving frame.
    if (m_chainPreb && m_chainDist >= m_chainCreationDistance) {
        if (engine::Object* piece = SafeInstantiate::Instance()->Instantiate(
                *m_chainPreb, object().Position(), object().Rotation(), false))
            Release(piece, kChainLife);
        m_chainDist = 0.0f;
    }
}

}  // namespace quor
