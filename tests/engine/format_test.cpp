/*
 * Pins the text formatter to .NET-style number formats through tables of format, argument and
 * expected text. The tables go through TryFormat, which gives no value for a format it refuses.
 * Format and ToString are the forgiving forms: in that case the first returns the format text
 * itself and the second the default text of the value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/format.h"

namespace {

// The C++ type of arg is part of a case: floats show fewer digits than doubles, and D takes
// integers only, so a suffix such as f in a row must stay.
struct Case {
    const char* format;
    engine::FormatArg arg;
    const char* expected;
};

// ASSERT leaves only this function, so a refused format skips the remaining rows of its table and
// keeps the empty result from being read. A wrong text is reported and the loop goes on.
void RunTable(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        auto out = engine::TryFormat(c.format, c.arg);
        ASSERT_TRUE(out.has_value()) << "format " << c.format << " expected " << c.expected;
        EXPECT_EQ(*out, c.expected) << "format " << c.format;
    }
}

TEST(Format, IntegerStandardFormats) {
    // D pads the digits alone, so -42 with D10 has a minus and ten digits, and a longer number is
    // not cut. The smallest int64 has no positive counterpart in its type, so its digits cannot be
    // had by simply negating it.
    RunTable({
        {"{0}", 0, "0"},
        {"{0}", -17, "-17"},
        {"{0}", 1000, "1000"},
        {"{0:D10}", 12345, "0000012345"},
        {"{0:D10}", -42, "-0000000042"},
        {"{0:D10}", 1234567890123LL, "1234567890123"},
        {"tem_num_{0:D2}.png", 7, "tem_num_07.png"},
        {"tem_num_{0:D2}.png", 123, "tem_num_123.png"},
        {"{0:d3}", 0, "000"},
        {"{0:N0}", 0, "0"},
        {"{0:N0}", 999, "999"},
        {"{0:N0}", 1000, "1,000"},
        {"{0:N0}", 1234567, "1,234,567"},
        {"{0:N0}", -1234567, "-1,234,567"},
        {"{0:N0}", std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {"{0:N0}", std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
        {"{0:N}", 1234, "1,234.00"},
        {"{0:F3}", 5, "5.000"},
        {"{0}", std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        {"{0:G3}", 1234567, "1.23E+06"},
    });
}

TEST(Format, FixedAndGroupedRoundHalfAwayFromZero) {
    // Halves are judged on the decimal digits, not on the stored binary value: 1.005 is stored
    // slightly too small, but its first 15 digits read 1.00500000000000 and round to 1.01. The
    // sign is settled after rounding, so -0.001 with F2 has none.
    RunTable({
        {"{0:N0}", 2.5, "3"},
        {"{0:N0}", -2.5, "-3"},
        {"{0:N0}", 0.4, "0"},
        {"{0:N0}", -0.4, "0"},  // rounds to zero: no sign
        {"{0:N0}", 1e20, "100,000,000,000,000,000,000"},
        {"{0:N}", 1234.5, "1,234.50"},
        {"{0:N2}", 1.005, "1.01"},  // taken to 15 digits first, as the runtime did
        {"{0:F2}", 2.345, "2.35"},
        {"{0:F1}", 0.05, "0.1"},
        {"{0:F0}", 0.5, "1"},
        {"{0:F}", -1.5, "-1.50"},
        {"{0:F2}", -0.001, "0.00"},
        {"{0:F1}", 16.666f, "16.7"},
        {"{0:N0}", 1234567.8f, "1,234,568"},
    });
}

TEST(Format, CustomMasks) {
    // A 0 always writes a digit and a # only a significant one, so 0.4 under #,### gives an empty
    // text. Integer digits beyond the places of the mask are still written, at the first place:
    // 123 stays whole inside the markup. A comma between places groups thousands, but each one at
    // the end divides by 1000, so 1234567890 with two becomes 1234.56789 and shows as 1,235.
    // Semicolons part the sections for positive, negative and zero; the negative one writes its
    // own marks instead of a minus, as in (5).
    RunTable({
        // The battle timer: whole seconds in bold markup, two decimals.
        {"{0:[b]0[/b].00}", 12.345f, "[b]12[/b].35"},
        {"{0:[b]0[/b].00}", 0.999, "[b]1[/b].00"},
        {"{0:[b]0[/b].00}", 0.0f, "[b]0[/b].00"},
        {"{0:[b]0[/b].00}", 123.456, "[b]123[/b].46"},
        {"{0:[b]0[/b].00}", -1.5, "-[b]1[/b].50"},
        {"{0:#,0.###}", 0.5, "0.5"},
        {"{0:#,0.###}", 0.0, "0"},
        {"{0:#,0.###}", 1000.0, "1,000"},
        {"{0:#,0.###}", 1234.5678, "1,234.568"},
        {"{0:#,0.###}", 1234567.891, "1,234,567.891"},
        {"{0:#,0.###}", 0.0005, "0.001"},
        {"{0:#,0.###}", -0.0004, "0"},
        {"{0:00}", 7, "07"},
        {"{0:00}", 15, "15"},
        {"{0:00}", 123, "123"},
        {"{0:00}", -7, "-07"},
        {"iven_slot_mark{0:00}", 7, "iven_slot_mark07"},
        {"{0:00}.", 3, "03."},
        {"{0:#,###}", 0, ""},
        {"{0:#,###}", 0.4, ""},
        {"{0:00}", 7.5, "08"},
        {"{0:#,###}", 999, "999"},
        {"{0:#,###}", 12345, "12,345"},
        {"{0:#,###}", 1000000, "1,000,000"},
        {"{0:#,##0}", 0, "0"},
        {"{0:#,##0}", 1234, "1,234"},
        {"{0:#,##0}", -1234, "-1,234"},
        {"{0:#.##}", 0.5, ".5"},
        {"{0:#.##}", 5.0, "5"},
        {"{0:0.0}", 2.25, "2.3"},
        {"{0:0.0}", -2.25, "-2.3"},
        {"{0:0%}", 0.256, "26%"},
        {"{0:0,}", 12345, "12"},
        {"{0:#,##0,,}", 1234567890, "1,235"},
        {"{0:#;(#);zero}", -5, "(5)"},
        {"{0:#;(#);zero}", 0, "zero"},
        {"{0:#;(#);zero}", 5, "5"},
        {"{0:0;(0);zero}", 0.3, "zero"},  // rounds to zero, so the zero section applies
        {"{0:0'#'}", 5, "5#"},
        {"{0:\\#0}", 5, "#5"},
        {"{0:.00}", 12.5, "12.50"},
        {"{0:abc}", 5, "abc"},
    });
}

// Exponents start once the power of ten reaches the digit limit or falls below -4: 123456789012345
// is still plain and 1e15 is not, 0.0001 is plain and 0.00001 becomes 1E-05. For floats the limit
// is 7, so 16777216 is rounded to 1.677722E+07.
TEST(Format, DefaultTextOfFloatingPoint) {
    // Doubles print with 15 significant digits and floats with 7, as the runtime's default did.
    RunTable({
        {"{0}", 1.0, "1"},
        {"{0}", 100.0, "100"},
        {"{0}", -2.5, "-2.5"},
        {"{0}", 0.5, "0.5"},
        {"{0}", -0.0, "0"},
        {"{0}", 0.1 + 0.2, "0.3"},
        {"{0}", 1.0 / 3, "0.333333333333333"},
        {"{0}", 0.0001, "0.0001"},
        {"{0}", 0.00001, "1E-05"},
        {"{0}", 123456789012345.0, "123456789012345"},
        {"{0}", 1e15, "1E+15"},
        {"{0}", 1.5e20, "1.5E+20"},
        {"{0}", 1.0f / 3, "0.3333333"},
        {"{0}", 0.1f, "0.1"},
        {"{0}", 3.14159265f, "3.141593"},
        {"{0}", 1234567.0f, "1234567"},
        {"{0}", 1e7f, "1E+07"},
        {"{0}", 16777216.0f, "1.677722E+07"},
        {"{0}", std::nan(""), "NaN"},
        {"{0:N0}", std::numeric_limits<double>::infinity(), "Infinity"},
        {"{0}", -std::numeric_limits<float>::infinity(), "-Infinity"},
        {"{0:G4}", 123.456, "123.5"},
        {"{0:G17}", 0.1, "0.10000000000000001"},
    });
}

TEST(Format, TextsBooleansAlignmentAndBraces) {
    EXPECT_EQ(engine::Format("{0} of {1:N0}", 3, 12345), "3 of 12,345");
    EXPECT_EQ(engine::Format("{1}/{0}/{1}", "a", std::string("b")), "b/a/b");
    EXPECT_EQ(engine::Format("{0:N0}", "text ignores formats"), "text ignores formats");
    EXPECT_EQ(engine::Format("{0} {1}", true, false), "True False");
    // The number after the comma is a least width: positive aligns right, negative left, and a
    // longer text is kept whole.
    EXPECT_EQ(engine::Format("[{0,5}]", 42), "[   42]");
    EXPECT_EQ(engine::Format("[{0,-5}]", 42), "[42   ]");
    EXPECT_EQ(engine::Format("[{0,7:N0}]", 1234), "[  1,234]");
    EXPECT_EQ(engine::Format("[{0,2}]", "long"), "[long]");
    // Doubled braces stand for one literal brace, so this reads as a brace, the placeholder and a
    // brace.
    EXPECT_EQ(engine::Format("{{{0}}}", 5), "{5}");
    EXPECT_EQ(engine::Format("{{0}}"), "{0}");
    EXPECT_EQ(engine::Format("no placeholders"), "no placeholders");
    EXPECT_EQ(engine::Format("{0}\n{1}", "line", 2), "line\n2");
    EXPECT_EQ(engine::Format("\xED\x95\x9C {0}", 1), "\xED\x95\x9C 1");
}

TEST(Format, MalformedFormatsAreErrors) {
    // No arguments are passed, so the first two are well formed but refer to nothing; the others
    // are broken in their syntax.
    const char* bad[] = {"{0}", "{1}", "{0", "}", "{a}", "{-1}", "{0,}", "{0:N0", "{0:{}", "{0,x}"};
    for (const char* f : bad) {
        EXPECT_FALSE(engine::TryFormat(f).has_value()) << f;
        EXPECT_EQ(engine::Format(f), f) << "the format text comes back unchanged";
    }
    EXPECT_FALSE(engine::TryFormat("{1}", 1).has_value());
    EXPECT_FALSE(engine::TryFormat("{0:D2}", 1.5).has_value());  // D applies to integers only
    EXPECT_FALSE(engine::TryFormat("{0:Z}", 1).has_value());
    EXPECT_FALSE(engine::TryFormat("{0:X}", 1).has_value());
    EXPECT_FALSE(engine::TryFormat("{0:N100}", 1).has_value());
    EXPECT_FALSE(engine::TryFormat("{0:0E+0}", 1.0).has_value());
    // The format text also comes back when it can be read but does not suit the type of the
    // argument.
    EXPECT_EQ(engine::Format("{0:D2}", 1.5), "{0:D2}");
}

TEST(Format, ToStringOfOneValue) {
    EXPECT_EQ(engine::ToString(1234567, "N0"), "1,234,567");
    EXPECT_EQ(engine::ToString(0.5, "#,0.###"), "0.5");
    EXPECT_EQ(engine::ToString(2.5f), "2.5");
    EXPECT_EQ(engine::ToString(7, "00"), "07");
    EXPECT_EQ(engine::ToString(1.5, "D2"), "1.5") << "a format that does not apply gives the default text";
    EXPECT_FALSE(engine::TryToString(1.5, "D2").has_value());
    EXPECT_EQ(*engine::TryToString(-3, ""), "-3");
}

}  // namespace
