#pragma once

#include <string>

#include "core/ui/f_manager.h"

namespace quor {

// The lobby scene's screen manager.
// Reached through its static Instance, which is none outside its scene.
class LobbyUIManager : public FManagerOf<LobbyUIManager> {
public:
    using FManager::ShowUI;
    // ShowUI with the animation on.
    FComponent* ShowUI(const std::string& name, float waitTime) {
        return FManager::ShowUI(name, waitTime, true);
    }
};

}  // namespace quor
