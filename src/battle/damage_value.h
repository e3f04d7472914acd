#pragma once

// Conversions of damage numbers that never overflow: a formula's double becomes an integer only
// when it is finite (an infinity or NaN, e.g. from a zero divisor, counts as a failed evaluation)
// and saturates to the integer's range; sums and products of damage are taken in 64 bits and
// saturated.

#include <cstdint>
#include <optional>

namespace quor {

struct DamageValue {
    // Truncated towards zero and saturated to 32 bits; none for an infinity or NaN.
    static std::optional<std::int32_t> ToInt32(double value);
    // The same in 64 bits.
    static std::optional<std::int64_t> ToInt64(double value);
    // a + b, a - b and a * b, saturated to 64 bits.
    static std::int64_t Add(std::int64_t a, std::int64_t b);
    static std::int64_t Sub(std::int64_t a, std::int64_t b);
    static std::int64_t Mul(std::int64_t a, std::int64_t b);
    // A 64-bit value saturated to 32 bits.
    static std::int32_t Clamp32(std::int64_t value);
};

}  // namespace quor
