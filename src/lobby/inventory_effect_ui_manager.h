#pragma once

#include <string>
#include <string_view>

#include "core/ui/f_manager.h"

namespace quor {

// The screen manager of the inventory scene's effect popups: "StrPopup", "StrSuccessResultPopup",
// "StrFailedResultPopup", "MixerPopup", "MixerInventoryPopup", "MixSuccessResultPopup",
// "MixFailedResultPopup". Reached through its static Instance (or by name), which is none outside its scene.
class InventoryEffectUIManager : public FManagerOf<InventoryEffectUIManager> {
public:
    static constexpr std::string_view kManagerName = ScreenManagers::kInventoryEffect;

    using FManager::HideUI;
    using FManager::ShowUI;
    // ShowUI with the animation on.
    FComponent* ShowUI(const std::string& name, float waitTime) override;
    void ShowChar(bool) {}
    void InvokeShowChar() {}
};

}  // namespace quor
