#pragma once

// Keeps the particle system of its object playing on real time while the game is paused (time
// scale below 0.01); at 0.01 or more the particles run on game time as usual.

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class ParticleSystem;
}

namespace quor {

class UnscaledTimeParticle : public engine::Cloneable<UnscaledTimeParticle> {
public:
    static constexpr float kPausedTimeScale = 0.01f;

    engine::Ref<engine::ParticleSystem> particle;

    void OnBegin() override;
    void OnFrame() override;
};

}  // namespace quor
