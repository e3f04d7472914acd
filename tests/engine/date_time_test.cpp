/*
 * Tests the formatting, exact parsing and calendar arithmetic of DateTime with tables of patterns
 * and fixed dates. Bad input is expected to give no value, or an empty text from FormatDateTime.
 * The last test replaces the source of the local time and then installs an empty one, which brings
 * back a real clock for whatever runs later.
 */
#include <gtest/gtest.h>

#include "engine/date_time.h"

namespace {

using engine::DateTime;

// Fills the fields by position without a check, so tests can also build invalid dates such as
// month 13.
DateTime At(int y, int mo, int d, int h, int mi, int s = 0) { return DateTime{y, mo, d, h, mi, s, 0}; }

TEST(DateTimeFormat, PatternTable) {
    struct Case {
        DateTime t;
        const char* pattern;
        const char* expected;
    };
    // Midnight and noon both show as 12 on the 12-hour clock: 00:07 becomes 12:07AM and 12:00
    // becomes 12:00PM. Quotes and a backslash make letters literal.
    const Case cases[] = {
        {At(2024, 3, 15, 14, 5), "yyyy.MM.dd  hh:mmtt", "2024.03.15  02:05PM"},
        {At(2024, 3, 15, 0, 7), "yyyy.MM.dd  hh:mmtt", "2024.03.15  12:07AM"},
        {At(2024, 12, 1, 12, 0), "yyyy.MM.dd  hh:mmtt", "2024.12.01  12:00PM"},
        {At(2024, 3, 15, 11, 59), "hh:mmtt", "11:59AM"},
        {At(2024, 3, 15, 14, 5), "yyyy-MM-dd HH:mm", "2024-03-15 14:05"},
        {At(2024, 3, 15, 0, 0), "yyyy-MM-dd HH:mm", "2024-03-15 00:00"},
        {At(2024, 3, 15, 14, 5, 9), "yyyy-MM-dd HH:mm:ss", "2024-03-15 14:05:09"},
        {At(2009, 1, 2, 3, 4, 5), "M/d/yy h:m:s t", "1/2/09 3:4:5 A"},
        {At(987, 6, 7, 8, 9), "yyyy", "0987"},
        {At(2024, 3, 15, 14, 5), "'Day' dd \\y", "Day 15 y"},
        {At(2024, 3, 15, 14, 5), "%d", "15"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::FormatDateTime(c.t, c.pattern), c.expected) << c.pattern;
    }
}

TEST(DateTimeFormat, BadPatternOrDateGivesNothing) {
    EXPECT_FALSE(engine::TryFormatDateTime(At(2024, 1, 1, 0, 0), "yyyyy").has_value());
    EXPECT_FALSE(engine::TryFormatDateTime(At(2024, 1, 1, 0, 0), "MMM").has_value());
    EXPECT_FALSE(engine::TryFormatDateTime(At(2024, 1, 1, 0, 0), "'open").has_value());
    EXPECT_FALSE(engine::TryFormatDateTime(At(2023, 2, 29, 0, 0), "yyyy").has_value());
    EXPECT_EQ(engine::FormatDateTime(At(2024, 13, 1, 0, 0), "yyyy"), "");
}

TEST(DateTimeParse, ExactPatterns) {
    auto t = engine::ParseDateTimeExact("2024-03-15 14:05", "yyyy-MM-dd HH:mm");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(*t, At(2024, 3, 15, 14, 5));

    auto twelve = engine::ParseDateTimeExact("2024.03.15  12:07AM", "yyyy.MM.dd  hh:mmtt");
    ASSERT_TRUE(twelve.has_value());
    EXPECT_EQ(twelve->hour, 0);
    auto pm = engine::ParseDateTimeExact("2024.03.15  02:05PM", "yyyy.MM.dd  hh:mmtt");
    ASSERT_TRUE(pm.has_value());
    EXPECT_EQ(pm->hour, 14);

    const char* rejected[] = {
        "2024-3-15 14:05",   // month needs two digits
        "2024-02-30 10:00",  // no such day
        "2023-02-29 10:00",  // not a leap year
        "2024-03-15 24:00",  // hour out of range
        "2024-03-15 14:60",
        "2024-03-15 14:05 ",  // trailing text
        "2024-03-15 14:5",   "2024-03-15T14:05", "", "abcd-ef-gh ij:kl",
    };
    for (const char* text : rejected) {
        EXPECT_FALSE(engine::ParseDateTimeExact(text, "yyyy-MM-dd HH:mm").has_value()) << text;
    }
    EXPECT_TRUE(engine::ParseDateTimeExact("2024-02-29 23:59", "yyyy-MM-dd HH:mm").has_value());
    // hh takes hours of the 12-hour clock, so 13 is refused even beside PM.
    EXPECT_FALSE(engine::ParseDateTimeExact("13:00PM", "hh:mmtt").has_value());
}

TEST(DateTime, DayNumbersAndEpochSeconds) {
    EXPECT_EQ(At(1970, 1, 1, 0, 0).DayNumber(), 0);
    // The 54 years since 1970 hold 13 leap days: 54 * 365 + 13 = 19723. Another 31 + 29 + 14 = 74
    // days lead to 15 March, and the time of day does not count.
    EXPECT_EQ(At(2024, 3, 15, 23, 59).DayNumber(), 19797);
    EXPECT_EQ(At(1969, 12, 31, 0, 0).DayNumber(), -1);
    // 2000 is a leap year because 400 divides it, so 29 February lies between the two dates.
    EXPECT_EQ(At(2000, 3, 1, 0, 0).DayNumber() - At(2000, 2, 28, 0, 0).DayNumber(), 2);

    EXPECT_EQ(DateTime::FromEpochSeconds(0), At(1970, 1, 1, 0, 0));
    // Division has to round down here: rounding toward zero would put -1 on day 0, while it
    // belongs to day -1 at second 86399.
    EXPECT_EQ(DateTime::FromEpochSeconds(-1), At(1969, 12, 31, 23, 59, 59));
    const DateTime t = At(2031, 7, 9, 6, 30, 15);
    EXPECT_EQ(DateTime::FromEpochSeconds(t.ToEpochSeconds()), t);
}

TEST(DateTime, LocalNowSourceCanBeInstalled) {
    engine::SetLocalNowSource([] { return At(2025, 1, 2, 3, 4, 5); });
    EXPECT_EQ(engine::LocalNow(), At(2025, 1, 2, 3, 4, 5));
    engine::SetLocalNowSource({});
    EXPECT_TRUE(engine::LocalNow().IsValid());
    EXPECT_GE(engine::LocalNow().year, 2024);
}

}  // namespace
