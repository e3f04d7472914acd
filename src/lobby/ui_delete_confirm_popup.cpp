/*
 * Keeps the records marked for deletion and feeds them to a list that asks this popup for its row
 * count and row contents. Adding or removing a mark does not redraw anything, so UpdateList or
 * Renewal has to follow. The marks last only as long as the delete mode: closing or deactivating
 * the popup clears them.
 */
#include "lobby/ui_delete_confirm_popup.h"

#include <algorithm>

#include "core/ui/f_list.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/mobile_item_data.h"
#include "engine/object.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/item_screen_support.h"
#include "lobby/ui_inventory_popup.h"
#include "lobby/ui_item_cell.h"
#include "lobby/ui_item_detail_info_popup.h"

namespace quor {

using namespace itemscreens;

void UIDeleteConfirmPopup::OnCreate() {
    FComponent::OnCreate();
    if (FList* list = _listInstance.Get()) {
        // The handlers can outlive the popup, so they hold a Ref; once it is gone the list sees
        // zero rows.
        engine::Ref<UIDeleteConfirmPopup> self(this);
        list->EventUpdate = [self](int index, engine::Object& row) {
            if (auto* s = self.Get()) s->_UpdateListSlot(index, row);
        };
        list->EventGetItemCount = [self] {
            auto* s = self.Get();
            return s ? s->_GetElementCount() : 0;
        };
    }
}

void UIDeleteConfirmPopup::OnDeactivated() {
    FComponent::OnDeactivated();
    UIParameter::Instance().RemoveParameter(UIParameter::EParamType::Select_MItemInven);
    ClearDelList();
}

void UIDeleteConfirmPopup::Renewal(bool bChildren) {
    FComponent::Renewal(bChildren);
    if (!Account() || !Char()) return;
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
}

void UIDeleteConfirmPopup::OnClickClose() {
    FComponent::OnClickClose();
    // Cleared before the inventory popup redraws, so that IsInList already answers no for every
    // record during the redraw.
    ClearDelList();
    InventoryUIManager* inv = InventoryUIManager::Instance();
    if (auto* popup = inv ? inv->GetUI<UIInventoryPopup>("InventoryPopup") : nullptr) {
        popup->Renewal(true);
        popup->UpdateList();
    }
}

void UIDeleteConfirmPopup::AddDelList(const ItemPtr& record) {
    // A null record or a 21st mark is dropped silently. Duplicates are not filtered here, so
    // callers ask IsInList first.
    if (!record || delItemList_.size() >= kMaxMarks) return;
    delItemList_.push_back(record);
}

void UIDeleteConfirmPopup::DeleteDelList(const ItemPtr& record) {
    // Compares pointers: only the very record that was marked is found, not an equal copy.
    auto it = std::find(delItemList_.begin(), delItemList_.end(), record);
    if (it != delItemList_.end()) delItemList_.erase(it);
}

bool UIDeleteConfirmPopup::IsInList(const ItemPtr& record) const {
    return record && std::find(delItemList_.begin(), delItemList_.end(), record) != delItemList_.end();
}

void UIDeleteConfirmPopup::UpdateList() {
    if (FList* list = _listInstance.Get()) list->RefreshNotMove();
}

void UIDeleteConfirmPopup::RemoveMarkedLocally() {
    // With no character nothing is removed, but the marks are still cleared.
    if (CharData* c = Char())
        for (const auto& r : delItemList_) c->RemoveInventory(r);
    ClearDelList();
}

void UIDeleteConfirmPopup::_UpdateListSlot(int index, engine::Object& row) {
    auto* cell = row.GetComponent<UIItemCell>();
    if (!cell || index < 0 || index >= static_cast<int>(delItemList_.size())) return;
    cell->UpdateSlot(index, delItemList_[static_cast<std::size_t>(index)]);
}

void UIDeleteConfirmPopup::OnClickDetails() {
    const std::optional<int> slot = SelectedSlot();
    if (!Char() || !slot || *slot < 0) return;
    const ItemPtr record = FindBySlot(*slot);
    if (!record) return;
    PlayClick();
    if (InventoryUIManager* inv = InventoryUIManager::Instance())
        if (auto* detail = dynamic_cast<UIItemDetailInfoPopup*>(inv->ShowUI("ItemDetailInfoPopup", 0.0f))) {
            detail->MOBILE_ITEM_DATA(record);
            detail->ShowPopup();
        }
}

}  // namespace quor
