#pragma once

// What Bullet's test of a ray against a capsule (a sphere is a capsule of no length) answers, worked
// out without running it. Bullet casts a point along the ray by conservative advancement: from the
// start it steps on by the distance to the capsule over the speed towards it, until the distance is
// within a thousandth of a unit (a hit at that step), the cast gives up (after 32 steps, past the
// end, going back) or the ray moves away from the nearest point (a miss). Each step's distance is
// Bullet's GJK answer in single precision. Here the same steps are taken in double precision with a
// bound of what Bullet's rounding may change carried along (its distances, and its normals, which
// may point to an end of the segment when the nearest point lies very close to that end); where a
// decision of the cast could go either way inside that bound the answer is kUnsure, and the
// caller runs Bullet's own test. A hit comes with the range its fraction lies in.

#include <glm/vec3.hpp>

namespace engine::physics {

struct CapsuleRayAnswer {
    enum Kind { kMiss, kHit, kUnsure };
    Kind kind = kUnsure;
    double lo = 0.0, hi = 0.0;  // a hit's fraction of the ray lies in lo..hi
};

// The ray from..to against the capsule around the segment a..b with radius `margin` (Bullet's
// capsule is its segment with the radius as collision margin), all in world space as Bullet gets
// them (single precision values).
CapsuleRayAnswer CapsuleRay(const glm::vec3& from, const glm::vec3& to, const glm::vec3& a,
                            const glm::vec3& b, float margin);

// The squared distance of the segments p0..p1 and q0..q1.
double SegmentDistanceSquared(const glm::dvec3& p0, const glm::dvec3& p1, const glm::dvec3& q0,
                              const glm::dvec3& q1);

}  // namespace engine::physics
