#include "core/math2d.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace quor {

float Math2D::GetAngle(glm::vec2 up, glm::vec2 dir) {
    const float lengths = glm::length(up) * glm::length(dir);
    float unsignedAngle = 0.0f;
    if (lengths > 1e-15f) {
        const float c = std::clamp(glm::dot(up, dir) / lengths, -1.0f, 1.0f);
        unsignedAngle = std::acos(c) * 57.29578f;
    }
    const float crossZ = up.x * dir.y - up.y * dir.x;
    return crossZ <= 0.0f ? 360.0f - unsignedAngle : unsignedAngle;
}

}  // namespace quor
