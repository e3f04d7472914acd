#include "skills/projectiles/lightning_template.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/json_fields.h"
#include "engine/line_renderer.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/template_registry.h"
#include "engine/trail_renderer.h"
#include "engine/world.h"
#include "skills/projectiles/gm_chain_lightning.h"
#include "skills/projectiles/gm_flame_wolf_projectile.h"
#include "skills/projectiles/gm_lightning_storm_projectile.h"
#include "skills/projectiles/gm_plasma_ball_projectile.h"
#include "skills/projectiles/projectile_template.h"
#include "skills/projectiles/sence_search_area_object.h"

namespace quor {

namespace {

using Json = nlohmann::json;
using engine::json_fields::Num;
using engine::json_fields::Sub;

std::string Text(const Json& j, const char* key, const char* fallback) {
    if (j.is_object())
        if (auto it = j.find(key); it != j.end() && it->is_string()) return it->get<std::string>();
    return fallback;
}

bool Flag(const Json& j, const char* key, bool fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

engine::Object* BuildLink(engine::World& world, const Json& params) {
    ProjectileTemplate::EnsureLayers(world);
    engine::Object* root = world.CreateObject(Text(params, "name", "ChainLightning"));
    auto* line = root->AddComponent<engine::LineRenderer>();
    line->material().textures[std::string(engine::Material::kMainTexture)].texture =
        Text(params, "texture", "Lightning");
    auto* link = root->AddComponent<GMChainLightning>();
    if (Flag(params, "light", false)) {
        engine::Object* light = world.CreateObject("LightEffect", root);
        link->m_lightEffect = engine::Ref<engine::Object>::Lasting(light);
    }
    return root;
}

// The root's trigger, and the parts a flying projectile switches at its crash and senses with.
template <class Projectile>
Projectile* Dress(engine::World& world, engine::Object* root, const Json& params) {
    auto* sphere = root->AddComponent<engine::physics::SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetRadius(Num(params, "radius", 0.3f));
    auto* projectile = root->AddComponent<Projectile>();
    if (Flag(params, "trail", false)) root->AddComponent<engine::TrailRenderer>();
    if (Flag(params, "body", false)) {
        engine::Object* body = world.CreateObject("Body", root);
        projectile->m_disableObjectAtCrash.push_back(engine::Ref<engine::Object>::Lasting(body));
    }
    if (const Json& effect = Sub(params, "effect"); effect.is_object()) {
        engine::Object* child = world.CreateObject("Effect", root);
        auto* ps = child->AddComponent<engine::ParticleSystem>();
        ps->duration = Num(effect, "duration", 0.5f);
        ps->loop = false;
        projectile->m_stopEmissionObjectAtCrash.push_back(engine::Ref<engine::Object>::Lasting(child));
    }
    if (const Json& sensing = Sub(params, "sensing"); sensing.is_object()) {
        engine::Object* child = world.CreateObject("SenceSearchArea", root);
        child->SetLayer(2);  // "Ignore Raycast"
        auto* trigger = child->AddComponent<engine::physics::SphereCollider>();
        trigger->SetTrigger(true);
        trigger->SetRadius(Num(sensing, "radius", SenceSearchAreaObject::kDefaultRadius));
        auto* area = child->AddComponent<SenceSearchAreaObject>();
        area->CheckTime(Num(sensing, "check_time", 0.5f));
        area->ScopeRadius(Num(sensing, "radius", SenceSearchAreaObject::kDefaultRadius));
    }
    return projectile;
}

template <class Projectile>
engine::Object* BuildProjectile(engine::World& world, const Json& params, const char* name) {
    ProjectileTemplate::EnsureLayers(world);
    engine::Object* root = world.CreateObject(Text(params, "name", name));
    Dress<Projectile>(world, root, params);
    return root;
}

}  // namespace

void LightningTemplate::Register(engine::TemplateRegistry& registry) {
    registry.Register(kLinkBuilder, BuildLink);
    registry.Register(kPlasmaBallBuilder, [](engine::World& w, const Json& p) {
        return BuildProjectile<GMPlasmaBallProjectile>(w, p, "PlasmaBall");
    });
    registry.Register(kFlameWolfBuilder, [](engine::World& w, const Json& p) {
        return BuildProjectile<GMFlameWolfProjectile>(w, p, "FlameWolf");
    });
    registry.Register(kLightningStormBuilder, [](engine::World& w, const Json& p) {
        return BuildProjectile<GMLightningStormProjectile>(w, p, "LightningStorm");
    });
}

}  // namespace quor
