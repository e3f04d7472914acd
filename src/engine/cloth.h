#pragma once

#include <glm/vec3.hpp>

#include "engine/component.h"

namespace engine {

// A cloth simulation stand-in: a skinned part (a cape, a wing's membrane) that would be moved by
// wind and gravity. It simulates nothing; it marks the part and keeps the settings a model gives
// it, so that the code placing such a part can find it and switch it on and off.
class Cloth : public Cloneable<Cloth> {
public:
    float stiffness = 1.0f;
    float damping = 0.1f;
    glm::vec3 external_acceleration{0.0f};
    // Number of times the part was switched on (the simulation would restart each time).
    int restarts() const { return restarts_; }

    void OnActivated() override { ++restarts_; }

private:
    int restarts_ = 0;
};

}  // namespace engine
