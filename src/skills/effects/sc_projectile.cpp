#include "skills/effects/sc_projectile.h"

#include <glm/geometric.hpp>

#include "engine/object.h"
#include "engine/world.h"

namespace quor {

void SC_Projectile::FireProjectile(const engine::Object* t) {
    if (!t) return;
    const glm::vec3 to = t->Position() + glm::vec3(0.0f, 1.0f, 0.0f) - object().Position();
    const float len = glm::length(to);
    // Standing on the aim point there is no direction to fly in.
    projectileDirection = len > 1e-6f ? to / len : glm::vec3(0.0f);
    isMoving = true;
}

void SC_Projectile::OnFrame() {
    if (!isMoving) return;
    object().SetPosition(object().Position() +
                         projectileDirection * moveSpeed * world().clock().DeltaSeconds());
}

}  // namespace quor
