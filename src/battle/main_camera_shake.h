#pragma once

// The shake of the main camera: SHAKE(seconds) asks for a shake of that length. After each frame's
// updates (the follow camera has placed the camera), while time is left, the camera is put at a
// random point within `shakeAmount` of the follow camera's position; one second of game time uses
// up `decreaseFactor` seconds of it. In slow motion or pause (time scale below 1) it stands still.
// Without a follow camera on the same object nothing shakes.

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class FollowCamera;

class MainCameraShake : public engine::Cloneable<MainCameraShake> {
public:
    // The object to shake; this object when none is set (resolved when used, so a copy of the
    // camera shakes itself, not the original).
    engine::Ref<engine::Object> camTransform;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;

    // Replaces the time left; a positive value starts a shake.
    void SHAKE(float seconds);
    // The shake time left.
    float SHAKE() const { return shake_; }
    // Not used: a shake starts through SHAKE.
    void StartShake() {}

    bool isShakeMode() const { return isShakeMode_; }
    float beforeShake() const { return beforeShake_; }
    const glm::vec3& originalPos() const { return originalPos_; }
    FollowCamera* followCamera() const;

    void OnBegin() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnLateFrame() override;

private:
    engine::Object* Shaken() const;

    float shake_ = 0.0f;
    float beforeShake_ = 0.0f;
    bool isShakeMode_ = false;
    glm::vec3 originalPos_{0.0f};
    engine::Ref<FollowCamera> followCamera_;
};

}  // namespace quor
