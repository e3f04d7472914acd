/*
 * Stateless helpers that trim paths, apply a layer or tag to an object tree, and advance counters
 * that restart at 0.
 */
#include "core/helper.h"

#include <algorithm>
#include <limits>

#include "engine/object.h"

namespace quor {

// Only the last extension goes: "a.tar.gz" becomes "a.tar".
void Helper::DeleteExt(std::string& text) {
    const auto dot = text.rfind('.');
    if (dot != std::string::npos) text.erase(dot);
}

std::string Helper::DeleteExt(std::string_view text) {
    std::string s(text);
    DeleteExt(s);
    return s;
}

std::string Helper::GetNameFromPath(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::string(path);
    // A path ending in "/" gives an empty name.
    return std::string(path.substr(slash + 1));
}

void Helper::SetLayer(engine::Object* object, int layer, bool recursively) {
    if (!object) return;
    object->SetLayer(layer);
    if (!recursively) return;
    for (engine::Object* child : object->Children()) SetLayer(child, layer, true);
}

void Helper::SetTag(engine::Object* object, const std::string& tag, bool recursively) {
    if (!object) return;
    object->SetTag(tag);
    if (!recursively) return;
    for (engine::Object* child : object->Children()) SetTag(child, tag, true);
}

void Helper::AddValueUnderLimit(int32_t& value, int32_t add, int32_t limit) {
    const int64_t sum = static_cast<int64_t>(value) + add;
    // The excess is dropped, not carried over: 8 + 3 with limit 10 gives 0, not 1.
    if (sum >= limit) {
        value = 0;
    } else {
        // Only the lower end needs a clamp, since a sum below the 32-bit limit cannot exceed the
        // upper end.
        value = static_cast<int32_t>(std::max<int64_t>(sum, std::numeric_limits<int32_t>::min()));
    }
}

void Helper::AddValueUnderLimit(float& value, float add, float limit) {
    const float sum = value + add;
    value = sum >= limit ? 0.0f : sum;
}

}  // namespace quor
