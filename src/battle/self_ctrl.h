#pragma once

// The player's controller of a character (taps, joystick, skill buttons). Only the base's hooks so
// far.

#include "battle/character_ctrl.h"

namespace quor {

class SelfCtrl : public CharacterCtrl {};

}  // namespace quor
