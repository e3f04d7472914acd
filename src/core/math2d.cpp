/*
 * Measures the counterclockwise angle in degrees from an up vector to a direction in the x-y
 * plane; the object overloads reduce to the vec2 one.
 */
#include "core/math2d.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/object.h"

namespace quor {

float Math2D::GetAngle(glm::vec2 up, glm::vec2 dir) {
    const float lengths = glm::length(up) * glm::length(dir);
    float unsignedAngle = 0.0f;
    if (lengths > 1e-15f) {
        // Rounding can push the quotient just past 1, where acos would return NaN.
        const float c = std::clamp(glm::dot(up, dir) / lengths, -1.0f, 1.0f);
        unsignedAngle = std::acos(c) * 57.29578f;
    }
    // From up (0, 1), dir (-1, 0) has cross 1 and gives 90, dir (1, 0) has -1 and gives 270. Equal
    // directions have cross 0 and give 360, not 0.
    const float crossZ = up.x * dir.y - up.y * dir.x;
    return crossZ <= 0.0f ? 360.0f - unsignedAngle : unsignedAngle;
}

float Math2D::GetAngle(const glm::vec3& point, const engine::Object* reference) {
    if (!reference) return 0.0f;
    const glm::vec3 up = reference->Up();
    const glm::vec3 dir = point - reference->Position();
    return GetAngle(glm::vec2(up.x, up.y), glm::vec2(dir.x, dir.y));
}

float Math2D::GetAngle(const engine::Object* object, const engine::Object* reference) {
    if (!object) return 0.0f;
    return GetAngle(object->Position(), reference);
}

}  // namespace quor
