/*
 * Turns the object's tag into the team and layer names of its side, keeps both team tags as
 * numbers, and resolves the layer names into a hit mask on request.
 */
#include "battle/character_information.h"

#include "engine/object.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"

namespace quor {

void CharacterInformation::OnBegin() { ReadTeam(); }

void CharacterInformation::ReadTeam() {
    const std::string& tag = object().tag();
    if (tag == "Enemy") {
        enemyTeamName_ = "Player";
        enemyHitLayer_ = "PlayerHit";
        ourHitLayer_ = "EnemyHit";
        enemyAttackLayer_ = "PlayerAttack";
        ourAttackLayer_ = "EnemyAttack";
    } else {
        enemyTeamName_ = "Enemy";
        enemyHitLayer_ = "EnemyHit";
        ourHitLayer_ = "PlayerHit";
        ourAttackLayer_ = "PlayerAttack";
        enemyAttackLayer_ = "EnemyAttack";
    }
    // The raw tag is kept: an object tagged "Npc" reports team "Npc" yet uses the player side's
    // layers.
    ourTeamName_ = tag;
    ourTeamTag_ = engine::TagId(ourTeamName_);
    enemyTeamTag_ = engine::TagId(enemyTeamName_);
}

std::uint32_t CharacterInformation::HitLayer() const {
    const auto* physics = world().GetSystem<engine::physics::PhysicsWorld>();
    // Without a physics world the mask is 0 and so selects no layer.
    if (!physics) return 0;
    const auto& layers = physics->layers();
    return engine::physics::Layers::MaskOf(layers.FromName(enemyHitLayer_)) |
           engine::physics::Layers::MaskOf(layers.FromName(anywayHitLayer_));
}

}  // namespace quor
