/*
 * Registers a builder that makes an object with a particle system, fills it from the JSON
 * parameters with a default for each, and starts it before returning the object.
 */
#include "battle/particle_effect_template.h"

#include <nlohmann/json.hpp>

#include "engine/json_fields.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/template_registry.h"
#include "engine/world.h"

namespace quor {

void ParticleEffectTemplate::Register(engine::TemplateRegistry& registry) {
    registry.Register(kBuilder, [](engine::World& world, const nlohmann::json& params) {
        using engine::json_fields::Num;
        using engine::json_fields::Sub;
        engine::Object* o = world.CreateObject(engine::json_fields::Text(params, "name", "Effect"));
        auto* particles = o->AddComponent<engine::ParticleSystem>();
        particles->duration = Num(params, "duration", 2.0f);
        // The type is checked first because get<bool> throws on other types; a number such as 1
        // leaves looping off.
        particles->loop = Sub(params, "loop").is_boolean() && Sub(params, "loop").get<bool>();
        particles->start_lifetime = Num(params, "lifetime", 1.0f);
        particles->start_size = Num(params, "size", 1.0f);
        particles->Play();
        return o;
    });
}

}  // namespace quor
