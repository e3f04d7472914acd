#include "skills/effects/ruination_strike.h"

#include "core/object_pool.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/world.h"

namespace quor {

void RuinationStrike::OnActivated() {
    if (const auto* ps = object().GetComponentInChildren<engine::ParticleSystem>(true))
        spellDuration = ps->duration - 0.1f;
    startTime_ = world().clock().GameTimeSeconds();
    // The release is the pool component's own delayed call: a reuse of the object ends it.
    if (auto* pooled = GetComponent<ObjectPool>()) pooled->Destroy(&object(), spellDuration);
}

void RuinationStrike::OnFrame() {
    if (world().clock().GameTimeSeconds() - startTime_ <= spellDuration) return;
    if (!object().ActiveInHierarchy()) return;
    if (auto* pooled = GetComponent<ObjectPool>()) pooled->Destroy();
}

}  // namespace quor
