/*
 * Turns a whole text into a number or nullopt. The TryParse functions are instances of one Parse
 * template, which trims blanks, takes off a sign and hands the rest to std::from_chars, in a
 * branch for floating-point, signed or unsigned types. Each branch accepts only when from_chars
 * stopped at the very end of the text.
 */
#include "engine/number_parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace engine {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A text of blanks alone comes out empty, which Parse then refuses.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Only digits (and for floating point, a point) may start what remains, so "+-1", "--1" and
    // "- 1" are refused here rather than by the parser.
    if (s.empty() ||
        !((s.front() >= '0' && s.front() <= '9') || (std::is_floating_point_v<T> && s.front() == '.'))) {
        return std::nullopt;
    }
    T value{};
    std::from_chars_result res{};
    if constexpr (std::is_floating_point_v<T>) {
        res = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
        // "1.5x" parses as 1.5 but stops before the x, so the end check refuses it.
        if (res.ec != std::errc{} || res.ptr != s.data() + s.size() || !std::isfinite(value))
            return std::nullopt;
        return negative ? -value : value;
    } else if constexpr (std::is_signed_v<T>) {
        // Parse the magnitude unsigned so that the most negative value is accepted.
        std::make_unsigned_t<T> magnitude{};
        res = std::from_chars(s.data(), s.data() + s.size(), magnitude);
        if (res.ec != std::errc{} || res.ptr != s.data() + s.size()) return std::nullopt;
        using U = std::make_unsigned_t<T>;
        // For int32_t the limit is 2147483647, or 2147483648 after a minus; "-2147483648" just
        // fits, and the subtraction from 0 in unsigned arithmetic wraps to the bit pattern of that
        // value instead of overflowing.
        const U limit = negative ? U(std::numeric_limits<T>::max()) + 1 : U(std::numeric_limits<T>::max());
        if (magnitude > limit) return std::nullopt;
        return negative ? static_cast<T>(U{0} - magnitude) : static_cast<T>(magnitude);
    } else {
        res = std::from_chars(s.data(), s.data() + s.size(), value);
        if (res.ec != std::errc{} || res.ptr != s.data() + s.size()) return std::nullopt;
        // "-0" is accepted as 0, while "-5" is refused rather than wrapped.
        if (negative && value != 0) return std::nullopt;
        return value;
    }
}

}  // namespace

std::optional<std::int32_t> TryParseInt(std::string_view text) { return Parse<std::int32_t>(text); }
std::optional<std::int64_t> TryParseInt64(std::string_view text) { return Parse<std::int64_t>(text); }
std::optional<std::uint32_t> TryParseUInt(std::string_view text) { return Parse<std::uint32_t>(text); }
std::optional<std::uint64_t> TryParseUInt64(std::string_view text) { return Parse<std::uint64_t>(text); }
std::optional<float> TryParseFloat(std::string_view text) { return Parse<float>(text); }
std::optional<double> TryParseDouble(std::string_view text) { return Parse<double>(text); }

}  // namespace engine
