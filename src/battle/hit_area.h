#pragma once

// The body trigger on a child of a character: it knows which object touches it (the player
// controller stops chasing once it touches its target) and hands the hits its own object receives
// to the character.

#include "battle/attack_area.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class HitArea : public engine::Cloneable<HitArea> {
public:
    HitArea();

    // The parent object of the last collider touching the trigger; none once it left.
    engine::Object* CollisionObject() const { return collisionObject_.Get(); }
    // The record goes to the trigger's parent through the skill controller's hit entry.
    void Damage(AttackArea::AttackInfo& attackInfo);

    void OnContactEnter(const engine::Contact& contact) override;
    void OnContactStay(const engine::Contact& contact) override;
    void OnContactExit(const engine::Contact& contact) override;

private:
    engine::Ref<engine::Object> collisionObject_;
};

}  // namespace quor
