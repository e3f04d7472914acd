/*
 * Builds templates for three older projectile kinds and the fierce attack figure from JSON
 * parameters, and registers their builders. BuildOlder serves the three projectile kinds, which
 * differ only in component type and fallback name. BuildFigure assembles the figure's root, model,
 * tails, sensing sphere and collider, and gets the model's animator controller from
 * FigureController. Each parameter read carries its own default, so sparse parameters still give a
 * complete root.
 */
#include "skills/projectiles/older_projectile_template.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/json_fields.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/renderer.h"
#include "engine/template_registry.h"
#include "engine/trail_renderer.h"
#include "engine/world.h"
#include "skills/passive_object_attack_area.h"
#include "skills/projectiles/fierce_attack_effect.h"
#include "skills/projectiles/gm_fierce_attack_tail_obj.h"
#include "skills/projectiles/gm_fire_ball.h"
#include "skills/projectiles/gm_fire_burst.h"
#include "skills/projectiles/gm_ghost_seeker.h"
#include "skills/projectiles/projectile_template.h"
#include "skills/projectiles/sence_search_area_object.h"

namespace quor {

namespace {

using Json = nlohmann::json;
using engine::json_fields::Flag;
using engine::json_fields::Num;
using engine::json_fields::Sub;
using engine::json_fields::Text;

// Kind must have the members m_speed and m_turningFactor, which are set right after the component
// is added. The renderer and trail flags default to false, so a bare parameter object gives a root
// with the Kind component alone.
template <class Kind>
engine::Object* BuildOlder(engine::World& world, const Json& params, const char* fallbackName) {
    ProjectileTemplate::EnsureLayers(world);
    engine::Object* root = world.CreateObject(Text(params, "name", fallbackName));
    auto* p = root->AddComponent<Kind>();
    p->m_speed = Num(params, "speed", GMOlderProjectile::kDefaultSpeed);
    p->m_turningFactor = Num(params, "turning_factor", 0.1f);
    if (Flag(params, "renderer", false)) root->AddComponent<engine::MeshRenderer>();
    if (Flag(params, "trail", false)) root->AddComponent<engine::TrailRenderer>();
    // The child is made only when "effect" is a JSON object; an empty one is enough and gives a
    // duration of 0.5.
    if (const Json& effect = Sub(params, "effect"); effect.is_object()) {
        engine::Object* child = world.CreateObject("Effect", root);
        auto* ps = child->AddComponent<engine::ParticleSystem>();
        ps->duration = Num(effect, "duration", 0.5f);
        ps->loop = false;
    }
    return root;
}

// Writes a controller description as JSON and parses it. Each name in FierceAnimationNames gets a
// bool parameter and a state, numbered from 1, so index 0 becomes "attack1" and "Attack1". The
// result is null when parsing fails.
std::shared_ptr<const engine::AnimatorController> FigureController(const Json& clips) {
    Json c = {{"name", "FierceAttack"}, {"clips", Json::array()}, {"parameters", Json::array()}};
    Json states = Json::array({{{"name", "Idle"}, {"length", 1.0}, {"loop", true}}});
    for (std::size_t k = 0; k < FierceAttackEffect::FierceAnimationNames.size(); ++k) {
        const std::string clip(FierceAttackEffect::FierceAnimationNames[k]);
        const std::string flag = "attack" + std::to_string(k + 1);
        c["parameters"].push_back({{"name", flag}, {"type", "bool"}});
        Json state = {{"name", "Attack" + std::to_string(k + 1)}};
        // Only a clip with a numeric length is declared and tied to its state. With
        // {"Skill_FierceAttack01": 0.4} as clips, the state of that name gets a 0.4 clip that
        // plays once, and the others stay in the controller without a clip.
        if (clips.is_object() && clips.contains(clip) && clips[clip].is_number()) {
            c["clips"].push_back({{"name", clip}, {"length", clips[clip].get<float>()}, {"wrap", "once"}});
            state["clip"] = clip;
        }
        states.push_back(state);
    }
    // The layer starts in Idle, which loops with a length of 1 and names no clip.
    c["layers"] =
        Json::array({{{"name", "Base"}, {"weight", 1}, {"default_state", "Idle"}, {"states", states}}});
    auto made = engine::AnimatorController::FromJson(c);
    return made ? *made : nullptr;
}

// The figure component is added first, so that its references to the model and the collider can be
// filled in as those children are created.
engine::Object* BuildFigure(engine::World& world, const Json& params) {
    ProjectileTemplate::EnsureLayers(world);
    engine::Object* root = world.CreateObject(Text(params, "name", "FierceAttack"));
    auto* figure = root->AddComponent<FierceAttackEffect>();
    auto* area = root->AddComponent<PassiveObjectAttackArea>();
    area->isDestoryAfterEnterTrigger = false;

    engine::Object* model = world.CreateObject("Model", root);
    figure->modelObject = engine::Ref<engine::Object>::Lasting(model);
    // On by default. A null controller leaves the model without an animator instead of adding an
    // empty one.
    if (Flag(params, "animator", true))
        if (auto controller = FigureController(Sub(params, "clips")))
            model->AddComponent<engine::Animator>()->SetController(controller);
    model->AddComponent<engine::SkinnedMeshRenderer>();
    // The cast drops the fraction, so 2.9 gives two tails; zero or a negative number gives none.
    const int tails = static_cast<int>(Num(params, "tails", 2.0f));
    for (int i = 0; i < tails; ++i) {
        engine::Object* tail = world.CreateObject("Tail" + std::to_string(i), model);
        tail->AddComponent<GMFierceAttackTailObj>();
        tail->AddComponent<engine::TrailRenderer>();
    }

    const Json& sensing = Sub(params, "sensing");
    engine::Object* sense = world.CreateObject("SenceSearchArea", root);
    sense->SetLayer(2);  // "Ignore Raycast"
    // Read once and given to both the trigger sphere and the search component, so the sensed range
    // and the collider's size agree.
    const float radius = Num(sensing, "radius", SenceSearchAreaObject::kDefaultRadius);
    auto* sphere = sense->AddComponent<engine::physics::SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetRadius(radius);
    auto* search = sense->AddComponent<SenceSearchAreaObject>();
    search->CheckTime(Num(sensing, "check_time", 0.1f));
    search->ScopeRadius(radius);

    engine::Object* colObject = world.CreateObject("Collider", root);
    colObject->SetLayer(2);
    auto* col = colObject->AddComponent<engine::physics::SphereCollider>();
    col->SetTrigger(true);
    col->SetRadius(Num(params, "collider_radius", 0.3f));
    // The figure reaches this trigger through col_, so a change to the child layout has to keep
    // the reference set.
    figure->col_ = engine::Ref<engine::physics::Collider>::Lasting(col);
    return root;
}

}  // namespace

void OlderProjectileTemplate::Register(engine::TemplateRegistry& registry) {
    registry.Register(kFireBallBuilder, [](engine::World& w, const Json& p) {
        return BuildOlder<GMFireBall>(w, p, "FireBall");
    });
    registry.Register(kFireBurstBuilder, [](engine::World& w, const Json& p) {
        return BuildOlder<GMFireBurst>(w, p, "FireBurst");
    });
    registry.Register(kGhostSeekerBuilder, [](engine::World& w, const Json& p) {
        return BuildOlder<GMGhostSeeker>(w, p, "GhostSeeker");
    });
    registry.Register(kFierceAttackBuilder, BuildFigure);
}

}  // namespace quor
