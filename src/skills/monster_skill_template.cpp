/*
 * Registers a builder that makes a mine from JSON parameters; the object is created when the
 * builder is run, not at registration.
 */
#include "skills/monster_skill_template.h"

#include <nlohmann/json.hpp>

#include "engine/json_fields.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/template_registry.h"
#include "engine/world.h"
#include "skills/dombmine.h"

namespace quor {

void MonsterSkillTemplate::Register(engine::TemplateRegistry& registry) {
    registry.Register(kMineBuilder, [](engine::World& world, const nlohmann::json& params) {
        engine::Object* o = world.CreateObject(engine::json_fields::Text(params, "name", "DombMine"));
        o->AddComponent<Dombmine>();
        // Without an effect object the mine gets no particles, while an empty one, {}, still adds
        // a looping effect of 2 seconds.
        if (const auto& effect = engine::json_fields::Sub(params, "effect"); effect.is_object()) {
            auto* particles = o->AddComponent<engine::ParticleSystem>();
            particles->duration = engine::json_fields::Num(effect, "duration", 2.0f);
            particles->loop = true;
        }
        return o;
    });
}

}  // namespace quor
