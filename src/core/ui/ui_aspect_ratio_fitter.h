#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ui/rect.h"

namespace quor {

// Scales its object (or, for a soft-clipped panel, its parent and the panel's clip width) so
// that a screen laid out for the UI root's design aspect fits the device screen's aspect. The
// mode comes from the widget and then the panel on the object (the panel's wins); it applies
// when the object becomes active and in every frame in which the screen size changed.
class UIAspectRatioFitter : public engine::Component {
public:
    // The widgets' and panels' aspect setting.
    using ScaleMode = engine::ui::ScaleMode;

    ScaleMode scaleMode = ScaleMode::None;
    int myScreenWidth = 0;
    int myScreenHeight = 0;
    glm::vec3 myLocalScale{1.0f};
    glm::vec3 parentLocalScale{1.0f};
    float myLocalScaleAspect = 1.0f;

    // Applies the scale for the current screen (nothing without a UI root).
    void ApplyAspect();
    // Back to scale 1 (and, on a soft-clipped panel, the design width as clip width).
    void CancelAspect();

    void OnCreate() override;
    void OnActivated() override;
    void OnFrame() override;

private:
    void NoteScreen();
};

}  // namespace quor
