#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim_clip.h"
#include "engine/expected.h"

namespace engine {

class AnimLog;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterDef {
    std::string name;
    std::int32_t hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float default_float = 0.0f;
    int default_int = 0;
    bool default_bool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

// A transition from a state (or from any state) to a state of the same layer. It is taken when all
// its conditions hold and, with has_exit_time, when the source's normalised time reaches exit_time
// (below 1: at that point of every loop; 1 or more: once, and at any later step while the
// conditions hold). The triggers among its conditions are consumed when it is taken. A duration of
// 0 switches at once; above 0 the two states blend for that many seconds.
struct AnimatorTransitionDef {
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool has_exit_time = false;
    float exit_time = 1.0f;
    float duration = 0.0f;               // seconds
    float offset = 0.0f;                 // normalised start time of the destination
    bool can_transition_to_self = true;  // any-state transitions only
};

struct AnimatorStateDef {
    std::string name;
    std::int32_t name_hash = 0;
    std::int32_t full_path_hash = 0;  // of "Layer.State"
    std::string tag;
    std::int32_t tag_hash = 0;
    std::string clip;                        // the clip's name (empty: no motion)
    std::shared_ptr<const AnimClip> motion;  // nullptr when the clip is unknown
    float length = 1.0f;                     // seconds, when there is no clip data
    std::optional<bool> loop;                // overrides the clip's wrap when given
    float speed = 1.0f;
    int speed_parameter = -1;                        // float parameter multiplying the speed, or -1
    std::vector<std::string> behaviours;             // state behaviour names (see AnimationSystem)
    std::vector<AnimatorTransitionDef> transitions;  // in evaluation order
};

struct AnimatorLayerDef {
    std::string name;
    float weight = 0.0f;
    int default_state = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> any_state;  // evaluated before the current state's
};

// An animator controller asset (shared, immutable once loaded):
//   {"name": "Warrior",
//    "clips": [...],                       optional, clip data as AnimClipLibrary reads it
//    "parameters": [{"name": "Speed", "type": "float" | "int" | "bool" | "trigger", "default": 0}],
//    "layers": [{"name": "Base", "weight": 1, "default_state": "Idle",
//                "states": [{"name": "Idle", "tag": "Idle", "clip": "Idle01", "length": 1.0,
//                            "loop": true, "speed": 1, "speed_parameter": "IdleSpeed",
//                            "behaviours": ["IdleStateHook"],
//                            "transitions": [{"to": "Move", "conditions": [{"parameter": "Speed",
//                                 "mode": "greater", "threshold": 0.5}], "has_exit_time": false,
//                                 "exit_time": 0.9, "duration": 0.1, "offset": 0}]}],
//                "any_state": [{"to": "Hit", "conditions": [{"parameter": "Damage", "mode": "if"}],
//                               "can_transition_to_self": true}]}]}
// Condition modes: "if" and "if_not" (bool, trigger), "greater" and "less" (float, int), "equals"
// and "not_equal" (int). A layer's weight defaults to 1 for the first layer and 0 for the others.
// A state's clip is looked up in the given library and the inline "clips"; an unknown clip is
// reported to the log and the state keeps its own "length" (1 s when not given) and no events.
class AnimatorController {
public:
    static Expected<std::shared_ptr<const AnimatorController>> FromJson(
        const nlohmann::json& data, const AnimClipLibrary* clips = nullptr, AnimLog* log = nullptr);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameterDef>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayerDef>& layers() const { return layers_; }
    // The clips the states use, each once, in order of first use (layer, then state order).
    const std::vector<std::shared_ptr<const AnimClip>>& clips() const { return clips_; }

    int ParameterIndex(std::string_view name) const;
    int ParameterIndex(std::int32_t hash) const;
    int LayerIndex(std::string_view name) const;
    // By name, by "Layer.State" or by the hash of either; -1 when absent.
    int StateIndex(int layer, std::int32_t hash) const;

private:
    std::string name_;
    std::vector<AnimatorParameterDef> parameters_;
    std::vector<AnimatorLayerDef> layers_;
    std::vector<std::shared_ptr<const AnimClip>> clips_;
};

// An override controller: a base controller whose clips are replaced by name.
//   {"name": "Warrior_Bow", "controller": "Warrior",
//    "overrides": [{"original": "Attack01", "override": "BowAttack01"}]}
// ("controller" is informative: the caller hands the base in). A replaced clip that no state of
// the base uses, or a replacement that the library does not hold, is reported and left out.
class AnimatorOverrideController {
public:
    AnimatorOverrideController(std::string name, std::shared_ptr<const AnimatorController> base);
    static Expected<std::shared_ptr<const AnimatorOverrideController>> FromJson(
        const nlohmann::json& data, std::shared_ptr<const AnimatorController> base,
        const AnimClipLibrary* clips, AnimLog* log = nullptr);

    const std::string& name() const { return name_; }
    const std::shared_ptr<const AnimatorController>& base() const { return base_; }
    // Replaces the clip named `original` (a name the base's states use).
    void Override(std::string original, std::shared_ptr<const AnimClip> clip);
    // The replacement of the clip of that name, or nullptr.
    std::shared_ptr<const AnimClip> Replacement(std::string_view original) const;

private:
    std::string name_;
    std::shared_ptr<const AnimatorController> base_;
    std::vector<std::pair<std::string, std::shared_ptr<const AnimClip>>> overrides_;
};

}  // namespace engine
