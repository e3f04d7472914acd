#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/renderer.h"

namespace engine {

// A line stand-in: positions (in world space unless use_world_space is off), widths and colours
// along the line.
class LineRenderer : public Cloneable<LineRenderer, Renderer> {
public:
    bool use_world_space = true;
    bool loop = false;
    float start_width = 1.0f;
    float end_width = 1.0f;
    glm::vec4 start_color{1.0f};
    glm::vec4 end_color{1.0f};

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing fills with the origin; shrinking drops the last points.
    void SetPositionCount(int count);
    void SetPosition(int index, const glm::vec3& position);  // ignored outside the count
    glm::vec3 GetPosition(int index) const;                  // the origin outside the count
    void SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
    const std::vector<glm::vec3>& positions() const { return positions_; }
    // The width and colour at a fraction (0 = start, 1 = end) along the line.
    float WidthAt(float t) const;
    glm::vec4 ColorAt(float t) const;

private:
    std::vector<glm::vec3> positions_;
};

}  // namespace engine
