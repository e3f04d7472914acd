/*
 * Resets and copies hit records, and gathers the names of touched roots in a list that lasts,
 * armed or not, until ClearAttackList empties it.
 */
#include "battle/attack_area.h"

#include <algorithm>

#include "core/asset.h"
#include "engine/contact.h"
#include "engine/object.h"

namespace quor {

void AttackArea::AttackInfo::Copy(const AttackInfo& source) {
    if (&source == this) return;
    *this = source;
}

// A cleared record differs from a fresh one in one field: hitSkillIndex becomes -1, because 0
// would mean a normal attack.
void AttackArea::AttackInfo::Clear() {
    attackPower = 0;
    attackKind.clear();
    hitIndex = 0;
    hitPosition = SkillInfoTypes::eHitPosition::CENTER;
    attacker.Reset();
    hitSkillIndex = -1;
    hitSkillStartTime = 0.0f;
    maxNumHitSkill = 0;
    multiHitNum = 0;
    multiHitTerm = 0.0f;
    bonusHitRate = 0;
    hitEffectObject.reset();
    KnockBack = 0;
    HitDelay = 0.0f;
    attackRating = 0;
    tracer.Reset();
    sfx1.clear();
    sfx2.clear();
    hitPos = glm::vec3(0.0f);
}

void AttackArea::OnAttack() { attacking_ = true; }

void AttackArea::OnAttackTermination() { attacking_ = false; }

void AttackArea::ClearAttackList() { attackList_.clear(); }

void AttackArea::OnContactEnter(const engine::Contact& contact) {
    if (!attacking_) return;
    engine::Object* other = contact.other.Get();
    if (!other) return;
    // The root's name stands for the whole object, so two colliders under one root count once.
    const std::string& name = other->Root()->name();
    if (std::find(attackList_.begin(), attackList_.end(), name) == attackList_.end())
        attackList_.push_back(name);
}

}  // namespace quor
