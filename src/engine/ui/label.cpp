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

bool Label::LayoutAsciiLine() {
    for (const char ch : text_) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 || b == '\n' || (markup_ && b == '[')) return false;
    }
    // The text is its one line; its size is what TextMetrics::Measure gives for it, summed in the
    // same order (each glyph font_size / 2, spacing between neighbours).
    lines_.resize(1);
    lines_[0] = text_;
    measured_ = {};
    if (!text_.empty()) {
        float width = 0.0f;
        for (std::size_t i = 0; i < text_.size(); ++i) {
            width += font_size_ * 0.5f;
            if (i + 1 < text_.size()) width += spacing_x_;
        }
        measured_.width = std::max(0.0f, width);
        const int lines = 1;
        measured_.height = lines * static_cast<float>(font_size_) + (lines - 1) * spacing_y_;
    }
    return true;
}

void Label::Layout() {
    effective_size_ = font_size_;
    // Freely sized plain ASCII on one line (a number, a counter) needs no decoding or wrapping.
    if (overflow_ == Overflow::ResizeFreely && LayoutAsciiLine()) {
        SetSize(measured_.width, measured_.height);
        return;
    }
    const std::string shown = ShownText();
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
            SetSize(measured_.width, measured_.height);
            return;
        }
        case Overflow::ResizeHeight: {
            lines_ = limit_lines(TextMetrics::Wrap(shown, font_size_, spacing_x_, Width()));
            measured_ = measure(lines_, font_size_);
            SetHeight(measured_.height);
            return;
        }
        case Overflow::ShrinkContent: {
            for (int size = font_size_; size >= 1; --size) {
                effective_size_ = size;
                lines_ = limit_lines(TextMetrics::Wrap(shown, size, spacing_x_, Width()));
                measured_ = measure(lines_, size);
                if (measured_.height <= Height() && measured_.width <= Width()) break;
            }
            return;
        }
        case Overflow::ClampContent: {
            auto all = limit_lines(TextMetrics::Wrap(shown, font_size_, spacing_x_, Width()));
            lines_.clear();
            for (auto& line : all) {
                lines_.push_back(line);
                if (measure(lines_, font_size_).height > Height()) {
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
