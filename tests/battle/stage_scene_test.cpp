// Battle scenes from scene data: what a small scene builds, and data that does not read builds
// nothing and says why.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/battle_area.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_spawn_group.h"
#include "battle/battle_spawn_point.h"
#include "battle/character_generator_ctrl.h"
#include "battle/follow_camera.h"
#include "battle/input_manager.h"
#include "battle/stage_scene.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"

namespace {

using Json = nlohmann::json;

// Supplies one small valid battle scene as JSON and builds worlds from it: as it stands, with an
// input front and ground box added, and with one value spoiled at a time. StageScene::Build
// returns a result that is either ok or carries an error text, and the tests then look in the
// world by object name, tag, component or system. Each call parses a fresh document, so a test can
// change its data without affecting another.
Json SmallScene() {
    // The floor spans x -5 to 5 and z -5 to 30 at height 0, and the corner order 0, 3, 2, 1 turns
    // its normal towards +y. The two areas differ on purpose: the first has gates and a placed
    // wave, the second a trigger but no gates and no wave position.
    return Json::parse(R"({
      "walkable": {"vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 30], [-5, 0, 30]], "polygons": [[0, 3, 2, 1]]},
      "player_start": [0, 0, -3],
      "generator": {"class": 1, "stage_level": 2},
      "managers": [{"STAGELEVEL": 2,
        "missions": [{"type": "KILLMONSTER", "text": 1902, "value1": 1001, "value2": 3},
                     {"type": "TIMELIMIT", "limit_time": 60, "text": 1905}],
        "areas": [{"position": [0, 0, 5], "enter_gate": [0, 0, 0], "exit_gate": [0, 0, 10],
                   "waves": [{"position": [0, 0, 6], "slots": [{"monster": 1001, "position": [1, 0, 6]},
                                                                {"monster": 1002, "position": [-1, 0, 6], "dir": 90}]}]},
                  {"position": [0, 0, 20], "trigger": 6,
                   "waves": [{"slots": [{"monster": 1003, "position": [0, 0, 22]}]}]}]}]
    })");
}

TEST(StageScene, ASmallSceneBuildsItsGroundStartManagerAreasWavesAndSlots) {
    engine::World world;
    const auto built = quor::StageScene::Build(world, SmallScene());
    ASSERT_TRUE(built.ok()) << built.error();
    ASSERT_NE(world.Find("Ground"), nullptr);
    EXPECT_NE(world.Find("Ground")->GetComponent<engine::nav::NavMeshSurface>(), nullptr);
    engine::Object* start = world.Find(quor::CharacterGeneratorCtrl::kPlayerStartPointName);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Position(), glm::vec3(0, 0, -3));
    EXPECT_EQ(world.FindComponent<quor::CharacterGeneratorCtrl>()->STAGE_LEVEL, 2);

    const auto managers = world.FindComponents<quor::BattleAreaManager>();
    // Exactly one is required before front() is used.
    ASSERT_EQ(managers.size(), 1u);
    const quor::BattleAreaManager& m = *managers.front();
    EXPECT_EQ(m.STAGELEVEL, 2);
    ASSERT_EQ(m.Missions.size(), 2u);
    EXPECT_EQ(m.Missions[0].kMissionType, quor::BattleAreaTypes::eMISSIONTYPE::KILLMONSTER);
    EXPECT_EQ(m.Missions[0].kValue1, 1001);
    // For a kill mission this is value2, the number of kills wanted, not the monster id in value1.
    EXPECT_EQ(m.Missions[0].maxmisstion(), 3);  // read when the manager was created
    // Comes from the TIMELIMIT mission's limit_time, although that mission is second in the list.
    EXPECT_EQ(m.LeftTime(), 60.0f);
    ASSERT_EQ(m.kBattleAreaList.size(), 2u);
    const quor::BattleArea* first = m.kBattleAreaList[0].Get();
    const quor::BattleArea* second = m.kBattleAreaList[1].Get();
    // Gates are optional: an area has a barricade only where its data gives a position for one.
    EXPECT_TRUE(first->kEnterBarricade.Get() && first->kExitBarricade.Get());
    EXPECT_FALSE(second->kEnterBarricade.Get());
    // The first area opens with the battle; the second when the player walks into its sphere.
    EXPECT_EQ(first->object().GetComponent<engine::physics::Collider>(), nullptr);
    auto* sphere = second->object().GetComponent<engine::physics::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    // As a trigger it notices the player without blocking the way.
    EXPECT_TRUE(sphere->is_trigger());
    const quor::BattleSpawnGroup* wave = first->kSpawnGroupList.at(0).Get();
    ASSERT_EQ(wave->kSpawnPointList.size(), 2u);
    // The wave's own position wins over its area's, which is at z 5.
    EXPECT_EQ(wave->object().Position(), glm::vec3(0, 0, 6));
    EXPECT_EQ(wave->kSpawnPointList[1]->kMonsterID, 1002);
    EXPECT_EQ(wave->kSpawnPointList[1]->kDir, 90);
    // Slot positions are world positions. Taken relative to the wave at z 6, this one would end up
    // at z 12.
    EXPECT_EQ(wave->kSpawnPointList[1]->object().Position(), glm::vec3(-1, 0, 6));
    // A wave without a position stands at its area's.
    EXPECT_EQ(second->kSpawnGroupList.at(0)->object().Position(), glm::vec3(0, 0, 20));
    // The follow camera is the main camera; no input front unless the data asks for it.
    const engine::Camera* camera = engine::Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->object().GetComponent<quor::FollowCamera>(), nullptr);
    EXPECT_EQ(world.FindComponent<quor::InputManager>(), nullptr);
    EXPECT_EQ(world.GetSystem<engine::Input>(), nullptr);
}

// The player's control: the input front and the world's input, and a tap through the main camera
// onto the walkable ground strikes the ground box on "Ground" there.
TEST(StageScene, ASceneWithAnInputFrontTakesTapsOntoItsGround) {
    engine::World world;
    Json data = SmallScene();
    data["input_front"] = true;
    // The box matches the walkable floor: its top is at -0.5 + 1 / 2 = 0, x runs from -5 to 5, and
    // z from 12.5 - 17.5 = -5 to 12.5 + 17.5 = 30.
    data["ground"] = {{"center", {0, -0.5, 12.5}}, {"size", {10, 1, 35}}};
    ASSERT_TRUE(quor::StageScene::Build(world, data).ok());
    const engine::Object* front = world.Find(quor::StageScene::kInputFrontName);
    ASSERT_NE(front, nullptr);
    EXPECT_NE(front->GetComponent<quor::InputManager>(), nullptr);
    EXPECT_NE(world.GetSystem<engine::Input>(), nullptr);

    engine::Object* camera = world.FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    auto* follow = camera->GetComponent<quor::FollowCamera>();
    engine::Object* target = world.CreateObject("Target");
    target->SetPosition({0, 0, -3});
    follow->lookTarget = target;
    // Puts the camera in place at once, without a world step; the points below must be projected
    // from this final position.
    follow->Place();
    auto* physics = world.GetSystem<engine::physics::PhysicsWorld>();
    const int ground = physics->layers().FromName("Ground");
    const engine::Camera* cam = engine::Camera::Main(world);
    for (const glm::vec3 point : {glm::vec3(0, 0, -3), glm::vec3(3, 0, 2), glm::vec3(-4, 0, 8)}) {
        // A round trip: the ground point is projected to the screen, its depth is dropped, and the
        // ray cast back through that pixel must meet the ground at the same point.
        const glm::vec3 s = cam->WorldToScreenPoint(point);
        engine::physics::RaycastHit hit;
        // The mask keeps the ray to the ground layer, so that colliders on other layers cannot
        // take the hit.
        ASSERT_TRUE(physics->Raycast(cam->ScreenPointToRay({s.x, s.y}), &hit, 100.0f,
                                     engine::physics::Layers::MaskOf(ground)));
        EXPECT_EQ(hit.object(), world.Find("Ground"));
        EXPECT_NEAR(hit.point.x, point.x, 0.01f);
        EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
        EXPECT_NEAR(hit.point.z, point.z, 0.01f);
    }
}

TEST(StageScene, DataThatDoesNotReadBuildsNothing) {
    struct Case {
        const char* what;
        const char* pointer;  // where the bad value goes
        Json value;
        // A piece of the expected error text, so a case cannot pass by failing for some other
        // reason.
        const char* says;
    };
    // Each row spoils one value of an otherwise valid scene. The pointers for input_front, ground
    // and camera name keys that SmallScene lacks; the assignment below creates them.
    const Case cases[] = {
        {"no walkable area", "/walkable", nullptr, "walkable"},
        {"a bad start point", "/player_start", Json::array({0, "x", 0}), "player_start"},
        {"an unknown mission", "/managers/0/missions/0/type", "KILLALL", "mission type"},
        {"a slot without a monster", "/managers/0/areas/0/waves/0/slots/0",
         Json::object({{"position", {1, 0, 6}}}), "no monster"},
        {"a trigger of no size", "/managers/0/areas/1/trigger", -2, "trigger"},
        {"areas not a list", "/managers/0/areas", "all", "areas"},
        {"a stage level out of range", "/managers/0/STAGELEVEL", 1e12, "STAGELEVEL"},
        {"an input front that is not true or false", "/input_front", "yes", "input_front"},
        {"a ground of no height", "/ground", Json::object({{"size", {10, 0, 10}}}), "ground: size"},
        {"a camera at no distance", "/camera", Json::object({{"distance", 0}}), "camera: distance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json data = SmallScene();
        // A null value means that the key is removed rather than set. The erased key is fixed as
        // walkable, so null suits only that row.
        if (c.value.is_null())
            data.erase("walkable");
        else
            data[Json::json_pointer(c.pointer)] = c.value;
        // A new world for each case, so the object count below reflects this build alone.
        engine::World world;
        const auto built = quor::StageScene::Build(world, data);
        EXPECT_FALSE(built.ok());
        EXPECT_NE(built.error().find(c.says), std::string::npos) << built.error();
        // All or nothing: even an error deep in the data, such as a slot without a monster, leaves
        // no ground or start point behind.
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
    engine::World world;
    // The root has to be an object; a list is refused although it is valid JSON.
    EXPECT_FALSE(quor::StageScene::Build(world, Json::array()).ok());
    // A scene resource that cannot be found is reported as false and, like bad data, adds nothing
    // to the world.
    EXPECT_FALSE(quor::StageScene::BuildFromResource(world, "Scenes/no_such_scene"));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

}  // namespace
