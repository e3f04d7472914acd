#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/ui/rect.h"

namespace engine::ui {

// A panel groups the widgets below it (down to the next panel): their alpha and draw order
// (panel depth first, then widget depth), and optionally a clip region outside which they are
// neither seen nor hit.
//
// The clip region is (centre x, centre y, width, height) in the panel's local coordinates; the
// final region is the base region moved by the clip offset. Scroll views move a panel by changing
// its local position and its clip offset in opposite directions, so the content stays put on
// screen while the window moves over it. Soft clipping fades the edges by the softness on each
// axis; the fade only affects drawing, hits use the whole region.
class Panel : public Cloneable<Panel> {
public:
    enum class Clipping { None, ConstrainButDontClip, SoftClip };
    using ClipMoveHandler = std::function<void(Panel&)>;

    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    // Alpha times the alpha of every panel above.
    float FinalAlpha() const;

    int Depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }
    // The draw order of the panel's first draw call (3000 unless set).
    int StartingRenderQueue() const { return starting_render_queue_; }
    void SetStartingRenderQueue(int q) { starting_render_queue_ = q; }

    Clipping GetClipping() const { return clipping_; }
    void SetClipping(Clipping c) { clipping_ = c; }
    // Clipping that limits hits and drawing (ConstrainButDontClip only bounds scrolling).
    bool Clips() const { return clipping_ == Clipping::SoftClip; }

    const glm::vec4& BaseClipRegion() const { return base_clip_region_; }
    void SetBaseClipRegion(const glm::vec4& region);
    const glm::vec2& ClipOffset() const { return clip_offset_; }
    // Runs the clip-move handler when the offset changes.
    void SetClipOffset(const glm::vec2& offset);
    const glm::vec2& ClipSoftness() const { return clip_softness_; }
    void SetClipSoftness(const glm::vec2& s) { clip_softness_ = s; }
    // Base region moved by the clip offset.
    glm::vec4 FinalClipRegion() const;
    Rect FinalClipRect() const;
    // Width and height of the final clip region (0, 0 without clipping).
    glm::vec2 ViewSize() const;

    // Called after the clipping moved (clip offset or base region changed).
    void SetOnClipMove(ClipMoveHandler h) { on_clip_move_ = std::move(h); }

    ScaleMode GetScaleMode() const { return scale_mode_; }
    void SetScaleMode(ScaleMode m) { scale_mode_ = m; }

    // Whether a world point lies inside this panel's clip region (always true when it does not
    // clip) and inside that of every clipping panel above it.
    bool IsVisible(const glm::vec2& world_point) const;

    // The panel above this one (nullptr at the top).
    Panel* ParentPanel() const;

private:
    float alpha_ = 1.0f;
    int depth_ = 0;
    int starting_render_queue_ = 3000;
    Clipping clipping_ = Clipping::None;
    glm::vec4 base_clip_region_{0.0f, 0.0f, 300.0f, 200.0f};
    glm::vec2 clip_offset_{0.0f};
    glm::vec2 clip_softness_{4.0f, 4.0f};
    ScaleMode scale_mode_ = ScaleMode::None;
    ClipMoveHandler on_clip_move_;
};

}  // namespace engine::ui
