#pragma once

// The base of a character's controllers (the player's and the monster AI's): the action state
// machine calls these when a chase starts and when a flinch starts, and sends "EndOfHit" (with the
// state) when a flinch or a knock-down is over. The base does nothing.

#include "battle/character_action_state_types.h"
#include "engine/component.h"

namespace quor {

class CharacterCtrl : public engine::Component {
public:
    CharacterCtrl();

    virtual void ChaseStart() {}
    virtual void HitStart() {}
    virtual void EndOfHit(CharacterActionStateTypes::State /*state*/) {}
};

}  // namespace quor
