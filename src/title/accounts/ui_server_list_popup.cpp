/*
 * Shows the selectable worlds as list rows. No copy of the selection of worlds is kept: the item
 * count and each row fill call ShownServers again, and a row's position in that result gives its
 * world index. Each row is also handed this popup's object, so that a tap on it can close the
 * popup.
 */
#include "title/accounts/ui_server_list_popup.h"

#include "core/config.h"
#include "core/ui/f_list.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "engine/object.h"
#include "title/accounts/account_screens.h"
#include "title/accounts/ui_server_slot.h"

namespace quor {

std::vector<int> UIServerListPopup::ShownServers() {
    std::vector<int> out;
    const GameInfo* info = GameInfo::InstanceIfExists();
    const GameTable* table = info ? info->GameTable() : nullptr;
    if (!table) return out;
    const Config* c = AccountScreens::Cfg();
    // Without a Config the "None" worlds stay out.
    const bool none = c && c->NoneServer;
    // Row positions differ from world indexes once a world is left out: worlds 1 Red, 2 None and 3
    // Blue give {1, 3}, so row 1 is world 3.
    for (const auto& row : table->ServerLists)
        if (row.ServerColor == "Red" || row.ServerColor == "Blue" || (none && row.ServerColor == "None"))
            out.push_back(row.ServerIndex);
    return out;
}

void UIServerListPopup::OnCreate() {
    FComponent::OnCreate();
    if (FList* list = _listInstance.Get()) {
        engine::Ref<UIServerListPopup> self = this;
        list->EventUpdate = [self](int index, engine::Object& row) {
            if (UIServerListPopup* s = self.Get()) s->UpdateRow(index, row);
        };
        list->EventGetItemCount = [] { return static_cast<int>(ShownServers().size()); };
    }
}

void UIServerListPopup::UpdateRow(int index, engine::Object& row) {
    const std::vector<int> shown = ShownServers();
    // The result is computed anew for each row, so it can be shorter than when the rows were
    // counted; a row past its end is left untouched.
    if (index < 0 || index >= static_cast<int>(shown.size())) return;
    if (auto* slot = row.GetComponent<UIServerSlot>()) {
        slot->parentObj_ = &object();
        slot->SERVER_INDEX(shown[static_cast<std::size_t>(index)]);
    }
}

void UIServerListPopup::OnActivated() {
    // Fresh row objects on every showing: each accepts one tap.
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
    FComponent::OnActivated();
}

void UIServerListPopup::Renewal(bool) {
    if (FList* list = _listInstance.Get()) list->RefreshNotMove();
}

void UIServerListPopup::OnClickBack() {
    AccountScreens::Select(-1);
    AccountScreens::RefreshAccountList();
    OnClickClose();
}

}  // namespace quor
