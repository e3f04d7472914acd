#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/markup.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A text widget. The text may carry colour ([rrggbb]...[-]) and bold ([b]...[/b]) markup (see
// markup.h); PlainText() is the text without it. Sizes come from the headless metric of
// text_metrics.h. The overflow mode decides how text and widget size meet:
//   ShrinkContent: the font size is lowered (down to 1) until the text fits the widget;
//   ClampContent:  the text keeps its size and is cut to the lines that fit;
//   ResizeFreely:  the widget takes the size of the text (no wrapping);
//   ResizeHeight:  the text wraps at the widget width and the widget takes its height.
class Label : public Cloneable<Label, Widget> {
public:
    enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // The text as shown: without its markup (the text itself when markup is off).
    std::string PlainText() const { return ShownText(); }
    // Styled runs of the text; the label's colour is the base colour.
    std::vector<TextRun> Runs() const { return ParseMarkup(text_, GetColor()); }
    bool SupportsMarkup() const { return markup_; }
    // Without markup support, tags are shown as they are (PlainText() is then the text itself).
    void SetSupportsMarkup(bool on);

    const std::string& FontName() const { return font_name_; }
    void SetFontName(std::string name) { font_name_ = std::move(name); }
    int FontSize() const { return font_size_; }
    // Values below 1 are stored as 1.
    void SetFontSize(int size);
    float SpacingX() const { return spacing_x_; }
    float SpacingY() const { return spacing_y_; }
    void SetSpacing(float x, float y);
    Overflow GetOverflow() const { return overflow_; }
    void SetOverflow(Overflow o);
    // 0: any number of lines.
    int MaxLineCount() const { return max_lines_; }
    void SetMaxLineCount(int n);

    // The font size the text is shown with (lower than FontSize() when shrunk).
    int EffectiveFontSize() const {
        EnsureLaidOut();
        return effective_size_;
    }
    // The lines as shown (plain text, wrapped and clamped as the overflow mode says).
    const std::vector<std::string>& ProcessedLines() const {
        EnsureLaidOut();
        return lines_;
    }
    // The size of the shown text.
    TextSize MeasuredSize() const {
        EnsureLaidOut();
        return measured_;
    }

    // Re-runs the layout after a size change made from outside (SetWidth etc.).
    void Relayout() { Layout(); }

private:
    // After every change of the text or its look: a label that sizes itself to its text is laid
    // out at once; the others keep the widget's size of this moment and are laid out at it when
    // their lines, size or font size are first read.
    void Layout();
    void EnsureLaidOut() const;
    // Lines, measured size and effective font size of the text in a box of that size.
    void Arrange(float box_width, float box_height) const;
    // Lays out the shown text (markup stripped) as its one line when it is ASCII without line
    // breaks and the overflow mode keeps it whole at its own font size, exactly as the general
    // layout would; false (nothing changed) otherwise.
    bool ArrangeOneLine(const std::string& shown, float box_width, float box_height) const;
    std::string ShownText() const { return markup_ ? StripMarkup(text_) : text_; }

    std::string text_;
    bool markup_ = true;
    std::string font_name_;
    int font_size_ = 16;
    float spacing_x_ = 0.0f;
    float spacing_y_ = 0.0f;
    Overflow overflow_ = Overflow::ShrinkContent;
    int max_lines_ = 0;
    mutable int effective_size_ = 16;
    mutable std::vector<std::string> lines_;
    mutable TextSize measured_;
    mutable bool layout_due_ = false;
    float layout_width_ = 0.0f;
    float layout_height_ = 0.0f;
};

}  // namespace engine::ui
