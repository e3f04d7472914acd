/*
 * Turns JSON parameters into object templates and registers the builders by name. Flying
 * projectiles are assembled by the shared dress builder, while both hit area kinds go through one
 * function template that differs only in the area component. The builders set up the collision
 * layers before creating their objects, and parameters left out fall back to the defaults given at
 * each read.
 */
#include "skills/projectiles/projectile_template.h"

#include <nlohmann/json.hpp>

#include "battle/battle_character_template.h"
#include "engine/json_fields.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/template_registry.h"
#include "engine/world.h"
#include "skills/effects/sc_projectile.h"
#include "skills/passive_object_attack_area.h"
#include "skills/projectiles/gm_batflock_hit_obj.h"
#include "skills/projectiles/gm_custom_projectile.h"
#include "skills/projectiles/lightning_template.h"
#include "skills/projectiles/projectile_dress.h"
#include "skills/projectiles/projectile_math.h"

namespace quor {

namespace {

using Json = nlohmann::json;

using engine::json_fields::Flag;
using engine::json_fields::Num;
using engine::json_fields::Sub;
using engine::json_fields::Text;

engine::physics::SphereCollider* Trigger(engine::Object* o, float radius) {
    auto* sphere = o->AddComponent<engine::physics::SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetRadius(radius);
    return sphere;
}

engine::ParticleSystem* Effect(engine::Object* o, const Json& effect) {
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->duration = Num(effect, "duration", 0.5f);
    // The system does not loop, so duration bounds its emission.
    ps->loop = false;
    return ps;
}

// Area must be a component with durationTime_, destroyDuration_ and isDestoryAfterEnterTrigger,
// since the parameters are written straight into those fields.
template <class Area>
engine::Object* BuildArea(engine::World& world, const Json& params) {
    ProjectileTemplate::EnsureLayers(world);
    // The fallback name is the same for both area kinds, so a bat flock without a "name" is also
    // called PassiveObjectAttackArea.
    engine::Object* root = world.CreateObject(Text(params, "name", "PassiveObjectAttackArea"));
    // PopShotObject reads the same "rotation" parameter again for each object it pops, so its
    // meaning has to stay the same in both places.
    root->SetRotation(projectile_math::RotationParam(params));
    Trigger(root, Num(params, "radius", 1.0f));
    auto* area = root->AddComponent<Area>();
    area->durationTime_ = Num(params, "duration_time", 0.0f);
    area->destroyDuration_ = Num(params, "destroy_duration", -1.0f);
    area->isDestoryAfterEnterTrigger = Flag(params, "destroy_after_enter", true);
    // The particle system sits on the root itself, unlike a flying projectile's, which is a child;
    // anything but a JSON object here adds none.
    if (const Json& effect = Sub(params, "effect"); effect.is_object()) Effect(root, effect);
    // A straight-line mover (the arrows): its direction is written by the skill that shoots it.
    if (const Json& mover = Sub(params, "projectile"); mover.is_object()) {
        auto* projectile = root->AddComponent<SC_Projectile>();
        // Off by default: a template has to ask for movement with "moving".
        projectile->isMoving = Flag(mover, "moving", false);
        projectile->moveSpeed = Num(mover, "speed", 5.0f);
    }
    return root;
}

}  // namespace

void ProjectileTemplate::EnsureLayers(engine::World& world) {
    // The battle layers come first because the attack layers are looked up by name below; a name
    // that is not found gives a negative index and is skipped.
    BattleCharacterTemplate::EnsureLayers(world);
    auto& layers = world.AddSystem<engine::physics::PhysicsWorld>().layers();
    // Must match the layer BuildFlyingProjectile puts on its "SenceSearchArea" child, or the
    // exclusion below would apply to other objects.
    constexpr int kSensingLayer = 2;
    for (const char* name : {"PlayerAttack", "EnemyAttack"})
        if (const int layer = layers.FromName(name); layer >= 0)
            layers.SetCollide(kSensingLayer, layer, false);
}

void ProjectileTemplate::Register(engine::TemplateRegistry& registry) {
    // The lambda supplies the default object name, which the builder takes as an extra argument;
    // BuildArea already has the registry's signature.
    registry.Register(kProjectileBuilder, [](engine::World& w, const Json& p) {
        return projectile_dress::BuildFlyingProjectile<GMCustomProjectile>(w, p, "CustomProjectile");
    });
    registry.Register(kHitAreaBuilder, BuildArea<PassiveObjectAttackArea>);
    registry.Register(kBatFlockBuilder, BuildArea<GMBatflockHitObj>);
    LightningTemplate::Register(registry);
}

}  // namespace quor
