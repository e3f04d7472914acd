#pragma once

#include <string>
#include <string_view>

#include "core/ui/f_manager.h"

namespace quor {

// The screen manager of the tower battle's effect popups.
// Reached through its static Instance (or by name), which is none outside its scene.
class DivazudeDevudGameEffectUIManager : public FManagerOf<DivazudeDevudGameEffectUIManager> {
public:
    static constexpr std::string_view kManagerName = ScreenManagers::kDivazudeDevudGameEffect;

    using FManager::ShowUI;
    // ShowUI with the animation on.
    FComponent* ShowUI(const std::string& name, float waitTime) override {
        return FManager::ShowUI(name, waitTime, true);
    }
};

}  // namespace quor
