#pragma once

// The hit record of the battle and the trigger it is named after.
//
// AttackArea::AttackInfo travels every hit, from a normal attack, a skill, a projectile or a
// spawned hit area, to the target's damage routine. Holders pass it by reference; one that keeps
// a record past the call keeps its own and copies into it (Copy).
//
// AttackArea itself is a trigger component: while armed (OnAttack .. OnAttackTermination) it
// records the names of the root objects that touch it, each once. It applies no damage.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/skill_info_types.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class Asset;

class AttackArea : public engine::Cloneable<AttackArea> {
public:
    struct AttackInfo {
        // The attacker's power; the largest 32-bit value makes the hit a killing blow.
        std::int32_t attackPower = 0;
        // Hit-effect key; empty: no hit effect (and no impact sound).
        std::string attackKind;
        // Pool id of the hit effect (object pool category HitEffect).
        std::int32_t hitIndex = 0;
        // Where the hit effect goes: the centre of the target's body collider, or its feet.
        SkillInfoTypes::eHitPosition hitPosition = SkillInfoTypes::eHitPosition::CENTER;
        engine::Ref<engine::Object> attacker;
        // Skill index of the cast; 0 for a normal attack; -1 after Clear.
        std::int32_t hitSkillIndex = 0;
        // Game clock at the cast's start.
        float hitSkillStartTime = 0.0f;
        // Most hits one target takes from one cast; 0: no limit.
        std::int32_t maxNumHitSkill = 0;
        std::int32_t multiHitNum = 0;
        // Seconds between the hits of a series.
        float multiHitTerm = 0.0f;
        // Percent chance of one extra hit (rolled by hit areas and projectiles).
        std::int32_t bonusHitRate = 0;
        // The skill's hit-effect template (statues use it; characters take theirs from the pool).
        std::shared_ptr<const Asset> hitEffectObject;
        // Knock-back of a flinch, in hundredths of a world unit.
        std::int32_t KnockBack = 0;
        // Hit-stop of a flinch, seconds.
        float HitDelay = 0.0f;
        // The attacker's rating for the miss test; 0 or less never misses.
        std::int32_t attackRating = 0;
        // The projectile or hit area that carried the hit; none for direct hits.
        engine::Ref<engine::Object> tracer;
        std::string sfx1;  // launch sound (played by the skill)
        std::string sfx2;  // impact sound, played at the target
        // The point a projectile struck (centre of the struck collider).
        glm::vec3 hitPos{0.0f};

        // Every field of `source` into this record.
        void Copy(const AttackInfo& source);
        // Numbers 0, hitSkillIndex -1, hitPosition CENTER, texts empty, references none, hitPos zero.
        void Clear();
    };

    // Arms the trigger: from now on touching root objects are recorded.
    void OnAttack();
    // Disarms it.
    void OnAttackTermination();
    // Forgets the recorded names.
    void ClearAttackList();
    bool IsAttacking() const { return attacking_; }
    // The names of the root objects that touched it while armed, first touch first, each once.
    const std::vector<std::string>& AttackList() const { return attackList_; }

    void OnContactEnter(const engine::Contact& contact) override;

private:
    bool attacking_ = false;
    std::vector<std::string> attackList_;
};

}  // namespace quor
