/*
 * Flies one timed hop and ends it with an explosion, with m_status deciding what a frame does.
 * Launch clears what the last flight left and waits in READY; OnFrame keeps the clock and, in
 * MOVE, calls StepHop. StepHop computes the position from the elapsed time instead of adding
 * steps, so the path does not depend on the frame rate. Landing sets SHOOTDOWN, and the next frame
 * releases the object once and goes DEAD.
 */
#include "skills/projectiles/gm_flame_wolf_projectile.h"

#include <algorithm>

#include "core/object_pool.h"
#include "engine/animator.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/world.h"
#include "skills/passive_object_attack_area.h"
#include "skills/projectiles/projectile_math.h"

namespace quor {

namespace {
using Status = GMCustomProjectile::GMFireBallStatus;
}

GMFlameWolfProjectile::GMFlameWolfProjectile(const GMFlameWolfProjectile& other)
    : engine::Cloneable<GMFlameWolfProjectile, GMCustomProjectile>(other) {}

void GMFlameWolfProjectile::Launch(const glm::vec3& inTarget3, GMissileBaseLaunchType, engine::Object*,
                                   engine::Object*) {
    m_status = Status::READY;
    array_.clear();
    animator_ = object().GetComponent<engine::Animator>();
    if (engine::Animator* animator = animator_.Get()) animator->SetBool(kDownParameter, false);
    down_ = false;
    hopping_ = false;
    SetStatus(Status::READY);
    m_originTargetPosition = m_targetPosition = inTarget3;
    m_spendTime = 0.0f;
    m_chainDist = 0.0f;
    const glm::vec3 pos = object().Position();
    m_originDist = GetDistance(pos, inTarget3);
    // The start takes the aim point's height, so the hop begins and ends on one level; a wolf
    // placed higher joins that level with its first hop frame.
    startPos_ = glm::vec3(pos.x, inTarget3.y, pos.z);
    if (m_speed != 0.0f) Face(inTarget3 - startPos_);
    ShowCrashObjects(m_disableObjectAtCrash, m_stopEmissionObjectAtCrash, false);
}

void GMFlameWolfProjectile::OnFrame() {
    // StepHop divides by the speed, so a speed of 0 or less must stop here.
    if (world().clock().TimeScale() <= 0.0f || m_status == Status::DEAD || m_speed <= 0.0f) return;
    m_spendTime += Delta();
    switch (m_status) {
        case Status::SHOOTDOWN:
            PassiveObjectAttackArea::Release(&object(), kReleaseDelay);
            SetStatus(Status::DEAD);
            break;
        case Status::MOVE:
            // The hop's time counts from the switch to MOVE, not from the launch: a wolf switched
            // late still hops the whole arc instead of appearing at its aim point.
            if (!hopping_) {
                hopping_ = true;
                startTime_ = Now();
                m_spendTime = Delta();
            }
            StepHop();
            break;
        default:
            break;
    }
}

void GMFlameWolfProjectile::StepHop() {
    const glm::vec3 aim = m_targetPosition;
    const float a = m_spendTime * 1000.0f;
    const float d = GetDistance(startPos_, aim);
    // T is in milliseconds: 10 units at speed 0.2 give 10 / (0.2 x 50) x 1000 = 1000. The peak
    // below is a third of the launch distance, so from 6 units on the cap of 2 applies.
    const float T = d / (m_speed * 50.0f) * 1000.0f;
    const float f = T > 0.0f ? std::clamp(a / T, 0.0f, 1.0f) : 1.0f;
    glm::vec3 at = glm::mix(startPos_, aim, f);
    const float h = std::min(m_originDist / 3.0f, kMaxHopHeight);
    const float half = T / 2.0f;
    if (a < half) {
        at.y = SkillInfo::getAccel(startPos_.y, startPos_.y + h, a, half, true);
    } else {
        if (!down_) {
            down_ = true;
            if (engine::Animator* animator = animator_.Get()) animator->SetBool(kDownParameter, true);
        }
        at.y = SkillInfo::getAccel(startPos_.y + h, startPos_.y, a - half, half, false);
    }
    object().SetPosition(at);
    if (a <= T) return;
    SetStatus(Status::SHOOTDOWN);
    createExp(m_originTargetPosition, false, nullptr, 0);
    if (gameObjectIndex_ == 0 && engine::DefaultRandom().Range(0, 100) < bonusHitRate_)
        createExp(m_originTargetPosition, false, nullptr, 0);
    ShowCrashObjects(m_disableObjectAtCrash, m_stopEmissionObjectAtCrash, true);
}

}  // namespace quor
