#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/anim_clip.h"

namespace engine {

// What a layer reports about one of its states (the current one, or the next one during a blend).
// An empty info (valid false, zeros) stands for "no such state". The name and the tag are views
// of the controller's own texts: they hold while the animator keeps that controller (a state hook
// may read them through its whole call, also after it set another controller).
struct AnimatorStateInfo {
    bool valid = false;
    std::string_view name;
    std::int32_t name_hash = 0;
    std::int32_t full_path_hash = 0;
    std::string_view tag;
    std::int32_t tag_hash = 0;
    float length = 0.0f;            // the clip's length in seconds
    float speed = 0.0f;             // the state's own speed
    float speed_multiplier = 1.0f;  // the speed parameter's value (1 without one)
    bool loop = false;
    // Time in the state in units of the clip's length: whole loops count, so 1.5 is the middle of
    // the second loop (and past 1 on a clip that does not loop, it holds its last pose).
    float normalized_time = 0.0f;

    int LoopCount() const {
        return normalized_time > 0.0f ? static_cast<int>(std::floor(normalized_time)) : 0;
    }
    // By state name or by "Layer.State".
    bool IsName(std::string_view n) const {
        const std::int32_t h = AnimHash(n);
        return valid && (h == name_hash || h == full_path_hash);
    }
    bool IsTag(std::string_view t) const { return valid && !tag.empty() && tag == t; }
};

}  // namespace engine
