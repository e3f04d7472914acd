#pragma once

#include <string>
#include <string_view>

#include "core/ui/f_manager.h"

namespace quor {

// The screen manager of the tower battle's effect popups: the stage banner "GameStagePopup" and
// the tower result. In the tower game type it opens the banner at its start.
// Reached through its static Instance (or by name), which is none outside its scene.
class DivazudeDevudGameEffectUIManager : public FManagerOf<DivazudeDevudGameEffectUIManager> {
public:
    static constexpr std::string_view kManagerName = ScreenManagers::kDivazudeDevudGameEffect;
    static constexpr const char* kStagePopup = "GameStagePopup";

    void OnPrepare() override { FManager::OnPrepare(); }
    // The framework's start (which prepares a scene started without the switcher), then the
    // banner in the tower game type.
    void OnBegin() override;
    FComponent* HideUI(const std::string& name) override { return FManager::HideUI(name); }
    using FManager::ShowUI;
    // ShowUI with the animation on.
    FComponent* ShowUI(const std::string& name, float waitTime) override {
        return FManager::ShowUI(name, waitTime, true);
    }

    // The banner is below this manager (registered or not yet).
    bool HoldsStagePopup() const;
};

}  // namespace quor
