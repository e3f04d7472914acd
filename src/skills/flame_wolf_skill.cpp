/*
 * Resolves the whole attack with one ray cast at the launch. OnStartSkill runs ExcuteSkill at
 * once, which either sets off an explosion at the impact point or, failing that, deals the damage
 * itself; StepSkill then has nothing to wait for.
 */
#include "skills/flame_wolf_skill.h"

#include <glm/geometric.hpp>

#include "battle/character_action_state.h"
#include "battle/character_information.h"
#include "battle/quor_skill_controller.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"
#include "skills/effect_object_steps.h"

namespace quor {

void FlameWolfSkill::InitState() { SkillInfo::InitState(); }

void FlameWolfSkill::OnMotionEnter(AnimState animState) {
    effect_object_steps::ShowWeaponEffect(*this, animState);
}

SkillInfo::SkillState FlameWolfSkill::StepSkill() {
    SkillInfo::StepSkill();
    return SkillState::NONE;
}

void FlameWolfSkill::OnStartSkill(int index) {
    SkillInfo::OnStartSkill(index);
    ExcuteSkill();
}

bool FlameWolfSkill::createExp(const glm::vec3& point) {
    return effect_object_steps::CreateExplosion(*this, point);
}

void FlameWolfSkill::ExcuteSkill() {
    engine::Object* caster = parentObject_.Get();
    if (!caster) return;
    auto* physics = caster->world().GetSystem<engine::physics::PhysicsWorld>();
    const CharacterInformation* info = chracterInfo.Get();
    if (!physics || !info) return;
    float height = 0.0f;
    // The ray starts one collider height above the caster's position: 1.8 units up for a collider
    // 1.8 tall, at the position itself without a collider.
    if (const auto* c = caster->GetComponent<engine::physics::Collider>()) height = c->bounds().size().y;
    const glm::vec3 origin = caster->Position() + glm::vec3(0.0f, height, 0.0f);
    const glm::vec3 forward = caster->Forward();
    // A zero vector has no direction and cannot be normalized.
    if (glm::length(forward) <= 0.0f) return;
    engine::physics::RaycastHit hit;
    if (!physics->Raycast(origin, glm::normalize(forward), &hit, AttackRayDistance, info->HitLayer())) return;
    engine::physics::Collider* struck = hit.collider.Get();
    engine::Object* struckObject = hit.object();
    if (!struck || !struckObject) return;
    // The centre of the struck body by default; LAND takes the position of its parent, or its own
    // when it has none.
    glm::vec3 impact = struck->bounds().center;
    if (HitPosition == eHitPosition::LAND)
        impact = struckObject->Parent() ? struckObject->Parent()->Position() : struckObject->Position();
    // The explosion carries the hit, so going on would deal it twice.
    if (createExp(impact)) return;
    // The hit body is a part of the character: the hit goes to the character it belongs to.
    engine::Object* character = struckObject;
    if (auto* state = struckObject->GetComponentInParent<CharacterActionState>())
        character = &state->object();
    QUORSkillController::Damage(character, attackinfo_);
}

}  // namespace quor
