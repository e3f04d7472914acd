#pragma once

// The object templates of the lightning links, the plasma ball, the flame wolf and the lightning
// storm, registered by builder name:
//   "ChainLightning"       a lightning link: root with a line renderer (material with a main
//                          texture) and GMChainLightning; optionally a child "LightEffect" moved
//                          to the bolt's end every redraw.
//       {"name": "ChainLightningBolt", "texture": "Lightning", "light": true}
//   "PlasmaBall"           root with a sphere trigger (its contact body), GMPlasmaBallProjectile
//                          and a trail; children "Body", "Effect" and "SenceSearchArea" as for
//                          the custom projectile.
//       {"name": "PlasmaBall", "radius": 0.4, "effect": {"duration": 0.5},
//        "sensing": {"radius": 3, "check_time": 0.2}}
//   "FlameWolf", "LightningStorm"  the custom projectile's parameters, with GMFlameWolfProjectile
//                          or GMLightningStormProjectile as the projectile.

namespace engine {
class TemplateRegistry;
}

namespace quor {

class LightningTemplate {
public:
    static constexpr const char* kLinkBuilder = "ChainLightning";
    static constexpr const char* kPlasmaBallBuilder = "PlasmaBall";
    static constexpr const char* kFlameWolfBuilder = "FlameWolf";
    static constexpr const char* kLightningStormBuilder = "LightningStorm";

    static void Register(engine::TemplateRegistry& registry);
};

}  // namespace quor
