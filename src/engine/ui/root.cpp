/*
 * Converts between device screen pixels and design pixels. ActiveHeight picks the visible design
 * height from the scaling mode, and ScreenToDesign scales by the ratio derived from it. The
 * setters keep sizes at 1 or more, so the divisions never meet zero.
 */
#include "engine/ui/root.h"

#include <algorithm>

#include "engine/object.h"

namespace engine::ui {

void Root::SetManualSize(int width, int height) {
    manual_width_ = std::max(width, 1);
    manual_height_ = std::max(height, 1);
}

void Root::SetHeightLimits(int minimum, int maximum) {
    minimum_height_ = std::max(minimum, 1);
    // The maximum is raised to the stored minimum, as std::clamp needs ordered bounds: limits
    // (500, 300) become 500 and 500.
    maximum_height_ = std::max(maximum, minimum_height_);
}

void Root::SetScreenSize(glm::vec2 size) { screen_size_ = {std::max(size.x, 1.0f), std::max(size.y, 1.0f)}; }

float Root::ActiveHeight() const {
    if (scaling_ == Scaling::Flexible) {
        return std::clamp(screen_size_.y, static_cast<float>(minimum_height_),
                          static_cast<float>(maximum_height_));
    }
    const float screen_aspect = screen_size_.x / screen_size_.y;
    const float design_aspect = static_cast<float>(manual_width_) / static_cast<float>(manual_height_);
    const float by_width = manual_width_ / screen_aspect;  // height that shows the whole design width
    // A 1024 x 768 screen with a 1280 x 720 design has aspect 1.33 against 1.78, so the width is
    // tighter and the height becomes 960.
    if (fit_width_ && fit_height_) return screen_aspect < design_aspect ? by_width : manual_height_;
    if (fit_width_) return by_width;
    return static_cast<float>(manual_height_);
}

glm::vec2 Root::ScreenToDesign(glm::vec2 screen) const {
    return (screen - screen_size_ * 0.5f) * PixelSizeAdjustment();
}

Root* Root::Find(const Object& obj) { return obj.GetComponentInParent<Root>(true); }

}  // namespace engine::ui
