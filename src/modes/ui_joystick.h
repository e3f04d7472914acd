#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/ref.h"
#include "engine/ui/pointer_target.h"

namespace engine {
class Object;
namespace ui {
class Sprite;
class UiCamera;
}  // namespace ui
}  // namespace engine

namespace quor {

// The battle HUD's on-screen joystick: a round pad on the "JoystickUI" layer (a widget the event
// system hits, with a box collider for the player controller's ray against the controls), so a
// press on it is never a tap on the field. While the pointer (or the first finger) that pressed it
// is held, its offset from the pad's centre over the pad's radius, kept within the unit circle,
// is the input-mapping layer's axes "Horizontal" (right +) and "Vertical" (up +), which the input
// front's GetMoveRight and GetMoveForward read; the thumb sprite shows the offset. The axes are
// written at the frame's input stage, so the frame's physics steps and frame callbacks read the
// drag of that frame; they go back to 0 when the press ends or the pad is hidden or destroyed.
class UIJoystick : public engine::Cloneable<UIJoystick, engine::ui::PointerTarget> {
public:
    static constexpr const char* kHorizontal = "Horizontal";
    static constexpr const char* kVertical = "Vertical";
    static constexpr const char* kLayer = "JoystickUI";
    // The pad's radius in design pixels, and the thumb's size.
    static constexpr float kRadius = 100.0f;
    static constexpr float kThumbSize = 80.0f;

    void OnCreate() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnPointerPress(bool down) override;

    // Pressed and feeding the axes.
    bool Held() const { return held_; }
    // The axes it feeds now (0 while not held).
    glm::vec2 Axes() const { return axes_; }

    // The pad `name` with its thumb below `parent`, on the joystick layer.
    static engine::Object* Build(engine::Object* parent, const std::string& name);

private:
    // The pointer's place of this frame read into the axes.
    void Follow();
    void Feed(glm::vec2 axes);
    void Release();
    engine::ui::UiCamera* Camera();

    engine::Ref<engine::ui::Sprite> thumb_;
    engine::Ref<engine::ui::UiCamera> camera_;
    bool held_ = false;
    glm::vec2 axes_{0.0f};
    int inputHook_ = 0;
};

}  // namespace quor
