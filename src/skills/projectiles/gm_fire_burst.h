#pragma once

// The wandering fire burst: it drifts towards its aim point with a growing turn rate, re-aiming
// about one frame in ten, and within 0.5 units of the launch's aim point hits its target directly
// (attack type TARGET with a target) and explodes there; 0.5 s later it is destroyed after a
// further second.

#include "skills/projectiles/gm_older_projectile.h"

namespace quor {

class GMFireBurst : public engine::Cloneable<GMFireBurst, GMOlderProjectile> {
public:
    using GMFireBurstStatus = GMOlderProjectile::Status;

    GMFireBurst() : engine::Cloneable<GMFireBurst, GMOlderProjectile>(Kind::FireBurst) {}
};

}  // namespace quor
