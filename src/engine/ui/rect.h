#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

namespace engine::ui {

// Axis-aligned rectangle in the x-y plane (y grows upwards).
struct Rect {
    float x_min = 0.0f;
    float y_min = 0.0f;
    float x_max = 0.0f;
    float y_max = 0.0f;

    static Rect FromCenterSize(glm::vec2 center, glm::vec2 size) {
        return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, center.x + size.x * 0.5f,
                center.y + size.y * 0.5f};
    }
    float Width() const { return x_max - x_min; }
    float Height() const { return y_max - y_min; }
    glm::vec2 Center() const { return {(x_min + x_max) * 0.5f, (y_min + y_max) * 0.5f}; }
    glm::vec2 Size() const { return {Width(), Height()}; }
    // Edges count as inside.
    bool Contains(glm::vec2 p) const { return p.x >= x_min && p.x <= x_max && p.y >= y_min && p.y <= y_max; }
    Rect Union(const Rect& o) const {
        return {std::min(x_min, o.x_min), std::min(y_min, o.y_min), std::max(x_max, o.x_max),
                std::max(y_max, o.y_max)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where a widget's own origin sits on its rectangle.
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// The pivot as a fraction of the size: (0, 0) bottom left, (1, 1) top right.
inline glm::vec2 PivotOffset(Pivot p) {
    switch (p) {
        case Pivot::TopLeft:
            return {0.0f, 1.0f};
        case Pivot::Top:
            return {0.5f, 1.0f};
        case Pivot::TopRight:
            return {1.0f, 1.0f};
        case Pivot::Left:
            return {0.0f, 0.5f};
        case Pivot::Center:
            return {0.5f, 0.5f};
        case Pivot::Right:
            return {1.0f, 0.5f};
        case Pivot::BottomLeft:
            return {0.0f, 0.0f};
        case Pivot::Bottom:
            return {0.5f, 0.0f};
        case Pivot::BottomRight:
            return {1.0f, 0.0f};
    }
    return {0.5f, 0.5f};
}

// The aspect setting every widget and panel carries; the screens' aspect fitter reads it.
enum class ScaleMode { None = 0, HeightControlsWidth = 1, FitInParent = 2, EnvelopeParent = 3 };

}  // namespace engine::ui
