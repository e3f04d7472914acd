/*
 * Flies a ball on a heading fixed at launch while chain lightning links run from it to the
 * characters reported as attack targets. Two paths meet in chains_: PushAttackTarget and
 * RemoveAttackTarget open and end links per target, while OnFrame moves the ball and steps it from
 * MOVE through SHOOTDOWN to DEAD. The links are pooled objects of their own, so a launch, the
 * ball's end and its deactivation each call EndAllLinks. Contacts are a separate path that can
 * stop the ball and deal direct damage.
 */
#include "skills/projectiles/gm_plasma_ball_projectile.h"

#include <algorithm>

#include "battle/character_information.h"
#include "battle/quor_skill_controller.h"
#include "core/asset.h"
#include "core/object_pool.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "core/safe_instantiate.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/random.h"
#include "engine/trail_renderer.h"
#include "engine/world.h"
#include "skills/passive_object_attack_area.h"
#include "skills/pooled_object.h"
#include "skills/projectiles/gm_chain_lightning.h"
#include "skills/projectiles/projectile_math.h"
#include "skills/projectiles/shot_plan.h"

namespace quor {

namespace {
using Status = GMPlasmaBallProjectile::GMFireBallStatus;
using LaunchType = GMissileBaseTypes::GMissileBaseLaunchType;
}  // namespace

// chains_ is left out: a copy starts without links and cannot end those of the ball it was copied
// from.
GMPlasmaBallProjectile::GMPlasmaBallProjectile(const GMPlasmaBallProjectile& other)
    : engine::Cloneable<GMPlasmaBallProjectile, GMissileBase>(other),
      m_chainPreb(other.m_chainPreb),
      m_chainCreationDistance(other.m_chainCreationDistance),
      m_turningFactor(other.m_turningFactor) {}

float GMPlasmaBallProjectile::GetDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(a, b);
}

float GMPlasmaBallProjectile::Now() const { return world().clock().GameTimeSeconds(); }

void GMPlasmaBallProjectile::SetStatus(GMFireBallStatus state) {
    m_status = state;
    m_statusStartTime = Now();
}

// A link counts as this ball's only while both handles resolve, it is not DEAD and it still aims
// at the recorded target. Links come from a pool, so one that was since relaunched at another
// target must not be ended through an old entry.
bool GMPlasmaBallProjectile::Runs(const Link& l) {
    const GMChainLightning* link = l.link.Get();
    const engine::Object* target = l.target.Get();
    return link && target && link->Status() != GMChainLightning::GMChainLightningStatus::DEAD &&
           link->Target() == target;
}

std::vector<GMChainLightning*> GMPlasmaBallProjectile::Links() const {
    std::vector<GMChainLightning*> out;
    for (const Link& l : chains_)
        if (Runs(l)) out.push_back(l.link.Get());
    return out;
}

// Ends the target's links first and erases afterwards, because the entries are the ball's only way
// to reach them. The erase also drops entries of other targets whose links no longer run.
void GMPlasmaBallProjectile::EndLinks(const engine::Object* target) {
    for (const Link& l : chains_)
        if (l.target.Get() == target)
            if (GMChainLightning* link = l.link.Get())
                if (link->Target() == target) link->DestroyLightning();
    chains_.erase(std::remove_if(chains_.begin(), chains_.end(),
                                 [target](const Link& l) { return l.target.Get() == target || !Runs(l); }),
                  chains_.end());
}

// Stale entries are skipped, not ended. Clearing the list makes a repeated call do nothing, which
// matters because a launch at a target comes through here twice.
void GMPlasmaBallProjectile::EndAllLinks() {
    for (const Link& l : chains_)
        if (Runs(l)) l.link.Get()->DestroyLightning();
    chains_.clear();
}

void GMPlasmaBallProjectile::PushAttackTarget(engine::Object* target) {
    if (!target) return;
    // Pruned before the duplicate test below, which looks at the recorded target only: a stale
    // entry would keep a target whose links have ended from getting new ones.
    chains_.erase(std::remove_if(chains_.begin(), chains_.end(), [](const Link& l) { return !Runs(l); }),
                  chains_.end());
    // A dead character gets no links, and one that died while listed loses its place and its links
    // here.
    if (IsDiedCharacter(target)) {
        if (attackTargets.Contains(target)) {
            GMissileBase::RemoveAttackTarget(target);
            EndLinks(target);
        }
        return;
    }
    GMissileBase::PushAttackTarget(target);
    // Links go to characters only (the reported object holds the character's status), as the
    // list does: a character's other colliders (its hit body, its own sensing sphere) add none.
    if (!attackTargets.Contains(target)) return;
    // A target reported again while one of its links runs gets no second set.
    if (std::any_of(chains_.begin(), chains_.end(),
                    [target](const Link& l) { return l.target.Get() == target; }))
        return;
    // Each entry that is not DISAPPEAR opens one link, so two such entries give every target two.
    // DISAPPEAR entries are kept for the effect shown when the ball ends.
    for (const auto& spo : passiveObjectArray) {
        if (spo.m_launchType == LaunchType::DISAPPEAR) continue;
        launchChainLightning(spo, &object(), target, glm::vec3(0.0f),
                             glm::vec3(0.0f, shot_plan::HalfHeight(target), 0.0f), kLinkAngle);
    }
}

void GMPlasmaBallProjectile::RemoveAttackTarget(engine::Object* target) {
    GMissileBase::RemoveAttackTarget(target);
    EndLinks(target);
}

// Takes a link object from the pool, hands it the ball's attack values and launches it from start
// to end. All values are set before Launch, so a link starts with them; a new value that links
// should inherit must be passed on here too.
void GMPlasmaBallProjectile::launchChainLightning(const SkillInfo::SkillPassiveObject& spo,
                                                  engine::Object* start, engine::Object* end,
                                                  const glm::vec3& startOffset, const glm::vec3& endOffset,
                                                  float angle) {
    if (spo.m_launchType == LaunchType::DISAPPEAR) return;
    engine::Object* obj = PopPooled(eUnitType::PassiveObject, spo.passiveObjectIndex);
    if (!obj) return;
    if (start) obj->SetPosition(start->Position());
    obj->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* link = obj->GetComponent<GMChainLightning>();
    if (!link) return;
    link->ValueList(valueList_);
    link->AttackerObject(AttackerObject());
    link->m_offsetPos = endOffset;
    link->m_startOffsetPos = startOffset;
    link->Layer_ = Layer_;
    link->attackType_ = attackType_;
    // The index comes from the table entry, not from the ball as its neighbours do.
    link->gameObjectIndex_ = spo.gameObjectIndex;
    link->bonusHitRate_ = bonusHitRate_;
    link->skillIndex_ = skillIndex_;
    link->startSkillTime_ = startSkillTime_;
    link->CurrentAttackInfo(attackinfo_);
    link->CalAngle(angle);
    link->expObject = expObject;
    link->KnockBack_ = KnockBack_;
    link->HitDelay_ = HitDelay_;
    link->hitIndex_ = hitIndex_;
    link->multiHitTerm_ = multiHitTerm_;
    link->Launch(end, spo.m_launchType, start);
    chains_.push_back(Link{link, end});
}

// Covers a ball that is switched off without going through StepShootDown, whose links would
// otherwise stay behind.
void GMPlasmaBallProjectile::OnDeactivated() { EndAllLinks(); }

void GMPlasmaBallProjectile::Launch(engine::Object* inTarget, GMissileBaseLaunchType inType,
                                    engine::Object* startTransform) {
    EndAllLinks();
    m_target = inTarget;
    // Without a target the aim is the point stored by the last launch.
    const glm::vec3 at = inTarget ? inTarget->Position() + m_offsetPos : m_originTargetPosition;
    Launch(at, inType, startTransform, inTarget);
}

void GMPlasmaBallProjectile::Launch(const glm::vec3& inTarget3, GMissileBaseLaunchType inType,
                                    engine::Object*, engine::Object* target) {
    EndAllLinks();
    // Replaces the target even with none: a launch at a bare point must not have its aim pulled to
    // an earlier target by CalculateTargetPosition.
    m_target = target;
    m_launchType = inType;
    ShowCrashObjects(m_disableObjectAtCrash, m_stopEmissionObjectAtCrash, false);
    array_.clear();
    m_originTargetPosition = m_targetPosition = inTarget3;
    m_chainDist = 0.0f;
    m_spendTime = 0.0f;
    const glm::vec3 pos = object().Position();
    m_originDist = GetDistance(pos, inTarget3);
    m_originPosition = pos;
    m_bHit = false;
    m_hitRemainTime = 0.0f;
    // SOUL has its own status and returns early, so launch angle, launch offset and height lock do
    // not apply to it. The trail is cleared to drop points recorded before this launch.
    if (inType == LaunchType::SOUL) {
        if (auto* trail = object().GetComponent<engine::TrailRenderer>()) trail->Clear();
        SetStatus(Status::SOUL_MOVE);
        CalculateTargetPosition(m_originDist / 3.0f);
        Face(m_targetPosition - object().Position());
        TurnAtRandom(70);
        return;
    }
    // With an angle the aim is worked out from the given point; without one it is scattered around
    // the target's current position when there is a target. launchOffset_ is the range in both
    // cases.
    if (launchAngle_ != 0.0f)
        CalculateTargetRotate(launchAngle_, launchOffset_);
    else
        CalculateTargetPosition(launchOffset_);
    if (m_speed != 0.0f) {
        glm::vec3 dir = m_targetPosition - object().Position();
        // Dropping the height difference levels the heading, so the ball does not climb or sink
        // towards its aim.
        if (LaunchLockPos_ == "y") dir.y = 0.0f;
        Face(dir);
    }
    SetStatus(Status::MOVE);
    if (inType == LaunchType::RANDOM) TurnAtRandom(45);
}

void GMPlasmaBallProjectile::CalculateTargetPosition(float targetRange) {
    glm::vec3 centre = m_originTargetPosition;
    if (engine::Object* target = m_target.Get()) {
        centre = target->Position() + m_offsetPos;
        m_originTargetPosition = centre;
    }
    m_targetPosition = projectile_math::ScatterAround(centre, targetRange);
}

void GMPlasmaBallProjectile::CalculateTargetRotate(float angle, float targetRange) {
    m_targetPosition = AimAtAngle(m_targetPosition, angle, targetRange, m_originDist);
}

void GMPlasmaBallProjectile::OnFrame() {
    if (world().clock().TimeScale() <= 0.0f || m_status == Status::DEAD) return;
    const float delta = world().clock().DeltaSeconds();
    switch (m_status) {
        case Status::MOVE:
            m_spendTime += delta;
            // The frame that reaches the duration changes state without moving. With a duration of
            // 0 or less, time does not end the flight.
            if (launchDuration_ > 0.0f && m_spendTime >= launchDuration_) {
                SetStatus(Status::SHOOTDOWN);
            } else if (m_speed != 0.0f) {
                m_inc = object().Forward() * m_speed;
                object().SetPosition(object().Position() + m_inc);
                m_accuDistance += m_speed;
                m_chainDist += m_speed;
            }
            break;
        case Status::SHOOTDOWN:
            m_spendTime += delta;
            StepShootDown();
            break;
        default:
            break;
    }
    if (m_status == Status::DEAD || !m_chainPreb || m_chainDist < m_chainCreationDistance) return;
    if (engine::Object* piece = SafeInstantiate::Instance()->Instantiate(*m_chainPreb, object().Position(),
                                                                         object().Rotation(), false))
        PassiveObjectAttackArea::Release(piece, kTrailLife);
    m_chainDist = 0.0f;
}

// A negative destroyTime_ means the duration of the first particle system found, or 0 without one.
void GMPlasmaBallProjectile::StepShootDown() {
    float life = destroyTime_;
    if (life < 0.0f) {
        auto* ps = object().GetComponentInChildren<engine::ParticleSystem>(true);
        life = ps ? ps->duration : 0.0f;
    }
    ShowCrashObjects(m_disableObjectAtCrash, m_stopEmissionObjectAtCrash, true);
    // m_spendTime is not restarted at SHOOTDOWN, so the life counts from the launch: with
    // destroyTime_ 5 and a stop after 3 s the ball ends at 5 s, and with destroyTime_ 2 on its
    // first frame in this state.
    if (m_spendTime < life) return;
    for (const auto& spo : passiveObjectArray) {
        if (spo.m_launchType != LaunchType::DISAPPEAR) continue;
        engine::Object* fx = PopPooled(eUnitType::PassiveObject, spo.passiveObjectIndex);
        // The ball still ends: a missing effect is only not shown.
        if (!fx) continue;
        fx->SetPosition(object().Position());
        fx->SetRotation(object().Rotation());
        PassiveObjectAttackArea::Release(fx, PassiveObjectAttackArea::ParticleDuration(*fx, 0.4f));
    }
    // Trails are emptied before the object goes back to its pool, so its next flight does not
    // begin with old points.
    for (auto* trail : object().GetComponentsInChildren<engine::TrailRenderer>(true)) trail->Clear();
    SetStatus(Status::DEAD);
    EndAllLinks();
    if (auto* pool = object().GetComponent<ObjectPool>())
        pool->Destroy();
    else
        world().Destroy(&object());
}

void GMPlasmaBallProjectile::OnContactEnter(const engine::Contact& contact) {
    engine::Object* other = contact.other.Get();
    // A ball with a duration of exactly 0 ignores contacts altogether.
    if (!other || launchDuration_ == 0.0f) return;
    const CharacterInformation* info = AttackerInfo();
    if (!info) return;
    if ((info->HitLayer() & engine::physics::Layers::MaskOf(other->layer())) == 0) return;
    engine::Object* root = other->Root();
    // Hits are remembered by the root's name, so further colliders of the same character do
    // nothing until Launch empties the list.
    if (std::find(array_.begin(), array_.end(), root->name()) != array_.end()) return;
    array_.push_back(root->name());
    // Without penetration the first accepted contact stops the ball, whether or not the direct
    // damage below applies. That damage needs hit position CENTER and a collider on the root
    // itself.
    if (launchPennetration_ == 0) SetStatus(Status::SHOOTDOWN);
    if (hitPosition_ != eHitPosition::CENTER || !root->GetComponent<engine::physics::Collider>()) return;
    attackinfo_.tracer = &object();
    QUORSkillController::Damage(root, attackinfo_);
}

}  // namespace quor
