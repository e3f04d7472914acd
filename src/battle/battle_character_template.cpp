/*
 * Turns JSON parameters into live battle objects: a character with its hit body, a sensing sphere,
 * or a cursor effect. Register ties one build function to each builder name, and the world then
 * calls them with the parameters of a template. The character builder is the only one that reads
 * assets, through the given source or else the resource manager. Missing or unreadable assets are
 * logged and left out, so a character still gets built with less on it. Its steps are ordered
 * around one switch-on of the root: settings go in before it, and whatever needs the assembled
 * components comes after.
 */
#include "battle/battle_character_template.h"

#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/ai_ctrl.h"
#include "battle/animation_base_event.h"
#include "battle/chara_animation.h"
#include "battle/character_action_state.h"
#include "battle/character_effect_show_base.h"
#include "battle/character_information.h"
#include "battle/character_move.h"
#include "battle/character_status.h"
#include "battle/quor_skill_controller.h"
#include "battle/self_ctrl.h"
#include "battle/sence_search_area.h"
#include "battle/target_cursor_fade_out.h"
#include "battle/zzz_character.h"
#include "core/asset.h"
#include "core/log_sink.h"
#include "core/resource_mgr.h"
#include "engine/animation_system.h"
#include "engine/animator.h"
#include "engine/animator_controller.h"
#include "engine/asset_data.h"
#include "engine/json_fields.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/template_registry.h"
#include "engine/world.h"

namespace quor {

namespace {

using Json = nlohmann::json;

using engine::json_fields::Num;

using engine::json_fields::Text;

using engine::json_fields::Sub;

// A given source replaces the resource manager entirely: when it returns null there is no second
// try through ResourceMgr. The result is also null when no manager exists, so callers must test
// it.
std::shared_ptr<const Asset> Load(const BattleCharacterTemplate::AssetSource& source,
                                  const std::string& path) {
    if (source) return source(BattleCharacterTemplate::kBundle, path);
    ResourceMgr* res = ResourceMgr::Instance();
    return res ? res->LoadFromAssetBundle(BattleCharacterTemplate::kBundle, path) : nullptr;
}

std::optional<Json> LoadJson(const BattleCharacterTemplate::AssetSource& source, const std::string& path) {
    auto asset = Load(source, path);
    if (!asset) {
        PushLog("BattleCharacter: no asset " + path, eLogLevel::Level1);
        return std::nullopt;
    }
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, which the next check turns into nullopt.
    Json j = Json::parse(asset->text(), nullptr, false);
    if (j.is_discarded()) {
        PushLog("BattleCharacter: " + path + " is not JSON", eLogLevel::Level1);
        return std::nullopt;
    }
    return j;
}

// A null base means no usable controller, and the overrides are then empty too, since they are
// built on the base.
struct Controllers {
    std::shared_ptr<const engine::AnimatorController> base;
    CharaAnimation::OverrideList overrides;
};

// Gives up in stages. Without a path or a valid base it returns an empty result, while a bad
// override is only skipped. The override list can therefore be shorter than the one in the
// parameters: if the second of three fails, the third ends up at index 1.
Controllers LoadControllers(engine::World& world, const BattleCharacterTemplate::AssetSource& source,
                            const Json& params) {
    Controllers out;
    const std::string path = Text(params, "controller");
    if (path.empty()) return out;
    auto j = LoadJson(source, path);
    if (!j) return out;
    engine::AnimLog* log = &engine::Animation(world).log();
    auto c = engine::AnimatorController::FromJson(*j, nullptr, log);
    if (!c.ok()) {
        PushLog("BattleCharacter: controller " + path + ": " + c.error(), eLogLevel::Level1);
        return out;
    }
    out.base = *c;
    // The override controllers replace clips by name from the base's own clips.
    engine::AnimClipLibrary library;
    // The library has to be filled before the loop below, which hands it to each override
    // controller.
    for (const auto& clip : out.base->clips()) library.Add(*clip);
    if (j->contains("clips")) library.Load(*j);
    const Json& list = Sub(params, "overrides");
    if (list.is_array())
        for (const auto& entry : list) {
            if (!entry.is_string()) continue;
            auto oj = LoadJson(source, entry.get<std::string>());
            if (!oj) continue;
            auto o = engine::AnimatorOverrideController::FromJson(*oj, out.base, &library, log);
            if (o.ok()) out.overrides.push_back(*o);
        }
    return out;
}

engine::Object* BuildSensing(engine::World& world, const Json& params) {
    engine::Object* o = world.CreateObject("SenceAreaCollider");
    o->SetLayer(2);  // "Ignore Raycast": the sphere is never struck by rays
    auto* sphere = o->AddComponent<engine::physics::SphereCollider>();
    sphere->SetTrigger(true);
    auto* area = o->AddComponent<SenceSearchArea>();
    area->CheckTime(Num(params, "check_time", 0.5f));
    area->ScopeRadius(Num(params, "radius", SenceSearchArea::kDefaultRadius));
    return o;
}

// The class model a player character is dressed on (its skeleton, default parts and equipment
// visuals), built from its template as the character's root; nullptr without one or when it does
// not build (the character then has a bare root).
engine::Object* BuildModel(engine::World& world, const BattleCharacterTemplate::AssetSource& source,
                           const std::string& path) {
    // Having no model is a normal case and is not logged, unlike a path that leads to no
    // registered template.
    if (path.empty()) return nullptr;
    auto asset = Load(source, path);
    const engine::TemplateInfo* t = asset ? asset->templateInfo() : nullptr;
    // Covers three failures at once: no asset, an asset without template information, and a
    // builder name the world does not know.
    if (!t || !world.templates().Has(t->builder)) {
        PushLog("BattleCharacter: no model template " + path, eLogLevel::Level1);
        return nullptr;
    }
    return world.Instantiate(t->builder, t->params);
}

engine::Object* BuildCursor(engine::World& world, const Json& params) {
    engine::Object* o = world.CreateObject(Text(params, "name", "TargetCursor"));
    auto* particles = o->AddComponent<engine::ParticleSystem>();
    particles->duration = Num(params, "duration", 3.0f);
    // Lifetime follows the duration, so changing the one parameter scales both; by default each is
    // 3.
    particles->start_lifetime = particles->duration;
    particles->loop = false;
    // Only a JSON true adds the fade-out; a number or a string such as "true" counts as no.
    if (Sub(params, "arrow").is_boolean() && Sub(params, "arrow").get<bool>())
        o->AddComponent<TargetCursorFadeOut>();
    return o;
}

// Layers and animation state hooks are put in place first, before any component of this character
// exists. The tag decides the control mode and is repeated on the hit body, so both objects carry
// the same one.
engine::Object* BuildCharacter(engine::World& world, const BattleCharacterTemplate::AssetSource& source,
                               const Json& params) {
    BattleCharacterTemplate::EnsureLayers(world);
    CharaAnimation::RegisterStateHooks(engine::Animation(world));
    const std::string tag = Text(params, "tag", "Enemy");
    engine::Object* root = BuildModel(world, source, Text(params, "model"));
    if (root)
        root->SetName(Text(params, "name", "Character"));
    else
        root = world.CreateObject(Text(params, "name", "Character"));
    root->SetTag(tag);
    // Built switched off, so that the set-up component has its settings when the character is
    // created (switched on) and assembles itself.
    root->SetActive(false);

    const Json& body = Sub(params, "body");
    auto* capsule = root->AddComponent<engine::physics::CapsuleCollider>();
    capsule->SetRadius(Num(body, "radius", 0.4f));
    capsule->SetHeight(Num(body, "height", 1.8f));
    // Half the height lifts the capsule so that it stands on the root's origin: at height 1.8 the
    // centre is at 0.9 and the body spans 0 to 1.8.
    capsule->SetCenter({0.0f, Num(body, "height", 1.8f) * 0.5f, 0.0f});

    const Json& agentParams = Sub(params, "agent");
    auto* agent = root->AddComponent<engine::nav::NavMeshAgent>();
    agent->set_speed(Num(agentParams, "speed", 5.0f));
    agent->set_radius(Num(agentParams, "radius", 0.4f));
    agent->set_angular_speed(Num(agentParams, "angular_speed", 720.0f));
    agent->set_acceleration(Num(agentParams, "acceleration", 40.0f));

    auto* animator = root->AddComponent<engine::Animator>();
    Controllers controllers = LoadControllers(world, source, params);
    if (controllers.base) animator->SetController(controllers.base);

    auto* setup = root->AddComponent<ZzzCharacter>();
    setup->isSuperArmorMode =
        Sub(params, "super_armor").is_boolean() && Sub(params, "super_armor").get<bool>();
    // Only the exact tag "Player" turns this on; the default "Enemy" or another tag leaves it off.
    setup->selfControlMode_ = tag == "Player";
    setup->overrideControllers = std::move(controllers.overrides);
    setup->deathSFX = Text(params, "death_sfx");
    setup->normalAttackSFX = Text(params, "normal_attack_sfx");
    // The lambda holds its own copy of the source, so it stays usable after this function returns.
    // Without a source the field keeps its default.
    if (source)
        setup->assetSource = [source](const std::string& bundle, const std::string& path) {
            return source(bundle, path);
        };
    root->SetActive(true);  // the assembly runs now

    // The status component is not added here but comes from the assembly, so the stats can be set
    // only after the switch-on. The casts drop fractions: 99.9 becomes 99.
    auto* status = root->GetComponent<CharacterStatus>();
    status->MAX_HP(static_cast<std::int32_t>(Num(params, "hp", 100.0f)));
    status->MAX_MP(static_cast<std::int32_t>(Num(params, "mp", 100.0f)));
    status->Power = static_cast<std::int32_t>(Num(params, "power", 10.0f));
    // Must run before the hit body is made, because its layer is looked up from ourHitLayer_
    // below.
    root->GetComponent<CharacterInformation>()->ReadTeam();
    root->AddComponent<AnimationBaseEvent>();
    if (auto* effects = root->GetComponent<CharacterEffectShowBase>()) effects->characterName_ = root->name();

    // The hit body: what attacks strike.
    const CharacterInformation* info = root->GetComponent<CharacterInformation>();
    engine::Object* hitBody = world.CreateObject("HitBody", root);
    hitBody->SetTag(tag);
    if (auto* physics = world.GetSystem<engine::physics::PhysicsWorld>())
        hitBody->SetLayer(physics->layers().FromName(info->ourHitLayer_));
    auto* hitCapsule = hitBody->AddComponent<engine::physics::CapsuleCollider>();
    // The hit body is 0.1 wider than the body collider but equally tall, for example 0.5 against
    // 0.4.
    hitCapsule->SetRadius(Num(body, "radius", 0.4f) + 0.1f);
    hitCapsule->SetHeight(Num(body, "height", 1.8f));
    hitCapsule->SetCenter({0.0f, Num(body, "height", 1.8f) * 0.5f, 0.0f});
    return root;
}

}  // namespace

// Runs for every character built, so it has to be repeatable: names already in place are left
// alone.
void BattleCharacterTemplate::EnsureLayers(engine::World& world) {
    auto& layers = world.AddSystem<engine::physics::PhysicsWorld>().layers();
    static constexpr std::pair<int, const char*> kLayers[] = {
        {8, "Ground"},        {9, "JoystickUI"},   {10, "PlayerHit"}, {11, "EnemyHit"},
        {12, "PlayerAttack"}, {13, "EnemyAttack"}, {14, "AnywayHit"},
    };
    // Both conditions must hold. If "PlayerHit" already sits at index 20, index 10 is not named as
    // well; if index 10 carries another name, that name is kept.
    for (const auto& [index, name] : kLayers)
        if (layers.FromName(name) < 0 && layers.Name(index).empty()) layers.SetName(index, name);
}

// The character builder captures the source by value and so keeps it for as long as it stays
// registered. The other two read no assets and do not get it.
void BattleCharacterTemplate::Register(engine::TemplateRegistry& registry, AssetSource source) {
    registry.Register(kSensingBuilder, [](engine::World& w, const Json& p) { return BuildSensing(w, p); });
    registry.Register(kCursorBuilder, [](engine::World& w, const Json& p) { return BuildCursor(w, p); });
    registry.Register(kCharacterBuilder,
                      [source](engine::World& w, const Json& p) { return BuildCharacter(w, source, p); });
}

// Nothing is cached, so each call reads the file again. With root "assets/bundles", bundle
// "character" and path "Animation/Warrior.json" it opens
// assets/bundles/character/Animation/Warrior.json. A file that cannot be opened and one that
// cannot be turned into an asset both give null.
BattleCharacterTemplate::AssetSource BattleCharacterTemplate::FolderSource(std::string bundlesRoot) {
    return [root = std::move(bundlesRoot)](const std::string& bundle,
                                           const std::string& path) -> std::shared_ptr<const Asset> {
        // Binary mode keeps the bytes as stored, without line-end translation.
        std::ifstream in(root + "/" + bundle + "/" + path, std::ios::binary);
        if (!in) return nullptr;
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string bytes = ss.str();
        auto asset = Asset::FromBytes(path, engine::AssetKindOf(path), engine::AsBytes(bytes));
        return asset.ok() ? *asset : nullptr;
    };
}

}  // namespace quor
