/*
 * Checks the geometry and text layout of widgets, panels, roots and labels, reading results
 * straight after the setters: the world serves only to create objects and no frame is run. Rects
 * are left, bottom, right, top with y up. The label tests work in two ways: some compare with
 * sizes worked out by hand, others with what the text metric's own wrap and measure give for the
 * same text, so a label that takes a shorter route to its layout must still agree with the metric.
 */
#include <gtest/gtest.h>

#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/widget.h"
#include "engine/world.h"

namespace {

namespace ui = engine::ui;

class WidgetTest : public testing::Test {
protected:
    engine::World world;
};

// The pivot names the point of the rect that lies on the object's origin, so a 40 x 20 widget runs
// from -40 to 0 in x with BottomRight. In the world that is doubled by the parent's scale and
// moved to the origin: x from 120 - 80 to 120, y from 50 to 50 + 40.
TEST_F(WidgetTest, PivotPlacesTheRectAndWorldRectFollowsTheTransform) {
    auto* parent = world.CreateObject("Parent");
    parent->SetLocalPosition({100.0f, 50.0f, 0.0f});
    parent->SetLocalScale({2.0f, 2.0f, 1.0f});
    auto* o = world.CreateObject("W", parent);
    o->SetLocalPosition({10.0f, 0.0f, 0.0f});
    auto* w = o->AddComponent<ui::Widget>();
    w->SetSize(40.0f, 20.0f);
    EXPECT_EQ(w->LocalRect(), (ui::Rect{-20.0f, -10.0f, 20.0f, 10.0f}));
    w->SetPivot(ui::Pivot::TopLeft);
    EXPECT_EQ(w->LocalRect(), (ui::Rect{0.0f, -20.0f, 40.0f, 0.0f}));
    w->SetPivot(ui::Pivot::BottomRight);
    EXPECT_EQ(w->LocalRect(), (ui::Rect{-40.0f, 0.0f, 0.0f, 20.0f}));
    // World: parent at (100, 50) scaled 2, child at local x 10 -> origin (120, 50).
    EXPECT_EQ(w->WorldRect(), (ui::Rect{40.0f, 50.0f, 120.0f, 90.0f}));
}

// The ratio is width over height in both modes: width 300 at ratio 2 gives height 150, and height
// 100 at ratio 0.5 gives width 50. Negative sizes become 0.
TEST_F(WidgetTest, AspectKeepsTheOtherSideAndSizesStayNonNegative) {
    auto* w = world.CreateObject("W")->AddComponent<ui::Widget>();
    w->SetAspect(ui::Widget::AspectMode::BasedOnWidth, 2.0f);
    w->SetWidth(300.0f);
    EXPECT_EQ(w->Height(), 150.0f);
    w->SetAspect(ui::Widget::AspectMode::BasedOnHeight, 0.5f);
    w->SetHeight(100.0f);
    EXPECT_EQ(w->Width(), 50.0f);
    w->SetAspect(ui::Widget::AspectMode::Free, -1.0f);  // a bad ratio is ignored
    EXPECT_EQ(w->AspectRatio(), 0.5f);
    w->SetSize(-5.0f, -1.0f);
    EXPECT_EQ(w->Width(), 0.0f);
    EXPECT_EQ(w->Height(), 0.0f);
}

// The row covers x -50 to 50 and y -20 to 20. The icon, 40 x 60 at x 80, covers x 60 to 100 and y
// -30 to 30, so counting it widens the right, bottom and top sides.
TEST_F(WidgetTest, BoundsCoverChildrenAndInactiveOnesOnlyWhenAsked) {
    auto* row = world.CreateObject("Row");
    row->AddComponent<ui::Widget>()->SetSize(100.0f, 40.0f);
    auto* icon = world.CreateObject("Icon", row);
    icon->SetLocalPosition({80.0f, 0.0f, 0.0f});
    icon->AddComponent<ui::Sprite>()->SetSize(40.0f, 60.0f);
    icon->SetActive(false);
    auto active = ui::Widget::CalculateBounds(*row, *row, false);
    ASSERT_TRUE(active);
    EXPECT_EQ(*active, (ui::Rect{-50.0f, -20.0f, 50.0f, 20.0f}));
    auto all = ui::Widget::CalculateBounds(*row, *row, true);
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, (ui::Rect{-50.0f, -30.0f, 100.0f, 30.0f}));
    // The first object gives the coordinates and the second is the one searched: the row's own
    // widget does not count here, and with no widget found there is no rect at all, rather than
    // one of zero size.
    EXPECT_FALSE(ui::Widget::CalculateBounds(*row, *world.CreateObject("Empty"), true));
}

// Both panels above the sprite count, not just the nearest: 0.5 * 0.5 * 0.8 = 0.2.
TEST_F(WidgetTest, AlphaMultipliesThroughPanels) {
    auto* outer = world.CreateObject("Outer");
    outer->AddComponent<ui::Panel>()->SetAlpha(0.5f);
    auto* inner = world.CreateObject("Inner", outer);
    inner->AddComponent<ui::Panel>()->SetAlpha(0.5f);
    auto* s = world.CreateObject("S", inner)->AddComponent<ui::Sprite>();
    s->SetAlpha(0.8f);
    EXPECT_FLOAT_EQ(s->FinalAlpha(), 0.2f);
}

TEST_F(WidgetTest, SpriteAndTextureKeepTheirNamesAndClampTheFill) {
    auto* s = world.CreateObject("S")->AddComponent<ui::Sprite>();
    s->SetAtlasName("CommonAtlas");
    s->SetSpriteName("btn_ok");
    s->SetType(ui::BasicSprite::Type::Filled);
    s->SetFillDirection(ui::BasicSprite::FillDirection::Horizontal);
    s->SetFillAmount(1.5f);
    EXPECT_EQ(s->FillAmount(), 1.0f);
    s->SetFillAmount(-0.5f);
    EXPECT_EQ(s->FillAmount(), 0.0f);
    auto* t = world.CreateObject("T")->AddComponent<ui::Texture>();
    t->SetTextureName("UI/Icon/Item/sword.png");
    t->SetFillAmount(0.25f);
    EXPECT_EQ(t->TextureName(), "UI/Icon/Item/sword.png");
    EXPECT_EQ(t->FillAmount(), 0.25f);
}

// The region holds a centre and a size; the offset moves the centre and leaves the size and the
// base region's values alone.
TEST_F(WidgetTest, PanelClipRegionMovesWithTheOffsetAndReportsTheMove) {
    auto* p = world.CreateObject("P")->AddComponent<ui::Panel>();
    p->SetClipping(ui::Panel::Clipping::SoftClip);
    p->SetBaseClipRegion({0.0f, 0.0f, 200.0f, 100.0f});
    int moves = 0;
    p->SetOnClipMove([&](ui::Panel&) { ++moves; });
    p->SetClipOffset({0.0f, -30.0f});
    p->SetClipOffset({0.0f, -30.0f});  // unchanged: no report
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(p->FinalClipRegion(), glm::vec4(0.0f, -30.0f, 200.0f, 100.0f));
    EXPECT_EQ(p->ViewSize(), glm::vec2(200.0f, 100.0f));
    // A panel that does not clip has no view of its own, so its size reads as zero although the
    // base region is still set.
    p->SetClipping(ui::Panel::Clipping::None);
    EXPECT_EQ(p->ViewSize(), glm::vec2(0.0f));
}

// One scaling setup and screen size, with the height in design units that the root must then span.
struct RootCase {
    const char* name;
    ui::Root::Scaling scaling;
    bool fit_w, fit_h;
    glm::vec2 screen;
    float active_height;
};

class RootSize : public WidgetTest, public testing::WithParamInterface<RootCase> {};

// Fitting the width on 1024 x 768 needs 1280 * 768 / 1024 = 960 units of height. With both fits
// on, the larger height wins, so that nothing of the design is cut off: 960 against 720 there, but
// 720 against 540 on 2560 x 1080. Flexible scaling takes the screen's own height, raised here from
// 200 to 320.
TEST_P(RootSize, ActiveHeight) {
    const RootCase& c = GetParam();
    auto* r = world.CreateObject("UI Root")->AddComponent<ui::Root>();
    r->SetScaling(c.scaling);
    r->SetManualSize(1280, 720);
    r->SetFit(c.fit_w, c.fit_h);
    r->SetScreenSize(c.screen);
    EXPECT_FLOAT_EQ(r->ActiveHeight(), c.active_height);
    // Design units per screen pixel, for example 960 / 768 = 1.25.
    EXPECT_FLOAT_EQ(r->PixelSizeAdjustment(), c.active_height / c.screen.y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RootSize,
    testing::Values(
        RootCase{"HeightOnWide", ui::Root::Scaling::Constrained, false, true, {2560, 1080}, 720.0f},
        RootCase{"WidthOn4by3", ui::Root::Scaling::Constrained, true, false, {1024, 768}, 960.0f},
        RootCase{"BothOn4by3", ui::Root::Scaling::Constrained, true, true, {1024, 768}, 960.0f},
        RootCase{"BothOnWide", ui::Root::Scaling::Constrained, true, true, {2560, 1080}, 720.0f},
        RootCase{"FlexibleInRange", ui::Root::Scaling::Flexible, false, false, {800, 480}, 480.0f},
        RootCase{"FlexibleClamped", ui::Root::Scaling::Flexible, false, false, {400, 200}, 320.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// No design size is set, so this relies on the default of 1280 x 720. One pixel is then two units,
// and the screen's corner (0, 0) lies 320 x 180 pixels from the centre, at (-640, -360).
TEST_F(WidgetTest, RootMapsScreenToDesignAroundTheCentre) {
    auto* r = world.CreateObject("UI Root")->AddComponent<ui::Root>();
    r->SetScreenSize({640.0f, 360.0f});  // half the design size
    EXPECT_EQ(r->ScreenToDesign({320.0f, 180.0f}), glm::vec2(0.0f));
    EXPECT_EQ(r->ScreenToDesign({0.0f, 0.0f}), glm::vec2(-640.0f, -360.0f));
    // The child has no root of its own; the search goes up to its parent.
    EXPECT_EQ(ui::Root::Find(*world.CreateObject("Child", &r->object())), r);
}

class LabelTest : public WidgetTest {
protected:
    ui::Label* MakeLabel() {
        auto* l = world.CreateObject("Label")->AddComponent<ui::Label>();
        l->SetFontSize(20);
        return l;
    }
};

// The three runs are the text before the bold part, the bold part and the rest. The closing [-]
// returns to the label's own colour, not to a fixed default. With markup off the tags are ordinary
// characters.
TEST_F(LabelTest, PlainTextRunsAndMarkupSwitch) {
    auto* l = MakeLabel();
    l->SetColor(ui::Color::Gray());
    l->SetText("[ffff00]Lv.[b]10[/b][-] 전사");
    EXPECT_EQ(l->PlainText(), "Lv.10 전사");
    auto runs = l->Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "10");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[2].color, ui::Color::Gray());
    l->SetSupportsMarkup(false);
    EXPECT_EQ(l->PlainText(), "[ffff00]Lv.[b]10[/b][-] 전사");
}

TEST_F(LabelTest, OverflowModesDecideSizeAndLines) {
    auto* l = MakeLabel();
    l->SetFontName("NanumGothic");
    l->SetSpacing(0.0f, 4.0f);

    l->SetOverflow(ui::Label::Overflow::ResizeFreely);
    l->SetText("[ff0000]abcd[-]\nab");  // markup takes no room
    // Four glyphs of 10 give 40; two lines of 20 and one gap of 4 give 44.
    EXPECT_EQ(l->MeasuredSize(), (ui::TextSize{40.0f, 44.0f}));
    EXPECT_EQ(l->Width(), 40.0f);
    EXPECT_EQ(l->Height(), 44.0f);

    l->SetOverflow(ui::Label::Overflow::ResizeHeight);
    l->SetWidth(30.0f);
    // Setting a size does not lay the text out again by itself, so the new width needs this call
    // before the lines are read.
    l->Relayout();
    // Three glyphs fit in 30, and the text's own break still counts: three lines and two gaps give
    // 60 + 8 = 68.
    EXPECT_EQ(l->ProcessedLines(), (std::vector<std::string>{"abc", "d", "ab"}));
    EXPECT_EQ(l->Height(), 68.0f);

    l->SetOverflow(ui::Label::Overflow::ClampContent);
    l->SetSize(30.0f, 50.0f);
    l->Relayout();
    // Two lines take 44 of the 50 and a third would need 68, so it is dropped whole; the height
    // stays as set.
    EXPECT_EQ(l->ProcessedLines(), (std::vector<std::string>{"abc", "d"}));
    EXPECT_EQ(l->Height(), 50.0f);

    l->SetOverflow(ui::Label::Overflow::ShrinkContent);
    l->SetSize(40.0f, 10.0f);
    l->SetText("abcd");  // 40 x 20 at size 20; must shrink to height 10
    EXPECT_EQ(l->EffectiveFontSize(), 10);
    EXPECT_EQ(l->MeasuredSize(), (ui::TextSize{20.0f, 10.0f}));

    l->SetOverflow(ui::Label::Overflow::ResizeFreely);
    l->SetMaxLineCount(1);
    l->SetText("one\ntwo");
    EXPECT_EQ(l->ProcessedLines(), (std::vector<std::string>{"one"}));
    EXPECT_EQ(l->FontName(), "NanumGothic");
}

// A freely sized label takes the metric's lines and size for any text: plain ASCII lines (laid out
// without decoding) and texts with breaks, tags, wide glyphs or bad bytes alike.
TEST_F(LabelTest, FreelySizedTextTakesTheMetricsLinesAndSize) {
    struct Case {
        const char* text;
        bool markup;
        float spacing;
    };
    // One label goes through the whole table, so anything left over from the text before would
    // show in the next case.
    const Case cases[] = {{"12,345", true, 0.0f},       {"Miss", true, 1.5f},     {"", true, 0.0f},
                          {"a", true, -3.0f},           {"[b]7[/b]", true, 0.0f}, {"[b]7[/b]", false, 2.0f},
                          {"300/1200", true, 0.25f},    {"one\ntwo", true, 0.0f}, {"보스 A", true, 1.0f},
                          {"bad \xff byte", true, 0.0f}};
    auto* l = MakeLabel();
    l->SetOverflow(ui::Label::Overflow::ResizeFreely);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        l->SetSupportsMarkup(c.markup);
        l->SetSpacing(c.spacing, 3.0f);
        for (const int size : {20, 35}) {
            l->SetFontSize(size);
            l->SetText(c.text);
            const std::string plain = l->PlainText();
            // A width of 0 means no limit, so only the text's own breaks split it.
            const auto lines = ui::TextMetrics::Wrap(plain, size, c.spacing, 0.0f);
            std::string joined;
            // Measure takes one text, so the wrapped lines are joined with breaks again.
            for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
            const ui::TextSize want = ui::TextMetrics::Measure(joined, size, c.spacing, 3.0f);
            EXPECT_EQ(l->ProcessedLines(), lines);
            EXPECT_EQ(l->MeasuredSize(), want);
            EXPECT_EQ(l->Width(), want.width);
            EXPECT_EQ(l->Height(), want.height);
            EXPECT_EQ(l->EffectiveFontSize(), size);
        }
    }
}

// The lines read after a change are those of the widget's size at the change, whatever size it
// took since, until the next change or Relayout.
TEST_F(LabelTest, LinesAreThoseOfTheSizeAtTheLastChange) {
    for (const auto mode : {ui::Label::Overflow::ShrinkContent, ui::Label::Overflow::ClampContent}) {
        auto* l = MakeLabel();
        l->SetOverflow(mode);
        l->SetSize(40.0f, 100.0f);
        l->SetText("abcd efgh");  // 90 wide at size 20
        l->SetSize(400.0f, 100.0f);
        // Read only after the widget was widened: more than one line shows that the text was still
        // laid out for width 40.
        const std::vector<std::string> narrow = l->ProcessedLines();
        EXPECT_GT(narrow.size(), 1u);
        l->Relayout();
        EXPECT_EQ(l->ProcessedLines(), (std::vector<std::string>{"abcd efgh"}));
        EXPECT_EQ(l->MeasuredSize(), (ui::TextSize{90.0f, 20.0f}));
        // The same the other way round: narrowing alone leaves the single line in place.
        l->SetSize(40.0f, 100.0f);
        EXPECT_EQ(l->ProcessedLines(), (std::vector<std::string>{"abcd efgh"}));
        // Setting an equal text still counts as a change and must not be skipped, as it is what
        // brings the layout up to the current size.
        l->SetText("abcd efgh");
        EXPECT_EQ(l->ProcessedLines(), narrow);
    }
}

// Every overflow mode lays a text out as the metric's wrap and measure say, whether the text is one
// ASCII line that fits (laid out without decoding or wrapping) or not: too wide, too high, with
// breaks, wide glyphs or negative spacing.
TEST_F(LabelTest, EveryOverflowModeTakesTheMetricsLayout) {
    using O = ui::Label::Overflow;
    const auto joined = [](const std::vector<std::string>& lines) {
        std::string out;
        for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
        return out;
    };
    struct Want {
        std::vector<std::string> lines;
        ui::TextSize measured;
        // The font size in use after shrinking; in the other modes it stays the label's own.
        int effective = 0;
    };
    // The layout written out from the metric, mode by mode.
    const auto expected = [&](O mode, const std::string& plain, int fs, float sx, float sy, float w,
                              float h) {
        // A `max` of 0 or less means no limit. The 2 passed below must match the label's
        // SetMaxLineCount.
        const auto limit = [](std::vector<std::string> lines, int max) {
            if (max > 0 && static_cast<int>(lines.size()) > max) lines.resize(static_cast<std::size_t>(max));
            return lines;
        };
        Want out;
        out.effective = fs;
        switch (mode) {
            case O::ResizeFreely:
            case O::ResizeHeight:
                out.lines =
                    limit(ui::TextMetrics::Wrap(plain, fs, sx, mode == O::ResizeFreely ? 0.0f : w), 2);
                break;
            case O::ShrinkContent:
                // Takes the largest size that fits, wrapping anew at each one because smaller
                // glyphs change the breaks. If none fits, the layout of size 1 stands. A box width
                // of 0 is no limit to Wrap but no room to the check below, so a text that keeps
                // some width at every size ends at size 1.
                for (int size = fs; size >= 1; --size) {
                    out.effective = size;
                    out.lines = limit(ui::TextMetrics::Wrap(plain, size, sx, w), 2);
                    const auto m = ui::TextMetrics::Measure(joined(out.lines), size, sx, sy);
                    if (m.height <= h && m.width <= w) break;
                }
                break;
            case O::ClampContent:
                for (const auto& line : limit(ui::TextMetrics::Wrap(plain, fs, sx, w), 2)) {
                    out.lines.push_back(line);
                    // Each line is added first and taken back if the total is too high. With a gap
                    // of 2, two lines need 42, so "two\nlines" in a box 40 high keeps only "two";
                    // in a box 12 high not even the first line stays.
                    if (ui::TextMetrics::Measure(joined(out.lines), fs, sx, sy).height > h) {
                        out.lines.pop_back();
                        break;
                    }
                }
                break;
        }
        out.measured = ui::TextMetrics::Measure(joined(out.lines), out.effective, sx, sy);
        return out;
    };
    const char* texts[] = {"[b]12[/b].35", "1,234",      "",     "x",
                           "a long line",  "two\nlines", "보스", "[ff0000]ab cd[-]"};
    const float spacings[] = {0.0f, 1.5f, -4.0f};
    const ui::TextSize boxes[] = {
        {200.0f, 40.0f}, {60.0f, 40.0f}, {200.0f, 12.0f}, {0.0f, 40.0f}, {5.0f, 5.0f}};
    auto* l = MakeLabel();
    l->SetMaxLineCount(2);
    // 4 modes, 8 texts, 3 spacings and 5 boxes make 480 layouts on one label, so switching from
    // one mode to another is covered as well.
    for (const O mode : {O::ShrinkContent, O::ClampContent, O::ResizeHeight, O::ResizeFreely})
        for (const char* text : texts)
            for (const float sx : spacings)
                for (const ui::TextSize box : boxes) {
                    SCOPED_TRACE(testing::Message() << static_cast<int>(mode) << " '" << text << "' " << sx
                                                    << " " << box.width << "x" << box.height);
                    l->SetOverflow(mode);
                    l->SetSpacing(sx, 2.0f);
                    // Needed on each round, since the resizing modes overwrite the label's size.
                    // It comes before SetText, which lays the text out for the size the label has
                    // by then.
                    l->SetSize(box.width, box.height);
                    l->SetText(text);
                    // The plain text is taken from the label, so this compares the layout and not
                    // the reading of tags.
                    const Want want = expected(mode, l->PlainText(), 20, sx, 2.0f, box.width, box.height);
                    EXPECT_EQ(l->ProcessedLines(), want.lines);
                    EXPECT_EQ(l->MeasuredSize(), want.measured);
                    EXPECT_EQ(l->EffectiveFontSize(), want.effective);
                    if (mode == O::ResizeFreely) {
                        EXPECT_EQ(l->Width(), want.measured.width);
                    }
                    // The resizing modes take their height from the text; the other two must leave
                    // the box as it was set, even when the text is smaller or was cut.
                    const bool sized = mode == O::ResizeFreely || mode == O::ResizeHeight;
                    EXPECT_EQ(l->Height(), sized ? want.measured.height : box.height);
                }
}

}  // namespace
