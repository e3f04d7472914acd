#include "core/ui/ui_net_popup.h"

#include "lobby/lobby_ui_manager.h"

namespace quor {

void UINetPopup::OnClickBG() {
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (!lobby) return;
    lobby->HideUI("InformationPopup");
    PlayClickSound();
    FComponent* explore = lobby->GetUI("ExplorePanel");
    const float wait = explore ? explore->GetCloseAniTime() : 0.0f;
    lobby->HideUI("ExplorePanel");
    lobby->ShowUI("LobbyMainPanel", wait);
}

}  // namespace quor
