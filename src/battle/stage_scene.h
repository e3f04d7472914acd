#pragma once

// The battle scenes of the data set, built from their scene data ("Scenes/<name>" among the
// built-in resources, JSON):
//
//   {"walkable": {walkable area: "vertices", "polygons", ...},
//    "ground": {"center": [x, y, z], "size": [x, y, z]},        the "Ground" layer's box
//    "player_start": [x, y, z],
//    "generator": {"class": 1, "stage_level": 1},                 the player's generator
//    "camera": {"distance": 12, "vertical_angle": 45, "horizontal_angle": 0},
//    "input_front": true,                                         the player's input front
//    "managers": [{"STAGELEVEL": 1,
//                  "missions": [{"type": "KILLMONSTER", "limit_time": -1, "text": 1901,
//                                "success_text": 5139, "value1": 1001, "value2": 4, "icon": ""}],
//                  "areas": [{"position": [x, y, z], "trigger": [x, y, z] (box size),
//                             "enter_gate": [x, y, z], "exit_gate": [x, y, z] (optional),
//                             "waves": [{"position": [x, y, z],
//                                        "slots": [{"monster": 1001, "position": [x, y, z],
//                                                   "dir": 0, "type": "Boss" (optional:
//                                                   Normal, Boss or Hero)}]}]}]}],
//    "tower": {"wave": [x, y, z], "slot": {"monster": 1001}}}    a tower floor's templates
//
// Mission types are named as in the flow (DROPITEM, KILLMONSTER, MONSTERCOUNT, KILLBOSSMONSTER,
// TIMELIMIT). Scene data that does not read is logged and leaves the scene empty.
//
// What the player's control needs of a scene: the ground box on "Ground" over the walkable area
// (the tap ray and the floor rays strike it), the main camera that follows the player's character
// (the tap ray starts there) and, with "input_front", the input front object and the world's input.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/expected.h"

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace quor {

class StageScene {
public:
    static constexpr const char* kInputFrontName = "InputManager";
    // A tower floor's main camera hangs below this rig, whose clip 0 opens the stage.
    static constexpr const char* kCameraRigName = "CameraRig";
    static constexpr float kCameraRigClipLength = 1.0f;

    // Builds the screens of a battle scene into its world once the scene's objects are in place
    // (`tower` for a tower floor). The composition root sets it; without one a scene has none.
    using ScreenBuilder = std::function<void(engine::World& world, bool tower)>;
    static void SetScreenBuilder(ScreenBuilder builder);
    static bool HasScreenBuilder();

    // The scenes the game loads: the five stages, the tower floors (the three tower names share
    // one floor scene) and the raid.
    struct Entry {
        const char* scene;
        const char* data;  // its scene data among the built-in resources
    };
    static const std::vector<Entry>& Scenes();

    static void Register(engine::SceneManager& scenes);
    // Builds the objects of one scene's data; an error (and nothing built) when it does not read.
    static engine::Status Build(engine::World& world, const nlohmann::json& data);
    // Reads "Scenes/<name>" and builds it; the error is logged.
    static bool BuildFromResource(engine::World& world, std::string_view dataPath);
};

}  // namespace quor
