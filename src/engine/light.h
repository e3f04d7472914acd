#pragma once

#include <glm/vec4.hpp>

#include "engine/component.h"

namespace engine {

// A light stand-in: what it would light with, nothing lit.
class Light : public Cloneable<Light> {
public:
    enum class Type { Point, Spot, Directional };
    Type type = Type::Point;
    float intensity = 1.0f;
    float range = 10.0f;
    glm::vec4 color{1.0f};
};

}  // namespace engine
