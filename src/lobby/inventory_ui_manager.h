#pragma once

#include <string>

#include "core/ui/f_manager.h"

namespace quor {

// The inventory scene's screen manager: "InventoryPopup", "ItemDetailInfoPopup",
// "DeleteConfirmPopup", the scene's own "YesNoPopup" and "LobbyInventoryPanel".
// Reached through its static Instance, which is none outside its scene.
class InventoryUIManager : public FManagerOf<InventoryUIManager> {
public:
    using FManager::HideUI;
    using FManager::ShowUI;
    // The base preparation; a scene started by itself offline with the test switch on and no
    // character yet gets the built-in accounts and the Sorcerer test character.
    void OnPrepare() override;
    // ShowUI with the animation on.
    virtual FComponent* ShowUI(const std::string& name, float waitTime);
    void ShowChar(bool) {}
    void InvokeShowChar() {}
};

}  // namespace quor
