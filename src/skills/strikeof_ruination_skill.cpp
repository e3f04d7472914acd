/*
 * Carries out a one-shot strike: starting the skill at once picks an end point, turns the caster,
 * places a pooled strike object there and arms its hit area. The end point is chosen before
 * anything is spawned, because the line effect, the strike object and the caster's facing depend
 * on the same choice. Nothing is left pending afterwards, so stepping adds no work of its own.
 */
#include "skills/strikeof_ruination_skill.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/character_status.h"
#include "core/asset.h"
#include "core/object_pool_mgr.h"
#include "core/safe_instantiate.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "skills/effect_object_steps.h"
#include "skills/effects/ruination_strike.h"
#include "skills/passive_object_attack_area.h"
#include "skills/projectiles/projectile_math.h"

namespace quor {

namespace {

// Vectors of length 1e-6 or less give zero instead of a division by almost nothing; ExcuteSkill
// tests for that zero before it turns the caster.
glm::vec3 Normalized(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : glm::vec3(0.0f);
}

// The line effect between the caster and the strike's end point: a fresh copy, its particle
// systems (not the root's) stretched to the distance, destroyed after the root's particle time.
void CreateLine(const RuinationStrike& strike, const engine::Object& caster, const glm::vec3& end) {
    if (!strike.lineStrike) return;
    SafeInstantiate* maker = SafeInstantiate::Instance();
    engine::Object* line = maker ? maker->Instantiate(*strike.lineStrike, false) : nullptr;
    if (!line) return;
    const glm::vec3 from = caster.Position();
    const glm::vec3 templateAngles = projectile_math::EulerAngles(line->Rotation());
    const float casterYaw = projectile_math::EulerAngles(caster.Rotation()).y;
    // The copy sits halfway: with the caster at z 0 and the end at z 6 it stands at z 3, and its
    // systems get an x scale of 6 times distValue.
    line->SetPosition(from + (end - from) / 2.0f);
    // Only the yaw follows the caster, a quarter turn off because the stretch below runs along x;
    // pitch and roll stay the template's. The caster must therefore already face the target when
    // this runs.
    line->SetRotation(
        projectile_math::Euler(glm::vec3(templateAngles.x, casterYaw - 90.0f, templateAngles.z)));
    const float stretch = glm::length(end - from) * strike.distValue;
    const engine::ParticleSystem* rootSystem = line->GetComponent<engine::ParticleSystem>();
    for (engine::ParticleSystem* ps : line->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (ps == rootSystem) continue;
        engine::Object& o = ps->object();
        o.SetLocalPosition(glm::vec3(0.0f));
        glm::vec3 scale = o.LocalScale();
        scale.x = stretch;
        o.SetLocalScale(scale);
    }
    // With no particle system on the root the delay passed to the pool is 0.
    const float life = rootSystem ? rootSystem->duration : 0.0f;
    if (ObjectPoolMgr* pool = ObjectPoolMgr::Instance()) pool->DestroyObject(line, life);
}

}  // namespace

void StrikeofRuinationSkill::InitState() {
    index_ = 0;
    SkillInfo::InitState();
}

// The base step still runs, but its result is dropped and NONE is reported each time.
SkillInfo::SkillState StrikeofRuinationSkill::StepSkill() {
    SkillInfo::StepSkill();
    return SkillState::NONE;
}

void StrikeofRuinationSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

void StrikeofRuinationSkill::ExcuteSkill() {
    engine::Object* caster = parentObject_.Get();
    if (!caster || passiveObjectArray.empty()) return;
    effect_object_steps::PlayCasterSound(*this);
    const glm::vec3 from = caster->Position();
    glm::vec3 end = from + caster->Forward() * kReach;
    float a = Normalized(end - from).y;
    engine::Object* target = InTargetObject.Get();
    const CharacterStatus* status = target ? target->GetComponent<CharacterStatus>() : nullptr;
    if (target && status && !status->died) {
        const glm::vec3 t = target->Position();
        // A live target replaces the fixed reach entirely, so the end may be nearer or farther
        // than kReach. Its height is ignored: with the caster at the origin facing level and the
        // target at (3, 1, 4), the end is (3, 0, 4).
        end = glm::vec3(t.x, end.y, t.z);
        const glm::vec3 toTarget = Normalized(t - from);
        // A target standing exactly on the caster gives no direction, so the caster keeps its
        // rotation.
        if (toTarget != glm::vec3(0.0f)) caster->SetRotation(projectile_math::LookRotation(toTarget));
        a = toTarget.y;
    }

    engine::Object* obj = effect_object_steps::PopEffectObject(*this);
    if (!obj) return;
    obj->SetLocalPosition(glm::vec3(0.0f));
    obj->SetPosition(end);
    obj->SetRotation(obj->Rotation() * glm::angleAxis(glm::radians(-a), glm::vec3(0.0f, 1.0f, 0.0f)));
    effect_object_steps::SetLayerByName(*obj, "PlayerAttack");

    if (const auto* strike = obj->GetComponent<RuinationStrike>()) CreateLine(*strike, *caster, end);

    // Reached only once a strike object was obtained, so failed launches are not counted in
    // StrikesMade().
    index_ += 1;
    if (auto* area = obj->GetComponent<PassiveObjectAttackArea>()) {
        effect_object_steps::ArmHitArea(area, *this);
        area->isDestoryAfterEnterTrigger = false;
    }
}

}  // namespace quor
