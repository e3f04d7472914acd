/*
 * Passes hits and touches from a trigger object on to the game logic. A "Damage" message is
 * unpacked and sent to the parent object through the skill controller, while the contact callbacks
 * keep a reference to the parent of the collider last reported.
 */
#include "battle/hit_area.h"

#include "battle/quor_skill_controller.h"
#include "engine/contact.h"
#include "engine/object.h"

namespace quor {

HitArea::HitArea() {
    OnMessage("Damage", [](engine::Component& self, const engine::MessageArg& arg) {
        auto& me = static_cast<HitArea&>(self);
        // A pointer lets the receiver work on the sender's own record; a null pointer matches
        // neither branch and is dropped.
        if (const auto* p = std::any_cast<AttackArea::AttackInfo*>(&arg); p && *p) {
            me.Damage(**p);
        } else if (const auto* r = std::any_cast<AttackArea::AttackInfo>(&arg)) {
            // The message is const and Damage takes a mutable reference, so changes stay in this
            // copy.
            AttackArea::AttackInfo copy = *r;
            me.Damage(copy);
        }
    });
}

void HitArea::Damage(AttackArea::AttackInfo& attackInfo) {
    QUORSkillController::Damage(object().Parent(), attackInfo);
}

void HitArea::OnContactEnter(const engine::Contact& contact) {
    const engine::Object* other = contact.other.Get();
    if (other && other->Parent()) collisionObject_ = other->Parent();
}

void HitArea::OnContactStay(const engine::Contact& contact) { OnContactEnter(contact); }

void HitArea::OnContactExit(const engine::Contact& contact) {
    const engine::Object* other = contact.other.Get();
    // When A's exit arrives after B was recorded, B stays.
    if (other && other->Parent() && collisionObject_.Get() == other->Parent()) collisionObject_.Reset();
}

}  // namespace quor
