#pragma once

#include <string>

#include "core/ui/f_manager.h"

namespace quor {

// The screen manager of the inventory scene's effect popups: "StrPopup", "StrSuccessResultPopup",
// "StrFailedResultPopup", "MixerPopup", "MixerInventoryPopup", "MixSuccessResultPopup",
// "MixFailedResultPopup". Reached through its static Instance, which is none outside its scene.
class InventoryEffectUIManager : public FManagerOf<InventoryEffectUIManager> {
public:
    using FManager::HideUI;
    using FManager::ShowUI;
    // ShowUI with the animation on.
    virtual FComponent* ShowUI(const std::string& name, float waitTime);
    void ShowChar(bool) {}
    void InvokeShowChar() {}
};

}  // namespace quor
