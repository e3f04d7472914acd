#pragma once

#include <string_view>

#include "core/ui/f_manager.h"

namespace quor {

// The screen manager of the battle scenes.
// Reached through its static Instance (or by name), which is none outside its scene.
class GameUIManager : public FManagerOf<GameUIManager> {
public:
    static constexpr std::string_view kManagerName = ScreenManagers::kGame;
};

}  // namespace quor
