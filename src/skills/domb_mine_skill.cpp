/*
 * Plans mine positions at the launch moment and places the mines in later steps. ExcuteSkill fills
 * dombMines_ with one entry per launch and records the start time and the caster's life; StepSkill
 * then asks pending_list for the entries that are due and passes each to createDombMineObj. The
 * plan, its start time and that life belong together, so they are set in the same call.
 */
#include "skills/domb_mine_skill.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "core/asset.h"
#include "core/sound_go_manager.h"
#include "engine/asset_data.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/world.h"
#include "skills/dombmine.h"
#include "skills/monster_skill_objects.h"
#include "skills/pending_list.h"
#include "skills/pooled_object.h"
#include "skills/projectiles/projectile_math.h"
#include "skills/skill_sound.h"

namespace quor {

void DombMineSkill::InitState() {
    index_ = 0;
    dombMines_.clear();
    startTime_ = 0.0f;
    SkillInfo::InitState();
}

void DombMineSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

void DombMineSkill::ExcuteSkill() {
    engine::Object* caster = ParentObject();
    if (!caster || passiveObjectArray.empty()) return;
    startTime_ = pending_list::Now();
    casterLife_ = caster->Life();
    const int n = LaunchNum;
    // Cleared before the count is tested, so a cast with LaunchNum 0 plays its sound but leaves no
    // older plan behind.
    dombMines_.clear();
    if (SoundGOManager* sound = SoundGOManager::InstanceIfExists())
        sound->PlayAudioClip3D(SFX1, caster,
                               static_cast<SoundGOManager::AUDIOTYPE>(monster_skill::AttackSoundKind(caster)),
                               false);
    if (n <= 0) return;
    const TargetList& targets = InTargetObjects();
    engine::Random& random = engine::DefaultRandom();
    for (int i = 0; i < n; ++i) {
        domeMineInfo entry;
        // The first targets get one mine each, and only the launches left over are scattered.
        if (static_cast<std::size_t>(i) < targets.size()) {
            const engine::Object* t = targets[static_cast<std::size_t>(i)].Get();
            // A target gone meanwhile leaves its mine where the caster stands.
            entry.targetPos = t ? t->Position() : caster->Position();
        } else {
            // Each scattered mine gets its own sector, so they cannot all fall on one side. With n
            // = 4, w is 90 and i = 2 draws an angle from 180 to 270. Sectors whose index went to a
            // target stay empty.
            const float w = 360.0f / static_cast<float>(n);
            const float angle = random.Range(0.0f, w) + w * static_cast<float>(i);
            // The two values are a smallest and largest radius in hundredths: 100 and 300 put the
            // mine 1 to 3 units away.
            const float r = static_cast<float>(random.Range(Value(0), Value(1))) / 100.0f;
            entry.targetPos = caster->Position() + glm::vec3(r * std::cos(glm::radians(angle)), 1.0f,
                                                             r * std::sin(glm::radians(angle)));
        }
        dombMines_.push_back(entry);
    }
}

SkillInfo::SkillState DombMineSkill::StepSkill() {
    SkillInfo::StepSkill();
    if (dombMines_.empty()) return SkillState::NONE;
    // The plan belongs to the caster's life that made it.
    const engine::Object* caster = ParentObject();
    // Comparing the pointer alone would miss a pooled caster that was handed out again, so its
    // life number is compared too.
    if (!caster || caster->Life() != casterLife_) {
        dombMines_.clear();
        return SkillState::NONE;
    }
    for (const domeMineInfo& e : pending_list::TakeDue(dombMines_, startTime_, pending_list::Now()))
        createDombMineObj(e);
    // Judged by the plan as it stood when the step began: the step that takes the last entry still
    // reports LOCK, and the next one reports NONE.
    return SkillState::LOCK;
}

// The first passive object is the mine itself; the second, if the row has one, is handed to the
// mine as its trigger object. StepSkill has already checked that the caster exists.
void DombMineSkill::createDombMineObj(const domeMineInfo& entry) {
    if (passiveObjectArray.empty()) return;
    const SkillPassiveObject& first = passiveObjectArray.front();
    engine::Object* mine = PopPooled(eUnitType::PassiveObject, first.passiveObjectIndex);
    if (!mine) return;
    engine::Object* caster = ParentObject();
    mine->SetLocalPosition(glm::vec3(0.0f));
    // The template's own rotation (its scale is the built object's, which no life changes).
    const engine::TemplateInfo* t = first.passiveObject1 ? first.passiveObject1->templateInfo() : nullptr;
    // A pooled mine may still be turned from its last use, so the rotation is written each time,
    // as identity when there is no template.
    mine->SetLocalRotation(t ? projectile_math::RotationParam(t->params) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    mine->SetPosition(entry.targetPos);
    if (auto* d = mine->GetComponent<Dombmine>()) {
        if (passiveObjectArray.size() > 1) {
            d->TriggerObject(passiveObjectArray[1].passiveObject1);
            d->PassiveObjectIndex = passiveObjectArray[1].passiveObjectIndex;
        }
        d->TriggerTime(LaunchDuration);
        d->PassiveObjectParent(caster);
        d->SkillIndex(SkillIndex);
        d->StartSkillTime(StartSkillTime);
        d->CurrentAttackInfo(attackinfo_);
    }
    // Set outside the block above, so a mine without a Dombmine component gets the caster's attack
    // layer too.
    mine->SetLayer(CasterAttackLayer(caster));
}

}  // namespace quor
