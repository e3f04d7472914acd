#pragma once

// Composite and numeric formatting with the rules of the original runtime, invariant culture:
//   Format("{0} of {1:N0}", 3, 12345)        -> "3 of 12,345"
//   Format("{0:[b]0[/b].00}", 12.345f)        -> "[b]12[/b].35"
//   ToString(0.5, "#,0.###")                  -> "0.5"
//
// Placeholders: {index[,alignment][:format]}, "{{" and "}}" for literal braces.
// Standard numeric formats (letter case ignored, precision 0..99):
//   D[n]  integers only: at least n digits, zero-padded.
//   N[n]  digit groups of three with ",", n decimals (2 when omitted).
//   F[n]  n decimals (2 when omitted), no groups.
//   G[n]  the default: n significant digits (15 for double, 7 for float when omitted),
//         scientific ("1E-05", "1.5E+20") when the decimal exponent is below -4 or not below n.
// Custom masks: "0" digit or zero, "#" digit if significant, "." decimal point, "," digit groups
// (or, right before the point or the end of the digits, divide by 1000), "%" times 100,
// ';' sections (positive;negative;zero), '...' / "..." quoted literals, "\x" escapes; every other
// character (brackets and letters included) is copied as it is.
//
// Numbers are laid out as that runtime did it: a double is first taken to 15 significant digits
// (a float to 7), then rounded half away from zero at the place the format asks for; a value that
// rounds to zero prints without a minus sign. Strings and booleans ignore the format text.
//
// A malformed composite format, an argument index without an argument or a format that does not
// apply to the argument (D on a double) is an error: the Try forms return nullopt, Format returns
// the format text unchanged, ToString returns the default text of the value.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

// One formatting argument: a signed or unsigned integer, a float, a double, a text or a boolean.
class FormatArg {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, float, double, std::string, bool>;

    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
        FormatArg(T v) {  // NOLINT(google-explicit-constructor)
        if constexpr (std::is_signed_v<T>) {
            value_ = static_cast<std::int64_t>(v);
        } else {
            value_ = static_cast<std::uint64_t>(v);
        }
    }
    FormatArg(float v) : value_(v) {}                              // NOLINT
    FormatArg(double v) : value_(v) {}                             // NOLINT
    FormatArg(bool v) : value_(v) {}                               // NOLINT
    FormatArg(char c) : value_(std::string(1, c)) {}               // NOLINT
    FormatArg(const char* s) : value_(std::string(s ? s : "")) {}  // NOLINT
    FormatArg(std::string_view s) : value_(std::string(s)) {}      // NOLINT
    FormatArg(std::string s) : value_(std::move(s)) {}             // NOLINT

    const Value& value() const { return value_; }

private:
    Value value_;
};

// Composite formatting over an argument list.
std::optional<std::string> TryFormatArgs(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::optional<std::string> TryFormat(std::string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return TryFormatArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

// As TryFormat; on error the format text itself comes back, so a broken text shows up on screen
// instead of stopping the program.
template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    if (auto s = TryFormat(format, args...)) return std::move(*s);
    return std::string(format);
}

// One value with one format text (the part after ':' in a placeholder); empty = default text.
std::optional<std::string> TryToString(const FormatArg& value, std::string_view format);
std::string ToString(const FormatArg& value, std::string_view format = {});

}  // namespace engine
