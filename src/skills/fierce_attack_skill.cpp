/*
 * Launches one pooled figure at the first live target and hands it what it needs to carry on by
 * itself. OnStartSkill goes straight to ExcuteSkill, which resets the counters and calls
 * createFierceAttackObj; after that the skill has nothing left to step.
 */
#include "skills/fierce_attack_skill.h"

#include <algorithm>

#include "battle/character_status.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"
#include "skills/passive_object_attack_area.h"
#include "skills/pooled_object.h"
#include "skills/projectiles/fierce_attack_effect.h"
#include "skills/skill_sound.h"

namespace quor {

namespace {

// An object without a CharacterStatus counts as not live, as does null.
bool LiveCharacter(const engine::Object* o) {
    if (!o) return false;
    const auto* status = o->GetComponent<CharacterStatus>();
    return status && !status->died;
}

}  // namespace

void FierceAttackSkill::InitState() {
    index_ = 0;
    startTime_ = 0.0f;
    SkillInfo::InitState();
    targets_.clear();
    PlaySkillSound(SFX1, ParentObject());
}

void FierceAttackSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

SkillInfo::SkillState FierceAttackSkill::StepSkill() {
    SkillInfo::StepSkill();
    return SkillState::NONE;
}

void FierceAttackSkill::ExcuteSkill() {
    engine::Object* caster = ParentObject();
    if (!caster || passiveObjectArray.empty()) return;
    startTime_ = caster->world().clock().GameTimeSeconds();
    fierceOrderIndex_ = 0;
    hitNum_ = 0;
    for (const auto& r : InTargetObjects()) {
        engine::Object* t = r.Get();
        if (!LiveCharacter(t)) continue;
        createFierceAttackObj(t, 0.0f, caster->Position());
        // One figure for a cast: the search ends at the first live target even when no figure
        // could be made for it.
        return;
    }
}

void FierceAttackSkill::createFierceAttackObj(engine::Object* targetObj, float, const glm::vec3& fromPos) {
    engine::Object* caster = ParentObject();
    // An inactive target gets no figure, and nothing is taken from the pool for it.
    if (!targetObj || !targetObj->ActiveInHierarchy() || passiveObjectArray.empty()) return;
    engine::Object* obj = PopPooled(eUnitType::PassiveObject, passiveObjectArray.front().passiveObjectIndex);
    if (!obj) return;
    obj->SetLocalPosition(glm::vec3(0.0f));
    obj->SetPosition(fromPos);
    if (auto* area = obj->GetComponentInChildren<PassiveObjectAttackArea>(true)) {
        area->attackKind_ = AttackKindValue;
        area->PassiveObjectParent(caster);
        area->skillIndex_ = SkillIndex;
        area->startSkillTime_ = StartSkillTime;
        area->TargetObject(targetObj);
        area->CurrentAttackInfo(attackinfo_);
    }
    // The figure gets its values, skill and caster before FireProjectile sends it off. The order
    // index it receives is the one before the increment below: 0 for the first figure of a cast.
    if (auto* figure = obj->GetComponent<FierceAttackEffect>()) {
        figure->ValueList(valueList_);
        figure->FIERCESKILL(this);
        figure->Caster(caster);
        figure->FireProjectile(targetObj, fierceOrderIndex_);
    }
    // An unknown layer name gives a negative number; the object then keeps the layer it has.
    if (auto* physics = obj->world().GetSystem<engine::physics::PhysicsWorld>())
        if (const int layer = physics->layers().FromName("PlayerAttack"); layer >= 0) obj->SetLayer(layer);
    ++fierceOrderIndex_;
}

void FierceAttackSkill::NextCreateFierceAttackObj(ObjectList& targets, const glm::vec3& fromPos) {
    // With Value(0) at 2, two calls can take a target and the third returns here.
    if (hitNum_ >= Value(0)) return;
    for (const auto& r : targets) {
        engine::Object* t = r.Get();
        if (!t) continue;
        const bool listed =
            std::any_of(targets_.begin(), targets_.end(), [t](const auto& x) { return x.Get() == t; });
        if (listed) continue;
        createFierceAttackObj(t, 0.0f, fromPos);
        // Recorded and counted even if no figure came out, so the same target is not tried again.
        targets_.emplace_back(t);
        ++hitNum_;
        return;
    }
}

}  // namespace quor
