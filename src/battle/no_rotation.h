#pragma once

// Keeps its object at the rotation it had when it started.

#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"

namespace quor {

class NoRotation : public engine::Cloneable<NoRotation> {
public:
    glm::quat m_originRotation{1.0f, 0.0f, 0.0f, 0.0f};

    void OnBegin() override;
    void OnFrame() override;
};

}  // namespace quor
