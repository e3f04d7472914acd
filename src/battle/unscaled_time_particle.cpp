/*
 * Looks up the particle system once at start and, while the time scale is below the threshold,
 * advances it by the unscaled frame time.
 */
#include "battle/unscaled_time_particle.h"

#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/world.h"

namespace quor {

void UnscaledTimeParticle::OnBegin() { particle = object().GetComponent<engine::ParticleSystem>(); }

void UnscaledTimeParticle::OnFrame() {
    const engine::Clock& clock = world().clock();
    if (clock.TimeScale() >= kPausedTimeScale) return;
    if (engine::ParticleSystem* p = particle.Get()) p->Simulate(clock.UnscaledDeltaSeconds(), true, false);
}

}  // namespace quor
