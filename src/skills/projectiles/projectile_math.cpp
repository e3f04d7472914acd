/*
 * Builds quaternions from directions or Euler degrees, reads the angles back, and draws random
 * points around a centre. The Euler functions share one order, yaw times pitch times roll, so
 * Euler and EulerAngles must change together. Degenerate or malformed input ends in a fixed
 * fallback rotation instead of NaN.
 */
#include "skills/projectiles/projectile_math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <nlohmann/json.hpp>

#include "engine/random.h"

namespace quor::projectile_math {

namespace {
constexpr float kEpsilon = 1e-6f;

float Wrap(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which would break the half-open
    // range; -90 simply becomes 270.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < kEpsilon) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // With forward along up the cross product vanishes, so a second reference axis stands in:
    // forward (0, 1, 0) gives right (1, 0, 0) and up (0, 0, -1).
    if (glm::length(r) < kEpsilon) r = glm::cross(glm::vec3(0.0f, 0.0f, -1.0f), f);
    if (glm::length(r) < kEpsilon) r = glm::vec3(1.0f, 0.0f, 0.0f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right (+X), up (+Y), forward (+Z)
    return glm::normalize(glm::quat_cast(m));
}

glm::quat Euler(const glm::vec3& degrees) {
    const glm::vec3 rad = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(rad.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(rad.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(rad.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. A yaw of 90 alone turns +Z onto +X.
    return qy * qx * qz;
}

glm::vec3 EulerAngles(const glm::quat& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[column][row]; R = Ry Rx Rz.
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    // The third column is the forward, whose y is -sin(pitch). The clamp above keeps rounding from
    // pushing asin outside its domain; a pitch of -30 is returned as 330.
    const float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    // Both atan2 pairs carry the factor cos(pitch), which nears zero as the pitch nears 90
    // degrees, so yaw and roll can no longer be told apart there.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: the roll folds into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap(glm::degrees(x)), Wrap(glm::degrees(y)), Wrap(glm::degrees(z))};
}

glm::quat RotationParam(const nlohmann::json& params) {
    if (!params.is_object()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    auto it = params.find("rotation");
    if (it == params.end() || !it->is_array() || it->size() != 3) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 e(0.0f);
    // An entry that is not a number stays 0 without discarding the other two.
    for (int i = 0; i < 3; ++i)
        if ((*it)[i].is_number()) e[i] = (*it)[i].get<float>();
    return Euler(e);
}

glm::vec3 ScatterAround(const glm::vec3& centre, float range) {
    engine::Random& rnd = engine::DefaultRandom();
    glm::vec3 p;
    // Each axis is drawn on its own, so the points fill a cube: with range 1 a corner lies about
    // 1.73 from the centre.
    for (int i = 0; i < 3; ++i) p[i] = rnd.Range(centre[i] - range, centre[i] + range);
    return p;
}

}  // namespace quor::projectile_math
