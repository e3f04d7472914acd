/*
 * Marks its landing points early and strikes them at the launch. InitAfterState fills targets_
 * with a point and a marker for up to LaunchNum strikes; ExcuteSkill, run by OnStartSkill, swaps
 * each marker for a strike and empties the list. While the list holds entries StepSkill reports
 * LOCK. Endstate, or a change in the caster's Life, hands back markers whose launch never came.
 */
#include "skills/furious_smash_skill.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/world.h"
#include "skills/passive_object_attack_area.h"
#include "skills/pooled_object.h"
#include "skills/skill_sound.h"

namespace quor {

namespace {
// Positions in passiveObjectArray, so the order of the skill's passive objects matters;
// ExcuteSkill needs all three.
constexpr std::size_t kMarker = 0;
constexpr std::size_t kBurst = 1;
constexpr std::size_t kStrike = 2;
constexpr float kDefaultLife = 0.4f;

// Does not check the position against the size: callers do that first.
engine::Object* Pop(const std::vector<SkillInfo::SkillPassiveObject>& objects, std::size_t which) {
    return PopPooled(eUnitType::PassiveObject, objects[which].passiveObjectIndex);
}
}  // namespace

int FuriousSmashSkill::AttackLayer() const { return CasterAttackLayer(ParentObject()); }

void FuriousSmashSkill::ReleaseMarkers() {
    for (const auto& t : targets_)
        if (engine::Object* marker = t.targetObj.Get()) PassiveObjectAttackArea::Release(marker, 0.0f);
    targets_.clear();
}

void FuriousSmashSkill::InitState() {
    targets_.clear();
    startTime_ = 0.0f;
    SkillInfo::InitState();
}

void FuriousSmashSkill::InitAfterState() {
    engine::Object* caster = ParentObject();
    if (!caster || passiveObjectArray.empty()) return;
    startTime_ = caster->world().clock().GameTimeSeconds();
    ReleaseMarkers();
    // Noted so that StepSkill can tell when the caster's Life has changed while markers stand.
    markLife_ = caster->Life();
    PlaySkillSound(SFX1, caster);
    const TargetList& enemies = InTargetObjects();
    engine::Random& rnd = engine::DefaultRandom();
    for (std::int32_t i = 0; i < LaunchNum; ++i) {
        targetInfo info;
        engine::Object* enemy = static_cast<std::size_t>(i) < enemies.size()
                                    ? enemies[static_cast<std::size_t>(i)].Get()
                                    : nullptr;
        if (static_cast<std::size_t>(i) < enemies.size()) {
            // A listed target that is gone marks where the caster stands.
            info.targetPos = enemy ? enemy->Position() : caster->Position();
        } else {
            // Without both values the loop ends here, but entries already added stay and can still
            // get their strikes.
            if (!TryValue(0) || !TryValue(1)) {
                QLOG(Level2,
                     "FuriousSmashSkill: skill {} needs Etc1 and Etc2 for its random points ({} values)",
                     SkillIndex, ValueList().size());
                return;
            }
            // LaunchNum is at least 1 here: no division by zero.
            const float sector = 360.0f / static_cast<float>(LaunchNum);
            // Each slot has its own sector, so random points spread round the caster. With
            // LaunchNum 4 and one listed enemy, slot 1 falls between 90 and 180 degrees.
            const float theta = glm::radians(sector * static_cast<float>(i) + rnd.Range(0.0f, sector));
            // The two values are in hundredths of a unit: 150 and 300 give a radius between 1.5
            // and 3.
            const float r = static_cast<float>(rnd.Range(*TryValue(0), *TryValue(1))) / 100.0f;
            info.targetPos = caster->Position() + glm::vec3(r * std::cos(theta), 1.0f, r * std::sin(theta));
        }
        info.targetObj = createTargetObj(info);
        // Kept even when no marker could be made: the strike needs only targetPos.
        targets_.push_back(info);
    }
}

engine::Object* FuriousSmashSkill::createTargetObj(const targetInfo& info) {
    if (passiveObjectArray.size() <= kMarker) return nullptr;
    engine::Object* marker = Pop(passiveObjectArray, kMarker);
    if (!marker) return nullptr;
    marker->SetLocalPosition(glm::vec3(0.0f));
    marker->SetPosition(info.targetPos);
    marker->SetLayer(AttackLayer());
    return marker;
}

void FuriousSmashSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

void FuriousSmashSkill::ExcuteSkill() {
    engine::Object* caster = ParentObject();
    if (!caster) return;
    if (passiveObjectArray.size() <= kStrike) {
        QLOG(Level2, "FuriousSmashSkill: skill {} has {} passive objects, needs 3", SkillIndex,
             passiveObjectArray.size());
        return;
    }
    engine::Object* burst = Pop(passiveObjectArray, kBurst);
    if (!burst) return;  // the markers stay until the action ends
    burst->SetLocalPosition(glm::vec3(0.0f));
    burst->SetPosition(caster->Position());
    PassiveObjectAttackArea::Release(burst, PassiveObjectAttackArea::ParticleDuration(*burst, kDefaultLife));
    PlaySkillSound(SFX1, caster);
    // The strike falls on the point stored with the marker, not where the enemy has moved since.
    for (const auto& t : targets_) {
        if (engine::Object* marker = t.targetObj.Get()) PassiveObjectAttackArea::Release(marker, 0.0f);
        createAttackObj(t);
    }
    // An empty list makes StepSkill report NONE and leaves Endstate nothing to release a second
    // time.
    targets_.clear();
}

void FuriousSmashSkill::createAttackObj(const targetInfo& info) {
    if (passiveObjectArray.size() <= kStrike) return;
    engine::Object* strike = Pop(passiveObjectArray, kStrike);
    if (!strike) return;
    strike->SetLocalPosition(glm::vec3(0.0f));
    strike->SetPosition(info.targetPos);
    strike->SetLayer(AttackLayer());
    PassiveObjectAttackArea::Release(strike,
                                     PassiveObjectAttackArea::ParticleDuration(*strike, kDefaultLife));
}

void FuriousSmashSkill::Endstate(ActionStateType oldState, ActionStateType newState) {
    SkillInfo::Endstate(oldState, newState);
    // Returns the markers of an action that ended before its launch; after a completed launch the
    // list is already empty.
    ReleaseMarkers();
}

SkillInfo::SkillState FuriousSmashSkill::StepSkill() {
    SkillInfo::StepSkill();
    if (!targets_.empty()) {
        const engine::Object* caster = ParentObject();
        // Markers set under another Life value, or whose caster is gone, are no longer waited for;
        // releasing them also turns the answer below into NONE.
        if (!caster || caster->Life() != markLife_) ReleaseMarkers();
    }
    return targets_.empty() ? SkillState::NONE : SkillState::LOCK;
}

}  // namespace quor
