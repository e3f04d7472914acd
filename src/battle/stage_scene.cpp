/*
 * Builds a playable battle scene from its JSON description. Register ties each scene name to a
 * data path; when a scene is built, BuildFromResource loads the JSON and Build reads it completely
 * into plain structs before it touches the world, so faulty data leaves no half-made scene. The
 * objects are then created in a fixed order: ground, player start, cameras, input, stage manager,
 * battle areas, tower templates, generator and screens. The screens come from a process-wide
 * builder function that is set from outside and may be absent.
 */
#include "battle/stage_scene.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "battle/barricade.h"
#include "battle/battle_area.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_character_template.h"
#include "battle/battle_spawn_group.h"
#include "battle/battle_spawn_point.h"
#include "battle/character_generator_ctrl.h"
#include "battle/follow_camera.h"
#include "battle/input_manager.h"
#include "battle/main_camera_shake.h"
#include "battle/stage_manager.h"
#include "battle/turn_on_depth_buffer.h"
#include "core/log_sink.h"
#include "engine/camera.h"
#include "engine/clip_player.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/world.h"

namespace quor {

namespace {

using Json = nlohmann::json;
using Type = BattleAreaTypes::eMISSIONTYPE;

// ---------------------------------------------------------------- reading

struct SlotData {
    // Doubles as the default slot: the tower template in Build sets this field and leaves the
    // others at their defaults.
    std::int32_t monster = 0;
    glm::vec3 position{0.0f};
    std::int32_t dir = 0;
    BattleSpawnPoint::eSpawnObjectType type = BattleSpawnPoint::eSpawnObjectType::Normal;
};
// One wave of an area. Its position falls back to the area's when the data gives none.
struct WaveData {
    glm::vec3 position{0.0f};
    std::vector<SlotData> slots;
};
// One battle area in scene coordinates. The optionals keep "not given" apart from a value, and
// Build makes no trigger or gate for an empty one.
struct AreaData {
    glm::vec3 position{0.0f};
    std::optional<float> trigger;  // its radius; none: the area opens with the battle, not by entering
    std::optional<glm::vec3> enterGate, exitGate;
    std::vector<WaveData> waves;
};
// One battle area manager; BuildManager turns its areas into child objects in list order.
struct ManagerData {
    std::int32_t stageLevel = -1;
    std::vector<BattleMission> missions;
    std::vector<AreaData> areas;
};
struct TowerData {
    glm::vec3 wave{0.0f};
    std::int32_t monster = 0;
};
// The initial values are the scene's defaults: Read passes the current member as the fallback, so
// a missing section or key leaves it standing.
struct SceneData {
    engine::nav::NavMeshSource walkable;
    // With the center at y -0.5 and a height of 1, the top of the default ground lies at y 0.
    glm::vec3 groundCenter{0.0f, -0.5f, 0.0f};
    glm::vec3 groundSize{100.0f, 1.0f, 100.0f};
    glm::vec3 playerStart{0.0f};
    std::int32_t generatorClass = 1;
    std::int32_t generatorStageLevel = 1;
    float cameraDistance = 12.0f, cameraPitch = 45.0f, cameraYaw = 0.0f;
    bool inputFront = false;
    std::vector<ManagerData> managers;
    std::optional<TowerData> tower;
};

// Typed access to JSON values that gathers failures instead of returning them. A getter that meets
// bad data notes it and hands back a fallback, so the reading code runs straight on and tests ok()
// once at the end. The values read are therefore of use only after that test has passed.
class Reader {
public:
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Keeps the first failure and drops later ones, since a later one may merely follow from the
    // fallback that the first left behind.
    void Fail(const std::string& where, const std::string& what) {
        if (error_.empty()) error_ = where + ": " + what;
    }

    // Gives no value both for a missing key and for a malformed one, but a missing key is a
    // failure just when `required` is set. A value that is present must be a list of exactly three
    // finite numbers, even where the key is optional.
    std::optional<glm::vec3> Vec(const Json& j, const char* key, const std::string& where, bool required) {
        const auto it = j.find(key);
        if (it == j.end()) {
            if (required) Fail(where, std::string("no ") + key);
            return std::nullopt;
        }
        if (!it->is_array() || it->size() != 3) {
            Fail(where, std::string(key) + " is not three numbers");
            return std::nullopt;
        }
        glm::vec3 v{0.0f};
        for (int i = 0; i < 3; ++i) {
            const Json& c = (*it)[static_cast<std::size_t>(i)];
            if (!c.is_number() || !std::isfinite(c.get<double>())) {
                Fail(where, std::string(key) + " is not three numbers");
                return std::nullopt;
            }
            v[i] = c.get<float>();
        }
        return v;
    }

    // A missing key gives the fallback without a failure, so a caller that needs the key has to
    // test for it separately, as ReadSlot does.
    std::int32_t Int(const Json& j, const char* key, std::int32_t fallback, const std::string& where) {
        const auto it = j.find(key);
        if (it == j.end()) return fallback;
        // The range is tested in 64 bits before narrowing: 3000000000 is a failure and does not
        // wrap. A number written with a fraction, even 2.0, is no integer to the JSON library and
        // fails as well.
        if (!it->is_number_integer() || it->get<std::int64_t>() < INT32_MIN ||
            it->get<std::int64_t>() > INT32_MAX) {
            Fail(where, std::string(key) + " is not a whole number");
            return fallback;
        }
        return static_cast<std::int32_t>(it->get<std::int64_t>());
    }

    // Takes whole numbers too, so 12 and 12.0 read alike. A missing key gives the fallback and is
    // no failure.
    float Float(const Json& j, const char* key, float fallback, const std::string& where) {
        const auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            Fail(where, std::string(key) + " is not a number");
            return fallback;
        }
        return it->get<float>();
    }

    // Returns null for a missing list, which is no failure, and for a value that is not a list,
    // which is one. The pointer leads into `j`, so the JSON must outlive its use.
    const Json* List(const Json& j, const char* key, const std::string& where) {
        const auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_array()) {
            Fail(where, std::string(key) + " is not a list");
            return nullptr;
        }
        return &*it;
    }

private:
    std::string error_;
};

// Matches the text exactly, capitals included. No value means that the JSON is not a text or that
// the name is unknown; the caller turns that into a failure.
std::optional<Type> MissionType(const Json& j) {
    static const std::map<std::string, Type> names = {
        {"NONE", Type::NONE},
        {"DROPITEM", Type::DROPITEM},
        {"KILLMONSTER", Type::KILLMONSTER},
        {"MONSTERCOUNT", Type::MONSTERCOUNT},
        {"KILLBOSSMONSTER", Type::KILLBOSSMONSTER},
        {"TIMELIMIT", Type::TIMELIMIT},
    };
    if (!j.is_string()) return std::nullopt;
    const auto it = names.find(j.get<std::string>());
    if (it == names.end()) return std::nullopt;
    return it->second;
}

BattleMission ReadMission(Reader& r, const Json& j, const std::string& where) {
    BattleMission m;
    if (!j.is_object()) {
        r.Fail(where, "not an object");
        return m;
    }
    // A missing type means NONE, while a type that is present but unknown is a failure. The
    // contains() test must come first, because operator[] on a const object needs the key to
    // exist.
    const auto type = j.contains("type") ? MissionType(j["type"]) : std::optional<Type>(Type::NONE);
    if (!type) r.Fail(where, "unknown mission type");
    m.kMissionType = type.value_or(Type::NONE);
    m.kLimitTime = r.Int(j, "limit_time", -1, where);
    m.kMissionStringID = r.Int(j, "text", -1, where);
    m.kSuccessMissionStringID = r.Int(j, "success_text", -1, where);
    m.kValue1 = r.Int(j, "value1", 0, where);
    m.kValue2 = r.Int(j, "value2", 0, where);
    if (const auto icon = j.find("icon"); icon != j.end()) {
        if (icon->is_string())
            m.kIconName = icon->get<std::string>();
        else
            r.Fail(where, "icon is not a text");
    }
    return m;
}

SlotData ReadSlot(Reader& r, const Json& j, const std::string& where) {
    SlotData s;
    if (!j.is_object()) {
        r.Fail(where, "not an object");
        return s;
    }
    s.monster = r.Int(j, "monster", 0, where);
    // Int() passes over a missing key with 0, so the absence is reported here.
    if (!j.contains("monster")) r.Fail(where, "no monster");
    s.position = r.Vec(j, "position", where, true).value_or(glm::vec3(0.0f));
    // Whole degrees of yaw; 0 also stands for "no direction given", and Slot() then sets no
    // rotation.
    s.dir = r.Int(j, "dir", 0, where);
    if (const auto type = j.find("type"); type != j.end()) {
        using Spawn = BattleSpawnPoint::eSpawnObjectType;
        static const std::map<std::string, Spawn> names = {
            {"Normal", Spawn::Normal}, {"Boss", Spawn::Boss}, {"Hero", Spawn::Hero}};
        // A type that is not a text takes the same way out as an unknown name, so one message
        // covers both.
        const auto it = type->is_string() ? names.find(type->get<std::string>()) : names.end();
        if (it == names.end())
            r.Fail(where, "type is not Normal, Boss or Hero");
        else
            s.type = it->second;
    }
    return s;
}

AreaData ReadArea(Reader& r, const Json& j, const std::string& where) {
    AreaData a;
    if (!j.is_object()) {
        r.Fail(where, "not an object");
        return a;
    }
    a.position = r.Vec(j, "position", where, true).value_or(glm::vec3(0.0f));
    if (j.contains("trigger")) {
        // The fallback of 0 does not pass the test below. A trigger that is not a number has
        // already been reported by Float(), and the second failure here does not replace that
        // message.
        const float radius = r.Float(j, "trigger", 0.0f, where);
        if (radius > 0.0f)
            a.trigger = radius;
        else
            r.Fail(where, "trigger is not a radius above 0");
    }
    // Each gate stands by itself: an area may have both, one or none.
    a.enterGate = r.Vec(j, "enter_gate", where, false);
    a.exitGate = r.Vec(j, "exit_gate", where, false);
    if (const Json* waves = r.List(j, "waves", where)) {
        int w = 0;
        for (const Json& wj : *waves) {
            // The places in messages count from 0 and grow with the depth, for example "manager 0
            // area 1 wave 0 slot 2".
            const std::string at = where + " wave " + std::to_string(w++);
            WaveData wave;
            if (!wj.is_object()) {
                r.Fail(at, "not an object");
                // Ends this list early; nothing is lost, because the recorded failure makes Read
                // drop the whole scene.
                break;
            }
            // A wave without a position stands where its area stands: an area at (10, 0, 5) gives
            // its wave (10, 0, 5).
            wave.position = r.Vec(wj, "position", at, false).value_or(a.position);
            if (const Json* slots = r.List(wj, "slots", at)) {
                int k = 0;
                for (const Json& sj : *slots)
                    wave.slots.push_back(ReadSlot(r, sj, at + " slot " + std::to_string(k++)));
            }
            a.waves.push_back(std::move(wave));
        }
    }
    return a;
}

// Returns the scene or nothing, with the reason in *error, which must not be null. The walkable
// area is needed first and ends the reading at once when it is missing or bad; from then on
// failures are gathered in the Reader and judged together at the end.
std::optional<SceneData> Read(const Json& data, std::string* error) {
    Reader r;
    SceneData s;
    if (!data.is_object()) {
        *error = "scene data is not an object";
        return std::nullopt;
    }
    const auto walk = data.find("walkable");
    if (walk == data.end()) {
        *error = "scene data: no walkable area";
        return std::nullopt;
    }
    auto source = engine::nav::NavMeshSource::FromJson(*walk);
    if (!source) {
        *error = source.error();
        return std::nullopt;
    }
    s.walkable = std::move(*source);
    if (const auto g = data.find("ground"); g != data.end()) {
        if (!g->is_object())
            r.Fail("ground", "not an object");
        else {
            // A missing center or size keeps its default, each for itself.
            s.groundCenter = r.Vec(*g, "center", "ground", false).value_or(s.groundCenter);
            s.groundSize = r.Vec(*g, "size", "ground", false).value_or(s.groundSize);
            // Catches flat and negative boxes; the default size passes.
            if (s.groundSize.x <= 0.0f || s.groundSize.y <= 0.0f || s.groundSize.z <= 0.0f)
                r.Fail("ground", "size is not three numbers above 0");
        }
    }
    s.playerStart = r.Vec(data, "player_start", "scene", true).value_or(glm::vec3(0.0f));
    if (const auto g = data.find("generator"); g != data.end()) {
        // The members serve as their own fallbacks, so leaving out a key keeps the default of 1.
        s.generatorClass = r.Int(*g, "class", s.generatorClass, "generator");
        s.generatorStageLevel = r.Int(*g, "stage_level", s.generatorStageLevel, "generator");
    }
    if (const auto c = data.find("camera"); c != data.end()) {
        s.cameraDistance = r.Float(*c, "distance", s.cameraDistance, "camera");
        s.cameraPitch = r.Float(*c, "vertical_angle", s.cameraPitch, "camera");
        s.cameraYaw = r.Float(*c, "horizontal_angle", s.cameraYaw, "camera");
        // Tested after the fallback is applied, so the check covers the value that the camera will
        // get.
        if (s.cameraDistance <= 0.0f) r.Fail("camera", "distance is not above 0");
    }
    if (const auto f = data.find("input_front"); f != data.end()) {
        if (f->is_boolean())
            s.inputFront = f->get<bool>();
        else
            r.Fail("scene", "input_front is not true or false");
    }
    if (const Json* managers = r.List(data, "managers", "scene")) {
        int m = 0;
        for (const Json& mj : *managers) {
            const std::string at = "manager " + std::to_string(m++);
            ManagerData md;
            if (!mj.is_object()) {
                r.Fail(at, "not an object");
                break;
            }
            md.stageLevel = r.Int(mj, "STAGELEVEL", -1, at);
            if (const Json* missions = r.List(mj, "missions", at)) {
                int k = 0;
                for (const Json& j : *missions)
                    md.missions.push_back(ReadMission(r, j, at + " mission " + std::to_string(k++)));
            }
            if (const Json* areas = r.List(mj, "areas", at)) {
                int k = 0;
                for (const Json& j : *areas)
                    md.areas.push_back(ReadArea(r, j, at + " area " + std::to_string(k++)));
            }
            // Appended in data order, which gives the managers their numbers in BuildManager.
            s.managers.push_back(std::move(md));
        }
    }
    if (const auto t = data.find("tower"); t != data.end()) {
        TowerData td;
        if (!t->is_object()) {
            r.Fail("tower", "not an object");
        } else {
            td.wave = r.Vec(*t, "wave", "tower", false).value_or(td.wave);
            // The conditional yields a temporary, and the const reference keeps it alive to the
            // end of the block. A tower without a slot reads from an empty object and so gets
            // monster 0.
            const Json& slot = t->contains("slot") ? (*t)["slot"] : Json::object();
            td.monster = r.Int(slot, "monster", 0, "tower slot");
        }
        // Set even when the section holds no keys: the mere presence of "tower" makes this a tower
        // scene for Build.
        s.tower = td;
    }
    // The single point where gathered failures count. Without it a scene patched together from
    // fallbacks would be built.
    if (!r.ok()) {
        *error = r.error();
        return std::nullopt;
    }
    return s;
}

// ---------------------------------------------------------------- building

StageScene::ScreenBuilder& ScreenBuilderSlot() {
    // Built on first use, so a builder can be set during start-up whatever the order in which
    // other statics are made.
    static StageScene::ScreenBuilder slot;
    return slot;
}

// A turn about the upright axis: 0 looks along +Z and 90 along +X.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

engine::Object* Gate(engine::World& world, const char* name, const glm::vec3& at, engine::Object* parent) {
    engine::Object* gate = world.CreateObject(name, parent);
    // This sets the world position, after the parent is known. The data therefore gives gates,
    // waves and slots in scene coordinates: a gate at (12, 0, 5) stands there whether or not its
    // area is at (10, 0, 5).
    gate->SetPosition(at);
    gate->AddComponent<Barricade>();
    return gate;
}

BattleSpawnPoint* Slot(engine::World& world, const SlotData& s, const std::string& name,
                       engine::Object* parent) {
    engine::Object* o = world.CreateObject(name, parent);
    o->SetPosition(s.position);
    // With 0 the object keeps its own rotation, and kDir carries the 0 on to whatever reads the
    // spawn point.
    if (s.dir != 0) o->SetRotation(Yaw(static_cast<float>(s.dir)));
    auto* slot = o->AddComponent<BattleSpawnPoint>();
    slot->kMonsterID = s.monster;
    slot->kDir = s.dir;
    slot->type = s.type;
    return slot;
}

// Creates one manager with its tree of areas, gates, waves and spawn points, and fills the lists
// through which the components refer to each other. The lists keep the order of the data.
void BuildManager(engine::World& world, const ManagerData& md, int index) {
    // Object names count from 1 while the messages of Read count from 0, so "manager 0 area 1" is
    // BattleArea2 under BattleAreaManager1.
    engine::Object* root = world.CreateObject("BattleAreaManager" + std::to_string(index + 1));
    // Built switched off: the manager is created (its missions read) once its data is in place.
    root->SetActive(false);
    auto* manager = root->AddComponent<BattleAreaManager>();
    manager->STAGELEVEL = md.stageLevel;
    manager->Missions = md.missions;
    int a = 0;
    for (const AreaData& ad : md.areas) {
        const std::string areaName = "BattleArea" + std::to_string(++a);
        engine::Object* areaObj = world.CreateObject(areaName, root);
        areaObj->SetPosition(ad.position);
        if (ad.trigger) {
            // A sphere: what the monsters standing in it cost the contact pass stays small.
            auto* trigger = areaObj->AddComponent<engine::physics::SphereCollider>();
            // The radius is above 0 here, as ReadArea rejects other values.
            trigger->SetRadius(*ad.trigger);
            trigger->SetTrigger(true);
        }
        auto* area = areaObj->AddComponent<BattleArea>();
        if (ad.enterGate) area->kEnterBarricade = Gate(world, "EnterGate", *ad.enterGate, areaObj);
        if (ad.exitGate) area->kExitBarricade = Gate(world, "ExitGate", *ad.exitGate, areaObj);
        int w = 0;
        for (const WaveData& wd : ad.waves) {
            engine::Object* waveObj = world.CreateObject("SpawnGroup" + std::to_string(++w), areaObj);
            waveObj->SetPosition(wd.position);
            auto* wave = waveObj->AddComponent<BattleSpawnGroup>();
            int k = 0;
            for (const SlotData& sd : wd.slots)
                wave->kSpawnPointList.emplace_back(
                    Slot(world, sd, "SpawnPoint" + std::to_string(++k), waveObj));
            // Added after the wave's spawn points, so a group enters the area's list complete.
            area->kSpawnGroupList.emplace_back(wave);
        }
        manager->kBattleAreaList.emplace_back(area);
    }
    // Must stay the last step: areas added after it would be missing from the list when the
    // manager comes alive.
    root->SetActive(true);
}

}  // namespace

// Pairs of scene name and data path. Several names may share one path: the three tower scenes are
// built from the same data.
const std::vector<StageScene::Entry>& StageScene::Scenes() {
    static const std::vector<Entry> scenes = {
        {"stage01", "Scenes/stage01"}, {"stage02", "Scenes/stage02"}, {"stage03", "Scenes/stage03"},
        {"stage04", "Scenes/stage04"}, {"stage05", "Scenes/stage05"}, {"tower01", "Scenes/tower01"},
        {"tower02", "Scenes/tower01"}, {"tower03", "Scenes/tower01"}, {"Raid_Stage", "Scenes/Raid_Stage"},
    };
    return scenes;
}

void StageScene::Register(engine::SceneManager& scenes) {
    for (const Entry& e : Scenes()) {
        const std::string data = e.data;
        // The path is captured by value because the function runs later, when the scene is built,
        // and the loop's local string is gone by then. The result is dropped; BuildFromResource
        // has logged a failure itself.
        scenes.Register(e.scene, [data](engine::World& world) { BuildFromResource(world, data); });
    }
}

// Returns false both when the JSON does not load and when it loads but does not describe a scene.
// Either way the log line begins with the data path, which the error from Build does not contain.
bool StageScene::BuildFromResource(engine::World& world, std::string_view dataPath) {
    std::string error;
    const auto data = engine::Resources().LoadJson(dataPath, &error);
    if (!data) {
        PushLog("stage scene " + std::string(dataPath) + ": " + error, eLogLevel::Level1);
        return false;
    }
    const engine::Status built = Build(world, *data);
    if (!built) PushLog("stage scene " + std::string(dataPath) + ": " + built.error(), eLogLevel::Level1);
    return built.ok();
}

// Reads the data, then creates the scene's systems and objects. A failure can come from the
// reading alone, and at that point the world has not been changed.
engine::Status StageScene::Build(engine::World& world, const nlohmann::json& data) {
    std::string error;
    const auto scene = Read(data, &error);
    if (!scene) return engine::Status::Fail(error);
    // Comes before the physics system is added and the "Ground" layer is looked up by name.
    BattleCharacterTemplate::EnsureLayers(world);
    auto& physics = world.AddSystem<engine::physics::PhysicsWorld>();

    // The ground: what the navigation walks on and what the floor rays strike.
    // Nothing touches the ground: it only answers the floor rays (every character standing on
    // it would otherwise be a contact pair each physics step).
    const int groundLayer = physics.layers().FromName("Ground");
    // Runs over every layer, the ground's own included, so that no pair with the ground is left
    // switched on.
    for (int layer = 0; layer < engine::physics::Layers::kCount; ++layer)
        physics.layers().SetCollide(groundLayer, layer, false);
    engine::Object* ground = world.CreateObject("Ground");
    ground->SetLayer(groundLayer);
    ground->SetPosition(scene->groundCenter);
    // The collider and the walkable surface sit on the same object but come from separate data.
    // Changing the ground's size does not change where characters can walk, and the two have to be
    // kept in step in the scene data.
    ground->AddComponent<engine::physics::BoxCollider>()->SetSize(scene->groundSize);
    ground->AddComponent<engine::nav::NavMeshSurface>()->SetSource(scene->walkable);

    // Made well before the generator, under the name that CharacterGeneratorCtrl declares for it.
    engine::Object* start = world.CreateObject(CharacterGeneratorCtrl::kPlayerStartPointName);
    start->SetTag("StartPoint");
    start->SetPosition(scene->playerStart);

    // A tower floor's camera hangs below its rig (clip 0 plays when the stage's banner opens).
    engine::Object* rig = nullptr;
    if (scene->tower) {
        rig = world.CreateObject(kCameraRigName);
        rig->AddComponent<engine::ClipPlayer>()->AddClip(
            {"CameraRigIntro", kCameraRigClipLength, engine::AnimationClip::Wrap::Once, {}});
    }
    // Outside a tower the rig is null, and the camera is created without a parent.
    engine::Object* cameraObj = world.CreateObject("Main Camera", rig);
    cameraObj->SetTag("MainCamera");
    cameraObj->AddComponent<engine::Camera>();
    auto* follow = cameraObj->AddComponent<FollowCamera>();
    // The three values come from the scene data or its defaults: 12 away, 45 degrees vertical, 0
    // horizontal.
    follow->distance = scene->cameraDistance;
    follow->verticalAngle = scene->cameraPitch;
    follow->horizontalAngle = scene->cameraYaw;
    cameraObj->AddComponent<MainCameraShake>();
    engine::Object* depthObj = world.CreateObject("DepthCamera");
    depthObj->AddComponent<engine::Camera>();
    depthObj->AddComponent<TurnOnDepthBuffer>();

    // The player's control: the input front reads the world's input; its taps go through the
    // main camera onto the ground.
    if (scene->inputFront) {
        // The input system is added before the component that reads it. A scene without
        // "input_front" set to true gets neither.
        world.AddSystem<engine::Input>();
        world.CreateObject(kInputFrontName)->AddComponent<InputManager>();
    }

    // Created ahead of the battle areas, so the stage manager's object exists before any manager
    // is switched on.
    world.CreateObject(StageManager::kClassName)->AddComponent<StageManager>();

    for (std::size_t i = 0; i < scene->managers.size(); ++i)
        BuildManager(world, scene->managers[i], static_cast<int>(i));

    // The second use of the tower data, after the camera rig. It creates no manager: managers come
    // from the "managers" list alone.
    if (scene->tower) {
        // The floor's templates: the wave and the slot its waves are copied from.
        engine::Object* templates = world.CreateObject("TowerTemplates");
        engine::Object* waveObj = world.CreateObject("SpawnGroupTemplate", templates);
        waveObj->SetPosition(scene->tower->wave);
        waveObj->AddComponent<BattleSpawnGroup>();
        // The other fields keep their defaults: the origin, no direction and the Normal type. The
        // monster is the one thing the data sets.
        SlotData slot;
        slot.monster = scene->tower->monster;
        Slot(world, slot, "SpawnPointTemplate", templates);
    }

    // The generator comes last: when it starts, the scene around it is in place.
    engine::Object* genObj = world.CreateObject("CharacterGenerator");
    auto* generator = genObj->AddComponent<CharacterGeneratorCtrl>();
    // Both fields are filled right after the component is added, so they hold the scene's values
    // before the generator starts.
    generator->classT_ = static_cast<eCLASS_TYPE>(scene->generatorClass);
    generator->STAGE_LEVEL = scene->generatorStageLevel;

    // The screens come after the generator: when the screen manager starts, the player is there.
    if (ScreenBuilderSlot()) ScreenBuilderSlot()(world, scene->tower.has_value());
    return engine::Status::Ok();
}

// Replaces the builder for scenes built from now on. An empty function turns the screens off, as
// Build tests the slot before calling. The flag that Build passes tells the builder whether the
// scene is a tower.
void StageScene::SetScreenBuilder(ScreenBuilder builder) { ScreenBuilderSlot() = std::move(builder); }

// Lets a caller see whether a builder is set without running it.
bool StageScene::HasScreenBuilder() { return static_cast<bool>(ScreenBuilderSlot()); }

}  // namespace quor
