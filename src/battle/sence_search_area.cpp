/*
 * Turns contacts of a sphere trigger into calls on the root character's action state. Enter, due
 * stay and exit meet in one handler, told apart by a flag: true adds the other object to a list,
 * false removes it. State and information come from the root of the hierarchy, the collider from
 * this object. The handler keeps raw pointers to them under a stamp, so most of the lookup is
 * skipped while the stamp stands.
 */
#include "battle/sence_search_area.h"

#include "battle/character_action_state.h"
#include "battle/character_information.h"
#include "battle/sensing_rule.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "engine/contact.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/world.h"

namespace quor {

// Only the two settings are copied. References, cached pointers and the countdown start at their
// defaults, so a copy looks up its own root instead of feeding the original's lists.
SenceSearchArea::SenceSearchArea(const SenceSearchArea& other)
    : engine::Cloneable<SenceSearchArea>(other), checkTime_(other.checkTime_), radius_(other.radius_) {}

void SenceSearchArea::Find() {
    engine::Object* root = object().Root();
    characterState = root->GetComponent<CharacterActionState>();
    chracterInfo = root->GetComponent<CharacterInformation>();
    collider_ = object().GetComponent<engine::physics::SphereCollider>();
}

void SenceSearchArea::OnBegin() {
    Find();
    const AppMgr* app = AppMgr::InstanceIfExists();
    const Config* config = app ? app->ConfigData() : nullptr;
    // Replaces a radius set before the start; the call below then gives the result to the
    // collider.
    if (config && config->GameType == eGameType::DivazudeDevud) radius_ = kTowerRadius;
    ScopeRadius(radius_);
}

void SenceSearchArea::OnActivated() {
    // With neither reference held nothing is looked up here; OnBegin does it.
    if (characterState || collider_) Find();
}

void SenceSearchArea::ScopeRadius(float radius) {
    radius_ = radius;
    if (!collider_) collider_ = object().GetComponent<engine::physics::SphereCollider>();
    // The player's attack and skill buttons set their scope at every press: the same radius
    // again leaves the trigger standing.
    if (auto* c = collider_.Get()) c->SetRadius(radius);
}

void SenceSearchArea::Handle(const engine::Contact& contact, bool entering) {
    engine::Object* other = contact.other.Get();
    // The raw pointers hold only while the stamp stands, so this test comes before any use of
    // them.
    if (const std::uint64_t stamp = engine::handles::SwitchStamp(); seen_.stamp != stamp) {
        CharacterActionState* state = characterState.Get();
        const CharacterInformation* info = chracterInfo.Get();
        if (!state || !info) {
            Find();
            state = characterState.Get();
            info = chracterInfo.Get();
        }
        // A failed lookup is stored too: contacts are then dropped without another search until
        // the stamp moves.
        seen_ = Seen{stamp, state, info, object().Root()};
    }
    if (!other || !seen_.info || !seen_.state) return;
    // The character's own colliders are neither target nor ally.
    if (other->Root() == seen_.root) return;
    sensing::Report(*seen_.state, other, *seen_.info, entering);
}

void SenceSearchArea::OnContactEnter(const engine::Contact& contact) { Handle(contact, true); }

bool SenceSearchArea::ContactStayDue() {
    // Each collider's stay takes its own delta off the one timer: at 0.02 s, five colliders inside
    // use up 0.5 s in about five steps, not 25.
    return sensing::StayDue(timer_, checkTime_, world().clock().DeltaSeconds());
}

engine::StayCountdown SenceSearchArea::ContactStayCountdown() {
    return engine::StayCountdown{&timer_, world().clock().DeltaSeconds(), &checkTime_};
}

// Passes true as on enter, so the receiver is offered the same object repeatedly and must cope
// with that.
void SenceSearchArea::OnContactStay(const engine::Contact& contact) { Handle(contact, true); }

void SenceSearchArea::OnContactExit(const engine::Contact& contact) { Handle(contact, false); }

}  // namespace quor
