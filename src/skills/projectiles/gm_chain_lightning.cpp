/*
 * Draws a lightning bolt between two moving ends and, for USER8, strikes the target from a timer.
 * Launching at a target stores it and passes on to the point launch, which sets the status, starts
 * the timer and builds the first bolt. OnFrame then rebuilds and draws the bolt, while ExpTime
 * counts and deals hits independently of drawing. DestroyLightning ends the link, and the timer is
 * also removed on deactivation and destruction. Activation has to come before the launch, as it
 * finds the line renderer and parks the object.
 */
#include "skills/projectiles/gm_chain_lightning.h"

#include <algorithm>

#include "battle/character_action_state.h"
#include "battle/quor_skill_controller.h"
#include "core/global_timer.h"
#include "core/object_pool.h"
#include "engine/line_renderer.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/world.h"
#include "skills/projectiles/projectile_math.h"

namespace quor {

namespace {
using Status = GMChainLightning::GMChainLightningStatus;
using LaunchType = GMissileBaseTypes::GMissileBaseLaunchType;
constexpr glm::vec3 kParking{-300.0f, -300.0f, -300.0f};
// Both the length of one step along the bolt and the distance from the end at which the walk
// stops.
constexpr float kStep = 0.5f;

// Picks each axis separately, so the offsets fill a box, not a sphere; 0 gives no offset.
glm::vec3 Spread(float s) {
    engine::Random& rnd = engine::DefaultRandom();
    return {rnd.Range(-s, s), rnd.Range(-s, s), rnd.Range(-s, s)};
}

bool Active(const engine::Object* o) { return o && o->ActiveInHierarchy(); }
}  // namespace

GMChainLightning::GMChainLightning(const GMChainLightning& other)
    : engine::Cloneable<GMChainLightning, GMissileBase>(other), calAngle_(other.calAngle_) {}

float GMChainLightning::GetDistance(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b); }

float GMChainLightning::Now() const { return world().clock().GameTimeSeconds(); }

// Also restarts the clock that OnFrame compares with kChainLife, so setting a status in mid-life
// extends a chain link.
void GMChainLightning::SetStatus(GMChainLightningStatus state) {
    m_status = state;
    m_statusStartTime = Now();
}

void GMChainLightning::OnActivated() {
    hitCount_ = 0;
    m_lineRendere = object().GetComponent<engine::LineRenderer>();
    m_linePoints.clear();
    object().SetPosition(kParking);
}

void GMChainLightning::Launch(engine::Object* inTarget, GMissileBaseLaunchType inType,
                              engine::Object* startTransform) {
    hitCount_ = 0;
    m_launchType = inType;
    // The target has to be stored before the point launch below, because CalculateOrbit reads
    // m_target and the point launch ignores its own target argument.
    m_target = inTarget;
    actionState_ = inTarget ? inTarget->GetComponent<CharacterActionState>() : nullptr;
    startTransform_ = startTransform;
    const glm::vec3 at = inTarget ? inTarget->Position() + m_offsetPos : m_offsetPos;
    Launch(at, inType, startTransform, inTarget);
}

void GMChainLightning::Launch(const glm::vec3& inTarget3, GMissileBaseLaunchType inType,
                              engine::Object* startTransform, engine::Object*) {
    m_launchType = inType;
    hitCount_ = 0;
    SetStatus(Status::SHOOTDOWN);
    m_originTargetPosition = m_targetPosition = inTarget3;
    m_spendTime = 0.0f;
    startTransform_ = startTransform;
    // A link launched again without being deactivated would otherwise lose the id of its running
    // timer and be struck by two.
    RemoveTimer();
    if (inType == LaunchType::USER8) {
        // A term of zero or less falls back to 0.2 seconds.
        const float term = multiHitTerm_ > 0.0f ? multiHitTerm_ : kDefaultHitTerm;
        // The link's handle of this life: a timer left over from it never reaches a later one.
        engine::Ref<GMChainLightning> self(this);
        timerId = GlobalTimer::Instance()->AddTimer(
            term,
            [self] {
                if (GMChainLightning* link = self.Get()) link->ExpTime();
            },
            false);
    }
    // Only computes the points; they reach the line renderer in the next OnFrame.
    CalculateOrbit(0.0f, 0.0f, 0.0f, calAngle_);
}

void GMChainLightning::ExpTime() {
    if (m_status == Status::DEAD) return;
    // A multi-hit count of zero or less means no tick ever strikes.
    if (hitCount_ >= attackinfo_.multiHitNum) return;
    engine::Object* target = m_target.Get();
    if (!target) {
        // Destroyed, or handed out again by its pool: the link ends without striking.
        DestroyLightning();
        return;
    }
    // A tick that finds the target inactive, or an attack type other than TARGET, deals no damage
    // but is still counted below, so the number of ticks stays bounded.
    if (attackType_ == eAttackType::TARGET && target->ActiveSelf()) {
        // The tracer is set right before the strike, so the record passed to Damage names this
        // link's object.
        attackinfo_.tracer = &object();
        QUORSkillController::Damage(target, attackinfo_);
    }
    ++hitCount_;
    if (hitCount_ >= attackinfo_.multiHitNum) RemoveTimer();
}

void GMChainLightning::RemoveTimer() {
    // -1 means no timer, which makes repeated calls harmless: the end of a link and its
    // deactivation can both come through here.
    if (timerId == -1) return;
    if (GlobalTimer* timers = GlobalTimer::Instance()) timers->RemoveTimer(timerId);
    timerId = -1;
}

void GMChainLightning::OnFrame() {
    if (world().clock().TimeScale() <= 0.0f || m_status == Status::DEAD) return;
    // Tested before the bolt is rebuilt, so a link whose target has died or gone is ended without
    // another draw.
    if (!CharacterActionState::IsLive(m_target.Get())) {
        DestroyLightning();
        return;
    }
    m_spendTime += world().clock().DeltaSeconds();
    CalculateOrbit(0.0f, 0.0f, 0.0f, calAngle_);
    if (engine::LineRenderer* line = m_lineRendere.Get()) {
        line->SetPositions(m_linePoints);
        engine::TextureSlot& tex = line->material().textures[std::string(engine::Material::kMainTexture)];
        // The range of the random shift grows with the link's age: 0.1 seconds in, it lies between
        // -0.1 and 0.1. Repeat wrapping lets the texture continue past its edge.
        tex.offset = glm::vec2(engine::DefaultRandom().Range(-m_spendTime, m_spendTime), 0.0f);
        tex.wrap = engine::TextureSlot::Wrap::Repeat;
    }
    if (skillIndex_ != kPlasmaBallSkill && Now() - m_statusStartTime >= kChainLife) DestroyLightning();
}

// Empties the line only; status and timer go on, and the next OnFrame draws the bolt again.
void GMChainLightning::ResetLightning() {
    m_linePoints.clear();
    if (engine::LineRenderer* line = m_lineRendere.Get()) line->SetPositionCount(0);
}

void GMChainLightning::DestroyLightning() {
    if (m_status == Status::DEAD) return;
    RemoveTimer();
    if (engine::LineRenderer* line = m_lineRendere.Get()) line->SetPositionCount(0);
    // DEAD is set before the object is given back, so a further call made during that hand-over
    // returns at the top.
    SetStatus(Status::DEAD);
    if (auto* pool = object().GetComponent<ObjectPool>())
        pool->Destroy();
    else
        world().Destroy(&object());
}

void GMChainLightning::OnDeactivated() { RemoveTimer(); }

void GMChainLightning::OnDestroyed() { RemoveTimer(); }

void GMChainLightning::CalculateOrbit(float orbitJitter, float sourceSpread, float targetSpread,
                                      float angle) {
    engine::Object* target = m_target.Get();
    // With the target inactive or gone, the last known end point stays in use.
    if (Active(target)) m_targetPosition = target->Position() + m_offsetPos;
    const glm::vec3 look = m_targetPosition - object().Position();
    if (glm::dot(look, look) > 0.0f) object().SetRotation(projectile_math::LookRotation(look));
    if (engine::Object* start = startTransform_.Get())
        object().SetPosition(start->Position() + m_startOffsetPos);
    calRotation = object().Rotation();
    // The walk starts from here; sourceSpread later shifts the object and the first drawn point,
    // not this start.
    calPosition = object().Position();

    engine::Random& rnd = engine::DefaultRandom();
    const float a = angle;
    float jitter = orbitJitter;
    // Tilts the starting direction and replaces the caller's jitter with 0.1, or with 0.3 when a
    // further random tilt is added. The passed orbitJitter therefore counts only for launch types
    // outside USER1 to USER8.
    const auto bend = [&](float x, float y, bool wander) {
        calRotation = calRotation * projectile_math::Euler({x, y, 0.0f});
        jitter = 0.1f;
        if (wander) {
            const float rx = static_cast<float>(rnd.Range(-10, 10));
            const float ry = static_cast<float>(rnd.Range(-10, 10));
            calRotation = calRotation * projectile_math::Euler({rx, ry, 0.0f});
            jitter = 0.3f;
        }
    };
    // USER1 to USER4 are the four diagonal tilts, and USER5 to USER8 repeat them in the same order
    // with the random tilt. At 45 degrees USER1 gives pitch -45 and yaw 45.
    switch (m_launchType) {
        case LaunchType::USER1:
            bend(-a, a, false);
            break;
        case LaunchType::USER2:
            bend(-a, -a, false);
            break;
        case LaunchType::USER3:
            bend(a, a, false);
            break;
        case LaunchType::USER4:
            bend(a, -a, false);
            break;
        case LaunchType::USER5:
            bend(-a, a, true);
            break;
        case LaunchType::USER6:
            bend(-a, -a, true);
            break;
        case LaunchType::USER7:
            bend(a, a, true);
            break;
        case LaunchType::USER8:
            bend(a, -a, true);
            break;
        default:
            break;
    }

    if (Active(target)) m_originTargetPosition = target->Position() + m_offsetPos;
    // Spread is added to the unspread origin, so it does not build up from frame to frame.
    m_targetPosition = m_originTargetPosition + Spread(targetSpread);
    if (engine::Object* light = m_lightEffect.Get()) light->SetPosition(m_targetPosition);
    object().SetPosition(object().Position() + Spread(sourceSpread));

    m_linePoints.clear();
    m_linePoints.push_back(object().Position());
    float t = 0.0f;
    // For an end 5 units straight ahead without tilt or jitter, nine steps leave 0.5, which stops
    // the walk with ten points. The loop condition also keeps `toEnd` from being zero.
    while (GetDistance(calPosition, m_targetPosition) > kStep &&
           static_cast<int>(m_linePoints.size()) < kMaxLinePoints) {
        const glm::vec3 toEnd = m_targetPosition - calPosition;
        // `t` starts at 0, so the first step follows the tilted direction in full. It grows by 0.2
        // a step, and from about the sixth step the walk heads straight for the end, which gives
        // the bolt its arc.
        calRotation = glm::slerp(calRotation, projectile_math::LookRotation(toEnd), t);
        calPosition += calRotation * glm::vec3(0.0f, 0.0f, kStep);
        calPosition += Spread(jitter);
        m_linePoints.push_back(calPosition);
        t = std::min(t + 0.2f, 1.0f);
    }
}

}  // namespace quor
