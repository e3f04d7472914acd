#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Object;
}

namespace quor {

class Math2D {
public:
    // The angle in degrees (0 to 360) from the up direction to dir, both in the x-y plane:
    // the unsigned angle when the z component of up x dir is above 0, otherwise 360 minus it.
    static float GetAngle(glm::vec2 up, glm::vec2 dir);
    // From the reference's up direction to the direction from the reference to the point (or to
    // the object's position), in the x-y plane. 0 when the reference is none.
    static float GetAngle(const glm::vec3& point, const engine::Object* reference);
    static float GetAngle(const engine::Object* object, const engine::Object* reference);
};

}  // namespace quor
