#pragma once

#include <string>

#include "core/ui/f_manager.h"

namespace quor {

// The screen manager of the tower battle's effect popups.
// Reached through its static Instance, which is none outside its scene.
class DivazudeDevudGameEffectUIManager : public FManagerOf<DivazudeDevudGameEffectUIManager> {
public:
    using FManager::ShowUI;
    // ShowUI with the animation on.
    FComponent* ShowUI(const std::string& name, float waitTime) {
        return FManager::ShowUI(name, waitTime, true);
    }
};

}  // namespace quor
