#pragma once

#include <glm/vec3.hpp>

#include "engine/ref.h"

namespace engine {

class Object;
class Component;

// One contact delivered to OnContactEnter/Stay/Exit. Filled in by the physics stage.
struct Contact {
    Ref<Object> other;  // the other collider's object
    Ref<Component> other_collider;
    glm::vec3 point{0.0f};
    bool trigger = false;
};

}  // namespace engine
