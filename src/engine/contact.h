#pragma once

#include <cstddef>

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

// A stay gate that only counts down (Component::ContactStayCountdown): each stay asked lowers the
// timer by `step`; the stay that leaves it not above zero is due, and the timer starts again at
// `*restart`. No timer: the gate is not one.
struct StayCountdown {
    float* timer = nullptr;
    float step = 0.0f;
    const float* restart = nullptr;

    // One stay asked: whether it is due.
    bool Due() const {
        *timer -= step;
        if (*timer > 0.0f) return false;
        *timer = *restart;
        return true;
    }
};

}  // namespace engine
