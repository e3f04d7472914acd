#pragma once

#include <string>
#include <string_view>

#include "core/ui/f_manager.h"

namespace quor {

// The inventory scene's screen manager: "InventoryPopup", "ItemDetailInfoPopup",
// "DeleteConfirmPopup", the scene's own "YesNoPopup" and "LobbyInventoryPanel".
// Reached through its static Instance (or by name), which is none outside its scene.
class InventoryUIManager : public FManagerOf<InventoryUIManager> {
public:
    static constexpr std::string_view kManagerName = ScreenManagers::kInventory;

    using FManager::HideUI;
    using FManager::ShowUI;
    // The base preparation; a scene started by itself offline with the test switch on and no
    // character yet gets the built-in accounts and the Sorcerer test character.
    void OnPrepare() override;
    // ShowUI with the animation on.
    FComponent* ShowUI(const std::string& name, float waitTime) override;
    void ShowChar(bool) {}
    void InvokeShowChar() {}
};

}  // namespace quor
