#pragma once

// The homing fireball: it re-aims at its target every frame, turns hard (factor 0.5) and explodes
// once it is closer to its aim point than one frame's step; at the crash its renderer goes off,
// the emission of its first particle effect stops, a copy of m_explosion (when set) is added as
// its child and the explosion is spawned at the launch's aim point. 1.5 s later it is destroyed.
// With a speed of 0 it never arrives.

#include <memory>

#include "skills/projectiles/gm_older_projectile.h"

namespace quor {

class Asset;

class GMFireBall : public engine::Cloneable<GMFireBall, GMOlderProjectile> {
public:
    using GMFireBallStatus = GMOlderProjectile::Status;

    GMFireBall() : engine::Cloneable<GMFireBall, GMOlderProjectile>(Kind::FireBall) {}

    std::shared_ptr<const Asset> m_explosion;  // extra effect at the crash, or none

protected:
    const Asset* CrashEffect() const override { return m_explosion.get(); }
};

}  // namespace quor
