#pragma once

#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/ref.h"

namespace engine {
class Object;
}

namespace engine::physics {

class Collider;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// One hit of a ray or a swept sphere. The collider and its object are handles: they read as gone
// once the collider's object is destroyed.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;

    Object* object() const;
};

// Whether a query sees triggers: the world's default, never, always.
enum class QueryTriggers { kUseGlobal, kIgnore, kCollide };

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace engine::physics
