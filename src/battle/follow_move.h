#pragma once

// Keeps an object high over its target: at the target's x + 9, the height 19.5 and the target's
// z - 3, after each frame's updates.

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class FollowMove : public engine::Cloneable<FollowMove> {
public:
    static constexpr float kHeight = 19.5f;

    engine::Ref<engine::Object> lookTarget;
    glm::vec3 offset{0.0f};  // set to (9, 0, -3) at every step

    void OnLateFrame() override;
};

}  // namespace quor
