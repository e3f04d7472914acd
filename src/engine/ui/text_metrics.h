#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct TextSize {
    float width = 0.0f;
    float height = 0.0f;
    friend bool operator==(const TextSize&, const TextSize&) = default;
};

// The headless font metric. Fonts draw nothing here, so text is measured with a fixed rule that
// tests can compute by hand:
//   - an ASCII code point advances font_size / 2, any other code point (Hangul, kana, ...) font_size;
//   - spacing_x is added between neighbouring glyphs of a line;
//   - a line is font_size high, spacing_y is added between lines;
//   - bold does not change the advance.
// Lines are split at '\n'. Invalid UTF-8 bytes count as one narrow glyph each.
struct TextMetrics {
    static float Advance(char32_t code_point, int font_size);
    static std::vector<char32_t> Decode(std::string_view utf8);
    static std::string Encode(const std::vector<char32_t>& code_points);

    // Measures plain text (markup already stripped).
    static TextSize Measure(std::string_view plain, int font_size, float spacing_x, float spacing_y);

    // Breaks plain text into lines no wider than max_width (max_width <= 0: no limit). Breaks after
    // the last space that fits when there is one, otherwise between glyphs; a glyph wider than the
    // limit still takes a line of its own.
    static std::vector<std::string> Wrap(std::string_view plain, int font_size, float spacing_x,
                                         float max_width);
};

}  // namespace engine::ui
