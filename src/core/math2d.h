#pragma once

#include <glm/vec2.hpp>

namespace quor {

class Math2D {
public:
    // The angle in degrees (0 to 360) from the up direction to dir, both in the x-y plane:
    // the unsigned angle when the z component of up x dir is above 0, otherwise 360 minus it.
    static float GetAngle(glm::vec2 up, glm::vec2 dir);
};

}  // namespace quor
