#pragma once

// Locale-free number parsing. The whole text must be the number: blanks (space, tab, line breaks)
// around it and one leading '+' or '-' are allowed, nothing else. Integers are decimal and must fit
// the type; floating-point texts use '.' and an optional exponent, and must give a finite value
// ("inf", "nan" and values out of range are rejected).

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

std::optional<std::int32_t> TryParseInt(std::string_view text);
std::optional<std::int64_t> TryParseInt64(std::string_view text);
std::optional<std::uint32_t> TryParseUInt(std::string_view text);
std::optional<std::uint64_t> TryParseUInt64(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);

}  // namespace engine
