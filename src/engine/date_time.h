#pragma once

// A calendar date and time of day with the custom date patterns of the original runtime,
// invariant culture:
//   FormatDateTime(t, "yyyy.MM.dd  hh:mmtt")  -> "2024.03.15  02:05PM"
//   ParseDateTimeExact("2024-03-15 14:05", "yyyy-MM-dd HH:mm")
// Pattern letters: yyyy (four-digit year), yy (two), y; MM, M (month); dd, d (day); HH, H (24-hour);
// hh, h (12-hour, 12 for midnight and noon); mm, m (minute); ss, s (second); tt ("AM"/"PM"), t
// ("A"/"P"); '...' and "..." quoted literals; "\x" escapes; "%x" a lone letter. Other characters
// are literal. Longer letter runs than listed are an error.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // Year 1..9999, month, day within its month, hour, minute, second and millisecond in range.
    bool IsValid() const;
    // Whole days from 1970-01-01 (negative before it), ignoring the time of day.
    std::int64_t DayNumber() const;
    // Seconds from 1970-01-01 00:00:00 of the same clock (no time zone is applied).
    std::int64_t ToEpochSeconds() const;
    static DateTime FromEpochSeconds(std::int64_t seconds);

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The current local date and time: the system's local clock unless a source is installed.
DateTime LocalNow();
// Installs the clock LocalNow reads (tests, replays); an empty function restores the system clock.
void SetLocalNowSource(std::function<DateTime()> source);

// Pattern formatting; nullopt for a malformed pattern or an invalid date.
std::optional<std::string> TryFormatDateTime(const DateTime& t, std::string_view pattern);
// As above; a malformed pattern or invalid date gives the empty text.
std::string FormatDateTime(const DateTime& t, std::string_view pattern);

// Reads `text` that must match the pattern exactly (fixed digit counts for doubled letters, one or
// two digits for single ones, literals as written); nullopt when it does not or the date is invalid.
std::optional<DateTime> ParseDateTimeExact(std::string_view text, std::string_view pattern);

}  // namespace engine
