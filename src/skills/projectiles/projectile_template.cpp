#include "skills/projectiles/projectile_template.h"

#include <nlohmann/json.hpp>

#include "battle/battle_character_template.h"
#include "engine/json_fields.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/template_registry.h"
#include "engine/trail_renderer.h"
#include "engine/world.h"
#include "skills/effects/sc_projectile.h"
#include "skills/passive_object_attack_area.h"
#include "skills/projectiles/gm_batflock_hit_obj.h"
#include "skills/projectiles/gm_custom_projectile.h"
#include "skills/projectiles/lightning_template.h"
#include "skills/projectiles/projectile_math.h"
#include "skills/projectiles/sence_search_area_object.h"

namespace quor {

namespace {

using Json = nlohmann::json;

using engine::json_fields::Num;

bool Flag(const Json& j, const char* key, bool fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

using engine::json_fields::Sub;

std::string Name(const Json& j, const char* fallback) {
    if (j.is_object())
        if (auto it = j.find("name"); it != j.end() && it->is_string()) return it->get<std::string>();
    return fallback;
}

engine::physics::SphereCollider* Trigger(engine::Object* o, float radius) {
    auto* sphere = o->AddComponent<engine::physics::SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetRadius(radius);
    return sphere;
}

engine::ParticleSystem* Effect(engine::Object* o, const Json& effect) {
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->duration = Num(effect, "duration", 0.5f);
    ps->loop = false;
    return ps;
}

engine::Object* BuildProjectile(engine::World& world, const Json& params) {
    ProjectileTemplate::EnsureLayers(world);
    engine::Object* root = world.CreateObject(Name(params, "CustomProjectile"));
    Trigger(root, Num(params, "radius", 0.3f));
    auto* projectile = root->AddComponent<GMCustomProjectile>();
    if (Flag(params, "trail", false)) root->AddComponent<engine::TrailRenderer>();
    if (Flag(params, "body", false)) {
        engine::Object* body = world.CreateObject("Body", root);
        // The projectile's own parts: the references follow them across the pool's lives.
        projectile->m_disableObjectAtCrash.push_back(engine::Ref<engine::Object>::Lasting(body));
    }
    if (const Json& effect = Sub(params, "effect"); effect.is_object()) {
        engine::Object* child = world.CreateObject("Effect", root);
        Effect(child, effect);
        projectile->m_stopEmissionObjectAtCrash.push_back(engine::Ref<engine::Object>::Lasting(child));
    }
    if (const Json& sensing = Sub(params, "sensing"); sensing.is_object()) {
        engine::Object* child = world.CreateObject("SenceSearchArea", root);
        child->SetLayer(2);  // "Ignore Raycast"
        Trigger(child, Num(sensing, "radius", SenceSearchAreaObject::kDefaultRadius));
        auto* area = child->AddComponent<SenceSearchAreaObject>();
        area->CheckTime(Num(sensing, "check_time", 0.5f));
        area->ScopeRadius(Num(sensing, "radius", SenceSearchAreaObject::kDefaultRadius));
    }
    return root;
}

template <class Area>
engine::Object* BuildArea(engine::World& world, const Json& params) {
    ProjectileTemplate::EnsureLayers(world);
    engine::Object* root = world.CreateObject(Name(params, "PassiveObjectAttackArea"));
    root->SetRotation(projectile_math::RotationParam(params));
    Trigger(root, Num(params, "radius", 1.0f));
    auto* area = root->AddComponent<Area>();
    area->durationTime_ = Num(params, "duration_time", 0.0f);
    area->destroyDuration_ = Num(params, "destroy_duration", -1.0f);
    area->isDestoryAfterEnterTrigger = Flag(params, "destroy_after_enter", true);
    if (const Json& effect = Sub(params, "effect"); effect.is_object()) Effect(root, effect);
    // A straight-line mover (the arrows): its direction is written by the skill that shoots it.
    if (const Json& mover = Sub(params, "projectile"); mover.is_object()) {
        auto* projectile = root->AddComponent<SC_Projectile>();
        projectile->isMoving = Flag(mover, "moving", false);
        projectile->moveSpeed = Num(mover, "speed", 5.0f);
    }
    return root;
}

}  // namespace

void ProjectileTemplate::EnsureLayers(engine::World& world) {
    BattleCharacterTemplate::EnsureLayers(world);
    auto& layers = world.AddSystem<engine::physics::PhysicsWorld>().layers();
    constexpr int kSensingLayer = 2;
    for (const char* name : {"PlayerAttack", "EnemyAttack"})
        if (const int layer = layers.FromName(name); layer >= 0)
            layers.SetCollide(kSensingLayer, layer, false);
}

void ProjectileTemplate::Register(engine::TemplateRegistry& registry) {
    registry.Register(kProjectileBuilder, BuildProjectile);
    registry.Register(kHitAreaBuilder, BuildArea<PassiveObjectAttackArea>);
    registry.Register(kBatFlockBuilder, BuildArea<GMBatflockHitObj>);
    LightningTemplate::Register(registry);
}

}  // namespace quor
