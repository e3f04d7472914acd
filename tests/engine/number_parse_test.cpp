/*
 * Pins down which texts the engine's number parsers accept and which they refuse. Accepted text is
 * compared with the exact value, and an empty optional equals no number, so a refusal fails those
 * checks too; refused text must give an empty optional, not a partial or clamped value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/number_parse.h"

namespace {

TEST(NumberParse, Integers) {
    EXPECT_EQ(engine::TryParseInt("42"), 42);
    EXPECT_EQ(engine::TryParseInt(" -17\t"), -17);
    EXPECT_EQ(engine::TryParseInt("+8"), 8);
    EXPECT_EQ(engine::TryParseInt("007"), 7);
    // The last values that fit: one further either way, 2147483648 or -2147483649, is in the
    // rejected list below.
    EXPECT_EQ(engine::TryParseInt("2147483647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(engine::TryParseInt("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(engine::TryParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(engine::TryParseUInt64("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(engine::TryParseUInt("4294967295"), 4294967295u);

    // Blanks may surround a number but not split it, as in "- 1", and one sign at most may precede
    // the digits.
    const char* rejected[] = {"",    " ",   "2147483648", "-2147483649", "1.5",  "12a",   "a12",
                              "+-1", "--1", "- 1",        "1 2",         "0x10", "1,000", "+"};
    for (const char* text : rejected) EXPECT_FALSE(engine::TryParseInt(text).has_value()) << text;
    // A negative must not wrap round to 4294967295.
    EXPECT_FALSE(engine::TryParseUInt("-1").has_value());
    EXPECT_FALSE(engine::TryParseUInt64("18446744073709551616").has_value());
}

TEST(NumberParse, FloatingPoint) {
    EXPECT_EQ(engine::TryParseFloat("1.5"), 1.5f);
    EXPECT_EQ(engine::TryParseFloat(" -0.25 "), -0.25f);
    EXPECT_EQ(engine::TryParseFloat(".5"), 0.5f);
    EXPECT_EQ(engine::TryParseFloat("+2"), 2.0f);
    EXPECT_EQ(engine::TryParseDouble("1e-5"), 1e-5);
    // Above the int64 range and not exact in a double, so the parser must round to the same
    // neighbour as the compiler's literal.
    EXPECT_EQ(engine::TryParseDouble("12345678901234567890"), 12345678901234567890.0);

    const char* rejected[] = {"", "1,5", "1.5.2", "abc", "1e", "inf", "nan", "-inf", "1e999", "0x1p3", "--1"};
    for (const char* text : rejected) EXPECT_FALSE(engine::TryParseDouble(text).has_value()) << text;
    // Fits a double but exceeds the largest float, about 3.4e38, so the range checked is the
    // float's own.
    EXPECT_FALSE(engine::TryParseFloat("1e39").has_value());
}

}  // namespace
