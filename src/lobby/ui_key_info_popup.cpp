/*
 * Lists the current character's keys in a popup. OnActivated copies the keys into keyList_ and
 * asks the list to update, and the callbacks set in OnCreate then read the row count and draw each
 * row from those copies. Later changes to the character's keys appear at the next activation.
 */
#include "lobby/ui_key_info_popup.h"

#include "core/ui/f_list.h"
#include "data/char_data.h"
#include "data/real_time.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "lobby/lobby_screen_support.h"

namespace quor {

void UIKeyInfoPopup::OnCreate() {
    FComponent::OnCreate();
    if (FList* list = _listInstance.Get()) {
        engine::Ref<UIKeyInfoPopup> self(this);
        list->EventUpdate = [self](int index, engine::Object& row) {
            if (UIKeyInfoPopup* p = self.Get()) p->_UpdateListSlot(index, row);
        };
        list->EventGetItemCount = [self] {
            UIKeyInfoPopup* p = self.Get();
            return p ? p->_GetElementCount() : 0;
        };
    }
}

void UIKeyInfoPopup::OnActivated() {
    // Cleared before the character is looked up, so without a character the list is empty instead
    // of showing old keys.
    keyList_.clear();
    CharData* c = lobbyscreens::Char();
    if (c) {
        for (const DungeonTicketData& t : c->DungeonTicket)
            keyList_.push_back({t.get_data_time_string, t.get_expire_time_startup, t.ticket_state});
        if (engine::ui::Label* l = kPayNumLabel.Get())
            l->SetText(engine::Format("{0}", c->DungeonTicketCount_Pay));
        if (engine::ui::Label* l = kFreeNumLabel.Get())
            l->SetText(engine::Format("{0}", c->DungeonTicketCount_Free));
    }
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
    FComponent::OnActivated();
}

void UIKeyInfoPopup::_UpdateListSlot(int index, engine::Object& row) {
    auto* slot = row.GetComponent<UIKeySlot>();
    if (!slot || keyList_.empty() || index < 0 || index >= static_cast<int>(keyList_.size())) return;
    KeyInfo& info = keyList_[static_cast<std::size_t>(index)];
    // The expiry is written back into keyList_, so a later redraw of the row starts from Expires.
    // The character's own key is not changed.
    if (info.dungeonTicketState_ == eDungeonTicketState::Use &&
        static_cast<double>(info.get_expire_time_startup) - RealTimeSinceStartup() < 0.0)
        info.dungeonTicketState_ = eDungeonTicketState::Expires;
    slot->UpdateSlot(index, info);
}

}  // namespace quor
