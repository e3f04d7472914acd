#pragma once

// The sensing sphere of a projectile, on a child of its template: a sphere trigger whose contacts
// feed the projectile at the root of the hierarchy with enemies (colliders tagged with the
// caster's enemy team) and allies (tagged with the caster's own team), by the same rule as the
// characters' sphere. A collider staying inside is reported again every checkTime_ seconds, one
// countdown for all of them.

#include "engine/component.h"
#include "engine/ref.h"

namespace engine::physics {
class SphereCollider;
}

namespace quor {

class CharacterInformation;
class GMissileBase;

class SenceSearchAreaObject : public engine::Cloneable<SenceSearchAreaObject> {
public:
    static constexpr float kDefaultRadius = 2.0f;

    SenceSearchAreaObject() = default;
    SenceSearchAreaObject(const SenceSearchAreaObject& other);

    float ScopeRadius() const { return radius_; }
    // Stores the radius and gives it to the sphere trigger (looked up on first use).
    void ScopeRadius(float radius);
    float CheckTime() const { return checkTime_; }
    void CheckTime(float seconds) { checkTime_ = seconds; }

    void OnBegin() override;
    // Takes the caster's names from the projectile once it has them; kept for the object's life.
    void OnPhysicsStep() override;
    void OnContactEnter(const engine::Contact& contact) override;
    // Each stay counts the shared countdown down (once the projectile and its caster are known);
    // OnContactStay hears the stay at which it ran out.
    bool ContactStayDue() override;
    engine::StayCountdown ContactStayCountdown() override;
    void OnContactStay(const engine::Contact& contact) override;
    void OnContactExit(const engine::Contact& contact) override;

private:
    void Handle(const engine::Contact& contact, bool entering);
    // The projectile and the own sphere; found again after the pool renewed their handles.
    GMissileBase* Missile();

    engine::Ref<GMissileBase> missileBase_;
    engine::Ref<CharacterInformation> chracterInfo;
    engine::Ref<engine::physics::SphereCollider> collider_;
    float checkTime_ = 0.0f;
    float radius_ = kDefaultRadius;
    float timer_ = 0.0f;
};

}  // namespace quor
