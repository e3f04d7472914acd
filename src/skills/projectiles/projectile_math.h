#pragma once

// Rotations of the projectile framework: y up, left-handed, forward +Z (the forward of a yaw Y is
// (sin Y, 0, cos Y)); Euler angles in degrees applied in the order Z, X, Y and read back in
// [0, 360).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace quor::projectile_math {

// The rotation whose forward is `forward` and whose up leans to `up`; identity for a zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));
// Euler angles (x pitch, y yaw, z roll) in degrees, applied Z, then X, then Y.
glm::quat Euler(const glm::vec3& degrees);
// The angles of a rotation, each in [0, 360).
glm::vec3 EulerAngles(const glm::quat& rotation);
// A point within `range` of `centre` on each axis, drawn from the default random in the order x, y, z.
glm::vec3 ScatterAround(const glm::vec3& centre, float range);
// A template's "rotation" parameter ([x, y, z] Euler degrees); identity without one.
glm::quat RotationParam(const nlohmann::json& params);

}  // namespace quor::projectile_math
