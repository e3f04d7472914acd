#pragma once

// The object templates of the effects, registered by builder name:
//   "CharacterEffect"  a visual effect: root with an optional particle system ("effect") and
//                      particle-system children ("parts"), and the optional helpers
//                      ScaleParticles, SC_Projectile and SC_SpellDuration.
//       {"name": "Fx_Warrior_Slash", "effect": {"duration": 0.6}, "parts": [{"name": "Core",
//        "duration": 0.6}], "scale_particles": true, "projectile": {"moving": true, "speed": 5},
//        "spell_duration": 1.0}
//   "RuinationStrike"  the strike object of strike of ruination: a hit area (the
//                      "PassiveObjectAttackArea" parameters) with a particle system giving its
//                      life, RuinationStrike, and the line effect's template inline ("line", a
//                      "CharacterEffect" parameter set).
//       {"name": "RuinationStrike", "radius": 1.5, "effect": {"duration": 0.8}, "dist_value": 2,
//        "line": {"name": "RuinationLine", "effect": {"duration": 0.6}, "parts": [...]}}
//   "DuskVeil"         the dusk-veil object: a hit area, DuskVeilEffect, an animator playing one
//                      clip of "life" seconds, a skinned mesh and a trail, and the child "Model"
//                      (animator, skinned mesh, a Vanish fader switched off) that leaves the
//                      after-images.
//       {"name": "DuskVeil", "radius": 0.8, "life": 0.6, "destroy_after_enter": false}
// SC_SpellDuration destroys its object; it is for effects that are copied, not pooled.

namespace engine {
class TemplateRegistry;
}

namespace quor {

class EffectTemplate {
public:
    static constexpr const char* kEffectBuilder = "CharacterEffect";
    static constexpr const char* kRuinationStrikeBuilder = "RuinationStrike";
    static constexpr const char* kDuskVeilBuilder = "DuskVeil";

    static void Register(engine::TemplateRegistry& registry);
};

}  // namespace quor
