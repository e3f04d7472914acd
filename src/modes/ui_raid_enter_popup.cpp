/*
 * Binds a popup's list to the account slots once at creation; Renewal then updates that list,
 * ignoring its flag.
 */
#include "modes/ui_raid_enter_popup.h"

#include "core/ui/f_list.h"
#include "modes/raid_stage.h"

namespace quor {

void UIRaidEnterPopup::OnCreate() {
    FComponent::OnCreate();
    RaidStage::BindAccountList(_listInstance.Get());
}

void UIRaidEnterPopup::Renewal(bool) {
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
}

int UIRaidEnterPopup::_GetElementCount() const { return RaidStage::AccountSlotCount(); }

}  // namespace quor
