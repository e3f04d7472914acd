#pragma once

// The flame wolf: a table-driven projectile that hops to its aim point in one arc and explodes
// there. A launch leaves it READY where it was put; the hop starts only when its state is set to
// MOVE from outside (SetStatus(1), from the wolf's own animation). Its speed counts world units
// per 1/50 s: the hop over a distance D takes D / (speed x 50) seconds from that switch, rising
// at most 2 units.

#include <glm/vec3.hpp>

#include "engine/ref.h"
#include "skills/projectiles/gm_custom_projectile.h"

namespace engine {
class Animator;
}

namespace quor {

class GMFlameWolfProjectile : public engine::Cloneable<GMFlameWolfProjectile, GMCustomProjectile> {
public:
    static constexpr float kReleaseDelay = 2.0f;
    static constexpr float kMaxHopHeight = 2.0f;
    static constexpr const char* kDownParameter = "Down";

    GMFlameWolfProjectile() = default;
    GMFlameWolfProjectile(const GMFlameWolfProjectile& other);

    // The launch type and the target are not used.
    void Launch(const glm::vec3& inTarget3, GMissileBaseLaunchType inType, engine::Object* startTransform,
                engine::Object* target) override;
    void OnFrame() override;

    const glm::vec3& StartPos() const { return startPos_; }

private:
    void StepHop();

    engine::Ref<engine::Animator> animator_;
    float startTime_ = 0.0f;  // when the hop started
    bool hopping_ = false;
    glm::vec3 startPos_{0.0f};
    bool down_ = false;
};

}  // namespace quor
