/*
 * Keeps a time-limited list of positions, updated once per late frame.
 */
#include "engine/trail_renderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/object.h"
#include "engine/world.h"

namespace engine {

glm::vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return points_[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::OnLateFrame() {
    const float now = world().clock().GameTimeSeconds();
    // A negative `time` counts as 0, which still keeps points born at the current time.
    const float keep = std::max(0.0f, time);
    points_.erase(
        std::remove_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born > keep; }),
        points_.end());
    // Old points are dropped before this check, so a trail that stopped emitting still runs out.
    if (!emitting) return;
    const glm::vec3 here = object().Position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= min_vertex_distance)
        points_.push_back(Point{here, now});
}

}  // namespace engine
