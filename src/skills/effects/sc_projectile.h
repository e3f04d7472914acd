#pragma once

// A straight-flying effect: once moving it goes along projectileDirection at moveSpeed units a
// second until its object ends (pool release or SC_SpellDuration).
//
// Main thread only.

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class SC_Projectile : public engine::Cloneable<SC_Projectile> {
public:
    // Aims at the point 1 unit above the target's position and starts moving; nothing for none.
    void FireProjectile(const engine::Object* t);
    void OnFrame() override;

    bool isMoving = false;
    float moveSpeed = 5.0f;
    engine::Ref<engine::Object> target;  // not used
    glm::vec3 projectileDirection{0.0f};
};

}  // namespace quor
