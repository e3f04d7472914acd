/*
 * Shows the roulette history in a list that asks the popup for its row count and row contents.
 * OnCreate connects the two callbacks, and OnActivated copies the records before it updates the
 * list, because both callbacks read that copy.
 */
#include "modes/ui_roulette_history_popup.h"

#include "core/ui/f_list.h"
#include "engine/object.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/reward_info.h"
#include "modes/ui_reward_slot.h"
#include "modes/ui_roulette_panel.h"

namespace quor {

void UIRouletteHistoryPopup::OnCreate() {
    FComponent::OnCreate();
    if (FList* list = _listInstance.Get()) {
        engine::Ref<UIRouletteHistoryPopup> self(this);
        // The callbacks hold a Ref and test it on each call, so a popup that no longer resolves
        // gives no update and a count of 0.
        list->EventUpdate = [self](int index, engine::Object& row) {
            if (UIRouletteHistoryPopup* p = self.Get()) p->_UpdateListSlot(index, row);
        };
        list->EventGetItemCount = [self] {
            UIRouletteHistoryPopup* p = self.Get();
            return p ? p->_GetElementCount() : 0;
        };
    }
}

void UIRouletteHistoryPopup::OnActivated() {
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    UIRoulettePanel* panel = lobby ? lobby->GetUI<UIRoulettePanel>("RoulettePanel") : nullptr;
    if (!panel) return;
    // Only the list of pointers is copied: later additions to the panel's list do not appear here
    // until the next opening, but the records themselves are shared.
    rewardList_ = panel->HistoryRewardList;
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
    FComponent::OnActivated();
}

void UIRouletteHistoryPopup::Renewal(bool) {
    if (FList* list = _listInstance.Get()) list->RefreshNotMove();
}

void UIRouletteHistoryPopup::_UpdateListSlot(int index, engine::Object& row) {
    auto* slot = row.GetComponent<UIRewardSlot>();
    if (!slot || rewardList_.empty() || index < 0 || index >= static_cast<int>(rewardList_.size())) return;
    if (const RewardInfo* info = rewardList_[static_cast<std::size_t>(index)].get())
        slot->UpdateSlot(index, *info);
}

}  // namespace quor
