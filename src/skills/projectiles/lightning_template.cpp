/*
 * Supplies four builder functions, each turning a world and a JSON parameter object into the root
 * object of a new template. The lightning link is assembled here by hand, while the three
 * projectiles go through one generic flying-projectile builder and differ only in the component
 * type and the fallback name handed to it. Register ties each builder to its name.
 */
#include "skills/projectiles/lightning_template.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/json_fields.h"
#include "engine/line_renderer.h"
#include "engine/object.h"
#include "engine/template_registry.h"
#include "engine/world.h"
#include "skills/projectiles/gm_chain_lightning.h"
#include "skills/projectiles/gm_flame_wolf_projectile.h"
#include "skills/projectiles/gm_lightning_storm_projectile.h"
#include "skills/projectiles/gm_plasma_ball_projectile.h"
#include "skills/projectiles/projectile_dress.h"
#include "skills/projectiles/projectile_template.h"

namespace quor {

namespace {

using Json = nlohmann::json;
using engine::json_fields::Flag;
using engine::json_fields::Text;

engine::Object* BuildLink(engine::World& world, const Json& params) {
    ProjectileTemplate::EnsureLayers(world);
    engine::Object* root = world.CreateObject(Text(params, "name", "ChainLightning"));
    auto* line = root->AddComponent<engine::LineRenderer>();
    // Fills the main texture slot of the line's material; the name "Lightning" is used when the
    // parameters give no texture.
    line->material().textures[std::string(engine::Material::kMainTexture)].texture =
        Text(params, "texture", "Lightning");
    auto* link = root->AddComponent<GMChainLightning>();
    // Without the flag no child is made and m_lightEffect keeps its default value.
    if (Flag(params, "light", false)) {
        engine::Object* light = world.CreateObject("LightEffect", root);
        link->m_lightEffect = engine::Ref<engine::Object>::Lasting(light);
    }
    return root;
}

}  // namespace

void LightningTemplate::Register(engine::TemplateRegistry& registry) {
    registry.Register(kLinkBuilder, BuildLink);
    // The lambda fixes the component type and fallback name, which leaves the two-argument form
    // the registry takes.
    registry.Register(kPlasmaBallBuilder, [](engine::World& w, const Json& p) {
        return projectile_dress::BuildFlyingProjectile<GMPlasmaBallProjectile>(w, p, "PlasmaBall");
    });
    registry.Register(kFlameWolfBuilder, [](engine::World& w, const Json& p) {
        return projectile_dress::BuildFlyingProjectile<GMFlameWolfProjectile>(w, p, "FlameWolf");
    });
    registry.Register(kLightningStormBuilder, [](engine::World& w, const Json& p) {
        return projectile_dress::BuildFlyingProjectile<GMLightningStormProjectile>(w, p, "LightningStorm");
    });
}

}  // namespace quor
