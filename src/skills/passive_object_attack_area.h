#pragma once

// The hit area of a spawned effect object (an explosion, an on-hit object): armed by its spawner
// with an owner, the cast's identity and a copy of the skill's hit record, it strikes each
// character whose hit collider it touches once per activation, on the owner's hit layer (or only
// its fixed target), through the skill controller's hit entry.
//
// Arming order: PassiveObjectParent, skillIndex_, startSkillTime_, CurrentAttackInfo (after the
// object was activated: activation clears the record), then optionally isDestoryAfterEnterTrigger,
// TargetObject and objectIndex_.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/attack_area.h"
#include "battle/skill_info_types.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
namespace physics {
class Collider;
}
}  // namespace engine

namespace quor {

class Asset;
class CharacterInformation;
class CharacterStatus;

class PassiveObjectAttackArea : public engine::Cloneable<PassiveObjectAttackArea> {
public:
    PassiveObjectAttackArea() = default;
    PassiveObjectAttackArea(const PassiveObjectAttackArea& other);

    virtual engine::Object* TargetObject() const { return targetObject_.Get(); }
    virtual void TargetObject(engine::Object* target) { targetObject_ = target; }
    virtual engine::Object* PassiveObjectParent() const { return passiveObjectParent.Get(); }
    // Stores the owner and, when given, takes its status and team names; none keeps the cached
    // information of the previous owner.
    virtual void PassiveObjectParent(engine::Object* owner);
    virtual const AttackArea::AttackInfo& CurrentAttackInfo() const { return attackinfo_; }
    // Copies the record, then rolls the bonus hit: a record of two or more hits with a positive
    // bonus rate gains one hit (and loses the rate) when a draw of 0..99 is below the rate.
    virtual void CurrentAttackInfo(const AttackArea::AttackInfo& info);
    // The first arming steps in their order: the owner, the cast's skill index and start time, and
    // a copy of the hit record (with its bonus-hit roll).
    void Arm(engine::Object* owner, std::int32_t skillIndex, float startSkillTime,
             const AttackArea::AttackInfo& info);
    // The own record itself, for a spawner that changes a field after arming (no new roll).
    AttackArea::AttackInfo& OwnAttackInfo() { return attackinfo_; }
    // Clears the record and the struck list.
    void OnActivated() override;
    virtual void ClearAttackList() { array.clear(); }
    void OnContactEnter(const engine::Contact& contact) override;
    // Spawns the effect template at a point (a pooled one when hitIndex_ is not -1); no hit area
    // on it is armed.
    virtual void createExp(const glm::vec3& targetPos);
    // Switch the own collider on and off (an area's animation may open its hit window).
    virtual void OnAttack();
    virtual void OnAttackTermination();
    // Schedules the own release once when destroyDuration_ is above 0.
    void OnBegin() override;

    // The object back to its pool, or destroyed when it has no pool component, after `seconds`.
    static void Release(engine::Object* obj, float seconds);
    // The duration of the first particle effect in the object's hierarchy, `fallback` without one.
    static float ParticleDuration(const engine::Object& obj, float fallback);

    const std::vector<std::string>& StruckNames() const { return array; }

    engine::Ref<CharacterStatus> status;
    engine::Ref<CharacterInformation> characterInfo;
    std::vector<std::string> array;
    engine::Ref<engine::Object> passiveObjectParent;
    engine::Ref<engine::Object> targetObject_;
    std::string attackKind_ = "Normal";
    std::shared_ptr<const Asset> expObject_;
    std::int32_t objectIndex_ = 0;
    float durationTime_ = 0.0f;
    SkillInfoTypes::eHitPosition hitPosition_ = SkillInfoTypes::eHitPosition::CENTER;
    std::int32_t hitIndex_ = -1;
    bool isDestoryAfterEnterTrigger = true;
    float destroyDuration_ = -1.0f;
    float startSkillTime_ = 0.0f;
    std::int32_t skillIndex_ = 0;

protected:
    // The strike on one character (the struck list already holds it); the record goes to the
    // controller's hit entry.
    virtual void Strike(engine::Object* character);

    AttackArea::AttackInfo attackinfo_;
};

}  // namespace quor
