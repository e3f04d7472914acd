/*
 * Connects a raid row's three buttons to its own methods, which enter the raid or open a lobby
 * popup.
 */
#include "modes/ui_raid_info_slot.h"

#include "engine/object.h"
#include "engine/ui/button.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/raid_stage.h"

namespace quor {

void UIRaidInfoSlot::OnCreate() {
    engine::Ref<UIRaidInfoSlot> self = this;
    // A button the row lacks is skipped. The handler holds a Ref and looks the row up at each
    // click, doing nothing when it is gone.
    auto bind = [&](const engine::ui::LocalRef<engine::ui::Button>& ref, void (UIRaidInfoSlot::*method)()) {
        engine::ui::Button* b = ref.Get(object());
        if (!b) return;
        // Clearing first keeps one click from running a handler twice or acting for another row.
        b->ClearClickHandlers();
        b->AddClickHandler([self, method] {
            if (UIRaidInfoSlot* s = self.Get()) (s->*method)();
        });
    };
    bind(kAttackBtn, &UIRaidInfoSlot::OnClickAttackBtn);
    bind(kRewardBtn, &UIRaidInfoSlot::OnClickRewardBtn);
    bind(kRecordBtn, &UIRaidInfoSlot::OnClickRecordBtn);
}

void UIRaidInfoSlot::OnClickAttackBtn() { RaidStage::Enter(LobbyUIManager::Instance()); }

void UIRaidInfoSlot::OnClickRewardBtn() {
    if (LobbyUIManager* lobby = LobbyUIManager::Instance()) lobby->ShowUI("RaidRewardPopup", 0.0f);
}

void UIRaidInfoSlot::OnClickRecordBtn() {
    if (LobbyUIManager* lobby = LobbyUIManager::Instance()) lobby->ShowUI("RaidEnterPopup", 0.0f);
}

}  // namespace quor
