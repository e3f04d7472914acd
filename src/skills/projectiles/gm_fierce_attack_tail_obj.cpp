/*
 * Steers one small object towards a scattered aim point, with a random shake on top. InitMove must
 * run first: it sets the aim and the launch distance, which OnFrame divides by to decide how
 * sharply to turn. OnFrame then turns, steps forward and shakes, in that order.
 */
#include "skills/projectiles/gm_fierce_attack_tail_obj.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object.h"
#include "engine/random.h"
#include "engine/world.h"
#include "skills/projectiles/projectile_math.h"

namespace quor {

namespace {
constexpr float kMinTurn = 0.05f;
constexpr float kJitter = 0.7f;
constexpr float kAimRange = 0.1f;
}  // namespace

float GMFierceAttackTailObj::GetDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(a, b);
}

void GMFierceAttackTailObj::InitMove(const glm::vec3& startPos, const glm::vec3& targetPos) {
    // Moved back first, because the world position read further down for the start point and the
    // heading depends on it.
    object().SetLocalPosition(glm::vec3(0.0f));
    m_originTargetPosition = m_targetPosition = targetPos;
    m_status = GMFierceAttackTailObjStatus::MOVE;
    m_chainDist = 0.0f;
    m_spendTime = 0.0f;
    m_originDist = GetDistance(startPos, targetPos);
    // Keeps the division in OnFrame defined when start and target coincide.
    if (m_originDist == 0.0f) m_originDist = 1.0f;
    CalculateTargetPosition(kAimRange);
    m_originPosition = object().Position();
    const glm::vec3 look = m_targetPosition - object().Position();
    if (glm::dot(look, look) > 0.0f) object().SetRotation(projectile_math::LookRotation(look));
    m_multihitTime = 0.0f;
    multihitCnt_ = 0;
}

void GMFierceAttackTailObj::CalculateTargetPosition(float range) {
    m_targetPosition = projectile_math::ScatterAround(m_originTargetPosition, range);
}

void GMFierceAttackTailObj::OnFrame() {
    if (world().clock().TimeScale() <= 0.0f) return;
    // The turn share grows with the distance flown, held between 0.05 and 1. With a launch
    // distance of 2 and a factor of 0.3, 1 flown unit gives 0.15.
    const float factor = std::min(1.0f, std::max(kMinTurn, m_accuDistance / m_originDist * m_turningFactor));
    const glm::vec3 look = m_targetPosition - object().Position();
    if (glm::dot(look, look) > 0.0f) {
        // A normalised linear blend of the two rotations.
        glm::quat to = projectile_math::LookRotation(look);
        glm::quat from = object().Rotation();
        // A quaternion and its negative are the same rotation; flipping the sign makes the blend
        // take the shorter way round.
        if (glm::dot(from, to) < 0.0f) to = -to;
        object().SetRotation(glm::normalize(from * (1.0f - factor) + to * factor));
    }
    m_inc = glm::vec3(0.0f, 0.0f, m_speed);
    object().SetPosition(object().Position() + object().Rotation() * m_inc);
    m_accuDistance += m_speed;
    m_chainDist += m_speed;
    m_spendTime += world().clock().DeltaSeconds();
    // The shake is not added to m_accuDistance, so it does not sharpen the turning.
    const glm::vec3 jitter = engine::DefaultRandom().InsideUnitSphere() * kJitter;
    object().SetPosition(object().Position() + object().Rotation() * jitter);
}

}  // namespace quor
