#pragma once

// The template of a flying projectile (the custom, plasma-ball, flame-wolf and lightning-storm
// templates): a root named by "name" with a trigger sphere ("radius", 0.3) and the projectile
// component, a trail ("trail"), the parts it switches at its crash ("body" switched off, the
// "effect" particle system stopped) and its sensing sphere ("sensing": "radius", "check_time") on
// the "Ignore Raycast" layer.

#include <nlohmann/json.hpp>

#include "engine/json_fields.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/ref.h"
#include "engine/trail_renderer.h"
#include "engine/world.h"
#include "skills/projectiles/projectile_template.h"
#include "skills/projectiles/sence_search_area_object.h"

namespace quor::projectile_dress {

template <class Projectile>
engine::Object* BuildFlyingProjectile(engine::World& world, const nlohmann::json& params, const char* name) {
    using engine::json_fields::Flag;
    using engine::json_fields::Num;
    using engine::json_fields::Sub;
    ProjectileTemplate::EnsureLayers(world);
    engine::Object* root = world.CreateObject(engine::json_fields::Text(params, "name", name));
    auto* sphere = root->AddComponent<engine::physics::SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetRadius(Num(params, "radius", 0.3f));
    auto* projectile = root->AddComponent<Projectile>();
    if (Flag(params, "trail", false)) root->AddComponent<engine::TrailRenderer>();
    if (Flag(params, "body", false)) {
        engine::Object* body = world.CreateObject("Body", root);
        // The projectile's own parts: the references follow them across the pool's lives.
        projectile->m_disableObjectAtCrash.push_back(engine::Ref<engine::Object>::Lasting(body));
    }
    if (const nlohmann::json& effect = Sub(params, "effect"); effect.is_object()) {
        engine::Object* child = world.CreateObject("Effect", root);
        auto* ps = child->AddComponent<engine::ParticleSystem>();
        ps->duration = Num(effect, "duration", 0.5f);
        ps->loop = false;
        projectile->m_stopEmissionObjectAtCrash.push_back(engine::Ref<engine::Object>::Lasting(child));
    }
    if (const nlohmann::json& sensing = Sub(params, "sensing"); sensing.is_object()) {
        engine::Object* child = world.CreateObject("SenceSearchArea", root);
        child->SetLayer(2);  // "Ignore Raycast"
        auto* trigger = child->AddComponent<engine::physics::SphereCollider>();
        trigger->SetTrigger(true);
        trigger->SetRadius(Num(sensing, "radius", SenceSearchAreaObject::kDefaultRadius));
        auto* area = child->AddComponent<SenceSearchAreaObject>();
        area->CheckTime(Num(sensing, "check_time", 0.5f));
        area->ScopeRadius(Num(sensing, "radius", SenceSearchAreaObject::kDefaultRadius));
    }
    return root;
}

}  // namespace quor::projectile_dress
