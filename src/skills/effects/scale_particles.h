#pragma once

// Particle sizes that follow the object's local scale: at creation it notes the start size of
// every particle system of the object and its active descendants (and the length and velocity
// scale of each one's particle renderer); every frame it writes them back times the length of
// the local scale vector (1.732 at a scale of one). Stored values are read only while the walk
// stays inside the list (a system activated later shifts the walk).
//
// Main thread only.

#include <vector>

#include "engine/component.h"

namespace quor {

class ScaleParticles : public engine::Cloneable<ScaleParticles> {
public:
    void OnCreate() override;
    void OnFrame() override;

    std::vector<float> initialSizes;
};

}  // namespace quor
