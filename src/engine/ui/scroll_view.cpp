/*
 * Scrolls by moving the panel object and its clip offset in opposite directions. Dragging,
 * coasting, SetDragAmount and an instant restriction all go through MoveRelative; a smooth return
 * is handed to SpringPanel, which makes the same paired move itself. The limits come from
 * comparing the cached content box with the current clip window, both in panel coordinates, so
 * scrolling does not make the cache stale. Changed widgets do, until InvalidateBounds(), which
 * Press(true) and ResetPosition call themselves.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/clock.h"
#include "engine/object.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/spring_panel.h"
#include "engine/ui/widget.h"
#include "engine/world.h"

namespace engine::ui {

Panel* ScrollView::GetPanel() const { return GetComponent<Panel>(); }

const Rect& ScrollView::Bounds() {
    if (!bounds_valid_) {
        auto b = Widget::CalculateBounds(object(), object(), false);
        bounds_ = b ? *b : Rect{};
        bounds_valid_ = true;
    }
    return bounds_;
}

Rect ScrollView::View() const {
    const Panel* p = GetPanel();
    if (!p) return {};
    Rect r = p->FinalClipRect();
    if (p->GetClipping() == Panel::Clipping::SoftClip) {
        // Softness comes off both sides: a region 100 wide with softness 10 leaves a window 80
        // wide.
        glm::vec2 s = p->ClipSoftness();
        r = {r.x_min + s.x, r.y_min + s.y, r.x_max - s.x, r.y_max - s.y};
    }
    return r;
}

bool ScrollView::ShouldMove() {
    const Rect& b = Bounds();
    const Rect v = View();
    // The 0.001 slack keeps rounding from making content of the window's own size count as larger.
    bool x = b.Width() > v.Width() + 0.001f;
    bool y = b.Height() > v.Height() + 0.001f;
    switch (movement_) {
        case Movement::Horizontal:
            return x;
        case Movement::Vertical:
            return y;
        default:
            return x || y;
    }
}

glm::vec3 ScrollView::Constrain(glm::vec3 d) const {
    d.z = 0.0f;
    // Unrestricted and Custom match neither test and keep both axes.
    if (movement_ == Movement::Horizontal) d.y = 0.0f;
    if (movement_ == Movement::Vertical) d.x = 0.0f;
    return d;
}

void ScrollView::MoveRelative(const glm::vec3& delta) {
    const glm::vec3 d = Constrain(delta);
    if (d == glm::vec3(0.0f)) return;
    object().SetLocalPosition(object().LocalPosition() + d);
    if (Panel* p = GetPanel()) p->SetClipOffset(p->ClipOffset() - glm::vec2(d.x, d.y));
}

void ScrollView::SetDragAmount(float x, float y, bool update_scrollbars) {
    Panel* p = GetPanel();
    if (!p) return;
    const Rect& b = Bounds();
    const Rect v = View();
    const glm::vec2 half = v.Size() * 0.5f;
    // The window's centre travels between these points, half a window inside the content edges.
    // With content from 0 to 400 and a window 100 wide, left is 50 and right 350, so x 0.5 puts
    // the centre at 200. Top comes from y_max because y grows upwards.
    const float left = b.x_min + half.x, right = b.x_max - half.x;
    const float top = b.y_max - half.y, bottom = b.y_min + half.y;
    const glm::vec2 centre = v.Center();
    const float ox = left + (right - left) * x;
    const float oy = top + (bottom - top) * y;
    MoveRelative({centre.x - ox, centre.y - oy, 0.0f});
    if (update_scrollbars) UpdateScrollbars();
}

void ScrollView::StopSpring() {
    if (SpringPanel* sp = GetComponent<SpringPanel>()) sp->Stop();
}

void ScrollView::ResetPosition() {
    // A spring left running would pull the panel on to its old target after the reset.
    StopSpring();
    momentum_ = glm::vec3(0.0f);
    InvalidateBounds();
    SetDragAmount(0.0f, 0.0f, true);
}

glm::vec3 ScrollView::ConstrainOffset() {
    const Rect& c = Bounds();
    const Rect v = View();
    glm::vec3 d(0.0f);
    // The window must lie inside the content; content smaller than the window sits at its top left.
    if (c.Width() >= v.Width()) {
        // The result is a move of the object, and the window shifts by its negative: content
        // 0..100 and a window at -20..30 give -20, which brings the window to 0..50.
        if (v.x_min < c.x_min)
            d.x = v.x_min - c.x_min;
        else if (v.x_max > c.x_max)
            d.x = v.x_max - c.x_max;
    } else {
        d.x = v.x_min - c.x_min;
    }
    if (c.Height() >= v.Height()) {
        if (v.y_max > c.y_max)
            d.y = v.y_max - c.y_max;
        else if (v.y_min < c.y_min)
            d.y = v.y_min - c.y_min;
    } else {
        d.y = v.y_max - c.y_max;
    }
    return Constrain(d);
}

bool ScrollView::RestrictWithinBounds(bool instant) {
    if (!GetPanel()) return false;
    const glm::vec3 d = ConstrainOffset();
    if (glm::length(d) < 0.001f) return false;
    if (instant) {
        StopSpring();
        MoveRelative(d);
        UpdateScrollbars();
    } else {
        SpringPanel::Begin(object(), object().LocalPosition() + d, 13.0f);
    }
    return true;
}

void ScrollView::UpdateScrollbars() {
    if (!GetPanel()) return;
    const Rect& c = Bounds();
    const Rect v = View();
    auto place = [](ScrollBar* bar, float before, float after, float view, float content) {
        if (!bar) return;
        // Past an edge one of these is negative, and clamping holds the bar at its end. Content
        // 400 high in a window of 100, with 75 hidden above, gives size 0.25 and value 75 / 300 =
        // 0.25.
        before = std::max(before, 0.0f);
        after = std::max(after, 0.0f);
        bar->SetBarSize(content > 0.0f ? std::min(view / content, 1.0f) : 1.0f);
        bar->SetValue(before + after > 0.001f ? before / (before + after) : 0.0f);
    };
    place(VerticalScrollBar(), c.y_max - v.y_max, v.y_min - c.y_min, v.Height(), c.Height());
    place(HorizontalScrollBar(), v.x_min - c.x_min, c.x_max - v.x_max, v.Width(), c.Width());
}

void ScrollView::Press(bool down) {
    if (down) {
        StopSpring();
        pressed_ = true;
        momentum_ = glm::vec3(0.0f);
        drag_accum_ = glm::vec3(0.0f);
        InvalidateBounds();
        return;
    }
    if (!pressed_) return;
    pressed_ = false;
    // Once a spring starts, momentum must go, or both would move the panel at once.
    if (restrict_within_panel_ && RestrictWithinBounds(false)) momentum_ = glm::vec3(0.0f);
}

void ScrollView::Drag(glm::vec2 delta) {
    if (!pressed_) return;
    if (disable_drag_if_fits_ && !ShouldMove()) return;
    const glm::vec3 d = Constrain({delta.x, delta.y, 0.0f});
    MoveRelative(d);
    drag_accum_ += d;
    UpdateScrollbars();
}

void ScrollView::OnLateFrame() {
    const float dt = world().clock().UnscaledDeltaSeconds();
    if (dt <= 0.0f) return;
    if (pressed_) {
        // Measured anew each frame, so holding still before the release leaves no momentum. A drag
        // of 10 units in 0.02 s at amount 35 gives 500 units per second.
        momentum_ = drag_accum_ / dt * (momentum_amount_ / 35.0f);
        drag_accum_ = glm::vec3(0.0f);
        return;
    }
    if (glm::length(momentum_) < 1.0f) {
        momentum_ = glm::vec3(0.0f);
        return;
    }
    MoveRelative(momentum_ * dt);
    // The exponential makes the slowdown depend on elapsed time, not on the number of frames.
    momentum_ *= std::exp(-9.0f * dt);
    if (restrict_within_panel_ && RestrictWithinBounds(false)) momentum_ = glm::vec3(0.0f);
    UpdateScrollbars();
}

}  // namespace engine::ui
