#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/physics/bounds.h"

namespace engine::physics {

class PhysicsWorld;
struct ColliderBody;

enum class ShapeKind { kSphere, kCapsule, kBox };

// A collision shape on an object, placed by the object's world transform (position, rotation and
// scale) with a centre offset in the object's local space. The component's enabled flag is its on
// switch: an enabled collider on an active object takes part in queries and triggers (it joins the
// world's PhysicsWorld, which is added on first use). A trigger meets other colliders whose
// layers may meet it and reports enter, stay and exit to the components of both objects.
class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);  // the settings, not the registration
    ~Collider() override;

    virtual ShapeKind kind() const = 0;

    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    bool is_trigger() const { return trigger_; }
    void SetTrigger(bool trigger);

    // Taking part in queries and triggers now.
    bool IsRegistered() const { return physics_ != nullptr; }
    // Stable per world from the first activation on (0 before); orders query results and contacts.
    std::uint64_t id() const { return id_; }

    // The shape's world box from the current transform.
    Bounds bounds() const;
    // The centre offset in world space.
    glm::vec3 WorldCenter() const;
    bool CompareTag(std::string_view tag) const;

    void OnActivated() override;
    void OnDeactivated() override;

    // Shape size in world units for a world scale: sphere (radius, 0, 0), capsule (radius, half
    // height of the straight part, axis), box (half extents).
    virtual glm::vec3 WorldDims(const glm::vec3& scale) const = 0;

protected:
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct TouchDispatcher;

    glm::vec3 center_{0.0f};
    bool trigger_ = false;
    PhysicsWorld* physics_ = nullptr;
    std::uint64_t id_ = 0;
    std::uint64_t epoch_ = 0;  // moves on with each registration
    std::unique_ptr<ColliderBody> body_;
};

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    ShapeKind kind() const override { return ShapeKind::kSphere; }
    float radius() const { return radius_; }
    void SetRadius(float r);
    glm::vec3 WorldDims(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

// Height is the whole length along the axis, caps included (never shorter than two radii).
class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    enum Axis { kX = 0, kY = 1, kZ = 2 };
    ShapeKind kind() const override { return ShapeKind::kCapsule; }
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    glm::vec3 WorldDims(const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = kY;
};

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    ShapeKind kind() const override { return ShapeKind::kBox; }
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& s);
    glm::vec3 WorldDims(const glm::vec3& scale) const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine::physics
