#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim_log.h"
#include "engine/expected.h"

namespace engine {

// The animation system's id of a name (parameters, states, tags): FNV-1a over the bytes, read as a
// signed 32-bit number. The same name always gives the same id.
std::int32_t AnimHash(std::string_view name);

// The argument an animation event hands to its handler. A clip argument names an asset (a sound
// clip, say); the handler receives it as an AnimEventClip so it can be told from plain text.
struct AnimEventClip {
    std::string name;
};

struct AnimEvent {
    enum class Arg { None, Int, Float, Text, Clip };
    float normalized_time = 0.0f;  // 0 = start of the clip, 1 = its end
    std::string function;          // the named message sent to the animator's object
    Arg arg = Arg::None;
    int int_value = 0;
    float float_value = 0.0f;
    std::string text;  // the text, or the clip's name
};

// One clip's data: a name, a length in seconds, whether it loops, and its events (sorted by time).
struct AnimClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimEvent> events;
};

// Clips by name. The data format is the clip player's:
//   {"clips": [{"name": "Attack01", "length": 0.8, "wrap": "once" | "loop",
//               "events": [{"time": 0.4, "function": "StartAttackHit"}, ...]}]}
// An event's place is "time" in seconds or "normalized_time" (0..1); its argument is one of "int",
// "float", "string" (or the clip player's "argument") and "clip". On a fault nothing is added.
class AnimClipLibrary {
public:
    Status Load(const nlohmann::json& data);
    // Adds or replaces (by name) one clip.
    void Add(AnimClip clip);
    // nullptr for an unknown name.
    std::shared_ptr<const AnimClip> Find(std::string_view name) const;
    std::size_t Size() const { return clips_.size(); }

private:
    std::vector<std::shared_ptr<const AnimClip>> clips_;
};

}  // namespace engine
