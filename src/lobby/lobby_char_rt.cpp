/*
 * Builds and runs the lobby's 3D character stage, which a separate camera draws into a named
 * render texture. BuildStage makes the objects, OnCreate connects the stage to the shared hooks,
 * and OnBegin looks up the camera and holder and leaves the camera off. InitLobbyCharRT then puts
 * a model of the current character's class on the turntable. The equipment methods act on that
 * model through _chargo, so they do nothing until it has succeeded.
 */
#include "lobby/lobby_char_rt.h"

#include <array>

#include <glm/gtc/quaternion.hpp>

#include "battle/dressing/equipment_templates.h"
#include "battle/dressing/switch_equipment.h"
#include "core/asset.h"
#include "core/game_world.h"
#include "core/resource_mgr.h"
#include "core/safe_instantiate.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "engine/asset_data.h"
#include "engine/camera.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/object.h"
#include "engine/physics/rigid_body.h"
#include "engine/world.h"
#include "lobby/lobby_stage_seam.h"
#include "net/dispatch_screen_hooks.h"

namespace quor {

namespace {

quor::CharData* CurrentCharacter() {
    GameInfo* info = GameInfo::InstanceIfExists();
    return info ? info->CharData.get() : nullptr;
}

}  // namespace

// The class number indexes the table: 2 gives "character/class_character/Archer". A number outside
// 0 to 9, such as -1 or 10, gives "character/class_character/CLASS_Archer". The file extension is
// added by the caller.
std::string LobbyCharRT::TemplatePath(int baseClass) {
    static constexpr std::array<const char*, 10> kClasses = {
        "Sorcerer", "Warrior", "Archer", "Spellblade", "Warlord",
        "Conjurer", "Brawler", "Lancer", "Runecaster", "Reaver"};
    const char* name = baseClass >= 0 && baseClass < static_cast<int>(kClasses.size())
                           ? kClasses[static_cast<std::size_t>(baseClass)]
                           : "CLASS_Archer";
    return std::string("character/class_character/") + name;
}

// Falls back to searching the world when no instance is registered yet, and calls Instance only
// once a stage component is known to exist there.
LobbyCharRT* LobbyCharRT::Current() {
    if (LobbyCharRT* s = InstanceIfExists()) return s;
    engine::World* world = GameWorld::Get();
    return world && world->FindComponent<LobbyCharRT>() ? Instance() : nullptr;
}

LobbyCharRT* LobbyCharRT::BuildStage(engine::World& world, engine::Object* parent) {
    engine::Object* stage = world.CreateObject(kClassName, parent);
    // The stage sits 100 units below its parent, apart from whatever stands around the origin. The
    // camera is a child, so its offset of 1 up and 3.5 back moves with it.
    stage->SetLocalPosition({0.0f, -100.0f, 0.0f});
    engine::Object* back = world.CreateObject(kBackName, stage);
    world.CreateObject(kRotName, back);
    engine::Object* cam = world.CreateObject(kCameraName, stage);
    cam->SetLocalPosition({0.0f, 1.0f, -3.5f});
    // Draws into the texture named by kTargetTexture over a fully transparent background (alpha
    // 0), so only the model covers what lies behind the picture.
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->set_field_of_view(30.0f);
    camera->set_target_texture(kTargetTexture);
    camera->set_background_color({0.0f, 0.0f, 0.0f, 0.0f});
    return stage->AddComponent<LobbyCharRT>();
}

void LobbyCharRT::OnCreate() { Install(); }

// Each lambda asks Current when it is called instead of capturing a stage. The hooks can therefore
// be installed before a stage exists, and they follow a later one.
void LobbyCharRT::Install() {
    LobbyStageSeam& seam = LobbyStageSeam::Get();
    seam.setDefaultEquipment = [] {
        if (LobbyCharRT* s = Current()) s->SetDefaultEquipment();
    };
    seam.setEquipment = [] {
        if (LobbyCharRT* s = Current()) s->SetEquipment();
    };
    DispatchScreenHooks& hooks = DispatchScreenHooks::Get();
    hooks.initLobbyCharRT = [] {
        if (LobbyCharRT* s = Current()) s->InitLobbyCharRT();
    };
    hooks.enableLobbyStageCamera = [](bool on) {
        if (LobbyCharRT* s = Current()) s->EnableCamera(on);
    };
    if (!hooks.redressLobbyCharacter) hooks.redressLobbyCharacter = [] { LobbyStageSeam::Redress(); };
}

// Until this has run, _camera is unset and EnableCamera and SetCameraBGColor have no effect. The
// names must match those BuildStage gives its objects.
void LobbyCharRT::OnBegin() {
    if (engine::Object* cam = world().Find(kCameraName)) _camera = cam->GetComponent<engine::Camera>();
    if (engine::Object* back = object().FindChild(kBackName)) _back = back;
    EnableCamera(false);
}

// Replaces the model with one for the current character. Without a character it returns before
// touching the old model; if loading or instantiating fails later, the old one is already gone and
// _chargo stays empty.
void LobbyCharRT::InitLobbyCharRT() {
    quor::CharData* character = CurrentCharacter();
    if (!character) return;
    const std::string path = TemplatePath(static_cast<int>(character->BaseClass));
    if (engine::Object* old = _chargo.Get()) {
        // Detached and hidden before Destroy, so the old model leaves the stage at once, whenever
        // its destruction takes effect.
        old->SetParent(nullptr, true);
        old->SetActive(false);
        world().Destroy(old);
    }
    _chargo.Reset();
    if (!_back) _back = object().FindChild(kBackName);
    if (engine::Object* back = _back.Get()) back->SetActive(true);
    ResourceMgr* res = ResourceMgr::Instance();
    AssetPtr asset =
        res ? res->LoadFromAssetBundle(kBundle, path + std::string(engine::kTemplateExtension)) : nullptr;
    if (!asset || !asset->templateInfo()) return;
    EquipmentTemplates::EnsureRegistered(world());
    SafeInstantiate* make = SafeInstantiate::Instance();
    engine::Object* model =
        make ? make->Instantiate(*asset, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false) : nullptr;
    if (!model) return;
    engine::Object* rot = _back ? _back->FindChild(kRotName) : nullptr;
    // Parented first, so that the local position and scale set next are relative to the turntable.
    model->SetParent(rot, true);
    model->SetLocalPosition(glm::vec3(0.0f));
    model->SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, 180.0f, 0.0f))));
    model->SetLocalScale(glm::vec3(1.0f));
    if (auto* body = model->GetComponent<engine::physics::RigidBody>()) {
        body->set_use_gravity(false);
        // Every axis frozen: nothing but its transform moves it.
        body->set_is_kinematic(true);
        body->set_freeze_rotation(true);
    }
    // The model only stands on display, so navigation must not take over the transform set above.
    if (auto* agent = model->GetComponent<engine::nav::NavMeshAgent>()) agent->SetEnabled(false);
    SwitchEquipment::DressModel(*model, *character);
    // Stored last, once the model is placed and dressed, so the equipment methods never find a
    // half-prepared one.
    _chargo = model;
}

void LobbyCharRT::SetDefaultEquipment() {
    engine::Object* model = _chargo.Get();
    auto* dress = model ? model->GetComponent<SwitchEquipment>() : nullptr;
    if (CurrentCharacter() && dress) dress->SetDefaultParts();
}

void LobbyCharRT::SetEquipment() {
    quor::CharData* character = CurrentCharacter();
    engine::Object* model = _chargo.Get();
    auto* dress = model ? model->GetComponent<SwitchEquipment>() : nullptr;
    if (character && dress) dress->Equipment(*character);
}

void LobbyCharRT::EnableCamera(bool value) {
    if (engine::Camera* cam = _camera.Get()) cam->SetEnabled(value);
}

void LobbyCharRT::SetCameraBGColor(float r, float g, float b, float a) {
    if (engine::Camera* cam = _camera.Get()) cam->set_background_color({r, g, b, a});
}

}  // namespace quor
