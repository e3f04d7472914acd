/*
 * Works out a panel's effective alpha and clipping by combining its own settings with those of the
 * panels above it. ParentPanel supplies the link that both FinalAlpha and IsVisible follow
 * upwards. Nothing is cached, so a change higher up shows in the next call.
 */
#include "engine/ui/panel.h"

#include <glm/mat4x4.hpp>

#include "engine/object.h"

namespace engine::ui {

float Panel::FinalAlpha() const {
    const Panel* up = ParentPanel();
    return alpha_ * (up ? up->FinalAlpha() : 1.0f);
}

void Panel::SetBaseClipRegion(const glm::vec4& region) {
    if (region == base_clip_region_) return;
    // Stored before the handler runs, so the handler already reads the new region.
    base_clip_region_ = region;
    if (on_clip_move_) on_clip_move_(*this);
}

void Panel::SetClipOffset(const glm::vec2& offset) {
    if (offset == clip_offset_) return;
    clip_offset_ = offset;
    if (on_clip_move_) on_clip_move_(*this);
}

glm::vec4 Panel::FinalClipRegion() const {
    return {base_clip_region_.x + clip_offset_.x, base_clip_region_.y + clip_offset_.y, base_clip_region_.z,
            base_clip_region_.w};
}

Rect Panel::FinalClipRect() const {
    glm::vec4 r = FinalClipRegion();
    return Rect::FromCenterSize({r.x, r.y}, {r.z, r.w});
}

// ConstrainButDontClip also reports its size here, although Clips() is false for it.
glm::vec2 Panel::ViewSize() const {
    if (clipping_ == Clipping::None) return {0.0f, 0.0f};
    return {base_clip_region_.z, base_clip_region_.w};
}

bool Panel::IsVisible(const glm::vec2& world_point) const {
    for (const Panel* p = this; p; p = p->ParentPanel()) {
        if (!p->Clips()) continue;
        // Each clip rectangle is in its own panel's local space, so the point is converted anew
        // for each clipping panel.
        glm::vec4 local =
            p->object().WorldToLocalMatrix() * glm::vec4(world_point.x, world_point.y, 0.0f, 1.0f);
        if (!p->FinalClipRect().Contains({local.x, local.y})) return false;
    }
    return true;
}

Panel* Panel::ParentPanel() const {
    // The search starts at the parent object, otherwise it could find this panel itself.
    const Object* parent = object().Parent();
    return parent ? parent->GetComponentInParent<Panel>(true) : nullptr;
}

}  // namespace engine::ui
