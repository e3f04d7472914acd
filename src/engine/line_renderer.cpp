/*
 * Keeps a line's points behind index-checked access and blends its width and colour linearly
 * between the two ends.
 */
#include "engine/line_renderer.h"

#include <algorithm>

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // A negative count is raised to 0 first; cast directly it would become an enormous size.
    positions_.resize(static_cast<std::size_t>(std::max(0, count)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return positions_[static_cast<std::size_t>(index)];
}

float LineRenderer::WidthAt(float t) const {
    // Fractions outside the line read as its nearest end: widths 1 and 3 give 1.5 at 0.25 and 3 at
    // 2.
    t = std::clamp(t, 0.0f, 1.0f);
    return start_width + (end_width - start_width) * t;
}

glm::vec4 LineRenderer::ColorAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return start_color + (end_color - start_color) * t;
}

}  // namespace engine
