#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine::json_fields {

// Checked reads of one field of a JSON object: the fallback when the value is not an object, the
// field is absent or holds another type.
inline float Num(const nlohmann::json& j, const char* key, float fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

inline std::string Text(const nlohmann::json& j, const char* key, const std::string& fallback = {}) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

inline bool Flag(const nlohmann::json& j, const char* key, bool fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// The field itself, or a null value.
inline const nlohmann::json& Sub(const nlohmann::json& j, const char* key) {
    static const nlohmann::json null;
    if (!j.is_object()) return null;
    auto it = j.find(key);
    return it != j.end() ? *it : null;
}

}  // namespace engine::json_fields
