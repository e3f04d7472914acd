/*
 * Builds effect objects from JSON parameter sets, one builder function for each registered name.
 * The plain effect is assembled from scratch; the other two start from the hit area that the
 * projectile framework's builder returns and add their own components, so they give null when that
 * builder yields nothing. Fields are read with a fallback value, so a parameter set may leave out
 * what it does not need.
 */
#include "skills/effects/effect_template.h"

#include <nlohmann/json.hpp>

#include "core/asset.h"
#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/bytes.h"
#include "engine/json_fields.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/renderer.h"
#include "engine/template_registry.h"
#include "engine/trail_renderer.h"
#include "engine/world.h"
#include "skills/effects/dusk_veil_effect.h"
#include "skills/effects/ruination_strike.h"
#include "skills/effects/sc_projectile.h"
#include "skills/effects/sc_spell_duration.h"
#include "skills/effects/scale_particles.h"
#include "skills/effects/vanish.h"
#include "skills/passive_object_attack_area.h"
#include "skills/projectiles/projectile_math.h"
#include "skills/projectiles/projectile_template.h"

namespace quor {

namespace {

using Json = nlohmann::json;
using engine::json_fields::Flag;
using engine::json_fields::Num;
using engine::json_fields::Sub;
using engine::json_fields::Text;

// One-shot system: loop is off and the particle lifetime equals the duration, so a part's 0.6 sets
// both.
engine::ParticleSystem* Particles(engine::Object* o, float duration) {
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->duration = duration;
    ps->loop = false;
    ps->start_lifetime = duration;
    return ps;
}

engine::Object* BuildEffect(engine::World& world, const Json& params) {
    engine::Object* root = world.CreateObject(Text(params, "name", "CharacterEffect"));
    root->SetRotation(projectile_math::RotationParam(params));
    if (const Json& effect = Sub(params, "effect"); effect.is_object())
        Particles(root, Num(effect, "duration", 1.0f));
    if (const Json& parts = Sub(params, "parts"); parts.is_array())
        for (const Json& part : parts) {
            engine::Object* child = world.CreateObject(Text(part, "name", "Part"), root);
            Particles(child, Num(part, "duration", 1.0f));
            child->AddComponent<engine::ParticleSystemRenderer>();
        }
    if (Flag(params, "scale_particles", false)) root->AddComponent<ScaleParticles>();
    if (const Json& p = Sub(params, "projectile"); p.is_object()) {
        auto* projectile = root->AddComponent<SC_Projectile>();
        projectile->isMoving = Flag(p, "moving", false);
        projectile->moveSpeed = Num(p, "speed", 5.0f);
    }
    // The key's presence decides, not its value: a spell_duration of 0 still adds the component,
    // and without the key the effect has no such timer.
    if (params.is_object() && params.contains("spell_duration"))
        root->AddComponent<SC_SpellDuration>()->spellDuration = Num(params, "spell_duration", 0.0f);
    return root;
}

// A hit area as the projectile framework builds it.
engine::Object* BuildArea(engine::World& world, const Json& params, const char* fallbackName) {
    // Works on a copy because params is const and may lack a name; a parameter set that is not an
    // object becomes an empty one, so the key can be added.
    Json p = params.is_object() ? params : Json::object();
    if (!p.contains("name")) p["name"] = fallbackName;
    return world.Instantiate(ProjectileTemplate::kHitAreaBuilder, p);
}

engine::Object* BuildRuinationStrike(engine::World& world, const Json& params) {
    engine::Object* root = BuildArea(world, params, "RuinationStrike");
    if (!root) return nullptr;
    // Only when the area came without a system of its own. RuinationStrike lives for the duration
    // less 0.1 s, so this default of 0.8 gives 0.7 s.
    if (!root->GetComponent<engine::ParticleSystem>()) Particles(root, 0.8f);
    auto* strike = root->AddComponent<RuinationStrike>();
    strike->distValue = Num(params, "dist_value", 2.0f);
    if (const Json& line = Sub(params, "line"); line.is_object()) {
        // The inline parameters are wrapped as a builder-and-params document and turned into an
        // in-memory asset, since the strike holds a template asset rather than JSON. If that
        // fails, lineStrike stays empty and the strike is still built.
        const Json tpl = {{"builder", EffectTemplate::kEffectBuilder}, {"params", line}};
        auto asset = Asset::FromBytes(Text(line, "name", "RuinationLine") + ".tpl",
                                      engine::AssetKind::Template, engine::AsBytes(tpl.dump()));
        if (asset) strike->lineStrike = *asset;
    }
    return root;
}

// One layer whose default state is also its only state. With name DuskVeil and life 0.6 the clip
// is DuskVeil_Play, 0.6 s long. Gives null when FromJson makes no controller.
std::shared_ptr<const engine::AnimatorController> OneClipController(const std::string& name, float life) {
    const Json j = {
        {"name", name},
        {"clips", Json::array({{{"name", name + "_Play"}, {"length", life}}})},
        {"layers", Json::array({{{"name", "Base"},
                                 {"default_state", "Play"},
                                 {"states", Json::array({{{"name", "Play"}, {"clip", name + "_Play"}}})}}})}};
    auto made = engine::AnimatorController::FromJson(j);
    return made ? *made : nullptr;
}

engine::Object* BuildDuskVeil(engine::World& world, const Json& params) {
    engine::Object* root = BuildArea(world, params, "DuskVeil");
    if (!root) return nullptr;
    const float life = Num(params, "life", 0.6f);
    // Root and Model get the same controller, so both have a clip of the same length; when it
    // could not be made, both animators stay without one and the object is still built.
    auto controller = OneClipController(root->name(), life);
    auto* animator = root->AddComponent<engine::Animator>();
    if (controller) animator->SetController(controller);
    root->AddComponent<engine::SkinnedMeshRenderer>();
    root->AddComponent<engine::TrailRenderer>()->time = 0.3f;
    auto* effect = root->AddComponent<DuskVeilEffect>();
    engine::Object* model = world.CreateObject("Model", root);
    auto* modelAnimator = model->AddComponent<engine::Animator>();
    if (controller) modelAnimator->SetController(controller);
    model->AddComponent<engine::SkinnedMeshRenderer>();
    model->AddComponent<Vanish>()->SetEnabled(false);
    // Its own part: the reference follows it across the pool's lives.
    effect->modelObject = engine::Ref<engine::Object>::Lasting(model);
    return root;
}

}  // namespace

void EffectTemplate::Register(engine::TemplateRegistry& registry) {
    registry.Register(kEffectBuilder, BuildEffect);
    registry.Register(kRuinationStrikeBuilder, BuildRuinationStrike);
    registry.Register(kDuskVeilBuilder, BuildDuskVeil);
}

}  // namespace quor
