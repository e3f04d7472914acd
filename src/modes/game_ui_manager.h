#pragma once

#include "core/ui/f_manager.h"

namespace quor {

// The screen manager of the battle scenes.
// Reached through its static Instance, which is none outside its scene.
class GameUIManager : public FManagerOf<GameUIManager> {
public:
};

}  // namespace quor
