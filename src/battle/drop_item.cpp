/*
 * Launches the pick-up when it begins and, on contact with the player, hands the item to that
 * object's CharacterStatus and then destroys its own object.
 */
#include "battle/drop_item.h"

#include "engine/contact.h"
#include "engine/object.h"
#include "engine/physics/rigid_body.h"
#include "engine/random.h"
#include "engine/world.h"

namespace quor {

void DropItem::OnBegin() {
    // The random part stays within length 2, so the upward speed lies between 6 and 10.
    if (auto* body = object().GetComponent<engine::physics::RigidBody>())
        body->set_velocity(engine::DefaultRandom().InsideUnitSphere() * 2.0f + glm::vec3(0.0f, 8.0f, 0.0f));
}

void DropItem::OnContactEnter(const engine::Contact& contact) {
    engine::Object* other = contact.other.Get();
    if (!other || !other->CompareTag("Player")) return;
    if (CharacterStatus* s = other->GetComponent<CharacterStatus>()) s->GetItem(kind);
    world().Destroy(&object());
}

}  // namespace quor
