#pragma once

// The lightning storm: a table-driven projectile that rises straight up 25 units for 0.5 s, is
// then placed 25 units above its aim point and drops onto it in 0.5 s, whatever its speed, and
// explodes there. It never strikes on contact; its explosion hits without a hit effect of the
// targets' own.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/ref.h"
#include "skills/projectiles/gm_custom_projectile.h"

namespace engine {
class Animator;
}

namespace quor {

class GMLightningStormProjectile : public engine::Cloneable<GMLightningStormProjectile, GMCustomProjectile> {
public:
    static constexpr float kRise = 25.0f;
    static constexpr float kLegTime = 0.5f;
    static constexpr float kReleaseDelay = 0.1f;
    static constexpr float kBlastLift = 0.1f;

    GMLightningStormProjectile() = default;
    GMLightningStormProjectile(const GMLightningStormProjectile& other);

    void Launch(const glm::vec3& inTarget3, GMissileBaseLaunchType inType, engine::Object* startTransform,
                engine::Object* target) override;
    void OnFrame() override;
    // Does nothing: the storm strikes by its explosion only.
    void OnContactEnter(const engine::Contact& contact) override;
    // The base explosion, armed with an empty attack kind and without touching the area's fixed
    // target.
    void createExp(const glm::vec3& targetPos, bool isRotateLock, engine::Object* hitObject,
                   std::int32_t expIndex) override;

    // The launch velocity of a throw from currentPos to targetPos at initialAngle degrees under
    // `gravity`, turned about the up axis towards the target; zero when no throw reaches it.
    static glm::vec3 GetVelocity(const glm::vec3& currentPos, const glm::vec3& targetPos, float initialAngle,
                                 float gravity);

    const std::vector<glm::vec3>& Legs() const { return lerps_; }
    int LegIndex() const { return lerpIndex_; }

private:
    void Land();

    engine::Ref<engine::Animator> animator_;
    [[maybe_unused]] float startTime_ = 0.0f;  // kept with the record; the flight does not read it
    glm::vec3 startPos_{0.0f};
    std::vector<glm::vec3> lerps_;
    int lerpIndex_ = 0;
};

}  // namespace quor
