#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/color.h"

namespace engine::ui {

// One stretch of label text with the same look.
struct TextRun {
    std::string text;
    Color color = Color::White();  // the label's colour unless a colour tag is open
    bool bold = false;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Label markup:
//   [rrggbb] / [rrggbbaa]  push a colour (hex, either case), [-] pop back to the previous one;
//   [b] ... [/b]           bold.
// Brackets that do not form one of these tags are plain text. Unbalanced closing tags are ignored.
// Adjacent text with the same look is merged into one run; empty runs are dropped.
std::vector<TextRun> ParseMarkup(std::string_view text, Color base = Color::White());

// The text without any of the tags above.
std::string StripMarkup(std::string_view text);

}  // namespace engine::ui
