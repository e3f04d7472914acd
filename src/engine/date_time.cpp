/*
 * Turns calendar dates into text and back under a small pattern language, and converts them to and
 * from day and second counts. Writing and reading both split the pattern with Tokenize, so a
 * pattern it rejects fails in either direction. The day arithmetic rests on DaysFromCivil and its
 * inverse CivilFromDays. The current time comes from a replaceable function guarded by a mutex,
 * with the system clock as the fallback.
 */
#include "engine/date_time.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month indexes the table directly, so it must already be 1..12; IsValid checks the month
// first for this reason.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date (era arithmetic over 400-year cycles).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end of a year.
    y -= m <= 2;
    // Subtracting 399 makes the truncating division round down for negative years: y = -1 gives
    // era -1 and year 399 within it.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Five months from March span 153 days, which gives the month starts without a table: March 1
    // is day 0, January 1 is (153 * 10 + 2) / 5 = 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant moves day 0 to 1970-01-01. That date has era 4, yoe 369 and doy 306, so 584388
    // + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 gives year 399, while without it 146000 / 365 would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so they get one year back.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

std::mutex g_now_mutex;
std::function<DateTime()> g_now_source;

DateTime SystemLocalNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    DateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = std::min(tm.tm_sec, 59);  // a leap second reads as :59
    // The remainder has the sign of the count, so before 1970 a value of -1 becomes 999.
    t.millisecond = static_cast<int>(ms < 0 ? ms + 1000 : ms);
    return t;
}

// One token of a pattern: a run of one pattern letter, or literal text.
struct Token {
    char letter = 0;  // 0 for literal text
    int count = 0;
    std::string literal;
};

// A field of one or two digits: two when the pattern letter is doubled.
std::string Number(int value, int letters) {
    return letters == 2 ? fmt::format("{:02}", value) : fmt::format("{}", value);
}

bool IsPatternLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 't';
}

int MaxRun(char letter) { return letter == 'y' ? 4 : 2; }

// Splits a pattern into tokens; nullopt when a letter run is longer than supported or a quote
// is not closed.
std::optional<std::vector<Token>> Tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    // Neighbouring literal characters share one token, whether they came from quotes, escapes or
    // plain text.
    auto literal = [&](char c) {
        if (tokens.empty() || tokens.back().letter != 0) tokens.push_back(Token{});
        tokens.back().literal.push_back(c);
    };
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'' || c == '"') {
            // The closing quote must be the same character as the opening one, so the other kind
            // can stand inside. A backslash between quotes is ordinary text.
            std::size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            for (std::size_t k = i + 1; k < end; ++k) literal(pattern[k]);
            i = end + 1;
        } else if (c == '\\') {
            if (i + 1 >= pattern.size()) return std::nullopt;
            literal(pattern[i + 1]);
            i += 2;
        } else if (c == '%') {
            ++i;  // "%d": the letter that follows stands alone
        } else if (IsPatternLetter(c)) {
            std::size_t j = i;
            while (j < pattern.size() && pattern[j] == c) ++j;
            int count = static_cast<int>(j - i);
            // Runs are refused, not shortened: "MMM" and "yyy" both fail the whole pattern.
            if (count > MaxRun(c) || (c == 'y' && count == 3)) return std::nullopt;
            tokens.push_back(Token{c, count, {}});
            i = j;
        } else {
            literal(c);
            ++i;
        }
    }
    return tokens;
}

}  // namespace

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
           second >= 0 && second <= 59 && millisecond >= 0 && millisecond <= 999;
}

std::int64_t DateTime::DayNumber() const { return DaysFromCivil(year, month, day); }

std::int64_t DateTime::ToEpochSeconds() const {
    // Milliseconds are dropped, so a round trip through FromEpochSeconds comes back with zero
    // milliseconds.
    return DayNumber() * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromEpochSeconds(std::int64_t seconds) {
    // Rounds down for negative input so that the rest stays in 0..86399: -1 gives day -1 and rest
    // 86399, which is 1969-12-31 23:59:59.
    std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    std::int64_t rest = seconds - days * 86400;
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

DateTime LocalNow() {
    std::function<DateTime()> source;
    {
        std::lock_guard lock(g_now_mutex);
        // The function is copied under the lock and called after it is released, so a source may
        // itself call SetLocalNowSource without a deadlock.
        source = g_now_source;
    }
    return source ? source() : SystemLocalNow();
}

void SetLocalNowSource(std::function<DateTime()> source) {
    std::lock_guard lock(g_now_mutex);
    g_now_source = std::move(source);
}

std::optional<std::string> TryFormatDateTime(const DateTime& t, std::string_view pattern) {
    if (!t.IsValid()) return std::nullopt;
    auto tokens = Tokenize(pattern);
    if (!tokens) return std::nullopt;
    std::string out;
    for (const Token& tok : *tokens) {
        const int n = tok.count;
        switch (tok.letter) {
            case 0:
                out += tok.literal;
                break;
            case 'y':
                if (n == 4) {
                    out += fmt::format("{:04}", t.year);
                } else if (n == 2) {
                    out += fmt::format("{:02}", t.year % 100);
                } else {
                    out += fmt::format("{}", t.year % 100);
                }
                break;
            case 'M':
                out += Number(t.month, n);
                break;
            case 'd':
                out += Number(t.day, n);
                break;
            case 'H':
                out += Number(t.hour, n);
                break;
            case 'h': {
                // Hours 0 and 12 both show as 12, and 14 shows as 2.
                int h = t.hour % 12 == 0 ? 12 : t.hour % 12;
                out += Number(h, n);
                break;
            }
            case 'm':
                out += Number(t.minute, n);
                break;
            case 's':
                out += Number(t.second, n);
                break;
            case 't':
                out += t.hour < 12 ? (n == 2 ? "AM" : "A") : (n == 2 ? "PM" : "P");
                break;
        }
    }
    return out;
}

std::string FormatDateTime(const DateTime& t, std::string_view pattern) {
    auto s = TryFormatDateTime(t, pattern);
    // An empty pattern also gives empty text; a caller that must tell this from a failure needs
    // TryFormatDateTime.
    return s ? std::move(*s) : std::string();
}

// Walks the tokens with one cursor over the text. Fields the pattern does not mention keep the
// DateTime defaults, so "HH:mm" yields a time on January 1 of year 1.
std::optional<DateTime> ParseDateTimeExact(std::string_view text, std::string_view pattern) {
    auto tokens = Tokenize(pattern);
    if (!tokens) return std::nullopt;
    std::size_t pos = 0;
    // Reads min..max decimal digits.
    auto digits = [&](int min, int max) -> std::optional<int> {
        int value = 0;
        int count = 0;
        while (count < max && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++count;
        }
        if (count < min) return std::nullopt;
        return value;
    };
    DateTime t;
    // Hours and the AM/PM mark are held back, -1 meaning not seen, because they may come in any
    // order and are combined only after the loop.
    int hour12 = -1;
    int hour24 = -1;
    int pm = -1;
    for (const Token& tok : *tokens) {
        const int n = tok.count;
        if (tok.letter == 0) {
            // The cursor moves only past matched text, so pos stays within the text and substr
            // cannot throw.
            if (text.substr(pos, tok.literal.size()) != tok.literal) return std::nullopt;
            pos += tok.literal.size();
            continue;
        }
        if (tok.letter == 't') {
            std::string_view am = n == 2 ? "AM" : "A";
            std::string_view pmt = n == 2 ? "PM" : "P";
            if (text.substr(pos, am.size()) == am) {
                pm = 0;
                pos += am.size();
            } else if (text.substr(pos, pmt.size()) == pmt) {
                pm = 1;
                pos += pmt.size();
            } else {
                return std::nullopt;
            }
            continue;
        }
        // A single letter takes two digits when it can: "Hm" reads "123" as hour 12, minute 3.
        const int min = n == 1 ? 1 : n;
        const int max = n == 1 ? 2 : n;
        auto v = digits(min, max);
        if (!v) return std::nullopt;
        switch (tok.letter) {
            case 'y':
                // Two-digit years fall in 1930..2029.
                t.year = n == 4 ? *v : (*v < 30 ? 2000 + *v : 1900 + *v);
                break;
            case 'M':
                t.month = *v;
                break;
            case 'd':
                t.day = *v;
                break;
            case 'H':
                hour24 = *v;
                break;
            case 'h':
                hour12 = *v;
                break;
            case 'm':
                t.minute = *v;
                break;
            case 's':
                t.second = *v;
                break;
        }
    }
    if (pos != text.size()) return std::nullopt;
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12) return std::nullopt;
        // 12 % 12 is 0, so 12 AM becomes 0 and 12 PM becomes 12. Without a mark the hour counts as
        // morning.
        t.hour = hour12 % 12 + (pm == 1 ? 12 : 0);
        // A pattern with both hour forms needs them to agree, so 02 PM goes only with 14.
        if (hour24 >= 0 && hour24 != t.hour) return std::nullopt;
    } else if (hour24 >= 0) {
        t.hour = hour24;
        // The mark does not shift a 24-hour value but must match it: 14 with AM fails.
        if (pm >= 0 && (t.hour >= 12) != (pm == 1)) return std::nullopt;
    }
    if (!t.IsValid()) return std::nullopt;
    return t;
}

}  // namespace engine
