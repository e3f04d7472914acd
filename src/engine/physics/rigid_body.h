#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace engine::physics {

class PhysicsWorld;

// A body on an object. A kinematic body is moved by its object's transform only (its colliders
// follow it at each physics step). A body that is not kinematic is the simple ballistic body of
// dropped things: each physics step its velocity takes gravity (when use_gravity) and drag, its
// object moves by it, and at the ground (y = 0) it stops and stays. Rotation is never simulated.
class RigidBody : public Cloneable<RigidBody> {
public:
    float mass() const { return mass_; }
    void set_mass(float m) { mass_ = m; }
    // Velocity loss per second (v /= 1 + drag * dt); infinity stops it at once.
    float drag() const { return drag_; }
    void set_drag(float d) { drag_ = d; }
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float d) { angular_drag_ = d; }
    bool is_kinematic() const { return kinematic_; }
    void set_is_kinematic(bool k) { kinematic_ = k; }
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool g) { use_gravity_ = g; }
    bool freeze_rotation() const { return freeze_rotation_; }
    void set_freeze_rotation(bool f) { freeze_rotation_ = f; }
    const glm::vec3& velocity() const { return velocity_; }
    void set_velocity(const glm::vec3& v) { velocity_ = v; }
    // Resting on the ground after a fall.
    bool grounded() const { return grounded_; }

    // Moves the object (kinematic bodies are moved this way or by their transform).
    void MovePosition(const glm::vec3& p);

    void OnActivated() override;
    void OnDeactivated() override;

    // One ballistic step of dt seconds (no effect on a kinematic body).
    void Step(float dt, const glm::vec3& gravity);

private:
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angular_drag_ = 0.05f;
    bool kinematic_ = false;
    bool use_gravity_ = true;
    bool freeze_rotation_ = false;
    bool grounded_ = false;
    glm::vec3 velocity_{0.0f};
    PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine::physics
