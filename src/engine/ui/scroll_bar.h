#pragma once

#include <functional>
#include <vector>

#include "engine/ui/pointer_target.h"

namespace engine::ui {

// A scroll bar: a value from 0 to 1 (where the thumb is) and a bar size from 0 to 1 (how much
// of the content the view shows). Change handlers run whenever the value changes; the drag
// handlers tell a drag's start, its moving over and out of the bar, and its end.
class ScrollBar : public Cloneable<ScrollBar, PointerTarget> {
public:
    using Handler = std::function<void(ScrollBar&)>;

    float Value() const { return value_; }
    // Clamped to 0..1; runs the change handlers when the value changes.
    void SetValue(float v);
    float BarSize() const { return bar_size_; }
    void SetBarSize(float s);

    void AddChangeHandler(Handler h) { on_change_.push_back(std::move(h)); }
    void AddDragStartHandler(Handler h) { on_drag_start_.push_back(std::move(h)); }
    void AddDragOverHandler(Handler h) { on_drag_over_.push_back(std::move(h)); }
    void AddDragOutHandler(Handler h) { on_drag_out_.push_back(std::move(h)); }
    void AddDragEndHandler(Handler h) { on_drag_end_.push_back(std::move(h)); }

    // A drag by the player: start, moves (each sets the value), over/out, end.
    void BeginDrag();
    void DragTo(float value);
    void DragOver();
    void DragOut();
    void EndDrag();
    bool IsDragging() const { return dragging_; }

    void OnPointerPress(bool down) override {
        if (!IsEnabled()) return;
        if (down)
            BeginDrag();
        else
            EndDrag();
    }

private:
    void Run(const std::vector<Handler>& handlers);

    float value_ = 0.0f;
    float bar_size_ = 1.0f;
    bool dragging_ = false;
    std::vector<Handler> on_change_, on_drag_start_, on_drag_over_, on_drag_out_, on_drag_end_;
};

}  // namespace engine::ui
