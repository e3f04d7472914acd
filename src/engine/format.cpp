/*
 * Formats numbers, booleans and strings, either inside a composite text such as "{0,8:N2}" or one
 * at a time. TryFormatArgs parses the braces and passes each argument to FormatValue; numbers go
 * on to FormatNumber, which chooses between a standard letter format and a custom mask. Layout
 * works on Decimal, a digit string with a scale, so rounding and digit placement happen in
 * decimal. A format that cannot be used comes back as nullopt through the whole chain, except in
 * ToString, which falls back to the default format.
 */
#include "engine/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// A number as decimal digits: value = 0.d1 d2 d3 ... x 10^scale. Zero has no digits; trailing
// zeros are always trimmed, so "digits after the point" is simply len - scale.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Where the point stands relative to the first digit: 123.45 is "12345" with scale 3, 0.05 is
    // "5" with scale -1.
    int scale = 0;

    bool IsZero() const { return digits.empty(); }
    // The digit at position p left of the point (1 = units), '0' where the number has none.
    char IntDigit(int p) const {
        // For 1200, stored as "12" with scale 4, p = 4 gives index 0 and '1', while p = 1 gives
        // index 3, past the digits, and so '0'. Positions above the number give '0' too, which is
        // what pads with leading zeros.
        int index = scale - p;
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0';
    }
    // The digit at position k right of the point (1 = tenths).
    char FracDigit(int k) const {
        // For 0.05 the scale is -1, so k = 1 gives index -1 and '0', and k = 2 gives index 0 and
        // '5'.
        int index = scale + k - 1;
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0';
    }
};

void TrimTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Zero has one form only, without sign or scale, so a negative number rounded away to nothing
    // prints no minus.
    if (d.digits.empty()) {
        d.scale = 0;
        d.negative = false;
    }
}

Decimal FromUnsigned(std::uint64_t magnitude, bool negative) {
    Decimal d;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    d.digits.assign(buf, res.ptr);
    // The scale is set before trimming, so the zeros cut from 1200 are still counted in it.
    d.scale = static_cast<int>(d.digits.size());
    d.negative = negative;
    if (magnitude == 0) d.digits.clear();
    TrimTrailingZeros(d);
    return d;
}

Decimal FromSigned(std::int64_t v) {
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude
    // does not fit the signed type.
    std::uint64_t magnitude =
        v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return FromUnsigned(magnitude, v < 0);
}

// The finite double taken to `precision` significant digits, correctly rounded.
Decimal FromDouble(double v, int precision) {
    Decimal d;
    d.negative = std::signbit(v);
    // Negative zero has its sign bit set, so the sign is cleared here.
    if (v == 0) {
        d.negative = false;
        return d;
    }
    char buf[64];
    // Scientific form has one digit before the point, hence precision - 1 after it.
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, precision - 1);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    auto e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') d.digits.push_back(c);
    }
    int exponent = 0;
    auto exp_text = text.substr(e + 1);
    // std::from_chars accepts a minus sign but not a plus sign.
    if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
    // The text has one digit before the point and Decimal has none, hence the extra one: 1.5e+02
    // becomes "15" with scale 3.
    d.scale = exponent + 1;
    TrimTrailingZeros(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void RoundDigits(Decimal& d, int keep) {
    if (d.IsZero()) return;
    // The first digit lies at least one place below the rounding position, so the number is under
    // half a unit and becomes zero: 0.004 to one decimal has keep = -2 + 1 = -1. With keep = 0 the
    // first digit can still round up, as 0.05 to 0.1.
    if (keep < 0) {
        d.digits.clear();
        TrimTrailingZeros(d);
        return;
    }
    if (keep >= static_cast<int>(d.digits.size())) return;
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            // The carry ran past the first digit. 9.99 to one decimal keeps "99", turns it into
            // "00", then gets a leading '1' and scale 2, which reads as 10.
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        }
    }
    TrimTrailingZeros(d);
}

// Rounds to `decimals` digits after the point.
void RoundFixed(Decimal& d, int decimals) { RoundDigits(d, d.scale + decimals); }

// What kind of number an argument is, for the format rules that depend on it.
enum class Kind { Integer, Float, Double };

// Holds one argument: i for signed integers, u when is_unsigned is set, and f for the two floating
// kinds.
struct NumberArg {
    Kind kind;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    bool is_unsigned = false;
    double f = 0;  // float or double value
};

bool IsFinite(const NumberArg& n) { return n.kind == Kind::Integer || std::isfinite(n.f); }

std::string NonFiniteText(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// The digits of a number for fixed-point layouts: integers exactly, doubles at 15 significant
// digits, floats at 7.
Decimal ToDecimal(const NumberArg& n) {
    switch (n.kind) {
        case Kind::Integer:
            return n.is_unsigned ? FromUnsigned(n.u, false) : FromSigned(n.i);
        case Kind::Float:
            // Seven digits hide the noise of widening a float: 0.1f is stored in f as about
            // 0.10000000149 but comes out as 0.1.
            return FromDouble(n.f, 7);
        case Kind::Double:
            return FromDouble(n.f, 15);
    }
    return {};
}

void AppendIntegerPart(std::string& out, const Decimal& d, bool groups) {
    // A number below one has no integer digits of its own and gets a single '0'.
    int count = d.IsZero() ? 0 : std::max(d.scale, 0);
    if (count == 0) {
        out.push_back('0');
        return;
    }
    for (int p = count; p >= 1; --p) {
        out.push_back(d.IntDigit(p));
        // A comma follows a digit when a multiple of three digits remains: in 1234567 after
        // positions 7 and 4, giving 1,234,567.
        if (groups && p > 1 && (p - 1) % 3 == 0) out.push_back(',');
    }
}

std::string FixedLayout(Decimal d, int decimals, bool groups) {
    // Rounding comes before the sign is read, so -0.001 with two decimals gives "0.00" without a
    // minus.
    RoundFixed(d, decimals);
    std::string out;
    if (d.negative) out.push_back('-');
    AppendIntegerPart(out, d, groups);
    if (decimals > 0) {
        out.push_back('.');
        for (int k = 1; k <= decimals; ++k) out.push_back(d.FracDigit(k));
    }
    return out;
}

// General layout of already rounded digits: fixed unless the exponent is out of range.
std::string GeneralLayout(const Decimal& d, int precision) {
    if (d.IsZero()) return "0";
    std::string out;
    if (d.negative) out.push_back('-');
    const int len = static_cast<int>(d.digits.size());
    // The scale is one more than the scientific exponent. 0.0001 has scale -3 and stays fixed,
    // while 0.00001 has scale -4 and becomes "1E-05".
    if (d.scale > precision || d.scale < -3) {
        out.push_back(d.digits[0]);
        if (len > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        int exponent = d.scale - 1;
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        int magnitude = std::abs(exponent);
        if (magnitude < 10) out.push_back('0');
        out.append(std::to_string(magnitude));
        return out;
    }
    if (d.scale <= 0) {
        out.append("0.");
        // A negative scale is the number of zeros between the point and the first digit: one for
        // 0.05.
        out.append(static_cast<std::size_t>(-d.scale), '0');
        out.append(d.digits);
        return out;
    }
    for (int p = d.scale; p >= 1; --p) out.push_back(d.IntDigit(p));
    if (len > d.scale) {
        out.push_back('.');
        out.append(d.digits, static_cast<std::size_t>(d.scale));
    }
    return out;
}

std::string GeneralFormat(const NumberArg& n, int requested) {
    if (n.kind == Kind::Integer) {
        Decimal d = ToDecimal(n);
        if (requested <= 0) {
            // Passing the integer's own length as the precision keeps it out of the exponent form,
            // so every digit is shown.
            return GeneralLayout(d, std::max(d.scale, 1));
        }
        // Fewer digits than the integer has lead to the exponent form: 12345 at precision 3 gives
        // "1.23E+04".
        RoundDigits(d, requested);
        return GeneralLayout(d, requested);
    }
    const bool is_float = n.kind == Kind::Float;
    const int default_precision = is_float ? 7 : 15;
    int precision = requested <= 0 ? default_precision : requested;
    // Asking for more than the default digits first takes 17 (9 for a float), then rounds: 0.1 at
    // precision 17 shows 0.10000000000000001. Precisions above that add no further digits.
    int generated = precision > default_precision ? (is_float ? 9 : 17) : default_precision;
    Decimal d = FromDouble(n.f, generated);
    RoundDigits(d, precision);
    return GeneralLayout(d, precision);
}

// ---- custom masks ----

// Splits a mask into at most three sections on ';' outside quotes and escapes.
std::vector<std::string_view> SplitSections(std::string_view mask) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            // The escaped character is skipped, so "\;" does not split the mask.
            ++i;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(mask.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(mask.substr(start));
    return sections;
}

struct MaskShape {
    int int_places = 0;     // placeholders before the point
    int places = 0;         // all placeholders
    int first_zero = -1;    // index of the first '0', -1 without one
    int last_zero = 0;      // index after the last '0'
    bool groups = false;    // digit groups wanted
    int scale_adjust = 0;   // powers of ten added by '%' and removed by scaling commas
    bool exponent = false;  // scientific masks are not supported
};

// Measures a section before anything is written, because the integer position of the first
// placeholder depends on how many follow it. Quotes and escapes are skipped as in SplitSections.
MaskShape ScanMask(std::string_view mask) {
    MaskShape shape;
    int decimal_pos = -1;
    int comma_pos = -1;  // placeholder count at the last run of commas before the point
    int comma_count = 0;
    char quote = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        char c = mask[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        switch (c) {
            case '\'':
            case '"':
                quote = c;
                break;
            case '\\':
                ++i;
                break;
            case '#':
                ++shape.places;
                break;
            case '0':
                if (shape.first_zero < 0) shape.first_zero = shape.places;
                ++shape.places;
                // Every place up to the last '0' must be shown, even one marked '#': "0.##0" asks
                // for at least three decimals.
                shape.last_zero = shape.places;
                break;
            case '.':
                if (decimal_pos < 0) decimal_pos = shape.places;
                break;
            case ',':
                // Commas before the first placeholder or after the point have no effect.
                if (shape.places > 0 && decimal_pos < 0) {
                    if (comma_pos >= 0) {
                        // Commas with no placeholder between them form one run. When placeholders
                        // came in between, the earlier run stood among the digits, so it asks for
                        // groups and a new run begins.
                        if (comma_pos == shape.places) {
                            ++comma_count;
                            break;
                        }
                        shape.groups = true;
                    }
                    comma_pos = shape.places;
                    comma_count = 1;
                }
                break;
            case '%':
                shape.scale_adjust += 2;
                break;
            case 'E':
            case 'e':
                // An 'e' counts as an exponent only before '0', '+' or '-'; elsewhere it is plain
                // text.
                if (i + 1 < mask.size() && (mask[i + 1] == '0' || mask[i + 1] == '+' || mask[i + 1] == '-')) {
                    shape.exponent = true;
                }
                break;
            default:
                break;
        }
    }
    if (decimal_pos < 0) decimal_pos = shape.places;
    shape.int_places = decimal_pos;
    if (comma_pos >= 0) {
        // A comma run directly before the point, or at the end of the integer places, divides by
        // 1000 per comma: "0,," shows 1234567 as 1. A run further left, as in "#,##0", asks for
        // groups.
        if (comma_pos == decimal_pos) {
            shape.scale_adjust -= 3 * comma_count;
        } else {
            shape.groups = true;
        }
    }
    return shape;
}

std::optional<std::string> CustomFormat(const Decimal& number, std::string_view mask) {
    auto sections = SplitSections(mask);
    // A missing or empty section falls back to the first one.
    auto pick = [&](std::size_t index) {
        return index < sections.size() && !sections[index].empty() ? index : std::size_t{0};
    };
    std::size_t section = number.IsZero() ? pick(2) : number.negative ? pick(1) : 0;

    MaskShape shape;
    Decimal d;
    for (;;) {
        shape = ScanMask(sections[section]);
        if (shape.exponent) return std::nullopt;
        d = number;
        // Scaling only moves the point: with '%', 0.25 goes from scale 0 to 2 and reads as 25.
        // Zero is left alone to keep its scale of 0.
        if (!d.IsZero()) d.scale += shape.scale_adjust;
        RoundFixed(d, shape.places - shape.int_places);
        // A number that rounds to zero starts over with the zero section, if there is one: 0.01
        // under "0.0;-0.0;none" prints "none". The section then equals pick(2), so this happens at
        // most once.
        if (d.IsZero() && section != pick(2) && pick(2) != 0) {
            section = pick(2);
            continue;
        }
        break;
    }

    // Integer places from the first '0' up to the point are mandatory: "#00" needs two, so 7
    // prints as "07".
    const int min_int = shape.first_zero >= 0 && shape.first_zero < shape.int_places
                            ? shape.int_places - shape.first_zero
                            : 0;
    const int min_frac = shape.last_zero > shape.int_places ? shape.last_zero - shape.int_places : 0;
    const int int_count = std::max(d.IsZero() ? 0 : std::max(d.scale, 0), min_int);
    // A negative scale adds the zeros after the point: 0.05 has one digit but needs 1 - (-1) = 2
    // places.
    const int frac_avail = d.IsZero() ? 0 : std::max(0, static_cast<int>(d.digits.size()) - d.scale);
    const int frac_count = std::max(frac_avail, min_frac);

    std::string out;
    // The section for negatives supplies its own sign, so "0;(0)" prints -5 as "(5)". The minus is
    // added only when the first section is used.
    if (d.negative && section == 0) out.push_back('-');

    int next_int = int_count;  // highest integer position not yet written
    auto emit_int = [&](int p) {
        out.push_back(d.IntDigit(p));
        if (shape.groups && p > 1 && (p - 1) % 3 == 0) out.push_back(',');
    };
    // Writes the digits for which the mask has no placeholder: under "0", 123 puts out 1 and 2
    // before the placeholder takes the 3.
    auto emit_leading = [&](int down_to) {
        while (next_int >= down_to && next_int >= 1) emit_int(next_int--);
    };

    std::string_view text = sections[section];
    int placeholder = 0;
    bool point_seen = false;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else {
                out.push_back(c);
            }
            continue;
        }
        switch (c) {
            case '\'':
            case '"':
                quote = c;
                break;
            case '\\':
                if (i + 1 < text.size()) out.push_back(text[++i]);
                break;
            case '#':
            case '0':
                if (placeholder < shape.int_places) {
                    int p = shape.int_places - placeholder;
                    emit_leading(p + 1);
                    // Positions above int_count are passed over, so "###" prints 5 as a single
                    // digit.
                    if (p <= next_int) emit_int(next_int--);
                } else {
                    int k = placeholder - shape.int_places + 1;
                    if (k <= frac_count) out.push_back(d.FracDigit(k));
                }
                ++placeholder;
                break;
            case '.':
                if (!point_seen) {
                    point_seen = true;
                    // Puts out the integer digits still waiting, as under ".00", where no
                    // placeholder precedes the point: 12.5 gives "12.50".
                    emit_leading(1);
                    // No point is written when no decimals follow: "0.##" prints 3 as "3".
                    if (frac_count > 0) out.push_back('.');
                }
                break;
            case ',':
                break;
            default:
                // This also writes the '%' sign itself, whose scaling was applied earlier.
                out.push_back(c);
                break;
        }
    }
    // A mask without placeholders or point shows no digits at all.
    return out;
}

// ---- one value ----

struct StandardSpec {
    char letter = 0;     // upper case
    int precision = -1;  // -1 when omitted
};

// A standard format is one letter and up to two digits; anything else is a custom mask.
std::optional<StandardSpec> ParseStandard(std::string_view format, bool& malformed) {
    malformed = false;
    if (format.empty()) return std::nullopt;
    char c = format[0];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter) return std::nullopt;
    std::string_view rest = format.substr(1);
    if (!std::all_of(rest.begin(), rest.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        return std::nullopt;
    }
    // A letter with three or more digits, such as "N123", is an error and not a mask, so the flag
    // tells the caller not to try it as one.
    if (rest.size() > 2) {
        malformed = true;
        return std::nullopt;
    }
    StandardSpec spec;
    spec.letter = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    if (!rest.empty()) {
        spec.precision = 0;
        for (char ch : rest) spec.precision = spec.precision * 10 + (ch - '0');
    }
    return spec;
}

std::optional<std::string> FormatNumber(const NumberArg& n, std::string_view format) {
    bool malformed = false;
    auto spec = ParseStandard(format, malformed);
    if (malformed) return std::nullopt;
    if (spec) {
        switch (spec->letter) {
            case 'D': {
                if (n.kind != Kind::Integer) return std::nullopt;
                Decimal d = ToDecimal(n);
                std::string out;
                if (d.negative) out.push_back('-');
                // The precision is a minimum digit count without the sign: -42 with "D5" gives
                // "-00042".
                int count = std::max({d.IsZero() ? 1 : d.scale, spec->precision, 1});
                for (int p = count; p >= 1; --p) out.push_back(d.IntDigit(p));
                return out;
            }
            case 'N':
            case 'F':
                if (!IsFinite(n)) return NonFiniteText(n.f);
                return FixedLayout(ToDecimal(n), spec->precision < 0 ? 2 : spec->precision,
                                   spec->letter == 'N');
            case 'G':
                if (!IsFinite(n)) return NonFiniteText(n.f);
                return GeneralFormat(n, spec->precision);
            // Another letter, alone or with up to two digits, fails instead of being printed as
            // mask text.
            default:
                return std::nullopt;
        }
    }
    // Must come before ToDecimal, since FromDouble expects a finite number with an exponent in its
    // text.
    if (!IsFinite(n)) return NonFiniteText(n.f);
    if (format.empty()) return GeneralFormat(n, -1);
    return CustomFormat(ToDecimal(n), format);
}

std::optional<std::string> FormatValue(const FormatArg& arg, std::string_view format) {
    return std::visit(
        [&](const auto& v) -> std::optional<std::string> {
            using T = std::decay_t<decltype(v)>;
            // Strings and booleans ignore the format, so even a malformed one does not make them
            // fail.
            if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, bool>) {
                return std::string(v ? "True" : "False");
            } else {
                NumberArg n{};
                if constexpr (std::is_same_v<T, std::int64_t>) {
                    n.kind = Kind::Integer;
                    n.i = v;
                } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                    n.kind = Kind::Integer;
                    n.u = v;
                    n.is_unsigned = true;
                } else if constexpr (std::is_same_v<T, float>) {
                    n.kind = Kind::Float;
                    n.f = v;
                } else {
                    n.kind = Kind::Double;
                    n.f = v;
                }
                return FormatNumber(n, format);
            }
        },
        arg.value());
}

// Both limits are exclusive, so 999,999 is the largest index or width accepted.
constexpr int kMaxIndex = 1'000'000;
constexpr int kMaxWidth = 1'000'000;

}  // namespace

// Makes one pass with the cursor i, which the helper lambdas advance too. A failure anywhere
// discards the text built so far.
std::optional<std::string> TryFormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t i = 0;
    const std::size_t n = format.size();
    auto skip_spaces = [&] {
        while (i < n && format[i] == ' ') ++i;
    };
    auto read_number = [&](int limit) -> std::optional<int> {
        if (i >= n || format[i] < '0' || format[i] > '9') return std::nullopt;
        int value = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            value = value * 10 + (format[i] - '0');
            // Checking after each digit keeps the value far below int overflow, however long the
            // digit run is.
            if (value >= limit) return std::nullopt;
            ++i;
        }
        return value;
    };
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        ++i;
        auto index = read_number(kMaxIndex);
        if (!index) return std::nullopt;
        skip_spaces();
        int width = 0;
        bool left = false;
        if (i < n && format[i] == ',') {
            ++i;
            skip_spaces();
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            auto w = read_number(kMaxWidth);
            if (!w) return std::nullopt;
            width = *w;
            skip_spaces();
        }
        std::string spec;
        if (i < n && format[i] == ':') {
            ++i;
            for (;;) {
                if (i >= n) return std::nullopt;
                char f = format[i];
                if (f == '}') {
                    // Doubled braces are taken first, from left to right: in "{0:N2}}}" the first
                    // two closing braces become part of the format, which is then "N2}", and the
                    // third ends the item.
                    if (i + 1 < n && format[i + 1] == '}') {
                        spec.push_back('}');
                        i += 2;
                        continue;
                    }
                    break;
                }
                if (f == '{') {
                    if (i + 1 < n && format[i + 1] == '{') {
                        spec.push_back('{');
                        i += 2;
                        continue;
                    }
                    return std::nullopt;
                }
                spec.push_back(f);
                ++i;
            }
        }
        if (i >= n || format[i] != '}') return std::nullopt;
        ++i;
        if (static_cast<std::size_t>(*index) >= args.size()) return std::nullopt;
        auto text = FormatValue(args[static_cast<std::size_t>(*index)], spec);
        if (!text) return std::nullopt;
        // The width is a minimum counted in bytes. Longer text is not cut, and the comparison
        // keeps the unsigned subtraction from wrapping.
        std::size_t pad = static_cast<std::size_t>(width) > text->size() ? width - text->size() : 0;
        if (!left) out.append(pad, ' ');
        out.append(*text);
        if (left) out.append(pad, ' ');
    }
    return out;
}

std::optional<std::string> TryToString(const FormatArg& value, std::string_view format) {
    return FormatValue(value, format);
}

std::string ToString(const FormatArg& value, std::string_view format) {
    if (auto s = FormatValue(value, format)) return std::move(*s);
    // An empty format succeeds for each argument type, so the result can be dereferenced without a
    // check.
    return *FormatValue(value, {});
}

}  // namespace engine
