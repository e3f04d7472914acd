// Arbitrary text as clip data. A library that loads holds only well-formed clips: a name, a finite
// length, events sorted by time inside the clip; a library that refuses adds nothing.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return 0;
    engine::AnimClipLibrary library;
    library.Add(engine::AnimClip{"Kept", 1.0f, false, {}});
    if (!library.Load(j)) {
        if (library.Size() != 1 || !library.Find("Kept")) std::abort();
        return 0;
    }
    for (const auto& c : j["clips"]) {
        const auto clip = library.Find(c["name"].get<std::string>());
        if (!clip || clip->name.empty() || !std::isfinite(clip->length) || clip->length < 0.0f) std::abort();
        float last = 0.0f;
        for (const auto& e : clip->events) {
            if (!(e.normalized_time >= last && e.normalized_time <= 1.0f) || e.function.empty()) std::abort();
            if (!std::isfinite(e.float_value)) std::abort();
            last = e.normalized_time;
        }
    }
    return 0;
}
