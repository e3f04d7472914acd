#include "engine/physics/ray_capsule.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::physics {

double SegmentDistanceSquared(const glm::dvec3& p0, const glm::dvec3& p1, const glm::dvec3& q0,
                              const glm::dvec3& q1) {
    const glm::dvec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const double a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr double eps = 1e-12;
    double s = 0.0, u = 0.0;
    if (a <= eps && e <= eps) {
        s = u = 0.0;
    } else if (a <= eps) {
        u = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = glm::dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = glm::dot(d1, d2), den = a * e - b * b;
            s = den > eps ? std::clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
            u = (b * s + f) / e;
            if (u < 0.0) {
                u = 0.0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (u > 1.0) {
                u = 1.0;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    const glm::dvec3 gap = (p0 + d1 * s) - (q0 + d2 * u);
    return glm::dot(gap, gap);
}

namespace {

// The cast's steps, each with the bound of what single precision may have moved.
class Cast {
public:
    Cast(const glm::vec3& from, const glm::vec3& to, const glm::vec3& a, const glm::vec3& b, float margin)
        : from_(from),
          r_(glm::dvec3(to) - glm::dvec3(from)),
          a_(a),
          ab_(glm::dvec3(b) - glm::dvec3(a)),
          margin_(margin) {
        rl_ = glm::length(r_);
        abl2_ = glm::dot(ab_, ab_);
        const double scale = std::max({glm::length(glm::dvec3(from)), glm::length(glm::dvec3(to)),
                                       glm::length(glm::dvec3(a)), glm::length(glm::dvec3(b))}) +
                             margin_;
        // What rounding may move one of Bullet's distances: its points are taken in world
        // coordinates in single precision.
        ed_ = 1e-6 + 5e-7 * scale;
    }

    CapsuleRayAnswer Answer() const {
        // The nearest the ray comes to the segment, clearly beyond the cast's tolerance: no step
        // gets within it.
        const double reach = margin_ + kTol + kSafety * ed_;
        if (SegmentDistanceSquared(from_, from_ + r_, a_, a_ + ab_) > reach * reach) return Miss();
        State s;
        if (!Nearest(0.0, &s.at)) return Unsure();
        return Run(s, 0);
    }

private:
    static constexpr double kTol = 0.001;   // the cast stops this close to the capsule
    static constexpr int kMaxSteps = 32;    // and gives up after so many steps
    static constexpr double kSafety = 4.0;  // on every bound
    static constexpr int kMaxForks = 4;

    // Bullet's nearest point of the capsule to the ray's point at a fraction.
    struct Near {
        double dist = 0.0;       // to the capsule's surface (negative inside)
        double length = 0.0;     // to the segment
        glm::dvec3 normal{0.0};  // from the segment towards the point
        double turn = 0.0;       // how far Bullet's normal may be turned from `normal` (radians)
    };
    struct State {
        int steps = 0;
        double lam = 0.0, last = 0.0;
        double err = 0.0;  // how far Bullet's fraction may lie from lam
        Near at;           // the nearest point the cast holds (it keeps only a nearer one)
    };

    static CapsuleRayAnswer Unsure() { return {CapsuleRayAnswer::kUnsure, 0.0, 0.0}; }
    static CapsuleRayAnswer Miss() { return {CapsuleRayAnswer::kMiss, 0.0, 0.0}; }
    static CapsuleRayAnswer Hit(double lam, double err) {
        const double room = kSafety * err + 1e-7;
        return {CapsuleRayAnswer::kHit, lam - room, lam + room};
    }

    bool Nearest(double lam, Near* out) const {
        const glm::dvec3 p = from_ + r_ * lam;
        double t = abl2_ > 0.0 ? glm::dot(p - a_, ab_) / abl2_ : 0.0;
        out->turn = 2e-6;
        if (abl2_ > 0.0 && t > 0.0 && t < 1.0) {
            // Bullet's search stops at an end of the segment when going on to the nearest point
            // gains less than a single precision epsilon of the squared distance: its normal then
            // points to that end.
            const double along = std::min(t, 1.0 - t) * std::sqrt(abl2_);
            const glm::dvec3 v = p - (a_ + ab_ * t);
            const double v2 = glm::dot(v, v);
            if (along * along <= 4.0 * 1.2e-7 * (v2 + along * along)) out->turn += along / std::sqrt(v2);
        }
        t = std::clamp(t, 0.0, 1.0);
        const glm::dvec3 v = p - (a_ + ab_ * t);
        out->length = glm::length(v);
        if (out->length < 1e3 * ed_) return false;  // on the segment: no normal
        out->dist = out->length - margin_;
        out->normal = v / out->length;
        return true;
    }

    // The loop's test of the distance held: stop, or step on.
    CapsuleRayAnswer Run(const State& s, int forks) const {
        const double proj = glm::dot(r_, s.at.normal);
        const double edist = ed_ + std::fabs(proj) * s.err;
        if (std::fabs(s.at.dist - kTol) < kSafety * edist) {
            // The cast may stop here or step on: both ways must give the same answer.
            if (forks >= kMaxForks) return Unsure();
            const CapsuleRayAnswer stop = Stop(s), on = Step(s, forks + 1);
            if (stop.kind == CapsuleRayAnswer::kUnsure || stop.kind != on.kind) return Unsure();
            if (stop.kind == CapsuleRayAnswer::kMiss) return stop;
            return {CapsuleRayAnswer::kHit, std::min(stop.lo, on.lo), std::max(stop.hi, on.hi)};
        }
        return s.at.dist <= kTol ? Stop(s) : Step(s, forks);
    }

    // The end of the loop: a hit, unless the ray moves away from the normal or the hit is at the end.
    CapsuleRayAnswer Stop(const State& s) const {
        const double towards = glm::dot(s.at.normal, r_);
        if (std::fabs(towards) < kSafety * rl_ * s.at.turn) return Unsure();
        if (towards >= 0.0) return Miss();
        if (std::fabs(s.lam - 1.0) < kSafety * s.err + 1e-7) return Unsure();
        if (s.lam >= 1.0) return Miss();
        return Hit(s.lam, s.err);
    }

    // One step of the advance.
    CapsuleRayAnswer Step(State s, int forks) const {
        if (++s.steps > kMaxSteps) return Miss();
        const double proj = glm::dot(r_, s.at.normal);
        const double eproj = rl_ * s.at.turn;
        if (std::fabs(proj) < kSafety * eproj) return Unsure();
        const double step = -s.at.dist / proj;
        // The new fraction's bound: the old one as the step carries it (the step's change with
        // the fraction), the distance's and the normal's own rounding, the sum's.
        const double carry = s.at.dist * rl_ * rl_ / (s.at.length * proj * proj);
        const double err = carry * s.err + ed_ / std::fabs(proj) + s.at.dist * eproj / (proj * proj) + 1e-7 +
                           1e-7 * std::fabs(s.lam);
        const double lam = s.lam + step;
        if (std::fabs(lam - 1.0) < kSafety * err || std::fabs(lam) < kSafety * err ||
            std::fabs(step) < kSafety * (err + s.err))
            return Unsure();
        if (lam > 1.0 || lam < 0.0 || lam <= s.last) return Miss();
        Near at;
        if (!Nearest(lam, &at)) return Unsure();
        const double towards = glm::dot(r_, at.normal);
        const double edist = ed_ + std::fabs(towards) * err;
        const double eturn = rl_ * at.turn + rl_ * rl_ * err / at.length;
        // Inside: the cast reports this step's fraction at once; within the tolerance it does so
        // after the normal's test.
        if (at.dist < -kSafety * edist) return Hit(lam, err);
        if (at.dist + kSafety * edist < kTol && towards < -kSafety * eturn) return Hit(lam, err);
        if (std::fabs(at.dist) < kSafety * edist) return Unsure();
        if (std::fabs(at.dist - s.at.dist) < kSafety * (edist + ed_ + std::fabs(proj) * s.err))
            return Unsure();
        s.lam = s.last = lam;
        s.err = err;
        if (at.dist < s.at.dist) {  // the cast keeps a nearer point only
            at.turn += rl_ * err / at.length;
            s.at = at;
        }
        return Run(s, forks);
    }

    glm::dvec3 from_, r_, a_, ab_;
    double margin_, rl_ = 0.0, abl2_ = 0.0, ed_ = 0.0;
};

}  // namespace

CapsuleRayAnswer CapsuleRay(const glm::vec3& from, const glm::vec3& to, const glm::vec3& a,
                            const glm::vec3& b, float margin) {
    return Cast(from, to, a, b, margin).Answer();
}

}  // namespace engine::physics
