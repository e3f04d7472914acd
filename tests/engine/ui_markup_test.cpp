/*
 * Checks how inline tags are stripped from text or turned into coloured and bold runs, and how
 * text is measured and broken into lines. The strip cases form a table that one parameterised test
 * runs through, so a new case needs only a new entry. The other tests call the parser and the
 * metrics directly; they need no world or frame, as the results depend on the arguments alone.
 */
#include <gtest/gtest.h>

#include "engine/ui/markup.h"
#include "engine/ui/text_metrics.h"

namespace ui = engine::ui;

namespace {

struct StripCase {
    const char* input;
    const char* plain;
};

class MarkupStrip : public testing::TestWithParam<StripCase> {};

TEST_P(MarkupStrip, StripsOnlyKnownTags) { EXPECT_EQ(ui::StripMarkup(GetParam().input), GetParam().plain); }

// Closers are removed even when nothing is open. That is why "[gg0000]no[-]" keeps its opener,
// which is not a valid colour, yet loses its "[-]".
INSTANTIATE_TEST_SUITE_P(Table, MarkupStrip,
                         testing::Values(StripCase{"plain", "plain"}, StripCase{"", ""},
                                         StripCase{"[ff0000]red[-] rest", "red rest"},
                                         StripCase{"[FF00aa80]alpha[-]", "alpha"},
                                         StripCase{"[b]1[/b].50", "1.50"},
                                         StripCase{"[ff0000][b]x[/b][-]", "x"},
                                         StripCase{"[00ff00]a[0000ff]b[-]c[-]d", "abcd"},
                                         StripCase{"[gg0000]no[-]", "[gg0000]no"},  // not hex: literal
                                         StripCase{"[ff00]short", "[ff00]short"},   // wrong length: literal
                                         StripCase{"a[b", "a[b"},                   // unterminated bracket
                                         StripCase{"[-][/b]extra closers", "extra closers"},
                                         StripCase{"[i]kept[/i]", "[i]kept[/i]"},  // unknown tags stay text
                                         StripCase{"[ffffff]강화 성공[-]", "강화 성공"}));

TEST(MarkupParse, ColourStackAndBold) {
    const ui::Color base = ui::Color::Gray();
    auto runs = ui::ParseMarkup("a[ff0000]b[b]c[00ff00]d[-]e[/b][-]f", base);
    const ui::Color red = ui::Color::FromBytes(255, 0, 0);
    const ui::Color green = ui::Color::FromBytes(0, 255, 0);
    // Each "[-]" returns to the colour before it, so "e" is red again after green. Bold is kept
    // apart from the colours: it is still on for "d" and "e" and ends only at "[/b]".
    std::vector<ui::TextRun> expected{
        {"a", base, false}, {"b", red, false}, {"c", red, true},
        {"d", green, true}, {"e", red, true},  {"f", base, false},
    };
    EXPECT_EQ(runs, expected);
}

TEST(MarkupParse, MergesNeighboursWithTheSameLookAndReadsAlpha) {
    // The empty bold pair leaves no run and does not split "xy"; the final "[-]" has no text after
    // it and adds no run either.
    auto runs = ui::ParseMarkup("x[b][/b]y[11223344]z[-]");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "xy");
    EXPECT_EQ(runs[1].color, ui::Color::FromBytes(0x11, 0x22, 0x33, 0x44));
    EXPECT_TRUE(ui::ParseMarkup("").empty());
}

TEST(TextMetrics, MeasuresNarrowWideSpacingAndLines) {
    // 3 narrow glyphs at size 20: 3 * 10 + 2 gaps * 2.
    EXPECT_EQ(ui::TextMetrics::Measure("abc", 20, 2.0f, 0.0f), (ui::TextSize{34.0f, 20.0f}));
    // Hangul glyphs are full width.
    EXPECT_EQ(ui::TextMetrics::Measure("강화", 20, 0.0f, 0.0f), (ui::TextSize{40.0f, 20.0f}));
    // Two lines, the widest decides; spacing_y between lines.
    EXPECT_EQ(ui::TextMetrics::Measure("ab\nabcd", 10, 0.0f, 3.0f), (ui::TextSize{20.0f, 23.0f}));
    // Empty text has no height, not the height of one empty line.
    EXPECT_EQ(ui::TextMetrics::Measure("", 10, 0.0f, 3.0f), (ui::TextSize{0.0f, 0.0f}));
    // Broken UTF-8 is measured, not rejected.
    EXPECT_EQ(ui::TextMetrics::Measure("\xE0\x80", 10, 0.0f, 0.0f).width, 10.0f);
}

TEST(TextMetrics, WrapsAtSpacesThenBetweenGlyphs) {
    using V = std::vector<std::string>;
    // A narrow glyph is 5 wide at size 10, so all seven need 35 and exceed 30; the space at the
    // break is dropped.
    EXPECT_EQ(ui::TextMetrics::Wrap("aaa bbb", 10, 0.0f, 30.0f), (V{"aaa", "bbb"}));
    // Four glyphs fill the 20 exactly and still fit.
    EXPECT_EQ(ui::TextMetrics::Wrap("aaaaaa", 10, 0.0f, 20.0f), (V{"aaaa", "aa"}));
    // Each glyph is 10 wide against a limit of 5: a line takes at least one glyph, however narrow
    // the limit.
    EXPECT_EQ(ui::TextMetrics::Wrap("강화강", 10, 0.0f, 5.0f), (V{"강", "화", "강"}));
    EXPECT_EQ(ui::TextMetrics::Wrap("a\nb", 10, 0.0f, 0.0f), (V{"a", "b"}));
}

}  // namespace
