/*
 * Ties a body to the world's PhysicsWorld while it is active and works out its fall in Step, which
 * reads and writes the object's own position.
 */
#include "engine/physics/rigid_body.h"

#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"

namespace engine::physics {

void RigidBody::MovePosition(const glm::vec3& p) { object().SetPosition(p); }

void RigidBody::OnActivated() {
    physics_ = &world().AddSystem<PhysicsWorld>();
    physics_->Register(this);
}

void RigidBody::OnDeactivated() {
    if (physics_) physics_->Unregister(this);
    physics_ = nullptr;
}

void RigidBody::Step(float dt, const glm::vec3& gravity) {
    if (kinematic_ || dt <= 0.0f) return;
    glm::vec3 p = object().Position();
    if (grounded_ && velocity_.y > 0.0f) grounded_ = false;  // thrown up again
    if (grounded_) {
        velocity_ = glm::vec3(0.0f);
        return;
    }
    // Velocity changes first, so from rest without drag, gravity -10 and dt 0.1 already drop the
    // body by 0.1.
    if (use_gravity_) velocity_ += gravity * dt;
    if (drag_ > 0.0f) velocity_ /= 1.0f + drag_ * dt;  // infinite drag gives zero
    p += velocity_ * dt;
    // The speed test lets a body thrown up from the ground leave it.
    if (p.y <= 0.0f && velocity_.y <= 0.0f) {
        p.y = 0.0f;
        velocity_ = glm::vec3(0.0f);
        grounded_ = true;
    }
    object().SetPosition(p);
}

}  // namespace engine::physics
