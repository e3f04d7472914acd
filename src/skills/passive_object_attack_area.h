#pragma once

// The hit area of a spawned effect object (an explosion, a strike object, an on-hit object). It
// sits on the effect's root next to a trigger collider; its spawner arms it after activating it
// (owner, cast identity, a copy of the skill's hit record, optionally one target character), and
// from then on it strikes each character it touches once per activation: on the owner's hit
// layer, or its fixed target alone when one is set. A strike goes through the skill controller's
// hit entry (the multi-hit entry for a record of several hits).
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/attack_area.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "skills/skill_info_types.h"

namespace engine {
class Object;
}

namespace quor {

class Asset;
class CharacterInformation;
class CharacterStatus;

class PassiveObjectAttackArea : public engine::Cloneable<PassiveObjectAttackArea> {
public:
    engine::Object* TargetObject() const { return targetObject_.Get(); }
    void TargetObject(engine::Object* target) { targetObject_ = target; }
    engine::Object* PassiveObjectParent() const { return passiveObjectParent.Get(); }
    // Also takes the owner's status and team information; none keeps the previous owner's.
    void PassiveObjectParent(engine::Object* owner);
    AttackArea::AttackInfo& CurrentAttackInfo() { return attackinfo_; }
    // Copies the record, then rolls the bonus hit: a record of 2 or more hits with a bonus rate
    // wins one more hit (and a rate of 0) when a roll 0..99 is below the rate.
    void CurrentAttackInfo(const AttackArea::AttackInfo& info);
    void ClearAttackList() { array.clear(); }
    // Switches the area's own collider on or off (for a template's hit window).
    void OnAttack();
    void OnAttackTermination();
    // Shows the effect template at `targetPos`; nothing without one.
    void createExp(const glm::vec3& targetPos);

    void OnActivated() override;
    void OnBegin() override;
    void OnContactEnter(const engine::Contact& contact) override;

    const std::vector<std::string>& StruckNames() const { return array; }

    std::string AttackKind = "Normal";
    std::shared_ptr<const Asset> ExpObject;
    std::int32_t OBJECTINDEX = 0;
    float durationTime_ = 0.0f;
    SkillInfoTypes::eHitPosition HitPosition = SkillInfoTypes::eHitPosition::CENTER;
    std::int32_t HitIndex = -1;
    bool isDestoryAfterEnterTrigger = true;
    float destroyDuration_ = -1.0f;
    float StartSkillTime = 0.0f;
    std::int32_t SkillIndex = 0;

protected:
    // Back to the pool for a pooled object, else destroyed.
    void Release();

    engine::Ref<CharacterStatus> status;
    engine::Ref<CharacterInformation> characterInfo;
    std::vector<std::string> array;
    engine::Ref<engine::Object> passiveObjectParent;
    engine::Ref<engine::Object> targetObject_;
    AttackArea::AttackInfo attackinfo_;
};

}  // namespace quor
