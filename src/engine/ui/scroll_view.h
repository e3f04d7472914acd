#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_bar.h"

namespace engine::ui {

class Panel;
class ScrollBar;

// Scrolls the content of a clipped panel (on the same object). Scrolling moves the panel's
// object by d and its clip offset by -d, so the window stays on screen and the content moves.
// Content bounds are the widgets below the panel in its local coordinates, cached until
// InvalidateBounds().
//
// Dragging: Press(true), Drag(delta)..., Press(false). While pressed, the drag speed is
// measured per frame; after the release the content keeps moving with that momentum (scaled by
// momentum_amount / 35) and slows down (e^(-9 t)), in real time. On release, and while coasting,
// content dragged past its edge springs back inside (SpringPanel, strength 13).
// The scroll bars (optional) are written by UpdateScrollbars(); the view does not listen to them.
class ScrollView : public Cloneable<ScrollView> {
public:
    enum class Movement { Horizontal = 0, Vertical = 1, Unrestricted = 2, Custom = 3 };

    Movement GetMovement() const { return movement_; }
    void SetMovement(Movement m) { movement_ = m; }
    bool DisableDragIfFits() const { return disable_drag_if_fits_; }
    void SetDisableDragIfFits(bool on) { disable_drag_if_fits_ = on; }
    bool RestrictWithinPanel() const { return restrict_within_panel_; }
    void SetRestrictWithinPanel(bool on) { restrict_within_panel_ = on; }
    float MomentumAmount() const { return momentum_amount_; }
    void SetMomentumAmount(float a) { momentum_amount_ = a; }
    const glm::vec3& CurrentMomentum() const { return momentum_; }
    void SetCurrentMomentum(const glm::vec3& m) { momentum_ = m; }

    void SetVerticalScrollBar(ScrollBar* bar) { vertical_bar_ = bar; }
    void SetHorizontalScrollBar(ScrollBar* bar) { horizontal_bar_ = bar; }
    ScrollBar* VerticalScrollBar() const { return vertical_bar_.Get(); }
    ScrollBar* HorizontalScrollBar() const { return horizontal_bar_.Get(); }

    Panel* GetPanel() const;
    // The content box in the panel's local coordinates (an empty box at 0 without widgets).
    const Rect& Bounds();
    void InvalidateBounds() { bounds_valid_ = false; }
    // Whether the content is larger than the window along the movement.
    bool ShouldMove();

    // Moves the content window by `delta` (panel position += delta, clip offset -= delta) along
    // the movement's axes.
    void MoveRelative(const glm::vec3& delta);
    // Places the window over the content: x 0 = left edge, 1 = right edge; y 0 = top, 1 = bottom.
    void SetDragAmount(float x, float y, bool update_scrollbars);
    // Back to the start (top left), momentum cleared, a running spring stopped.
    void ResetPosition();
    // Brings content dragged past its edge back; with instant false through a spring. Returns
    // whether anything had to move.
    bool RestrictWithinBounds(bool instant);
    void UpdateScrollbars();

    void Press(bool down);
    void Drag(glm::vec2 delta);
    bool IsPressed() const { return pressed_; }

    void OnLateFrame() override;

private:
    glm::vec3 Constrain(glm::vec3 d) const;
    // The window (clip region less softness) in panel coordinates.
    Rect View() const;
    glm::vec3 ConstrainOffset();
    void StopSpring();

    Movement movement_ = Movement::Vertical;
    bool disable_drag_if_fits_ = false;
    bool restrict_within_panel_ = true;
    float momentum_amount_ = 35.0f;
    glm::vec3 momentum_{0.0f};
    glm::vec3 drag_accum_{0.0f};
    bool pressed_ = false;
    bool bounds_valid_ = false;
    Rect bounds_;
    Ref<ScrollBar> vertical_bar_;
    Ref<ScrollBar> horizontal_bar_;
};

}  // namespace engine::ui
