/*
 * Leads from the lobby's explore panel back to its main panel, timing the switch by the explore
 * panel's close clip.
 */
#include "core/ui/ui_net_popup.h"

#include "core/ui/f_manager.h"
#include "core/ui/screen_managers.h"

namespace quor {

void UINetPopup::OnClickBG() {
    FManager* lobby = ScreenManagers::Find(ScreenManagers::kLobby);
    if (!lobby) return;
    lobby->HideUI("InformationPopup");
    PlayClickSound();
    FComponent* explore = lobby->GetUI("ExplorePanel");
    // Without an explore panel the main panel is shown with no delay.
    const float wait = explore ? explore->GetCloseAniTime() : 0.0f;
    lobby->HideUI("ExplorePanel");
    lobby->ShowUI("LobbyMainPanel", wait);
}

}  // namespace quor
