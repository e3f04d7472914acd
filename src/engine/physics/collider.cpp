/*
 * Keeps the settings of the collision shapes and turns them into world sizes and boxes. The
 * setters store a limited value and pass the change through ShapeChanged to the physics world, if
 * the collider is registered with one. Activation registers it and deactivation takes it out.
 * WorldDims gives three numbers whose meaning depends on the shape kind, and bounds reads them by
 * that kind.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

#include "engine/object.h"
#include "engine/physics/collider_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/world.h"

namespace engine::physics {

Object* RaycastHit::object() const {
    Collider* c = collider.Get();
    return c ? &c->object() : nullptr;
}

// The registration, id and body start from their defaults, so a copy belongs to no physics world
// until it is activated itself.
Collider::Collider(const Collider& other)
    : Component(other), center_(other.center_), trigger_(other.trigger_) {}

Collider::Collider() = default;
// Defined here because body_ can only be deleted where ColliderBody is a complete type.
Collider::~Collider() = default;

void Collider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // An unregistered collider has no one to tell; the new value is simply stored.
    if (physics_) physics_->ShapeChanged(this);
}

void Collider::OnActivated() { world().AddSystem<PhysicsWorld>().Register(this); }

void Collider::OnDeactivated() {
    if (physics_) physics_->Unregister(this);
}

bool Collider::CompareTag(std::string_view tag) const { return object().CompareTag(tag); }

glm::vec3 Collider::WorldCenter() const {
    return glm::vec3(object().LocalToWorldMatrix() * glm::vec4(center_, 1.0f));
}

Bounds Collider::bounds() const {
    const Object& o = object();
    const glm::vec3 dims = WorldDims(o.LossyScale());
    Bounds b;
    b.center = WorldCenter();
    const glm::mat3 r = glm::mat3_cast(o.Rotation());
    switch (kind()) {
        case ShapeKind::kSphere:
            b.extents = glm::vec3(dims.x);
            break;
        case ShapeKind::kCapsule: {
            // The rotated axis times the straight half length reaches from the centre to an end
            // sphere's centre; the radius is added on every side. Radius 0.5 and half length 0.5
            // along world Y give extents (0.5, 1, 0.5).
            const glm::vec3 axis = glm::column(r, static_cast<int>(dims.z)) * dims.y;
            b.extents = glm::abs(axis) + glm::vec3(dims.x);
            break;
        }
        case ShapeKind::kBox:
            // Each world axis sums what the three rotated half extents reach along it, signs
            // dropped. Half extents (2, 1, 1) turned 90 degrees about Z give (1, 2, 1).
            for (int i = 0; i < 3; ++i)
                b.extents[i] =
                    std::abs(r[0][i]) * dims.x + std::abs(r[1][i]) * dims.y + std::abs(r[2][i]) * dims.z;
            break;
    }
    return b;
}

namespace {
float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }
}  // namespace

void SphereCollider::SetRadius(float r) {
    // The same radius again leaves the shape standing (a new one reshapes it: taken out of the
    // physics world and put back, its pairs found anew).
    if (const float radius = std::max(0.0f, r); radius != radius_) {
        radius_ = radius;
        ShapeChanged();
    }
}

glm::vec3 SphereCollider::WorldDims(const glm::vec3& scale) const {
    // The largest scale counts, so an uneven scale still gives a sphere: radius 0.5 at scale (1,
    // -3, 2) becomes 1.5.
    return glm::vec3(radius_ * std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z)), 0.0f, 0.0f);
}

void CapsuleCollider::SetRadius(float r) {
    // The same radius again leaves the shape standing (a new one reshapes it: taken out of the
    // physics world and put back, its pairs found anew).
    if (const float radius = std::max(0.0f, r); radius != radius_) {
        radius_ = radius;
        ShapeChanged();
    }
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::max(0.0f, h);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // The axis indexes the scale and the rotation's columns, so it has to stay within 0 to 2.
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

glm::vec3 CapsuleCollider::WorldDims(const glm::vec3& scale) const {
    const int a = direction_;
    const float along = std::abs(scale[a]);
    const float across = MaxAbs(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    const float r = radius_ * across;
    // The caps are taken off the half height. Radius 0.5, height 2 along Y at scale (1, 2, 3) give
    // r 1.5 and half 2 - 1.5 = 0.5; a capsule too short for its caps gets 0, a sphere.
    const float half = std::max(0.0f, height_ * along * 0.5f - r);
    return glm::vec3(r, half, static_cast<float>(a));
}

void BoxCollider::SetSize(const glm::vec3& s) {
    size_ = glm::max(s, glm::vec3(0.0f));
    ShapeChanged();
}

// A mirrored object has negative scale, yet half extents must not be negative.
glm::vec3 BoxCollider::WorldDims(const glm::vec3& scale) const { return glm::abs(size_ * scale) * 0.5f; }

}  // namespace engine::physics
