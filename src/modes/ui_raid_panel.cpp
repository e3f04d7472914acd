/*
 * Runs the lobby's raid panel: the list is bound to the account slots at creation and updated on
 * Renewal, while the top menu's labels are also refreshed on each frame.
 */
#include "modes/ui_raid_panel.h"

#include "core/ui/f_list.h"
#include "engine/ui/label.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/mode_top_menu.h"
#include "modes/raid_stage.h"

namespace quor {

void UIRaidPanel::OnCreate() {
    FComponent::OnCreate();
    RaidStage::BindAccountList(_listInstance.Get());
}

void UIRaidPanel::Renewal(bool) {
    RenewalTopMenu();
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
}

void UIRaidPanel::OnFrame() { RenewalTopMenu(); }

void UIRaidPanel::RenewalTopMenu() {
    modetopmenu::Renewal(kTELabel.Get(), kTRLabel.Get(), kCELabel.Get(), kCRLabel.Get());
}

int UIRaidPanel::_GetElementCount() const { return RaidStage::AccountSlotCount(); }

// Without a lobby manager only the click sound is asked for. Otherwise this panel is hidden first,
// and the main panel's show is given this panel's close animation time.
void UIRaidPanel::OnClickBack() {
    lobbyscreens::PlayClick();
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (!lobby) return;
    lobby->HideUI("RaidPanel");
    lobby->ShowUI("LobbyMainPanel", GetCloseAniTime());
}

void UIRaidPanel::OnClickOption() { modetopmenu::OpenOption(); }

void UIRaidPanel::OnClickInven() { modetopmenu::OpenInventory(); }

}  // namespace quor
