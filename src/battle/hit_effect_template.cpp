/*
 * Registers a builder that creates an object with a particle system from JSON parameters. The
 * callback runs for each object requested, so registration has to come before the first request
 * for this builder name.
 */
#include "battle/hit_effect_template.h"

#include <nlohmann/json.hpp>

#include "engine/json_fields.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/template_registry.h"
#include "engine/world.h"

namespace quor {

void HitEffectTemplate::Register(engine::TemplateRegistry& registry) {
    registry.Register(kBuilder, [](engine::World& world, const nlohmann::json& params) {
        engine::Object* o = world.CreateObject(engine::json_fields::Text(params, "name", "HitEffect"));
        auto* particles = o->AddComponent<engine::ParticleSystem>();
        particles->duration = engine::json_fields::Num(params, "duration", 0.5f);
        // Set in code rather than read from the parameters, so data cannot make a hit effect
        // repeat.
        particles->loop = false;
        return o;
    });
}

}  // namespace quor
