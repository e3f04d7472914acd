/*
 * Builds a whole lightning chain in one call at the start of the skill. ExcuteSkill turns the
 * caster, trims the shared target list to live targets near the first one, copies the ends into a
 * fixed chain, and calls launchChainLightning for each hop and launch entry. That method pops a
 * pooled object, hands the skill's values to its GMChainLightning component and launches it.
 * Nothing is left for StepSkill to release.
 */
#include "skills/projectiles/chain_lightning_skill.h"

#include <algorithm>

#include "battle/character_move.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "engine/object.h"
#include "engine/world.h"
#include "skills/pooled_object.h"
#include "skills/projectiles/custom_projectile_skill.h"
#include "skills/projectiles/gm_chain_lightning.h"
#include "skills/projectiles/shot_plan.h"
#include "skills/skill_sound.h"

namespace quor {

namespace {
constexpr int kWeaponL = 0;
constexpr int kWeaponR = 1;
}  // namespace

void ChainLightningSkill::InitState() { SkillInfo::InitState(); }

SkillInfo::SkillState ChainLightningSkill::StepSkill() {
    SkillInfo::StepSkill();
    return SkillState::NONE;
}

void ChainLightningSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

void ChainLightningSkill::ExcuteSkill() {
    engine::Object* owner = ParentObject();
    if (!owner) return;
    TargetList& targets = InTargetObjects();
    if (!targets.empty())
        if (engine::Object* first = targets.front().Get())
            if (CharacterMove* move = characterMove_.Get())
                move->SetDirection(first->Position() - owner->Position(), true);
    // Entries that are gone (destroyed, or handed out again by their pool) are no targets.
    targets.EraseIf([](const auto& r) { return !r; });
    // A negative first value counts as 0 and launches nothing. The count is capped again after the
    // range test: a value of 3 with five targets in range gives three hops, with two in range it
    // gives two.
    const std::size_t count =
        valueList_.empty() ? targets.size() : static_cast<std::size_t>(std::max(0, valueList_[0]));
    // The front() below needs a non-empty list.
    if (targets.empty()) return;
    // Held by value, so the removal that follows cannot shift the point it measures from. A target
    // at exactly AttackDistance is removed too.
    const glm::vec3 reference = targets.front()->Position();
    targets.EraseIf([&](const auto& r) { return glm::distance(r->Position(), reference) >= AttackDistance; });

    // The chain's ends, fixed before any link runs: caster -> T0 -> T1 -> ...
    const ObjectList chain(targets.begin(),
                           targets.begin() + static_cast<std::ptrdiff_t>(std::min(count, targets.size())));
    // Each hop launches one link per launch entry, so three targets and two entries give up to six
    // links. A target that is gone by now costs just the links that start or end at it.
    for (std::size_t i = 0; i < chain.size(); ++i) {
        engine::Object* end = chain[i].Get();
        if (!end) continue;
        const glm::vec3 endOffset(0.0f, shot_plan::HalfHeight(end), 0.0f);
        for (std::size_t j = 0; j < passiveObjectArray.size(); ++j) {
            const SkillPassiveObject& spo = passiveObjectArray[j];
            if (i == 0) {
                PlaySkillSound(SFX1, owner);
                // Even entries leave from the left weapon, odd ones from the right; the caster
                // itself stands in for a missing socket.
                engine::Object* socket =
                    CustomProjectileSkill::FindSocket(owner, j % 2 == 0 ? kWeaponL : kWeaponR);
                launchChainLightning(spo, socket ? socket : owner, end, glm::vec3(0.0f), endOffset,
                                     kFirstHopAngle);
            } else {
                // Later hops start at half the previous target's height, matching the end point of
                // the link before.
                engine::Object* start = chain[i - 1].Get();
                if (!start) continue;
                launchChainLightning(spo, start, end, glm::vec3(0.0f, shot_plan::HalfHeight(start), 0.0f),
                                     endOffset, kNextHopAngle);
            }
        }
    }
}

void ChainLightningSkill::launchChainLightning(const SkillPassiveObject& spo, engine::Object* start,
                                               engine::Object* end, const glm::vec3& startOffset,
                                               const glm::vec3& endOffset, float angle) {
    engine::Object* obj = PopPooled(eUnitType::PassiveObject, spo.passiveObjectIndex);
    if (!obj) return;
    // A pooled object may still carry the pose of an earlier use, so it is reset before it is
    // placed at the link's start.
    obj->SetLocalPosition(glm::vec3(0.0f));
    if (start) obj->SetPosition(start->Position());
    obj->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* link = obj->GetComponent<GMChainLightning>();
    if (!link) return;
    engine::Object* owner = ParentObject();
    // The link gets its values before Launch, which comes last; a new value belongs above that
    // call.
    link->ValueList(valueList_);
    link->AttackerObject(owner);
    link->Layer_ = CasterAttackLayer(owner);
    link->m_offsetPos = endOffset;
    link->m_startOffsetPos = startOffset;
    link->attackType_ = AttackType;
    link->gameObjectIndex_ = spo.gameObjectIndex;
    link->bonusHitRate_ = BonusHitRate;
    link->skillIndex_ = SkillIndex;
    link->startSkillTime_ = StartSkillTime;
    link->CurrentAttackInfo(attackinfo_);
    link->CalAngle(angle);
    link->expObject = HitEffectObject;
    link->KnockBack_ = KnockBack;
    link->HitDelay_ = HitDelay;
    link->hitIndex_ = HitIndex;
    link->multiHitTerm_ = MultiHitTerm;
    link->Launch(end, spo.m_launchType, start);
}

}  // namespace quor
