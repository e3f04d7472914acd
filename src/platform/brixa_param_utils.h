#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quor {

// Readers of answer values. A missing value is nullptr. The readers are checked: a value of
// another JSON type (or an integer out of range) gives nullopt, never an exception.
class BrixaParamUtils {
public:
    // An empty text for a missing or null value; a text's characters; any other value written
    // as JSON.
    static std::string AsString(const nlohmann::ordered_json* value);
    // A JSON integer within 32 bits.
    static std::optional<int32_t> AsInt(const nlohmann::ordered_json* value);
    // A floating-point number as it is, an integer converted.
    static std::optional<double> AsDouble(const nlohmann::ordered_json* value);
    static std::optional<bool> AsBool(const nlohmann::ordered_json* value);

    // The member of an object, nullptr when the value is not an object or has no such member.
    static const nlohmann::ordered_json* Member(const nlohmann::ordered_json* object, const char* key);
    // JSON text that never throws (invalid UTF-8 is replaced).
    static std::string Dump(const nlohmann::ordered_json& value);
};

}  // namespace quor
