/*
 * Keeps the original sizes in one flat list, which both methods must walk in the same order.
 */
#include "skills/effects/scale_particles.h"

#include <glm/geometric.hpp>

#include "engine/object.h"
#include "engine/particle_system.h"

namespace quor {

void ScaleParticles::OnCreate() {
    initialSizes.clear();
    for (engine::ParticleSystem* ps : object().GetComponentsInChildren<engine::ParticleSystem>(false)) {
        initialSizes.push_back(ps->start_size);
        if (const auto* r = ps->object().GetComponent<engine::ParticleSystemRenderer>()) {
            initialSizes.push_back(r->length_scale);
            initialSizes.push_back(r->velocity_scale);
        }
    }
}

void ScaleParticles::OnFrame() {
    const float s = glm::length(object().LocalScale());
    std::size_t i = 0;
    for (engine::ParticleSystem* ps : object().GetComponentsInChildren<engine::ParticleSystem>(false)) {
        // Multiplying the stored size, not the current one, keeps the scale from compounding frame
        // after frame.
        if (i < initialSizes.size()) ps->start_size = initialSizes[i] * s;
        auto* r = ps->object().GetComponent<engine::ParticleSystemRenderer>();
        if (r) {
            if (i + 1 < initialSizes.size()) r->length_scale = initialSizes[i + 1] * s;
            if (i + 2 < initialSizes.size()) r->velocity_scale = initialSizes[i + 2] * s;
        }
        // Steps over what OnCreate stored for this system: three values with a renderer, one
        // without. Systems with, without and with a renderer start at 0, 3 and 4.
        i += r ? 3 : 1;
    }
}

}  // namespace quor
