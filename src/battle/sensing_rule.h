#pragma once

// The sensing rule shared by every sensing sphere (the characters' and the projectiles'): a
// collider tagged with the owner's enemy team goes to the receiver's attack targets, one tagged
// with its own team to its allies; one countdown serves every collider staying inside.
//
// A receiver offers PushAttackTarget, RemoveAttackTarget, PushMyTeam and RemoveMyTeam, each taking
// the collider's object.

#include <cstddef>
#include <cstdint>

#include "battle/character_information.h"
#include "engine/contact.h"
#include "engine/object.h"

namespace quor::sensing {

// Enter (or a due stay) when `entering`, else exit. The tags are compared by their interned
// numbers once the team is read. Made part of each handler: a crowd's spheres report tens of
// stays a frame, most of them refused by the receiver at once.
template <class Receiver>
[[gnu::always_inline]] inline void Report(Receiver& receiver, engine::Object* other,
                                          const CharacterInformation& info, bool entering) {
    if (!other) return;
    const bool read = info.EnemyTeamTag() != 0;
    const std::uint32_t tag = other->tag_id();
    if (read ? tag == info.EnemyTeamTag() : other->tag() == info.enemyTeamName_) {
        if (entering)
            receiver.PushAttackTarget(other);
        else
            receiver.RemoveAttackTarget(other);
    } else if (read ? tag == info.OurTeamTag() : other->tag() == info.ourTeamName_) {
        if (entering)
            receiver.PushMyTeam(other);
        else
            receiver.RemoveMyTeam(other);
    }
}

// One stay notification: the shared countdown falls by `delta`; true when it ran out, in which
// case it restarts at `checkTime` and the staying collider is reported again as on enter.
inline bool StayDue(float& timer, float checkTime, float delta) {
    return engine::StayCountdown{&timer, delta, &checkTime}.Due();
}

}  // namespace quor::sensing
