#pragma once

// The monster AI controller of a character (patrol, chase, attack choice). Only the base's hooks
// so far.

#include "battle/character_ctrl.h"

namespace quor {

class AICtrl : public CharacterCtrl {};

}  // namespace quor
