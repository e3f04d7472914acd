/*
 * A left press casts a ray from the camera through the pointer and sets hitCollider when the hit
 * is the object's own collider. While that flag stands, the horizontal mouse axis turns the
 * object; otherwise each frame blends it back toward the identity rotation.
 */
#include "battle/object_rotation_y.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"

namespace quor {

void ObjectRotationY::OnActivated() { SetColliderEnabled(true); }

void ObjectRotationY::OnDeactivated() { SetColliderEnabled(false); }

void ObjectRotationY::SetColliderEnabled(bool on) {
    if (auto* c = object().GetComponent<engine::physics::Collider>()) c->SetEnabled(on);
}

void ObjectRotationY::SpringBack(float dt) {
    // At 10 a second, a 0.02 s frame covers 0.2 of the remaining turn. Frames of 0.1 s or more
    // reach 1 and finish it; the clamp prevents overshoot.
    const float t = std::clamp(dt * rotationSpeedRollback, 0.0f, 1.0f);
    object().SetLocalRotation(glm::slerp(object().LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), t));
}

void ObjectRotationY::OnFrame() {
    const engine::Input* input = world().GetSystem<engine::Input>();
    const float dt = world().clock().DeltaSeconds();
    if (!input) {
        if (!hitCollider) SpringBack(dt);
        return;
    }
    if (input->GetMouseButtonDown(0)) {
        hitCollider = false;
        const engine::Camera* cam = myCamera.Get();
        auto* own = object().GetComponent<engine::physics::Collider>();
        if (cam && own) {
            engine::physics::RaycastHit hit;
            const engine::physics::Ray ray = cam->ScreenPointToRay(input->mouse_position());
            if (world().AddSystem<engine::physics::PhysicsWorld>().Raycast(ray, &hit, kRayLength) &&
                hit.collider.Get() == own)
                hitCollider = true;
        }
    }
    if (input->GetMouseButtonUp(0)) {
        hitCollider = false;
        SpringBack(dt);
        return;
    }
    if (hitCollider) {
        // With speed 100, an axis value of 1 over 0.02 s gives -2 degrees.
        const float degrees = -(input->GetAxisRaw("Mouse X") * rotationSpeed * dt);
        // Only the horizontal pointer movement turns the object; "Mouse Y" does nothing.
        const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
        // Multiplying on the left turns about the parent's Y axis, not the object's own tilted
        // one.
        object().SetLocalRotation(turn * object().LocalRotation());
        return;
    }
    SpringBack(dt);
}

}  // namespace quor
