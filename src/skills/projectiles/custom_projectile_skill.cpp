/*
 * Plans the shots of one cast and releases them over later steps. OnStartSkill runs ExcuteSkill,
 * which resets the cast's counters, notes the start time and lets Plan fill shotList_ from the
 * launch mode and launch point. StepSkill then passes the list, the start time and both counters
 * to shot_plan::ReleaseDue, whose callback, createProjectile, pops, fills and launches the pooled
 * projectiles. launchIndex_ and max_lauch_num carry the count and the cap through the cast, and
 * its projectiles share one hit list.
 */
#include "skills/projectiles/custom_projectile_skill.h"

#include <algorithm>
#include <cmath>

#include "battle/chara_animation.h"
#include "battle/character_status.h"
#include "battle/dressing/switch_equipment.h"
#include "core/qlog.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/world.h"
#include "skills/projectiles/gm_custom_projectile.h"
#include "skills/projectiles/projectile_math.h"
#include "skills/skill_sound.h"

namespace quor {

namespace {

using Mode = SkillInfo::eLaunchMode;
using Point = SkillInfo::eLaunchPoint;
constexpr int kWeaponR = 1;

CustomProjectileSkill::SocketFinder& Finder() {
    // Constructed on first use, so a finder can be set from other static initialisation without
    // depending on its order.
    static CustomProjectileSkill::SocketFinder finder;
    return finder;
}

float Rand(float a, float b) { return engine::DefaultRandom().Range(a, b); }

}  // namespace

void CustomProjectileSkill::WeaponSocket(SocketFinder finder) { Finder() = std::move(finder); }

engine::Object* CustomProjectileSkill::FindSocket(engine::Object* owner, int attachPart) {
    if (!owner) return nullptr;
    // A finder that is set replaces the equipment lookup entirely, including the range check on
    // attachPart.
    if (Finder()) return Finder()(owner, attachPart);
    const auto* equipment = owner->GetComponent<SwitchEquipment>();
    if (!equipment || attachPart < 0 || attachPart >= SwitchEquipment::kAttachCount) return nullptr;
    return equipment->AttachArray[static_cast<std::size_t>(attachPart)].Get();
}

CustomProjectileSkill::CustomProjectileSkill() : hitobjectList_(std::make_shared<ObjectList>()) {
    // Its step releases the planned shots as they fall due, also after the cool time ran out.
    KeepStepping();
}

void CustomProjectileSkill::InitState() {
    shotList_.clear();
    startTime_ = 0.0f;
    SkillInfo::InitState();
    bow_.Find(equipment_.Get());
}

void CustomProjectileSkill::OnMotionEnter(AnimState animState) {
    bow_.OnMotionEnter(animation_.Get(), animState);
}

void CustomProjectileSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

void CustomProjectileSkill::ExcuteSkill() {
    engine::Object* owner = ParentObject();
    if (!owner) return;
    engine::Object* socket = FindSocket(owner, kWeaponR);
    if (!socket) {
        QLOG(Level2, "Not Find SwitchEquipment Script");
        return;
    }
    hitobjectList_->clear();
    launchIndex_ = 0;
    // Must come before Plan, which may replace this cap for a single shot at a target.
    max_lauch_num = LaunchNum;
    // Shot delays count from this moment, so it belongs to the same cast as the list planned
    // below.
    startTime_ = shot_plan::GameTime(owner);
    shotList_.clear();
    projectilePos_ = socket->Position();
    Plan(projectilePos_);
}

void CustomProjectileSkill::Plan(const glm::vec3& S) {
    engine::Object* owner = ParentObject();
    const glm::vec3 P = owner->Position();
    const glm::vec3 F = owner->Forward();
    const glm::vec3 R = owner->Right();
    // LaunchTerm is in hundredths of a second: 25 gives 0.25 s between shots.
    const float term = LaunchTerm / 100.0f;
    const int n = LaunchNum;
    const float LA = LaunchAngle;
    glm::vec3 M(0.0f);
    if (LaunchPoint == Point::METEOR)
        M = shot_plan::MeteorOffset(static_cast<float>(TryValue(0).value_or(0)) / 100.0f, LA);
    TargetList& targets = InTargetObjects();
    // With the gone handles dropped, the ALL_TARGET branch can use an entry's pointer without a
    // null test.
    targets.EraseIf([](const auto& r) { return !r; });
    const bool arrow = IsArrowLaunchPoint(LaunchPoint);
    // The arrow points for an end base and a collider owner.
    auto arrowPoints = [&](shotInfo& s, const glm::vec3& B, const engine::Object* X) {
        // The half height comes from X, so it sets both ends of the path. With h = 1 a shot that
        // is not ARROW starts 2 above the caster's position and ends 1 above B.
        const float h = shot_plan::HalfHeight(X);
        s.startPos = LaunchPoint == Point::ARROW ? S : P + glm::vec3(0.0f, 2.0f * h, 0.0f);
        s.endPos = B + glm::vec3(0.0f, h, 0.0f);
        s.objectOffset = glm::vec3(0.0f, h, 0.0f);
    };

    switch (LaunchMode) {
        case Mode::ALL_TARGET: {
            // This pairing plans one shot however large LaunchNum is; without a target it aims 20
            // units ahead of the caster.
            if (AttackType == GMissileBaseTypes::eAttackType::TARGET && arrow) {
                shotInfo s;
                s.guideMode = true;
                if (!targets.empty()) {
                    engine::Object* t = targets.front().Get();
                    s.target = t;
                    arrowPoints(s, t->Position(), t);
                    // The one shot sends a projectile for each launch entry, so the cap follows
                    // the entries: with three entries and LaunchNum 1, all three can still leave.
                    max_lauch_num = static_cast<std::int32_t>(passiveObjectArray.size());
                } else {
                    arrowPoints(s, P + 20.0f * F, owner);
                }
                shotList_.push_back(s);
                break;
            }
            // Shots are dealt to the targets in turn: five shots at two targets go to 0, 1, 0, 1,
            // 0. Without targets they share a point 20 units ahead.
            for (int j = 0; j < n; ++j) {
                shotInfo s;
                engine::Object* t =
                    targets.empty() ? nullptr : targets[static_cast<std::size_t>(j) % targets.size()].Get();
                s.target = t;
                const glm::vec3 B = t ? t->Position() : P + 20.0f * F;
                s.delay = term * static_cast<float>(j);
                s.guideMode = true;
                // A meteor falls from the offset M to the target's position at planning time, with
                // guiding off.
                if (LaunchPoint == Point::METEOR) {
                    s.startPos = B + M;
                    s.endPos = B;
                    s.guideMode = false;
                } else if (arrow) {
                    arrowPoints(s, B, t ? t : owner);
                } else if (LaunchPoint == Point::THUNDER) {
                    s.startPos = s.endPos = B + glm::vec3(0.0f, 6.0f, 0.0f);
                }
                shotList_.push_back(s);
            }
            break;
        }
        case Mode::JUST_ONE_TARGET: {
            engine::Object* main = InTargetObject.Get();
            // A dead or inactive main target is treated as none. The cast still fires, at the
            // fallback points ahead of the caster.
            if (main) {
                const auto* status = main->GetComponent<CharacterStatus>();
                if (status && status->died) {
                    QLOG(Level2, "died~~~~~~~null");
                    main = nullptr;
                } else if (!main->ActiveInHierarchy()) {
                    QLOG(Level2, "inTargetObject active~~~~~~~null");
                    main = nullptr;
                }
            }
            for (int j = 0; j < n; ++j) {
                shotInfo s;
                s.target = main;
                s.guideMode = true;
                glm::vec3 B = P + (arrow ? 10.0f : 5.0f) * F;
                if (main) B = main->Position();
                s.delay = shot_plan::TermDelay(LaunchTermType, term, n, j);
                s.angle = shot_plan::FanAngle(LA, n, j);
                s.objectIndex = j;
                if (LaunchPoint == Point::METEOR) {
                    // Without a target the meteor lands 2 units ahead, not at the 5 units that B
                    // holds for this launch point.
                    const glm::vec3 b = main ? B : P + 2.0f * F;
                    s.startPos = b + M;
                    s.endPos = b;
                } else if (arrow) {
                    arrowPoints(s, B, main ? main : owner);
                } else if (LaunchPoint == Point::LAND) {
                    s.startPos = shot_plan::LandStart(P, B);
                    s.endPos = B;
                } else if (LaunchPoint == Point::THUNDER) {
                    // This point ignores the main target's position and lies 3 units ahead of the
                    // caster.
                    s.startPos = s.endPos = P + 3.0f * F;
                }
                shotList_.push_back(s);
            }
            break;
        }
        case Mode::RANDOM: {
            for (int i = 0; i < n; ++i) {
                shotInfo s;
                if (LaunchPoint == Point::METEOR) {
                    // The second and third row values feed the random spread, 0 for a missing one.
                    // Other launch points get just their delay here.
                    shot_plan::RandomMeteorShot(s, P, n, i, TryValue(1).value_or(0), TryValue(2).value_or(0),
                                                M, term);
                } else {
                    s.delay = term * static_cast<float>(i);
                }
                shotList_.push_back(s);
            }
            break;
        }
        case Mode::NONE_TARGET: {
            const glm::vec3 e = projectile_math::EulerAngles(owner->Rotation());
            // Angle 0 of the LAND fan lies on the local x axis. For an upright owner, taking 90
            // from the yaw turns that axis onto the owner's z axis.
            const glm::quat base = projectile_math::Euler({e.x, e.y - 90.0f, e.z});
            for (int i = 0; i < n; ++i) {
                shotInfo s;
                // Spreads the shots alternately to both sides of the centre: i = 0, 1, 2, 3, 4
                // gives k = 0, 1, -1, 2, -2.
                const int k = (i % 2 != 0) ? (i + 1) / 2 : -(i / 2);
                s.delay = term * static_cast<float>(i);
                if (LaunchPoint == Point::THUNDER) {
                    s.startPos = s.endPos = P + glm::vec3(3.0f, 0.0f, 0.0f);
                } else if (LaunchPoint == Point::BOOMERANG) {
                    // Parallel paths, LA / 10 units apart: LA = 20 puts the first three starts at
                    // 0, +2 and -2 along the owner's right, each flying AttackDistance forward.
                    s.startPos = S + R * (LA / 10.0f * static_cast<float>(k));
                    s.endPos = s.startPos + F * AttackDistance;
                } else if (LaunchPoint == Point::LAND) {
                    // Here LA is the step in degrees between neighbours: LA = 15 gives 0, 15 and
                    // -15 degrees, ending on a circle of radius 20 around the caster.
                    const float a = glm::radians(LA * static_cast<float>(k));
                    s.startPos = P;
                    s.endPos = P + base * glm::vec3(20.0f * std::cos(a), 0.0f, 20.0f * std::sin(a));
                } else if (arrow) {
                    arrowPoints(s, P + 10.0f * F, owner);
                    // For the arrow points LA is the full width of a random spread: 30 gives an
                    // angle between -15 and 15, and 0 flies straight.
                    s.angle = LA == 0.0f ? 0.0f : Rand(-LA / 2.0f, LA / 2.0f);
                }
                shotList_.push_back(s);
            }
            break;
        }
        case Mode::NONE:
            break;
    }
}

SkillInfo::SkillState CustomProjectileSkill::StepSkill() {
    SkillInfo::StepSkill();
    // Emptiness is tested before the release, so the step that lets the last shot go still answers
    // LOCK and NONE follows on a later step.
    if (shotList_.empty()) return SkillState::NONE;
    shot_plan::ReleaseDue(shotList_, startTime_, shot_plan::GameTime(ParentObject()), launchIndex_,
                          max_lauch_num, [this](const shotInfo& shot) { createProjectile(shot); });
    return SkillState::LOCK;
}

void CustomProjectileSkill::createProjectile(const shotInfo& shot) {
    engine::Object* owner = ParentObject();
    if (!owner) return;
    const int attackLayer = CasterAttackLayer(owner);
    for (const SkillPassiveObject& spo : passiveObjectArray) {
        if (spo.m_launchType == GMissileBaseTypes::GMissileBaseLaunchType::OBJECT) continue;
        // OBJECT entries are skipped before this and use no number. The count rises before the
        // pop, so an entry whose pop fails has used its number, and the shot's remaining entries
        // are dropped.
        ++launchIndex_;
        engine::Object* obj = shot_plan::PopShotObject(spo, shot.startPos);
        if (!obj) return;
        PlaySkillSound(SFX1, obj, owner);
        obj->SetLayer(attackLayer);
        if (auto* p = obj->GetComponent<GMCustomProjectile>()) {
            // The cast's projectiles hold the same list object, so a hit recorded there by one is
            // visible to the others.
            p->CastHitObjectList(hitobjectList_);
            shot_plan::CopyLaunchValues(*p, *this, spo, owner, attackLayer, shot);
            p->LaunchNum(LaunchNum);
            // The order index is zero-based, while launchIndex_ already counts this projectile.
            p->ORDERINDEX(launchIndex_ - 1);
            p->sendPassiveObjectArray = sendPassiveObjectArray;
            shot_plan::Launch(*p, *this, spo, shot);
        }
        // Tested after a launch, so callers must not call this with the cap already reached. With
        // a cap of 3 and two entries per shot, the first shot launches two and the second stops
        // after one.
        if (launchIndex_ >= max_lauch_num) return;
    }
}

}  // namespace quor
