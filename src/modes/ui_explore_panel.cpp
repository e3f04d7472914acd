/*
 * Handles the clicks of a lobby panel: back, options and inventory go through the lobby and
 * inventory managers, while the start click sends a dungeon request over the network.
 */
#include "modes/ui_explore_panel.h"

#include "lobby/inventory_ui_manager.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"
#include "net/net_manager.h"

namespace quor {

using namespace lobbyscreens;

void UIExplorePanel::OnClickBack() {
    PlayClick();
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (!lobby) return;
    lobby->HideUI("ExplorePanel");
    lobby->ShowUI("LobbyMainPanel", GetCloseAniTime());
}

void UIExplorePanel::OnClickOption() {
    PlayClick();
    if (LobbyUIManager* lobby = LobbyUIManager::Instance()) lobby->ShowUI("OptionPopup", 0.0f);
}

void UIExplorePanel::OnClickInven() {
    InventoryUIManager* inventory = InventoryUIManager::Instance();
    // An inventory popup that is already open ends the click here, before the sound, so pressing
    // again is silent.
    if (inventory && inventory->IsActiveUI("InventoryPopup")) return;
    PlayClick();
    if (inventory) inventory->ShowUI("InventoryPopup", 0.0f);
}

void UIExplorePanel::OnClickGameStart() {
    if (!_stagedata || !ConnectServer()) return;
    if (NetManager* net = NetManager::Instance()) net->Send_E_C_REQ_DUNGEON_ENTER(0);
}

}  // namespace quor
