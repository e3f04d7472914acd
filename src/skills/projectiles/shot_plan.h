#pragma once

// What the skills that plan a cast as a list of shots share (the custom-projectile and plasma-ball
// skills): the shot record, the release of the shots that are due at a step, and the steps of
// launching one shot's pooled projectile (popping and placing it, copying the row's launch values
// onto it, sending it at its target or its end point).

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/g_missile_base_types.h"
#include "battle/skill_info.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor::shot_plan {

// One planned shot: where it leaves from, where it goes (or whom it follows) and when.
struct Shot {
    bool guideMode = false;
    engine::Ref<engine::Object> target;
    glm::vec3 startPos{0.0f};
    glm::vec3 endPos{0.0f};
    glm::vec3 objectOffset{0.0f};
    float angle = 0.0f;
    float delay = 0.0f;
    std::int32_t objectIndex = 0;
};

// The game time of the owner's world; 0 without an owner.
float GameTime(const engine::Object* owner);

// Half the height of the bounds of the object's collider; 0 without an object or a collider.
float HalfHeight(const engine::Object* o);

// The meteor's drop offset: `radius` out at `angleDegrees` on the ground plane, 10 units up.
glm::vec3 MeteorOffset(float radius, float angleDegrees);

// Shot `i` of `n` of a random meteor rain around `centre`: its end point in the i-th of n equal
// sectors, `minRadius` to `maxRadius` hundredths of a unit out and 1 up, its start `meteorOffset`
// above that, its delay random within `term`.
void RandomMeteorShot(Shot& shot, const glm::vec3& centre, int n, int i, std::int32_t minRadius,
                      std::int32_t maxRadius, const glm::vec3& meteorOffset, float term);

// The delay of shot `i` of `n`: random within n terms (SCATTER), i terms (NORMAL), else 0.
float TermDelay(SkillInfo::eLaunchTermType type, float term, int n, int i);

// The angle of shot `i` of `n` in a fan of +-`angle` degrees; 0 without an angle.
float FanAngle(float angle, int n, int i);

// The start of a shot that rises from the ground: 1.2 units from `from` on the side away from
// `to`, at height 0.5 and sideways by up to half a unit at random.
glm::vec3 LandStart(const glm::vec3& from, const glm::vec3& to);

// Releases, in plan order, every shot whose delay from `startTime` has come by `now`, through
// `launch`, until `launchIndex` (counted up by the launches) reaches `maxLaunch`. The shots not
// released stay planned; once the cap is reached the plan is dropped.
template <class Launch>
void ReleaseDue(std::vector<Shot>& shots, float startTime, float now, const std::int32_t& launchIndex,
                std::int32_t maxLaunch, Launch&& launch) {
    std::vector<bool> due(shots.size(), false);
    // A copy: a launch may drop the plan, the walk goes on over what was planned.
    const std::vector<Shot> planned = shots;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        if (launchIndex >= maxLaunch) break;
        if (startTime + planned[i].delay > now) continue;
        due[i] = true;
        launch(planned[i]);
    }
    if (launchIndex < maxLaunch) {
        std::vector<Shot> left;
        for (std::size_t i = 0; i < shots.size(); ++i)
            if (!due[i]) left.push_back(shots[i]);
        shots = std::move(left);
    } else {
        shots.clear();
    }
}

// Pops one object of the passive object from the pool and places it at `start`, turned by its
// template's "rotation" parameter; null (logged) when the pool has none.
engine::Object* PopShotObject(const SkillInfo::SkillPassiveObject& spo, const glm::vec3& start);

// Copies the skill row's launch values and the shot's offset and angle onto a projectile
// (GMCustomProjectile, GMPlasmaBallProjectile) fired by `owner` on `attackLayer`; the game object
// index is the shot's when the skill has a single passive object, else the passive object's.
template <class Projectile>
void CopyLaunchValues(Projectile& p, const SkillInfo& skill, const SkillInfo::SkillPassiveObject& spo,
                      engine::Object* owner, int attackLayer, const Shot& shot) {
    p.ValueList(skill.ValueList());
    p.LaunchSpeed(skill.LaunchSpeed);
    p.expObject = skill.HitEffectObject;
    p.hitIndex_ = skill.HitIndex;
    p.AttackerObject(owner);
    p.Layer_ = attackLayer;
    p.m_offsetPos = shot.objectOffset;
    p.launchOffset_ = skill.LaunchOffset;
    p.launchPennetration_ = skill.LaunchPennetration;
    p.launchDuration_ = skill.LaunchDuration;
    p.launchPoint_ = skill.LaunchPoint;
    p.destroyTime_ = skill.DestroyTime;
    p.LaunchAngle(shot.angle);
    p.hitPosition_ = skill.HitPosition;
    p.LaunchLockPos(skill.LaunchLockPos);
    p.attackType_ = skill.AttackType;
    p.gameObjectIndex_ = skill.passiveObjectArray.size() == 1 ? shot.objectIndex : spo.gameObjectIndex;
    p.bonusHitRate_ = skill.BonusHitRate;
    p.skillIndex_ = skill.SkillIndex;
    p.startSkillTime_ = skill.StartSkillTime;
    p.CurrentAttackInfo(skill.GetAttackInfo());
    p.KnockBack_ = skill.KnockBack;
    p.HitDelay_ = skill.HitDelay;
    p.multiHitTerm_ = skill.MultiHitTerm;
}

// Sends the projectile: after the shot's target when the shot is guided and the row follows its
// target (TARGET_ARROW or no launch offset), else to the shot's end point.
template <class Projectile>
void Launch(Projectile& p, const SkillInfo& skill, const SkillInfo::SkillPassiveObject& spo,
            const Shot& shot) {
    engine::Object* target = shot.target.Get();
    if (target && shot.guideMode &&
        (skill.AttackType == GMissileBaseTypes::eAttackType::TARGET_ARROW || skill.LaunchOffset == 0.0f))
        p.Launch(target, spo.m_launchType, nullptr);
    else
        p.Launch(shot.endPos, spo.m_launchType, nullptr, nullptr);
}

}  // namespace quor::shot_plan
