/*
 * Shows the outcome of an item enhancement. PushStrItem keeps the enchant row, looks up the
 * equipment row of the new grade and level, derives the list of options from it and then calls
 * Renewal, which draws icon and name and makes the list update. The list asks back through the two
 * callbacks set in OnCreate, and these read options_, so options_ has to be filled before Renewal
 * runs.
 */
#include "lobby/ui_str_success_result_popup.h"

#include "core/ui/f_list.h"
#include "data/char_data.h"
#include "data/zyr_online_data_table.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "lobby/inventory_effect_ui_manager.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/ui_inventory_popup.h"
#include "lobby/ui_item_cell.h"
#include "lobby/ui_item_option_label.h"

namespace quor {

using namespace itemscreens;

void UIStrSuccessResultPopup::OnCreate() {
    FComponent::OnCreate();
    if (FList* list = _listInstance.Get()) {
        // Both callbacks resolve a Ref on each call instead of keeping a bare this, so a call that
        // comes after the popup is gone draws nothing or counts 0 lines.
        engine::Ref<UIStrSuccessResultPopup> self(this);
        list->EventUpdate = [self](int index, engine::Object& row) {
            if (auto* s = self.Get()) s->_UpdateListSlot(index, row);
        };
        list->EventGetItemCount = [self] {
            auto* s = self.Get();
            return s ? s->_GetElementCount() : 0;
        };
    }
}

void UIStrSuccessResultPopup::PushStrItem(const GameTable::MobileItemEnchant::Param* p, int grade,
                                          int level) {
    strTable_ = p;
    grade_ = grade;
    level_ = level;
    const GameTable* t = Table();
    if (p && t) {
        UIInventoryPopup::EquipRows rows = t->FindAllMobileEquipmentInfo([&](const EquipRow& r) {
            return r.ItemIndex == p->ItemIndex && r.Type == p->Type && r.Grade == grade &&
                   r.Itemlevel == level;
        });
        // The rows go in by pointer and can be changed by this call, so the test for an empty
        // result has to come after it.
        if (CharData* c = Char()) UIInventoryPopup::SetClassGameTableEquipmentInfo(&rows, c->BaseClass);
        if (!rows.empty()) iteminfoParam_ = rows.front();
    }
    options_.clear();
    if (!iteminfoParam_) return;
    options_ = NonZeroOptions(*iteminfoParam_);
    Renewal(true);
}

void UIStrSuccessResultPopup::Renewal(bool bChildren) {
    FComponent::Renewal(bChildren);
    if (!Account() || !Char() || !strTable_) return;
    if (engine::ui::Texture* icon = kIconTex.Get()) {
        const ZyrOnlineDataTable* items = Items();
        const auto* row = items ? items->FindItem(strTable_->Type, strTable_->ItemIndex) : nullptr;
        // An item without a table row still sets a name, so the icon of an item pushed earlier
        // does not stay.
        icon->SetTextureName(row ? UIItemCell::IconPath(row->ModelFile) : std::string());
    }
    if (iteminfoParam_)
        if (engine::ui::Label* name = kName.Get())
            name->SetText(iteminfoParam_->Name + engine::Format(" +{0}", level_));
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
}

int UIStrSuccessResultPopup::_GetElementCount() const {
    return Char() && iteminfoParam_ ? static_cast<int>(options_.size()) : 0;
}

void UIStrSuccessResultPopup::_UpdateListSlot(int index, engine::Object& row) {
    auto* line = row.GetComponent<UIItemOptionLabel>();
    // The lower bound matters as much as the upper one: a negative index would turn into a huge
    // position in the cast to size_t below.
    if (!Char() || !line || !iteminfoParam_ || index < 0 || index >= static_cast<int>(options_.size()))
        return;
    const INFO_OPTION o = options_[static_cast<std::size_t>(index)];
    line->UpdateSlot(index, Text(OptionTitleText(o)), Text(5099), OptionValue(*iteminfoParam_, o));
}

void UIStrSuccessResultPopup::OnClickConfirm() {
    FComponent::OnClickClose();
    if (InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance()) fx->HideUI("StrPopup");
    InventoryUIManager* inv = InventoryUIManager::Instance();
    // The inventory is refreshed only where its popup exists; a missing manager or popup is
    // skipped and the confirm still closes this screen.
    if (auto* popup = inv ? inv->GetUI<UIInventoryPopup>("InventoryPopup") : nullptr)
        popup->SortInventory(UIInventoryPopup::Inventory::Refresh, true);
}

}  // namespace quor
