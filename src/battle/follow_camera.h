#pragma once

// The battle camera: follows its target from `distance` at the yaw `horizontalAngle` and the pitch
// `verticalAngle`, aiming at the target's position + `offset`. On the camera tagged "MainCamera" a
// two-finger pinch aims the field of view between 10 and 30 degrees and, with it, the pitch and the
// height of the look point. Runs each frame, after the physics steps moved the target; the shake
// (MainCameraShake) runs after it and centres on `originPos`.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

namespace quor {

class FollowCamera : public engine::Cloneable<FollowCamera> {
public:
    static constexpr float kMinFieldOfView = 10.0f;
    static constexpr float kMaxFieldOfView = 30.0f;
    static constexpr float kZoomSpeed = 3.0f;     // lerp factor per second of game time
    static constexpr float kZoomInHeight = 1.4f;  // look point height fully zoomed in
    static constexpr float kZoomInPitch = 20.0f;
    static constexpr float kZoomPitchRange = 37.0f;
    static constexpr float kMaxDragPitch = 60.0f;

    float distance = 5.0f;
    float horizontalAngle = 0.0f;
    float rotAngle = 180.0f;
    float verticalAngle = 10.0f;
    engine::Ref<engine::Object> lookTarget;
    glm::vec3 offset{0.0f};
    glm::vec3 originPos{0.0f};
    float distance_two = 0.0f;

    void OnBegin() override;
    void OnFrame() override;

    // The camera it drives: on the same object, else the first among the children.
    engine::Camera* camera() const;

    // The pinch zoom of one frame (does nothing unless a pinch is going on, see the .cpp).
    void ZoomInOut();
    // A drag of `delta` pixels: yaw and pitch by rotAngle per screen width (never on the
    // "ShadowCamera"). Nothing feeds a drag yet: the input front keeps no drag state.
    void Orbit(glm::vec2 delta);
    // Puts the camera round the look point; nothing without a target.
    void Place();

private:
    engine::Ref<engine::Camera> c_;
    // What the last Place worked from and what it set (valid where it placed a root camera). A
    // root camera whose pose is still the one set, aimed from the same point at the same angles
    // and distance, is placed where it stands: Place passes it over.
    struct Placed {
        bool valid = false;
        glm::vec3 look{0.0f};
        float verticalAngle = 0.0f, horizontalAngle = 0.0f, distance = 0.0f;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    Placed placed_;
};

}  // namespace quor
