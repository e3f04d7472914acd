#pragma once

// Keeps an object at the offset from the followed object that it had when it started, each
// physics step.

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class FollowObject : public engine::Cloneable<FollowObject> {
public:
    engine::Ref<engine::Object> target;
    glm::vec3 offset{0.0f};

    void OnBegin() override;
    void OnPhysicsStep() override;
};

}  // namespace quor
