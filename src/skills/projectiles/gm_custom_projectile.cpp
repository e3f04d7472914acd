/*
 * Flies one pooled skill projectile from launch until it goes back to the pool. Both Launch
 * overloads settle the target and end in SetUp, which restarts the clock and hit records, aims and
 * picks the first status. OnFrame then runs one step method per frame by m_status, and SetStatus
 * carries out the changes between them. Two points are kept apart: m_originTargetPosition is the
 * exact centre, m_targetPosition the scattered point steered at. OnContactEnter strikes only in
 * flights with a duration; other hits come from arrival in StepMove or from passing the centre in
 * StepSoul. Speed and angle must be set before Launch, because SetUp reads them.
 */
#include "skills/projectiles/gm_custom_projectile.h"

#include <algorithm>
#include <cmath>

#include "battle/character_information.h"
#include "battle/quor_skill_controller.h"
#include "core/asset.h"
#include "core/object_pool.h"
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
#include "skills/projectiles/projectile_math.h"

namespace quor {

namespace {
using Status = GMCustomProjectile::GMFireBallStatus;
using LaunchType = GMissileBaseTypes::GMissileBaseLaunchType;
using LaunchPoint = SkillInfo::eLaunchPoint;
using AttackKind = GMissileBaseTypes::eAttackType;
constexpr float kChainLife = 0.8f;
constexpr float kSoulPassLinger = 0.5f;

// Null counts as switched off, so callers can pass an empty handle's result. Only the object's own
// flag is tested here; StepMove asks ActiveInHierarchy for birds instead.
bool SwitchedOff(const engine::Object* o) { return !o || !o->ActiveSelf(); }
}  // namespace

// Takes over the base part and the three chain and turning values. The flight state starts from
// the in-class defaults, so a copy is READY with speed 0 until its launch values are set.
GMCustomProjectile::GMCustomProjectile(const GMCustomProjectile& other)
    : engine::Cloneable<GMCustomProjectile, GMissileBase>(other),
      m_chainPreb(other.m_chainPreb),
      m_chainCreationDistance(other.m_chainCreationDistance),
      m_turningFactor(other.m_turningFactor) {}

float GMCustomProjectile::GetDistance(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b); }

float GMCustomProjectile::Now() const { return world().clock().GameTimeSeconds(); }
float GMCustomProjectile::Delta() const { return world().clock().DeltaSeconds(); }

void GMCustomProjectile::Launch(engine::Object* inTarget, GMissileBaseLaunchType inType,
                                engine::Object* startTransform) {
    if (!inTarget) {
        // The zero vector stands for "no point given": SetUp sees it and falls back to the kept
        // m_originTargetPosition.
        Launch(glm::vec3(0.0f), inType, startTransform, nullptr);
        return;
    }
    m_target = inTarget;
    // A target that is switched off or at the world origin is not homed on, yet its position plus
    // m_offsetPos still serves as the fixed aim point below.
    if (SwitchedOff(inTarget) || inTarget->Position() == glm::vec3(0.0f)) m_target.Reset();
    Launch(inTarget->Position() + m_offsetPos, inType, startTransform, m_target.Get());
}

void GMCustomProjectile::Launch(const glm::vec3& inTarget3, GMissileBaseLaunchType inType, engine::Object*,
                                engine::Object* target) {
    // A boomerang never homes on its way out. Its target is dropped here, and m_target is filled
    // again with the caster when SetStatus enters RETURN.
    if (launchPoint_ == LaunchPoint::BOOMERANG) {
        m_target.Reset();
        m_originTargetPosition = inTarget3;
    } else {
        m_target = target;
        if (target && (SwitchedOff(target) || target->Position() == glm::vec3(0.0f))) m_target.Reset();
    }
    SetUp(inTarget3, inType);
}

void GMCustomProjectile::SetUp(glm::vec3 point, GMissileBaseLaunchType inType) {
    m_launchType = inType;
    originLocalPos_ = object().LocalPosition();
    // Undoes the crash display that StepShootDown switched on, since a pooled object may come back
    // from an earlier flight. Clearing array_ likewise lets this flight strike characters hit by
    // the last one.
    ShowCrashObjects(m_disableObjectAtCrash, m_stopEmissionObjectAtCrash, false);
    array_.clear();

    if (point != glm::vec3(0.0f)) {
        m_originTargetPosition = m_targetPosition = point;
    } else {
        QLOG(Level2, "customprojectile target null");
        point = m_originTargetPosition;
    }
    const glm::vec3 pos = object().Position();
    m_spendTime = 0.0f;
    m_chainDist = 0.0f;
    m_originDist = GetDistance(pos, point);
    m_originPosition = pos;
    m_bHit = false;
    m_hitRemainTime = 0.0f;

    switch (inType) {
        case LaunchType::SOUL: {
            if (auto* trail = object().GetComponent<engine::TrailRenderer>()) trail->Clear();
            SetStatus(Status::SOUL_MOVE);
            // The soul starts towards a point scattered by a third of the launch distance: 9 units
            // away gives up to 3 units on each axis. The random turn comes after Face, which would
            // otherwise overwrite it.
            CalculateTargetPosition(m_originDist / 3.0f);
            Face(m_targetPosition - object().Position());
            TurnAtRandom(70);
            break;
        }
        case LaunchType::BIRD:
            AimStep(true);
            SetStatus(Status::BIRD_MOVE);
            break;
        case LaunchType::ACCEL:
            AimStep(true);
            SetStatus(Status::ACCEL_MOVE);
            break;
        case LaunchType::BEZIER:
            // The aim has to be settled before MakeControlPoints, which spaces its points between
            // m_originPosition and m_targetPosition.
            AimStep(false);
            MakeControlPoints();
            if (m_speed != 0.0f) {
                glm::vec3 dir = m_targetPosition - object().Position();
                if (LaunchLockPos_ == "y") dir.y = 0.0f;
                Face(dir);
            }
            SetStatus(Status::BEZIER);
            break;
        default:
            AimStep(true);
            SetStatus(Status::MOVE);
            // Turned after AimStep has faced the aim point. An untimed, non-penetrating flight is
            // steered back by Step; with a duration or penetration the random heading stays.
            if (inType == LaunchType::RANDOM) TurnAtRandom(45);
            break;
    }
}

void GMCustomProjectile::AimStep(bool face) {
    // Aims by angle when one is set, and also for an arrow without a target, which has no
    // character to take a position from. Otherwise the point is scattered around the target or the
    // kept centre.
    if (launchAngle_ != 0.0f || (!m_target && IsArrow(launchPoint_)))
        CalculateTargetRotate(launchAngle_, launchOffset_);
    else
        CalculateTargetPosition(launchOffset_);
    if (!face || m_speed == 0.0f) return;
    glm::vec3 dir = m_targetPosition - object().Position();
    // A "y" lock flattens the heading so the projectile flies level even if the aim point is
    // higher or lower.
    if (LaunchLockPos_ == "y") dir.y = 0.0f;
    Face(dir);
}

void GMCustomProjectile::CalculateTargetPosition(float targetRange) {
    glm::vec3 centre = m_originTargetPosition;
    if (engine::Object* target = m_target.Get()) {
        const glm::vec3 p = target->Position();
        if (!SwitchedOff(target) && p != glm::vec3(0.0f)) {
            // Each call with a usable target also refreshes the kept centre. If the target is
            // later lost, the aim therefore falls back to where it was last seen here, not to the
            // launch point.
            centre = p + m_offsetPos;
            m_originTargetPosition = centre;
        }
        if (p == glm::vec3(0.0f)) QLOG(Level2, "target vector zero:{}", gameObjectIndex_);
    }
    m_targetPosition = projectile_math::ScatterAround(centre, targetRange);
}

void GMCustomProjectile::CalculateTargetRotate(float angle, float targetRange) {
    m_targetPosition = AimAtAngle(m_targetPosition, angle, targetRange, m_originDist);
}

void GMCustomProjectile::MakeControlPoints() {
    bezierPosList_.clear();
    engine::Object* caster = AttackerObject();
    if (valueList_.size() < 3 || !caster) return;
    const glm::vec3 right = glm::normalize(caster->Right());
    // Fans the projectiles of a cast out to alternating sides: index 0 gets no shift, 1 one step
    // right, 2 one step left, 3 two steps right, 4 two steps left. A value of 20 is 2 units per
    // step, so index 3 is shifted 4 units right and index 4 4 units left.
    const float side = (orderIndex_ % 2 != 0) ? 1.0f : -1.0f;
    const float steps = static_cast<float>((orderIndex_ + 1) / 2);
    for (int i = 0; i < 2; ++i) {
        // The two control points sit at the start and halfway to the aim point, each with its own
        // sideways value. Fewer than three values or no caster leaves the list empty, and
        // CurvePoint then flies straight.
        const glm::vec3 along = glm::mix(m_originPosition, m_targetPosition, static_cast<float>(i) * 0.5f);
        const float shift =
            static_cast<float>(valueList_[static_cast<std::size_t>(i)]) / 10.0f * side * steps;
        bezierPosList_.push_back(along + right * shift);
    }
}

glm::vec3 GMCustomProjectile::CurvePoint(float t) const {
    // Without control points the curve is the straight line to the end point.
    if (bezierPosList_.size() < 2) return glm::mix(m_originPosition, TargetPos(), t);
    return SkillInfo::GetPointOnBezierCurve(m_originPosition, bezierPosList_[0], bezierPosList_[1],
                                            TargetPos(), t);
}

void GMCustomProjectile::SetStatus(GMFireBallStatus state) {
    attackerDirRight_ = glm::vec3(0.0f);
    if (engine::Object* caster = AttackerObject()) {
        const glm::vec3 r = caster->Right();
        if (glm::dot(r, r) > 0.0f) attackerDirRight_ = glm::normalize(r);
        attackerCollider_ = caster->GetComponent<engine::physics::Collider>();
    }
    m_beforeStatus = m_status;
    m_status = state;
    m_statusStartTime = Now();
    // Both return phases count their time from zero. RETURN_WAIT leaves m_originPosition and
    // m_targetPosition alone because it still follows the outbound curve.
    if (state == Status::RETURN || state == Status::RETURN_WAIT) {
        m_spendTime = 0.0f;
        m_chainDist = 0.0f;
        m_originDist = GetDistance(m_originTargetPosition, object().Position());
        m_bHit = false;
        m_hitRemainTime = 0.0f;
    }
    // The way back starts where the projectile is now and aims at the caster without scatter. That
    // aim is also the end point StepReturn uses if the caster disappears.
    if (state == Status::RETURN) {
        m_originPosition = object().Position();
        m_target = AttackerObject();
        CalculateTargetPosition(0.0f);
    }
}

void GMCustomProjectile::EndFlight() {
    SetStatus(launchPoint_ == LaunchPoint::BOOMERANG ? Status::RETURN : Status::SHOOTDOWN);
}

void GMCustomProjectile::OnFrame() {
    if (world().clock().TimeScale() <= 0.0f) return;
    bool trail = true;
    switch (m_status) {
        case Status::READY:
            break;
        case Status::MOVE:
            trail = StepMove(false);
            break;
        case Status::BIRD_MOVE:
            trail = StepMove(true);
            break;
        case Status::SOUL_MOVE:
            StepSoul();
            break;
        case Status::ACCEL_MOVE:
            StepAccel();
            break;
        case Status::SHOOTDOWN:
            StepShootDown();
            break;
        case Status::BEZIER:
            StepBezier();
            break;
        case Status::RETURN_WAIT:
            StepReturnWait();
            break;
        case Status::RETURN:
            StepReturn();
            break;
        case Status::DEAD:
            return;
    }
    // The status is read again after the step, because StepShootDown may just have given the
    // object back to the pool and a dead projectile must not drop a trail piece.
    if (trail && m_status != Status::DEAD) TrailStep();
}

bool GMCustomProjectile::StepMove(bool bird) {
    engine::Object* target = m_target.Get();
    // Homing follows the live target each frame, except for meteors and target arrows, which keep
    // the point aimed at on launch. Only m_targetPosition moves here; m_originTargetPosition keeps
    // its value.
    if (target && launchPoint_ != LaunchPoint::METEOR && attackType_ != AttackKind::TARGET_ARROW)
        m_targetPosition = target->Position() + m_offsetPos;
    m_spendTime += Delta();
    const float d = GetDistance(m_targetPosition, object().Position());

    if (attackType_ == AttackKind::TARGET_ARROW) {
        // Distance is measured before the step, so arrival means that this frame's step would
        // overshoot: with speed 0.5 and 0.3 units left, the arrow hits now.
        if (d < m_speed || m_speed == 0.0f) return ArrowHit();
        if (Duration() > 0.0f && m_spendTime >= Duration())
            EndFlight();
        else
            Step(bird);
        return true;
    }
    // A timed flight runs until its duration is over and does not test arrival, so passing the aim
    // point does not stop it. Its strikes come from OnContactEnter.
    if (Duration() > 0.0f) {
        if (m_spendTime >= Duration())
            EndFlight();
        else
            Step(bird);
        return true;
    }
    const bool arrived = d < m_speed || m_speed == 0.0f || launchPoint_ == LaunchPoint::THUNDER;
    if (!arrived) {
        Step(bird);
        return true;
    }
    if (attackType_ == AttackKind::SPLASH) {
        // Explodes at the centre kept from launch, not at the point the homing above has moved to.
        createExp(m_originTargetPosition, false, nullptr, 0);
    } else if (attackType_ == AttackKind::TARGET && target) {
        const bool off = bird ? !target->ActiveInHierarchy() : !target->ActiveSelf();
        if (off) {
            SetStatus(Status::SHOOTDOWN);
            return false;
        }
        attackinfo_.tracer = &object();
        QUORSkillController::Damage(target, attackinfo_);
    }
    EndFlight();
    return true;
}

void GMCustomProjectile::Step(bool bird) {
    if (m_speed != 0.0f) {
        const glm::vec3 pos = object().Position();
        // Only untimed, non-penetrating flights steer. Each frame closes half of the remaining
        // angle, so 40 degrees off becomes 20, then 10. The others keep the heading they were
        // launched with.
        if (launchPennetration_ == 0 && Duration() == 0.0f) {
            const glm::vec3 look = m_targetPosition - pos;
            if (glm::dot(look, look) > 0.0f)
                object().SetRotation(
                    glm::slerp(object().Rotation(), projectile_math::LookRotation(look), 0.5f));
        }
        m_inc = object().Forward() * m_speed;
        object().SetPosition(pos + m_inc);
        m_accuDistance += m_speed;
        m_chainDist += m_speed;
    }
    if (bird) {
        // The flutter shifts the position by up to 0.3 units and is left out of m_accuDistance and
        // m_chainDist, so it does not speed up the trail.
        const glm::vec3 jitter = engine::DefaultRandom().InsideUnitSphere() * 0.3f;
        object().SetPosition(object().Position() + object().Rotation() * jitter);
    }
}

bool GMCustomProjectile::ArrowHit() {
    engine::Object* target = m_target.Get();
    if (!target) {
        SetStatus(Status::SHOOTDOWN);
        return true;
    }
    if (SwitchedOff(target)) {
        SetStatus(Status::SHOOTDOWN);
        return false;
    }
    attackinfo_.tracer = &object();
    target->SendMessage("Damage", engine::MessageArg(&attackinfo_));
    // The message may have ended the target's life in the pool: look it up again.
    if (gameObjectIndex_ == 0 && engine::DefaultRandom().Range(0, 100) < bonusHitRate_)
        QUORSkillController::Damage(m_target.Get(), attackinfo_);
    SetStatus(Status::SHOOTDOWN);
    return true;
}

void GMCustomProjectile::StepSoul() {
    const glm::vec3 pos = object().Position();
    // Turning strengthens with the distance flown, up to 0.2 per frame. With a launch distance of
    // 10 and a turning factor of 0.2, 5 flown units give 0.1 and 10 reach the cap. A zero launch
    // distance takes the cap directly, which avoids the division.
    const float factor =
        m_originDist > 0.0f ? std::min(0.2f, m_accuDistance / m_originDist * m_turningFactor) : 0.2f;
    const glm::vec3 look = m_targetPosition - pos;
    if (glm::dot(look, look) > 0.0f)
        object().SetRotation(glm::slerp(object().Rotation(), projectile_math::LookRotation(look), factor));
    object().SetPosition(pos + object().Forward() * m_speed);
    m_accuDistance += m_speed;
    m_chainDist += m_speed;
    m_spendTime += Delta();

    engine::Random& rnd = engine::DefaultRandom();
    const float d = GetDistance(m_originTargetPosition, object().Position());
    // On roughly one frame in ten the soul picks a new wander point, scattered by half the
    // remaining distance: 6 units away gives up to 3 per axis. Close in, the spread is drawn
    // between 0.5 and 2.
    if (rnd.Range(1, 100) >= 90) CalculateTargetPosition(d >= 2.0f ? d * 0.5f : rnd.Range(0.5f, 2.0f));

    if (m_bHit) {
        // m_hitRemainTime holds the moment the soul passed the centre, not a countdown. The soul
        // flies on for half a second after it, and m_bHit keeps it from striking twice.
        if (Now() - m_hitRemainTime > kSoulPassLinger) SetStatus(Status::SHOOTDOWN);
        return;
    }
    // A negative dot product means the soul has crossed the plane through the centre, square to
    // the launch line. Starting at x = 0 with the centre at 10, position 11 gives -10 * 1 = -10,
    // so it has passed even if it missed the exact point.
    if (glm::dot(m_originPosition - m_originTargetPosition, object().Position() - m_originTargetPosition) <
        0.0f) {
        m_bHit = true;
        m_hitRemainTime = Now();
        engine::Object* target = m_target.Get();
        if (attackType_ == AttackKind::TARGET && target && target->ActiveSelf()) {
            attackinfo_.tracer = &object();
            createExp(m_originTargetPosition, false, nullptr, 0);
            if (gameObjectIndex_ == 0 && rnd.Range(0, 100) < bonusHitRate_)
                createExp(m_originTargetPosition, false, nullptr, 0);
        }
    }
}

void GMCustomProjectile::StepAccel() {
    const glm::vec3 p = TargetPos();
    glm::vec3 at;
    at.x = SkillInfo::getAccel(m_originPosition.x, p.x, m_spendTime, Duration(), true);
    at.z = SkillInfo::getAccel(m_originPosition.z, p.z, m_spendTime, Duration(), true);
    // Only x and z are eased; the height jumps to that of the aim point on the first frame.
    at.y = p.y;
    m_spendTime += Delta();
    object().SetPosition(at);
    if (Duration() > 0.0f && m_spendTime >= Duration()) EndFlight();
}

void GMCustomProjectile::StepShootDown() {
    m_spendTime += Delta();
    float wait = destroyTime_;
    // A negative destroy time means "use the particle system's duration"; without a particle
    // system the wait is zero.
    if (wait < 0.0f) {
        auto* ps = object().GetComponentInChildren<engine::ParticleSystem>(true);
        wait = ps ? ps->duration : 0.0f;
    }
    ShowCrashObjects(m_disableObjectAtCrash, m_stopEmissionObjectAtCrash, true);
    if (m_spendTime < wait) return;
    // DEAD is set before the object is handed back so that OnFrame stops touching it. Trails are
    // cleared first, so the next user of the pooled object does not inherit their points.
    SetStatus(Status::DEAD);
    if (auto* pool = object().GetComponent<ObjectPool>()) {
        for (auto* trail : object().GetComponentsInChildren<engine::TrailRenderer>(true)) trail->Clear();
        pool->Destroy();
    } else {
        world().Destroy(&object());
    }
}

void GMCustomProjectile::StepBezier() {
    // A leg without a positive duration stays at its end point and does not end.
    const float t = Duration() > 0.0f ? m_spendTime / Duration() : 1.0f;
    object().SetPosition(CurvePoint(t));
    m_spendTime += Delta();
    if (Duration() <= 0.0f) return;
    // The fourth value, in milliseconds, cuts the curve short: a duration of 1 s and a value of
    // 200 end this leg at 0.8 s. A boomerang covers the rest in StepReturnWait.
    const float end = HasValue(3) ? Duration() - static_cast<float>(valueList_[3]) / 1000.0f : Duration();
    if (m_spendTime >= end)
        SetStatus(launchPoint_ == LaunchPoint::BOOMERANG ? Status::RETURN_WAIT : Status::SHOOTDOWN);
}

void GMCustomProjectile::StepReturnWait() {
    // Time runs at a fifth of its speed here, so the boomerang slows near its turning point. With
    // duration 1 s and b = 0.2, t goes from 0.8 to 1.0 in about one second instead of 0.2,
    // continuing where StepBezier stopped.
    m_spendTime += Delta() * 0.2f;
    const float b = HasValue(3) ? static_cast<float>(valueList_[3]) / 1000.0f : 0.0f;
    const float t = Duration() > 0.0f ? (Duration() - b + m_spendTime) / Duration() : 1.0f;
    object().SetPosition(CurvePoint(t));
    if (m_spendTime > b) EndFlight();
}

void GMCustomProjectile::StepReturn() {
    engine::Object* caster = AttackerObject();
    // Follows the caster as it moves. The height is left as it was, since only x and z are
    // written.
    const glm::vec3 end = caster ? caster->Position() : m_targetPosition;
    glm::vec3 at = object().Position();
    // getAccel answers the end point for a leg without a positive duration: no division.
    at.x = SkillInfo::getAccel(m_originPosition.x, end.x, m_spendTime, Duration(), false);
    at.z = SkillInfo::getAccel(m_originPosition.z, end.z, m_spendTime, Duration(), false);
    object().SetPosition(at);
    m_spendTime += Delta();
    // Sets SHOOTDOWN directly, because EndFlight would send a boomerang into RETURN again without
    // end.
    if (Duration() > 0.0f && m_spendTime >= Duration()) SetStatus(Status::SHOOTDOWN);
}

void GMCustomProjectile::TrailStep() {
    // Only Step and StepSoul add to m_chainDist. At speed 0.2 and a spacing of 0.5 a piece falls
    // every third frame; the surplus 0.1 is dropped by the reset to zero.
    if (!m_chainPreb || m_chainDist < m_chainCreationDistance) return;
    if (engine::Object* piece = SafeInstantiate::Instance()->Instantiate(*m_chainPreb, object().Position(),
                                                                         object().Rotation(), false))
        PassiveObjectAttackArea::Release(piece, kChainLife);
    m_chainDist = 0.0f;
}

void GMCustomProjectile::OnContactEnter(const engine::Contact& contact) {
    // Untimed flights ignore contacts because they deal their hit on arrival.
    if (!object().GetComponent<engine::physics::Collider>() || Duration() == 0.0f) return;
    const CharacterInformation* info = AttackerInfo();
    engine::Object* other = contact.other.Get();
    if (!info || !other) return;
    if ((info->HitLayer() & engine::physics::Layers::MaskOf(other->layer())) == 0) return;
    engine::Object* root = other->Root();
    // Strikes are recorded under the root's name, so several colliders of one character count once
    // per flight. The list is not cleared for RETURN, so a boomerang does not strike the same name
    // again on its way back.
    if (std::find(array_.begin(), array_.end(), root->name()) != array_.end()) return;
    array_.push_back(root->name());
    if (launchPennetration_ == 0) SetStatus(Status::SHOOTDOWN);
    if (hitPosition_ == eHitPosition::LAND) return;
    const auto* body = root->GetComponent<engine::physics::Collider>();
    if (!body) return;
    const glm::vec3 hitPoint = body->bounds().center;
    attackinfo_.tracer = &object();
    attackinfo_.hitPos = hitPoint;
    // While still in bird flight, the contact spawns an on-hit object instead of dealing damage
    // directly. The cast's shared list caps these per character: with a limit of 2, the first two
    // contacts spawn numbers 0 and 1, and a third spawns nothing. An empty value list means a
    // limit of 0.
    if (m_status == Status::BIRD_MOVE) {
        if (!castHitObjects_ || sendPassiveObjectArray.empty()) return;
        const auto count =
            static_cast<std::int32_t>(std::count_if(castHitObjects_->begin(), castHitObjects_->end(),
                                                    [root](const auto& r) { return r.Get() == root; }));
        const std::int32_t limit = valueList_.empty() ? 0 : valueList_[0];
        if (count < limit) {
            CreateSendPassiveObject(sendPassiveObjectArray.front().passiveObjectIndex, hitPoint, false, root,
                                    count, nullptr);
            castHitObjects_->emplace_back(root);
        }
        return;
    }
    QUORSkillController::Damage(root, attackinfo_);
}

}  // namespace quor
