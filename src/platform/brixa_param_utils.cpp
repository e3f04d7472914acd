/*
 * Reads JSON values through pointers that may be null, so a lookup and a conversion can be chained
 * with one check at the end. Member yields nullptr for anything it cannot find, and the readers
 * turn that into an empty text or nullopt.
 */
#include "platform/brixa_param_utils.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace quor {

using json = nlohmann::ordered_json;

std::string BrixaParamUtils::AsString(const json* value) {
    if (!value || value->is_null()) return {};
    if (value->is_string()) return value->get_ref<const std::string&>();
    return Dump(*value);
}

std::optional<int32_t> BrixaParamUtils::AsInt(const json* value) {
    if (!value || !value->is_number_integer()) return std::nullopt;
    // Unsigned values need their own check: read as int64_t, 18446744073709551615 would become -1
    // and pass the range test below.
    if (value->is_number_unsigned()) {
        const auto u = value->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    const auto v = value->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

std::optional<double> BrixaParamUtils::AsDouble(const json* value) {
    if (!value) return std::nullopt;
    if (value->is_number_float()) return value->get<double>();
    if (value->is_number_unsigned()) return static_cast<double>(value->get<uint64_t>());
    // Integers beyond 2^53 may be rounded, as a double cannot hold each of them exactly.
    if (value->is_number_integer()) return static_cast<double>(value->get<int64_t>());
    return std::nullopt;
}

std::optional<bool> BrixaParamUtils::AsBool(const json* value) {
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

const json* BrixaParamUtils::Member(const json* object, const char* key) {
    if (!object || !object->is_object()) return nullptr;
    auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

std::string BrixaParamUtils::Dump(const json& value) {
    // The indent of -1 keeps the text on one line.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace quor
