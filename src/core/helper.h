#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Object;
}

namespace quor {

// Small text and number helpers.
class Helper {
public:
    // Cuts the text before its last "."; a text without "." is left unchanged.
    static void DeleteExt(std::string& text);
    static std::string DeleteExt(std::string_view text);

    // The part after the last "/" (the whole path when there is none).
    static std::string GetNameFromPath(std::string_view path);

    // value = value + add, or 0 when that sum is at or above the limit.
    // Sets the object's layer (or tag); when recursively, also every descendant, depth first.
    static void SetLayer(engine::Object* object, int layer, bool recursively);
    static void SetTag(engine::Object* object, const std::string& tag, bool recursively);

    // The sum is taken without 32-bit overflow; a sum below the 32-bit range stays at its minimum.
    static void AddValueUnderLimit(int32_t& value, int32_t add, int32_t limit);
    static void AddValueUnderLimit(float& value, float add, float limit);
};

}  // namespace quor
