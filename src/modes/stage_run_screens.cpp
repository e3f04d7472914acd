/*
 * Adds the stage selection screens to the lobby and routes the popups' back action to
 * UIStageLevelSelectPopup, ignoring other screens.
 */
#include "modes/stage_run_screens.h"

#include "core/ui/popup_services.h"
#include "modes/stage_select_screens.h"
#include "modes/ui_stage_level_select_popup.h"

namespace quor {

void StageRunScreens::Install() {
    StageSelectScreens::AddToLobby();
    PopupServices::Get().stageLevelSelectBack = [](FComponent* screen) {
        if (auto* popup = dynamic_cast<UIStageLevelSelectPopup*>(screen)) popup->OnClick_Back();
    };
}

}  // namespace quor
