/*
 * Plans a volley of plasma balls when the skill starts and releases the shots one by one as their
 * delays run out. OnStartSkill leads to ExcuteSkill, which resets the counters and lets Plan fill
 * shotList_ according to launch mode and launch point. StepSkill then hands due shots to
 * createProjectile, which fetches a pooled object, fills in its values and launches it. The list,
 * the start time, the launch index and the launch limit carry the state between these calls, so
 * the reset has to come before the planning.
 */
#include "skills/projectiles/plasma_ball_skill.h"

#include <algorithm>
#include <cmath>

#include "battle/chara_animation.h"
#include "battle/character_move.h"
#include "battle/character_status.h"
#include "battle/dressing/switch_equipment.h"
#include "core/qlog.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/world.h"
#include "skills/projectiles/custom_projectile_skill.h"
#include "skills/projectiles/gm_plasma_ball_projectile.h"
#include "skills/projectiles/projectile_math.h"
#include "skills/skill_sound.h"

namespace quor {

namespace {

using Mode = SkillInfo::eLaunchMode;
using Point = SkillInfo::eLaunchPoint;
constexpr int kWeaponR = 1;

// The world height of the centre of the first box collider on the object or its children.
float BoxCentreY(const engine::Object* o) {
    if (!o) return 0.0f;
    const auto* box = o->GetComponentInChildren<engine::physics::BoxCollider>(true);
    return box ? box->bounds().center.y : 0.0f;
}
}  // namespace

PlasmaBallSkill::PlasmaBallSkill() {
    // Its step releases the planned shots as they fall due, also after the cool time ran out.
    KeepStepping();
}

// Emptying the list drops shots still waiting from an earlier use, so a later step does not
// release them.
void PlasmaBallSkill::InitState() {
    shotList_.clear();
    startTime_ = 0.0f;
    SkillInfo::InitState();
    bow_.Find(equipment_.Get());
}

void PlasmaBallSkill::OnMotionEnter(AnimState animState) { bow_.OnMotionEnter(animation_.Get(), animState); }

void PlasmaBallSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

// Starts a new volley and discards what was left of the last one. Without a parent object it
// returns before touching any state.
void PlasmaBallSkill::ExcuteSkill() {
    engine::Object* owner = ParentObject();
    if (!owner) return;
    launchIndex_ = 0;
    // Has to be set before Plan runs, because one all-target case there replaces this limit with
    // its own.
    max_lauch_num = LaunchNum;
    // The planned delays count from this moment.
    startTime_ = shot_plan::GameTime(owner);
    shotList_.clear();
    engine::Object* socket = CustomProjectileSkill::FindSocket(owner, kWeaponR);
    if (!socket) QLOG(Level2, "Not Find SwitchEquipment Script");
    // Without a weapon point the balls leave from the caster.
    projectilePos_ = socket ? socket->Position() : owner->Position();
    Plan(projectilePos_);
}

// W is the start point for arrow shots; the other launch points work out their start from the
// caster or the target. The caller must have checked that the parent object exists, since it is
// used here without a test. Shots are appended, so the list must be empty on entry.
void PlasmaBallSkill::Plan(const glm::vec3& W) {
    engine::Object* owner = ParentObject();
    const glm::vec3 P = owner->Position();
    const glm::vec3 F = owner->Forward();
    // LaunchTerm is in hundredths: 25 gives a T of 0.25.
    const float T = LaunchTerm / 100.0f;
    const int n = LaunchNum;
    const float LA = LaunchAngle;
    glm::vec3 M(0.0f);
    if (LaunchPoint == Point::METEOR) {
        // The first extra value, also in hundredths, shapes the meteor offset M, so 300 is passed
        // on as 3.0. Without it the plan ends with an empty list and StepSkill reports NONE.
        const auto etc1 = TryValue(0);
        if (!etc1) {
            QLOG(Level2, "plasma ball: a meteor plan without Etc1");
            return;
        }
        M = shot_plan::MeteorOffset(static_cast<float>(*etc1) / 100.0f, LA);
    }
    TargetList& targets = InTargetObjects();
    // Dropping the empty references first lets the all-target case below take the front entry, or
    // wrap around the list, without picking a vanished object.
    targets.EraseIf([](const auto& r) { return !r; });

    switch (LaunchMode) {
        case Mode::JUST_ONE_TARGET: {
            engine::Object* t = InTargetObject.Get();
            if (t) {
                const auto* status = t->GetComponent<CharacterStatus>();
                // A dead target is forgotten for good, not just skipped for this volley; the shots
                // then use the points ahead of the caster.
                if (status && status->died) {
                    QLOG(Level2, "died~~~~~~~null");
                    InTargetObject.Reset();
                    t = nullptr;
                }
            }
            // The caster turns towards a live target only; otherwise its direction is left as it
            // is.
            if (t)
                if (CharacterMove* move = characterMove_.Get()) move->SetDirection(t->Position() - P, true);
            for (int i = 0; i < n; ++i) {
                shotInfo s;
                // Without a target the aim point lies along the caster's facing, 10 units away for
                // an arrow and 5 for the rest. It is the same for each shot of the volley; the
                // delay and the fan angle are what vary with i.
                const glm::vec3 E = t ? t->Position() : P + F * (LaunchPoint == Point::ARROW ? 10.0f : 5.0f);
                s.delay = shot_plan::TermDelay(LaunchTermType, T, n, i);
                s.angle = shot_plan::FanAngle(LA, n, i);
                s.guideMode = true;
                s.target = t;
                s.objectIndex = i;
                switch (LaunchPoint) {
                    case Point::ARROW: {
                        const float h = t ? shot_plan::HalfHeight(t) : BoxCentreY(owner);
                        s.startPos = W;
                        s.endPos = E + glm::vec3(0.0f, h, 0.0f);
                        s.objectOffset = glm::vec3(0.0f, h, 0.0f);
                        break;
                    }
                    case Point::METEOR: {
                        // With no target a meteor ignores the 5 unit fallback in E and comes down
                        // 2 units ahead of the caster.
                        const glm::vec3 e = t ? E : P + F * 2.0f;
                        s.startPos = e + M;
                        s.endPos = e;
                        break;
                    }
                    case Point::THUNDER:
                        // Start and end coincide 3 units ahead of the caster, even when there is a
                        // target.
                        s.startPos = s.endPos = P + F * 3.0f;
                        break;
                    case Point::LAND:
                        s.startPos = shot_plan::LandStart(P, E);
                        s.endPos = E;
                        break;
                    default:
                        break;
                }
                shotList_.push_back(s);
            }
            break;
        }
        case Mode::RANDOM: {
            for (int i = 0; i < n; ++i) {
                shotInfo s;
                if (LaunchPoint == Point::METEOR) {
                    const auto lo = TryValue(1);
                    const auto hi = TryValue(2);
                    // Both bounds are required. Clearing the list discards the whole volley rather
                    // than releasing part of it.
                    if (!lo || !hi) {
                        QLOG(Level2, "plasma ball: a random meteor plan without Etc2 and Etc3");
                        shotList_.clear();
                        return;
                    }
                    shot_plan::RandomMeteorShot(s, P, n, i, *lo, *hi, M, T);
                } else {
                    s.delay = T * static_cast<float>(i);
                }
                shotList_.push_back(s);
            }
            break;
        }
        case Mode::NONE_TARGET: {
            const glm::vec3 e = projectile_math::EulerAngles(owner->Rotation());
            // The caster's rotation with its yaw reduced by 90 degrees; the land fan below
            // measures its angles from this rotation's X axis.
            const glm::quat R = projectile_math::Euler({e.x, e.y - 90.0f, e.z});
            for (int c = 0; c < n; ++c) {
                shotInfo s;
                s.delay = T * static_cast<float>(c);
                switch (LaunchPoint) {
                    case Point::THUNDER:
                        s.startPos = s.endPos = P + glm::vec3(3.0f, 0.0f, 0.0f);
                        break;
                    case Point::BOOMERANG:
                        s.startPos = P;
                        s.endPos = P + F * 0.5f;
                        s.objectOffset = glm::vec3(0.0f, shot_plan::HalfHeight(owner), 0.0f);
                        break;
                    case Point::LAND: {
                        // Spreads the shots alternately to both sides of the middle one. With LA
                        // at 10, c from 0 to 4 gives k of 0, 1, 1, 2, 2 and angles of 0, 10, -10,
                        // 20 and -20 degrees. Each end point lies 20 units from the caster.
                        const int k = (c + 1) / 2;
                        const float sign = c % 2 != 0 ? 1.0f : -1.0f;
                        const float phi = glm::radians(LA * static_cast<float>(k) * sign);
                        s.startPos = P;
                        s.endPos = P + R * glm::vec3(20.0f * std::cos(phi), 0.0f, 20.0f * std::sin(phi));
                        break;
                    }
                    default:
                        break;
                }
                shotList_.push_back(s);
            }
            break;
        }
        case Mode::ALL_TARGET: {
            // This combination plans a single shot, whatever LaunchNum says, aimed at the first
            // target or at a point 20 units ahead.
            if (AttackType == GMissileBaseTypes::eAttackType::TARGET && LaunchPoint == Point::ARROW) {
                shotInfo s;
                s.guideMode = true;
                s.startPos = W;
                if (targets.empty()) {
                    const float h = shot_plan::HalfHeight(owner);
                    s.endPos = P + F * 20.0f + glm::vec3(0.0f, h, 0.0f);
                    s.objectOffset = glm::vec3(0.0f, h, 0.0f);
                } else {
                    engine::Object* t = targets.front().Get();
                    const float h = shot_plan::HalfHeight(t);
                    s.endPos = t->Position() + glm::vec3(0.0f, h, 0.0f);
                    s.objectOffset = glm::vec3(0.0f, h, 0.0f);
                    s.target = t;
                    // The limit follows the number of passive objects here, so three of them give
                    // a limit of 3. With no targets it stays at LaunchNum.
                    max_lauch_num = static_cast<std::int32_t>(passiveObjectArray.size());
                }
                shotList_.push_back(s);
                // Leaves the switch, so the loop below does not add further shots.
                break;
            }
            // Deals the shots out to the targets in turn: five shots at two targets take entries
            // 0, 1, 0, 1, 0. With no targets they all aim 20 units ahead of the caster.
            for (int i = 0; i < n; ++i) {
                shotInfo s;
                engine::Object* t =
                    targets.empty() ? nullptr : targets[static_cast<std::size_t>(i) % targets.size()].Get();
                const glm::vec3 E = t ? t->Position() : P + F * 20.0f;
                s.delay = T * static_cast<float>(i);
                s.target = t;
                s.guideMode = true;
                switch (LaunchPoint) {
                    case Point::ARROW: {
                        const float h = shot_plan::HalfHeight(t ? t : owner);
                        s.startPos = W;
                        s.endPos = E + glm::vec3(0.0f, h, 0.0f);
                        s.objectOffset = glm::vec3(0.0f, h, 0.0f);
                        break;
                    }
                    case Point::THUNDER:
                        s.startPos = s.endPos = E + glm::vec3(0.0f, 6.0f, 0.0f);
                        break;
                    case Point::METEOR:
                        s.startPos = E + M;
                        s.endPos = E;
                        // Switches off the guide mode set above: the end point is the target's
                        // position at planning time.
                        s.guideMode = false;
                        break;
                    default:
                        break;
                }
                shotList_.push_back(s);
            }
            break;
        }
        default:
            break;
    }
}

// Returns LOCK whenever shots were waiting at the start of the step, even if the last of them goes
// out in this call; NONE follows on the next step.
SkillInfo::SkillState PlasmaBallSkill::StepSkill() {
    SkillInfo::StepSkill();
    if (shotList_.empty()) return SkillState::NONE;
    shot_plan::ReleaseDue(shotList_, startTime_, shot_plan::GameTime(ParentObject()), launchIndex_,
                          max_lauch_num, [this](const shotInfo& shot) { createProjectile(shot); });
    return SkillState::LOCK;
}

// Turns one planned shot into a flying ball. The first passive object describes the ball itself,
// so an empty array leaves nothing to launch and the rest of the plan is dropped.
void PlasmaBallSkill::createProjectile(const shotInfo& shot) {
    engine::Object* owner = ParentObject();
    if (!owner) return;
    if (passiveObjectArray.empty()) {
        QLOG(Level2, "plasma ball: no passive object to launch");
        shotList_.clear();
        return;
    }
    const SkillPassiveObject& p0 = passiveObjectArray.front();
    // Counted before the pool is asked, so a shot that gets no object still uses up an index.
    ++launchIndex_;
    engine::Object* obj = shot_plan::PopShotObject(p0, shot.startPos);
    if (!obj) return;
    PlaySkillSound(SFX1, obj, owner);
    const int attackLayer = CasterAttackLayer(owner);
    obj->SetLayer(attackLayer);
    auto* ball = obj->GetComponent<GMPlasmaBallProjectile>();
    if (!ball) return;
    // The order matters: the launch values and the object list go in first and Launch comes last,
    // so that the ball does not start with values from an earlier flight.
    shot_plan::CopyLaunchValues(*ball, *this, p0, owner, attackLayer, shot);
    // The range is valid because the array was found non-empty above; with one entry the ball gets
    // an empty list.
    ball->passiveObjectArray.assign(passiveObjectArray.begin() + 1, passiveObjectArray.end());
    shot_plan::Launch(*ball, *this, p0, shot);
}

}  // namespace quor
