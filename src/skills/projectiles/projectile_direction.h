#pragma once

// Marks an object of a projectile template with a direction; nothing reads it.

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace quor {

class ProjectileDirection : public engine::Cloneable<ProjectileDirection> {
public:
    glm::vec3 rotation{0.0f, 0.0f, 1.0f};
    glm::vec3 direction{0.0f};
};

}  // namespace quor
