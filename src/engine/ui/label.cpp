#include "engine/ui/label.h"

#include <algorithm>

namespace engine::ui {
namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace

void Label::SetText(std::string text) {
    text_ = std::move(text);
    Layout();
}

void Label::SetSupportsMarkup(bool on) {
    markup_ = on;
    Layout();
}

void Label::SetFontSize(int size) {
    font_size_ = std::max(size, 1);
    Layout();
}

void Label::SetSpacing(float x, float y) {
    spacing_x_ = x;
    spacing_y_ = y;
    Layout();
}

void Label::SetOverflow(Overflow o) {
    overflow_ = o;
    Layout();
}

void Label::SetMaxLineCount(int n) {
    max_lines_ = std::max(n, 0);
    Layout();
}

bool Label::ArrangeOneLine(const std::string& shown, float box_width, float box_height) const {
    for (const char ch : shown) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 || b == '\n') return false;
    }
    // The size TextMetrics::Measure gives for the line, summed in the same order (each glyph
    // font_size / 2, spacing between neighbours).
    TextSize size;
    if (!shown.empty()) {
        float width = 0.0f;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            width += font_size_ * 0.5f;
            if (i + 1 < shown.size()) width += spacing_x_;
        }
        size.width = std::max(0.0f, width);
        const int lines = 1;
        size.height = lines * static_cast<float>(font_size_) + (lines - 1) * spacing_y_;
    }
    // Whether TextMetrics::Wrap keeps the line whole at that width. Widths only grow glyph by
    // glyph when the spacing is not negative: the line then breaks nowhere exactly when its whole
    // width fits.
    const auto whole = [&](float max_width) {
        if (max_width <= 0.0f || shown.size() <= 1) return true;
        return spacing_x_ >= 0.0f && !(size.width > max_width);
    };
    switch (overflow_) {
        case Overflow::ResizeFreely:
            break;
        case Overflow::ResizeHeight:
        case Overflow::ShrinkContent:
            if (!whole(box_width)) return false;
            // A text that does not fit at its own size is shrunk by the general layout.
            if (overflow_ == Overflow::ShrinkContent &&
                !(size.height <= box_height && size.width <= box_width))
                return false;
            break;
        case Overflow::ClampContent:
            if (!whole(box_width)) return false;
            if (size.height > box_height) {
                lines_.clear();
                measured_ = {};
                return true;
            }
            break;
    }
    lines_.resize(1);
    lines_[0] = shown;
    measured_ = size;
    return true;
}

void Label::Layout() {
    layout_width_ = Width();
    layout_height_ = Height();
    // A label that takes the size of its text is laid out at once; the others when their lines
    // are first read, at the size the widget had here.
    if (overflow_ == Overflow::ResizeFreely || overflow_ == Overflow::ResizeHeight) {
        layout_due_ = false;
        Arrange(layout_width_, layout_height_);
        if (overflow_ == Overflow::ResizeFreely)
            SetSize(measured_.width, measured_.height);
        else
            SetHeight(measured_.height);
        return;
    }
    layout_due_ = true;
}

void Label::EnsureLaidOut() const {
    if (!layout_due_) return;
    layout_due_ = false;
    Arrange(layout_width_, layout_height_);
}

void Label::Arrange(float box_width, float box_height) const {
    effective_size_ = font_size_;
    // Only text with a bracket can hold a tag.
    const bool tagged = markup_ && text_.find('[') != std::string::npos;
    std::string stripped;
    if (tagged) stripped = StripMarkup(text_);
    const std::string& shown = tagged ? stripped : text_;
    // A text shown as its one line (a number, a counter, a timer) needs no decoding or wrapping.
    if (ArrangeOneLine(shown, box_width, box_height)) return;
    auto limit_lines = [&](std::vector<std::string> lines) {
        if (max_lines_ > 0 && static_cast<int>(lines.size()) > max_lines_)
            lines.resize(static_cast<std::size_t>(max_lines_));
        return lines;
    };
    auto measure = [&](const std::vector<std::string>& lines, int size) {
        return TextMetrics::Measure(Join(lines), size, spacing_x_, spacing_y_);
    };

    effective_size_ = font_size_;
    switch (overflow_) {
        case Overflow::ResizeFreely: {
            lines_ = limit_lines(TextMetrics::Wrap(shown, font_size_, spacing_x_, 0.0f));
            measured_ = measure(lines_, font_size_);
            return;
        }
        case Overflow::ResizeHeight: {
            lines_ = limit_lines(TextMetrics::Wrap(shown, font_size_, spacing_x_, box_width));
            measured_ = measure(lines_, font_size_);
            return;
        }
        case Overflow::ShrinkContent: {
            for (int size = font_size_; size >= 1; --size) {
                effective_size_ = size;
                lines_ = limit_lines(TextMetrics::Wrap(shown, size, spacing_x_, box_width));
                measured_ = measure(lines_, size);
                if (measured_.height <= box_height && measured_.width <= box_width) break;
            }
            return;
        }
        case Overflow::ClampContent: {
            auto all = limit_lines(TextMetrics::Wrap(shown, font_size_, spacing_x_, box_width));
            lines_.clear();
            for (auto& line : all) {
                lines_.push_back(line);
                if (measure(lines_, font_size_).height > box_height) {
                    lines_.pop_back();
                    break;
                }
            }
            measured_ = measure(lines_, font_size_);
            return;
        }
    }
}

}  // namespace engine::ui
