#pragma once

#include <glm/vec2.hpp>

#include "engine/component.h"

namespace engine {
class Object;
}

namespace engine::ui {

// The top of a widget tree: it maps the device screen to the design size the screens are laid
// out in. Widget units are design pixels; ActiveHeight() is how many of them the screen is high.
//
//   Flexible:    the active height is the screen height, kept within minimum/maximum height.
//   Constrained: the design size (manual width x manual height) fits the screen: by height when
//                only fit_height, by width when only fit_width, by whichever side is tighter when
//                both (neither counts as fit_height).
class Root : public Cloneable<Root> {
public:
    enum class Scaling { Flexible, Constrained };

    Scaling GetScaling() const { return scaling_; }
    void SetScaling(Scaling s) { scaling_ = s; }
    int ManualWidth() const { return manual_width_; }
    int ManualHeight() const { return manual_height_; }
    // Values below 1 are stored as 1.
    void SetManualSize(int width, int height);
    bool FitWidth() const { return fit_width_; }
    bool FitHeight() const { return fit_height_; }
    void SetFit(bool width, bool height) {
        fit_width_ = width;
        fit_height_ = height;
    }
    void SetHeightLimits(int minimum, int maximum);

    // The device screen in pixels (injected: nothing measures a real screen). Defaults to the
    // design size. Values below 1 are stored as 1.
    glm::vec2 ScreenSize() const { return screen_size_; }
    void SetScreenSize(glm::vec2 size);

    float ActiveHeight() const;
    // Design pixels per screen pixel.
    float PixelSizeAdjustment() const { return ActiveHeight() / screen_size_.y; }
    // A screen-pixel position (origin bottom left) in design pixels around the screen centre.
    glm::vec2 ScreenToDesign(glm::vec2 screen) const;

    // The root above or on an object (nullptr when none).
    static Root* Find(const Object& obj);

private:
    Scaling scaling_ = Scaling::Constrained;
    int manual_width_ = 1280;
    int manual_height_ = 720;
    bool fit_width_ = false;
    bool fit_height_ = true;
    int minimum_height_ = 320;
    int maximum_height_ = 1536;
    glm::vec2 screen_size_{1280.0f, 720.0f};
};

}  // namespace engine::ui
