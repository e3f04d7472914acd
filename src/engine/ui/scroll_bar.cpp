/*
 * Holds a clamped scroll value and reports value changes and drag events to registered handlers.
 */
#include "engine/ui/scroll_bar.h"

#include <algorithm>

namespace engine::ui {

void ScrollBar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Compared after clamping, so pushing past an end already reached runs no handlers.
    if (v == value_) return;
    value_ = v;
    Run(on_change_);
}

void ScrollBar::SetBarSize(float s) { bar_size_ = std::clamp(s, 0.0f, 1.0f); }

void ScrollBar::Run(const std::vector<Handler>& handlers) {
    // Iterating over a copy lets a handler add further handlers safely; those run from the next
    // event.
    const std::vector<Handler> copy = handlers;
    for (const auto& h : copy)
        if (h) h(*this);
}

void ScrollBar::BeginDrag() {
    dragging_ = true;
    Run(on_drag_start_);
}

void ScrollBar::DragTo(float value) {
    if (!dragging_) return;
    SetValue(value);
}

void ScrollBar::DragOver() { Run(on_drag_over_); }

void ScrollBar::DragOut() { Run(on_drag_out_); }

void ScrollBar::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    Run(on_drag_end_);
}

}  // namespace engine::ui
