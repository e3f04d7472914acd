#pragma once

// The object template of a plain particle effect (the monsters' entry effects):
//   "ParticleEffect" {"name": "PS_Respawn01", "duration": 2, "loop": false,
//                     "lifetime": 1, "size": 1}
// An object of that name with a particle system that plays at once.

namespace engine {
class TemplateRegistry;
}

namespace quor {

class ParticleEffectTemplate {
public:
    static constexpr const char* kBuilder = "ParticleEffect";
    static void Register(engine::TemplateRegistry& registry);
};

}  // namespace quor
