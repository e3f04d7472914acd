#pragma once

// Turns its object about the vertical axis while the player drags a press that started on the
// object's collider; once released the object springs back toward no rotation. The collider is on
// while the component is.

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Camera;
}

namespace quor {

class ObjectRotationY : public engine::Cloneable<ObjectRotationY> {
public:
    static constexpr float kRayLength = 10000.0f;

    engine::Ref<engine::Camera> myCamera;
    float rotationSpeed = 100.0f;         // degrees a second per unit of "Mouse X"
    float rotationSpeedRollback = 10.0f;  // blend factor a second back to no rotation
    bool hitCollider = false;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    void SetColliderEnabled(bool on);
    void SpringBack(float dt);
};

}  // namespace quor
