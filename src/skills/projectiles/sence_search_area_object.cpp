/*
 * Passes the contacts of a sensing sphere to the missile at the root of its hierarchy, through the
 * shared sensing rule. Enter and stay are both reported as entering, exit as leaving. Nothing is
 * reported until the caster's information is known; it is taken at the start if available,
 * otherwise looked for at each physics step.
 */
#include "skills/projectiles/sence_search_area_object.h"

#include "battle/character_information.h"
#include "battle/sensing_rule.h"
#include "engine/contact.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/world.h"
#include "skills/projectiles/g_missile_base.h"

namespace quor {

// Only the two settings are copied. The references and the countdown start empty, so a clone finds
// its own missile and sphere instead of holding on to those of its source.
SenceSearchAreaObject::SenceSearchAreaObject(const SenceSearchAreaObject& other)
    : engine::Cloneable<SenceSearchAreaObject>(other), checkTime_(other.checkTime_), radius_(other.radius_) {}

GMissileBase* SenceSearchAreaObject::Missile() {
    // Looked up again whenever the cached reference is empty, so callers should come through here
    // and still check for null.
    if (!missileBase_) missileBase_ = object().Root()->GetComponent<GMissileBase>();
    return missileBase_.Get();
}

void SenceSearchAreaObject::OnBegin() {
    GMissileBase* missile = Missile();
    // Overwritten even with null, so a caster from an earlier life is not kept; OnPhysicsStep then
    // fills it in.
    chracterInfo = missile ? missile->AttackerInfo() : nullptr;
    collider_ = object().GetComponent<engine::physics::SphereCollider>();
    ScopeRadius(radius_);
}

void SenceSearchAreaObject::ScopeRadius(float radius) {
    // The value is kept even when there is no sphere yet, and OnBegin applies it again.
    radius_ = radius;
    if (!collider_) collider_ = object().GetComponent<engine::physics::SphereCollider>();
    if (auto* c = collider_.Get()) c->SetRadius(radius);
}

void SenceSearchAreaObject::OnPhysicsStep() {
    if (chracterInfo) return;
    if (GMissileBase* missile = Missile())
        if (CharacterInformation* info = missile->AttackerInfo()) chracterInfo = info;
}

void SenceSearchAreaObject::Handle(const engine::Contact& contact, bool entering) {
    if (!collider_) collider_ = object().GetComponent<engine::physics::SphereCollider>();
    const CharacterInformation* info = chracterInfo.Get();
    GMissileBase* missile = Missile();
    // A contact that arrives before sphere, caster and missile are all known is dropped, not
    // queued.
    if (!collider_ || !info || !missile) return;
    sensing::Report(*missile, contact.other.Get(), *info, entering);
}

void SenceSearchAreaObject::OnContactEnter(const engine::Contact& contact) { Handle(contact, true); }

bool SenceSearchAreaObject::ContactStayDue() {
    // Returning before StayDue leaves timer_ untouched, so no waiting time is used up while
    // reports would be dropped anyway.
    if (!collider_ || !chracterInfo) return false;
    return sensing::StayDue(timer_, checkTime_, world().clock().DeltaSeconds());
}

engine::StayCountdown SenceSearchAreaObject::ContactStayCountdown() {
    // Until it has both, no stay is due (ContactStayDue): no countdown then.
    if (!collider_ || !chracterInfo) return {};
    // Hands out pointers to this object's own timer and interval, so the countdown is the one
    // ContactStayDue uses; they are valid only as long as this object lives.
    return engine::StayCountdown{&timer_, world().clock().DeltaSeconds(), &checkTime_};
}

// A due stay counts as a fresh entry, so a collider that remains inside is offered to the missile
// again.
void SenceSearchAreaObject::OnContactStay(const engine::Contact& contact) { Handle(contact, true); }

void SenceSearchAreaObject::OnContactExit(const engine::Contact& contact) { Handle(contact, false); }

}  // namespace quor
