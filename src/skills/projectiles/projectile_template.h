#pragma once

// The object templates of the projectile framework, registered by builder name:
//   "CustomProjectile"         a table-driven projectile: root with a small sphere trigger (its
//                              contact body) and GMCustomProjectile; optional children "Body"
//                              (switched off at the crash), "Effect" (a particle system whose
//                              emission stops at the crash) and "SenceSearchArea" (the sensing
//                              sphere). Parameters:
//       {"name": "FireBall", "radius": 0.3, "body": true, "trail": false,
//        "effect": {"duration": 0.5}, "sensing": {"radius": 2, "check_time": 0.5}}
//   "PassiveObjectAttackArea"  an explosion or on-hit object: root with a sphere trigger and the
//                              hit area, optionally a particle system giving its release time.
//       {"name": "FireExplosion", "radius": 1.5, "duration_time": 0.5, "destroy_duration": -1,
//        "destroy_after_enter": true, "effect": {"duration": 0.5}, "rotation": [0, 0, 0]}
//   "GMBatflockHitObj"         the bat flock a bird flight leaves at a struck character: the hit
//                              area's parameters, with GMBatflockHitObj as its area.

namespace engine {
class TemplateRegistry;
class World;
}  // namespace engine

namespace quor {

class ProjectileTemplate {
public:
    static constexpr const char* kProjectileBuilder = "CustomProjectile";
    static constexpr const char* kHitAreaBuilder = "PassiveObjectAttackArea";
    static constexpr const char* kBatFlockBuilder = "GMBatflockHitObj";

    static void Register(engine::TemplateRegistry& registry);
    // The battle layers, and the sensing spheres' layer ("Ignore Raycast") kept apart from the
    // attack layers: a sphere is never struck by a hit area, also one with a fixed target.
    static void EnsureLayers(engine::World& world);
};

}  // namespace quor
