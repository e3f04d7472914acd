#pragma once

// The base of every object a skill sends into the battle that acts on its own after the launch.
// It holds its own copy of the skill's hit record and launch values, the enemies and allies its
// sensing sphere (SenceSearchAreaObject) has found, and the two ways it puts a hit area into the
// scene when it strikes: the on-hit object (CreateSendPassiveObject) and the explosion
// (createExp), each arming the spawned PassiveObjectAttackArea.
//
// It lives on a pooled passive object (pool category PassiveObject). Fields are not reset when it
// goes back to the pool: each launch sets what it uses. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/attack_area.h"
#include "battle/g_missile_base_types.h"
#include "battle/skill_info_types.h"
#include "battle/target_list.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class Asset;
class CharacterInformation;
class PassiveObjectAttackArea;

class GMissileBase : public engine::Cloneable<GMissileBase>, public GMissileBaseTypes {
public:
    using eLaunchPoint = SkillInfoTypes::eLaunchPoint;
    using eHitPosition = SkillInfoTypes::eHitPosition;

    GMissileBase() = default;
    GMissileBase(const GMissileBase& other);

    // --- the family's operations ---
    // True when the object carries an action state machine in the Died state.
    virtual bool IsDiedCharacter(const engine::Object* target) const;
    // Appends a live enemy with a status; removes a listed one that has died.
    virtual void PushAttackTarget(engine::Object* target);
    virtual void RemoveAttackTarget(engine::Object* target);
    // Appends an ally with a live action state machine, once.
    virtual void PushMyTeam(engine::Object* target);
    virtual void RemoveMyTeam(engine::Object* target);
    // The on-hit object: a fresh copy of `obj` when given, else one from the pool (PassiveObject,
    // `passiveObjectIndex`), placed at `targetPos` (the projectile itself for zero), turned away
    // from the attacker (or to the explosion template's rotation with `isRotateLock`), on Layer_,
    // its hit area armed with this projectile's record, restricted to `hitObject`, with
    // `expIndex` as its index. Released after its particle time unless its area has no positive
    // duration (the area then ends its life itself).
    virtual void CreateSendPassiveObject(std::int32_t passiveObjectIndex, const glm::vec3& targetPos,
                                         bool isRotateLock, engine::Object* hitObject, std::int32_t expIndex,
                                         const Asset* obj);
    // The explosion: expObject (a fresh copy for hitIndex_ -1, else pooled HitEffect hitIndex_),
    // placed as above, its hit area armed with the record without its attack kind.
    virtual void createExp(const glm::vec3& targetPos, bool isRotateLock, engine::Object* hitObject,
                           std::int32_t expIndex);
    // Launch towards a point (optionally with a target), or at a target. Empty here.
    virtual void Launch(const glm::vec3& inTarget3, GMissileBaseLaunchType inType,
                        engine::Object* startTransform, engine::Object* target);
    virtual void Launch(engine::Object* inTarget, GMissileBaseLaunchType inType,
                        engine::Object* startTransform);
    // The current aim point; zero here.
    virtual glm::vec3 TargetPos() const { return glm::vec3(0.0f); }

    // --- values handed over by the launching skill ---
    eAttackType AttackType() const { return attackType_; }
    void AttackType(eAttackType t) { attackType_ = t; }
    const std::string& AttackKindValue() const { return attackKind_; }
    void AttackKindValue(std::string v) { attackKind_ = std::move(v); }
    // The projectile's own copy of the values; later changes to the caller's list do not reach it.
    void ValueList(const std::vector<std::int32_t>& values) {
        valueList_.assign(values.begin(), values.end());
    }
    const std::vector<std::int32_t>& ValueList() const { return valueList_; }
    // Stores the attacker and takes its team and layer names.
    void AttackerObject(engine::Object* attacker);
    engine::Object* AttackerObject() const { return attackerObject_.Get(); }
    // Copies every field of the record into the projectile's own.
    void CurrentAttackInfo(const AttackArea::AttackInfo& info) { attackinfo_.Copy(info); }
    const AttackArea::AttackInfo& CurrentAttackInfo() const { return attackinfo_; }
    AttackArea::AttackInfo& GetAttackInfo() { return attackinfo_; }
    CharacterInformation* AttackerInfo() const;
    const TargetList& AttackTargets() const { return attackTargets; }
    const TargetList& MyTeams() const { return myTeams; }

    eAttackType attackType_ = eAttackType::SPLASH;
    std::string attackKind_ = "Normal";
    std::int32_t bonusHitRate_ = 0;
    std::int32_t gameObjectIndex_ = 0;
    float multiHitTerm_ = 0.0f;
    float startSkillTime_ = 0.0f;
    std::int32_t skillIndex_ = 0;
    TargetList attackTargets;
    TargetList myTeams;
    std::int32_t Layer_ = 0;
    glm::vec3 m_offsetPos{0.0f};
    glm::vec3 m_startOffsetPos{0.0f};
    std::shared_ptr<const Asset> expObject;
    std::int32_t hitIndex_ = -1;
    float launchOffset_ = 0.0f;
    std::int32_t launchPennetration_ = 0;
    float launchDuration_ = 0.0f;
    eLaunchPoint launchPoint_ = eLaunchPoint::NONE;
    eHitPosition hitPosition_ = eHitPosition::CENTER;
    float destroyTime_ = -1.0f;
    std::int32_t KnockBack_ = 0;
    float HitDelay_ = 0.0f;
    GMissileBaseLaunchType m_launchType = GMissileBaseLaunchType::NORMAL;

protected:
    // Position, rotation and layer of a spawned object, then its hit area armed (its fixed target
    // set to `hitObject` unless `keepTarget`); the area or none.
    PassiveObjectAttackArea* PlaceAndArm(engine::Object* obj, const glm::vec3& targetPos, bool isRotateLock,
                                         engine::Object* hitObject, std::int32_t expIndex,
                                         bool keepTarget = false);
    // The explosion object: a fresh copy of expObject for hitIndex_ -1, else one from the HitEffect
    // pool under hitIndex_; none without expObject, or (with the line " objs null") when none came.
    engine::Object* SpawnExplosion();

    // The objects a flight shows until its crash: at a launch (`crashed` false) those of
    // `disableAtCrash` are switched on and the particle systems of `stopEmissionAtCrash` play; at the
    // crash they are switched off and stop.
    static void ShowCrashObjects(const std::vector<engine::Ref<engine::Object>>& disableAtCrash,
                                 const std::vector<engine::Ref<engine::Object>>& stopEmissionAtCrash,
                                 bool crashed);
    // Turns the object to look along `direction`; nothing for a zero direction.
    void Face(glm::vec3 direction);
    // Turns the object further by a random pitch of -20 to 10 and yaw of -maxYaw to maxYaw degrees.
    void TurnAtRandom(int maxYaw);
    // `aim` moved to `angle` degrees from the attacker's facing (positive to its left), `originDist`
    // (raised to at least 3) out from the attacker; its height within `targetRange` of the old one.
    glm::vec3 AimAtAngle(const glm::vec3& aim, float angle, float targetRange, float& originDist) const;

    AttackArea::AttackInfo attackinfo_;
    engine::Ref<engine::Object> attackerObject_;
    engine::Ref<CharacterInformation> attackerInfo_;
    std::vector<std::int32_t> valueList_;
};

}  // namespace quor
