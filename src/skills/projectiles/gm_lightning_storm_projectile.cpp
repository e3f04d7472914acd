/*
 * Moves a projectile along two timed legs, a climb and a drop, then sets off its explosion. Launch
 * writes the legs into lerps_, and OnFrame interpolates from startPos_ to the leg that lerpIndex_
 * names, restarting m_spendTime for each. When the index passes the last leg, Land runs in the
 * same frame, switches to SHOOTDOWN and calls this class's createExp. The next frame releases the
 * object and sets DEAD.
 */
#include "skills/projectiles/gm_lightning_storm_projectile.h"

#include <algorithm>
#include <cmath>

#include "core/asset.h"
#include "core/sound_go_manager.h"
#include "engine/object.h"
#include "engine/world.h"
#include "skills/passive_object_attack_area.h"
#include "skills/projectiles/projectile_math.h"

namespace quor {

namespace {
using Status = GMCustomProjectile::GMFireBallStatus;
}

GMLightningStormProjectile::GMLightningStormProjectile(const GMLightningStormProjectile& other)
    : engine::Cloneable<GMLightningStormProjectile, GMCustomProjectile>(other) {}

void GMLightningStormProjectile::Launch(const glm::vec3& inTarget3, GMissileBaseLaunchType inType,
                                        engine::Object*, engine::Object*) {
    m_launchType = inType;
    lerps_.clear();
    lerpIndex_ = 0;
    array_.clear();
    SetStatus(Status::MOVE);
    m_originTargetPosition = m_targetPosition = inTarget3;
    m_spendTime = 0.0f;
    m_chainDist = 0.0f;
    const glm::vec3 pos = object().Position();
    m_originDist = GetDistance(pos, inTarget3);
    if (m_speed != 0.0f) Face(inTarget3 - pos);
    startPos_ = pos;
    ShowCrashObjects(m_disableObjectAtCrash, m_stopEmissionObjectAtCrash, false);
    // The climb ends 25 units above the aim point's height, not above the start: from y = 2 to an
    // aim at y = 0 it rises 23 units.
    lerps_.push_back(glm::vec3(pos.x, inTarget3.y + kRise, pos.z));
    lerps_.push_back(inTarget3);
    Face(lerps_.front() - pos);
}

void GMLightningStormProjectile::OnFrame() {
    if (world().clock().TimeScale() <= 0.0f || m_status == Status::DEAD) return;
    m_spendTime += Delta();
    if (m_status == Status::SHOOTDOWN) {
        PassiveObjectAttackArea::Release(&object(), kReleaseDelay);
        SetStatus(Status::DEAD);
        return;
    }
    if (m_status != Status::MOVE) return;
    const float aimY = m_originTargetPosition.y;
    if (lerpIndex_ < static_cast<int>(lerps_.size())) {
        const glm::vec3 leg = lerps_[static_cast<std::size_t>(lerpIndex_)];
        Face(leg - object().Position());
        // The clamp ends a long frame exactly on the leg's end; time beyond 0.5 s is dropped, not
        // carried into the next leg.
        const float f = std::clamp(m_spendTime / kLegTime, 0.0f, 1.0f);
        object().SetPosition(f >= 1.0f ? leg : glm::mix(startPos_, leg, f));
        if (f >= 1.0f) {
            m_spendTime = 0.0f;
            ++lerpIndex_;
            // The drop starts over the aim point, not where the climb ended. Launched from (0, 0,
            // 0) at (10, 0, 4), the climb ends at (0, 25, 0), startPos_ becomes (10, 25, 4) and
            // the next frame places the object on the line down to (10, 0, 4).
            if (lerpIndex_ < static_cast<int>(lerps_.size()))
                startPos_ = lerps_[static_cast<std::size_t>(lerpIndex_)];
            startPos_.y = aimY + kRise;
        }
    }
    if (lerpIndex_ >= static_cast<int>(lerps_.size())) Land();
}

void GMLightningStormProjectile::Land() {
    if (!attackinfo_.sfx2.empty())
        if (SoundGOManager* sound = SoundGOManager::InstanceIfExists()) {
            // An attacker that is gone counts as not being the player, so the sound gets the
            // other-hit type.
            const engine::Object* attacker = attackinfo_.attacker.Get();
            sound->PlayAudioClip3D(attackinfo_.sfx2, &object(),
                                   attacker && attacker->CompareTag("Player")
                                       ? SoundGOManager::AUDIOTYPE::SFX_PLAYER_HIT
                                       : SoundGOManager::AUDIOTYPE::SFX_OTHER_HIT,
                                   false);
        }
    SetStatus(Status::SHOOTDOWN);
    attackinfo_.attackKind.clear();
    createExp(
        glm::vec3(m_originTargetPosition.x, m_originTargetPosition.y + kBlastLift, m_originTargetPosition.z),
        true, nullptr, 0);
    ShowCrashObjects(m_disableObjectAtCrash, m_stopEmissionObjectAtCrash, true);
}

void GMLightningStormProjectile::OnContactEnter(const engine::Contact&) {}

// The attack kind is emptied twice: in this projectile's record before PlaceAndArm, and in the
// area's own record after it, so it is empty there whatever arming stored.
void GMLightningStormProjectile::createExp(const glm::vec3& targetPos, bool isRotateLock, engine::Object*,
                                           std::int32_t expIndex) {
    engine::Object* spawned = SpawnExplosion();
    if (!spawned) return;
    attackinfo_.attackKind.clear();
    if (PassiveObjectAttackArea* area =
            PlaceAndArm(spawned, targetPos, isRotateLock, nullptr, expIndex, true))
        area->OwnAttackInfo().attackKind.clear();
    PassiveObjectAttackArea::Release(spawned, PassiveObjectAttackArea::ParticleDuration(*spawned, 0.4f));
}

glm::vec3 GMLightningStormProjectile::GetVelocity(const glm::vec3& currentPos, const glm::vec3& targetPos,
                                                  float initialAngle, float gravity) {
    const float g = std::abs(gravity);
    const float angle = glm::radians(initialAngle);
    const glm::vec3 flatTarget(targetPos.x, 0.0f, targetPos.z);
    const glm::vec3 flatPos(currentPos.x, 0.0f, currentPos.z);
    const float distance = glm::distance(flatTarget, flatPos);
    const float yOffset = currentPos.y - targetPos.y;
    const float denom = 2.0f * (distance * std::tan(angle) + yOffset);
    // These cases would divide by zero or take the root of a negative number, so they return zero
    // first.
    if (distance <= 0.0f || denom <= 0.0f || std::cos(angle) == 0.0f) return glm::vec3(0.0f);
    const float v0 = (1.0f / std::cos(angle)) * std::sqrt((0.5f * g * distance * distance) / denom);
    const glm::vec3 local(0.0f, v0 * std::sin(angle), v0 * std::cos(angle));
    const glm::vec3 dir = flatTarget - flatPos;
    // Yaw is measured from +z: a target along +x gives 90 degrees, which moves the forward part
    // local.z wholly into x.
    const float yaw = std::atan2(dir.x, dir.z);
    return glm::vec3(local.z * std::sin(yaw), local.y, local.z * std::cos(yaw));
}

}  // namespace quor
