#pragma once

// The wandering ghost seeker: the fire burst's flight without the direct hit, with its own trail
// renderer whose width (both ends) is Etc1 / 100 or Etc2 / 100, chosen at random at each launch.
// It explodes within 0.5 units of the launch's aim point and is destroyed 1.5 s later.

#include "skills/projectiles/gm_older_projectile.h"

namespace quor {

class GMGhostSeeker : public engine::Cloneable<GMGhostSeeker, GMOlderProjectile> {
public:
    using GMGhostSeekerStatus = GMOlderProjectile::Status;

    GMGhostSeeker() : engine::Cloneable<GMGhostSeeker, GMOlderProjectile>(Kind::GhostSeeker) {}

    // Takes the own trail renderer.
    void OnBegin() override { TakeTrail(); }
};

}  // namespace quor
