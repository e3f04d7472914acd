/*
 * Click handlers of two raid popups: one enters the raid, the other returns to the lobby.
 */
#include "core/app_mgr.h"
#include "modes/game_ui_manager.h"
#include "modes/raid_stage.h"
#include "modes/ui_raid_noti_popup.h"
#include "modes/ui_result_raid_popup.h"

namespace quor {

void UIRaidNotiPopup::OnClickBG() { RaidStage::Enter(GameUIManager::Instance()); }

void UIResultRaidPopup::OnClickOK() {
    if (GameUIManager* manager = GameUIManager::Instance()) manager->ShowUI("LoadingPopup", 0.0f, true);
    // Checked apart from the UI manager, so the lobby loads even without a loading popup.
    if (AppMgr* app = AppMgr::Instance()) app->LoadScene("Lobby", SCENETYPE::LOBBY, 3.5f);
}

}  // namespace quor
