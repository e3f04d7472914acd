#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/renderer.h"

namespace engine {

// A trail stand-in: while emitting it drops a point where its object is, each time the object has
// moved min_vertex_distance from the last point, and forgets points older than `time` seconds of
// game time. Clear forgets them all (a pooled effect reused elsewhere starts without a streak).
class TrailRenderer : public Cloneable<TrailRenderer, Renderer> {
public:
    float time = 5.0f;
    float min_vertex_distance = 0.1f;
    bool emitting = true;
    float start_width = 1.0f;
    float end_width = 1.0f;

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Oldest first.
    glm::vec3 GetPosition(int index) const;

    void OnLateFrame() override;

private:
    struct Point {
        glm::vec3 position;
        float born;  // game seconds
    };
    std::vector<Point> points_;
};

}  // namespace engine
