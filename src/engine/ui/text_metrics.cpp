/*
 * Converts between UTF-8 and code points and lays out text with a fixed width rule. Measure and
 * Wrap share one path: cut at '\n', Decode the piece, then add up its glyphs with LineWidth; Wrap
 * also turns each line back into bytes with Encode. Working on code points keeps a break from
 * splitting a multi-byte character. No state is kept between calls.
 */
#include "engine/ui/text_metrics.h"

#include <algorithm>

namespace engine::ui {

float TextMetrics::Advance(char32_t cp, int font_size) {
    return cp < 0x80 ? font_size * 0.5f : static_cast<float>(font_size);
}

std::vector<char32_t> TextMetrics::Decode(std::string_view s) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte tell how many continuation bytes follow; 4 marks a byte
        // that cannot start a sequence, such as a stray continuation byte.
        std::size_t extra = b < 0x80           ? 0
                            : (b >> 5) == 0x6  ? 1
                            : (b >> 4) == 0xE  ? 2
                            : (b >> 3) == 0x1E ? 3
                                               : 4;
        bool ok = extra < 4 && i + extra < s.size();
        // The mask strips the length bits: E2 82 AC starts as 2, then grows to 0x82 and 0x20AC.
        char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);  // one replacement per bad byte
            // Skipping a single byte lets decoding resume at the next valid lead byte; E2 82 at
            // the end of the input yields two replacements.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// Replacements made by Decode come out as EF BF BD, so invalid input is not restored byte for
// byte.
std::string TextMetrics::Encode(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t cp : cps) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {
float LineWidth(const std::vector<char32_t>& line, int font_size, float spacing_x) {
    float w = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // An undecodable byte is measured as one narrow glyph.
        w += line[i] == 0xFFFD ? font_size * 0.5f : TextMetrics::Advance(line[i], font_size);
        // Spacing goes between glyphs only: "abc" at size 20 with spacing 2 is 34 wide.
        if (i + 1 < line.size()) w += spacing_x;
    }
    return w;
}
}  // namespace

TextSize TextMetrics::Measure(std::string_view plain, int font_size, float spacing_x, float spacing_y) {
    if (plain.empty()) return {};
    TextSize size;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = plain.find('\n', start);
        auto line =
            Decode(plain.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        size.width = std::max(size.width, LineWidth(line, font_size, spacing_x));
        ++lines;
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    // A trailing '\n' counts as one more line: "a\n" at size 20 with spacing 4 is 2 * 20 + 4 = 44
    // high.
    size.height = lines * static_cast<float>(font_size) + (lines - 1) * spacing_y;
    return size;
}

std::vector<std::string> TextMetrics::Wrap(std::string_view plain, int font_size, float spacing_x,
                                           float max_width) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = plain.find('\n', start);
        auto cps =
            Decode(plain.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (max_width <= 0.0f) {
            out.push_back(Encode(cps));
        } else {
            std::vector<char32_t> line;
            std::size_t i = 0;
            while (i < cps.size()) {
                line.push_back(cps[i]);
                // The size check leaves at least one glyph on a line, so a glyph wider than the
                // limit cannot stall the loop.
                if (line.size() > 1 && LineWidth(line, font_size, spacing_x) > max_width) {
                    line.pop_back();
                    // Prefer breaking after the last space on the line.
                    auto space = std::find(line.rbegin(), line.rend(), U' ');
                    if (space != line.rend()) {
                        std::size_t keep =
                            static_cast<std::size_t>(line.rend() - space);  // up to and including the space
                        // Rewinds to the glyph after the space. For "ab cd" at size 20, no spacing
                        // and limit 40, the d overflows at i = 4; keep is 3, i becomes 3, "ab" is
                        // written and the next line starts at c.
                        i -= line.size() - keep;
                        line.resize(keep - 1);
                    }
                    out.push_back(Encode(line));
                    line.clear();
                    // Skips ++i, because i already points at the first glyph of the next line.
                    continue;
                }
                ++i;
            }
            // An empty paragraph still gives an empty line, so empty text wraps to one string
            // although Measure gives it no height.
            out.push_back(Encode(line));
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

}  // namespace engine::ui
