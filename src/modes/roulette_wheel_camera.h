#pragma once

#include <glm/vec2.hpp>

#include "engine/component.h"

namespace quor {

// The component on the roulette wheel's camera; it does nothing of its own.
class RouletteWheelCamera : public engine::Cloneable<RouletteWheelCamera> {
public:
    glm::vec2 startPos_{0.0f};
    glm::vec2 endPos_{0.0f};
};

}  // namespace quor
