/*
 * Presents the outcome of a successful mix, based on one equipment row. PushMixItem looks up that
 * row, collects its options and calls Renewal, which writes the labels and updates the list. The
 * list reads options_ back through the callbacks set in OnCreate, so those must be in place before
 * lines can appear. Until PushMixItem has supplied a mix row, Renewal stops after its base call.
 */
#include "lobby/ui_mix_success_result_popup.h"

#include <memory>

#include "core/ui/f_list.h"
#include "data/class_type.h"
#include "data/item_types.h"
#include "data/mobile_item_data.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "lobby/ui_inventory_popup.h"
#include "lobby/ui_item_cell.h"
#include "lobby/ui_item_option_label.h"
#include "lobby/ui_mix_failed_result_popup.h"

namespace quor {

using namespace itemscreens;

void UIMixSuccessResultPopup::OnCreate() {
    FComponent::OnCreate();
    if (FList* list = _listInstance.Get()) {
        // The callbacks hold a Ref and check it on each call, so a list that outlives the popup
        // draws nothing and counts 0 rows.
        engine::Ref<UIMixSuccessResultPopup> self(this);
        list->EventUpdate = [self](int index, engine::Object& row) {
            if (auto* s = self.Get()) s->_UpdateListSlot(index, row);
        };
        list->EventGetItemCount = [self] {
            auto* s = self.Get();
            return s ? s->_GetElementCount() : 0;
        };
    }
}

void UIMixSuccessResultPopup::PushMixItem(const GameTable::MobileMix::Param* p, eCLASS_TYPE type, int grade,
                                          int level) {
    mixTable_ = p;
    const GameTable* t = Table();
    if (p && t) {
        UIInventoryPopup::EquipRows rows = t->FindAllMobileEquipmentInfo([&](const EquipRow& r) {
            return r.Type == p->ResultItemType && r.ItemIndex == p->ResultItemIndex && r.Grade == grade &&
                   r.Itemlevel == level;
        });
        // The class step may change the rows, so the emptiness test has to come after it; the
        // first remaining row is used.
        UIInventoryPopup::SetClassGameTableEquipmentInfo(&rows, type);
        if (!rows.empty()) iteminfoParam_ = rows.front();
    }
    grade_ = grade;
    level_ = level;
    if (UIItemCell* cell = kIconCell_.Get(); cell && p)
        cell->UpdateSlot(0, std::make_shared<MobileItemData>(
                                0, GetItemNum(p->ResultItemType, p->ResultItemIndex), level, 1, 0, 0, t));
    // Emptied before the early return, so no options of a former result remain when there is no
    // row to read.
    options_.clear();
    if (!iteminfoParam_) return;
    options_ = NonZeroOptions(*iteminfoParam_);
    Renewal(true);
}

void UIMixSuccessResultPopup::Renewal(bool bChildren) {
    FComponent::Renewal(bChildren);
    if (!Account() || !Char() || !mixTable_) return;
    if (engine::ui::Label* g = kGrade.Get()) g->SetText(Format1(Text(1933), grade_));
    // The level follows the name, so level 0, which the mixer passes, ends it in " +0".
    if (engine::ui::Label* n = kName.Get(); n && iteminfoParam_)
        n->SetText(iteminfoParam_->Name + engine::Format(" +{0}", level_));
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
}

int UIMixSuccessResultPopup::_GetElementCount() const {
    return Char() && iteminfoParam_ ? static_cast<int>(options_.size()) : 0;
}

void UIMixSuccessResultPopup::_UpdateListSlot(int index, engine::Object& row) {
    auto* line = row.GetComponent<UIItemOptionLabel>();
    if (!Char() || !line || !iteminfoParam_ || index < 0 || index >= static_cast<int>(options_.size()))
        return;
    // The cast to an unsigned index relies on the range check above having rejected negative
    // values.
    const INFO_OPTION o = options_[static_cast<std::size_t>(index)];
    line->UpdateSlot(index, Text(OptionTitleText(o)), Text(OptionFormatText(o)),
                     OptionValue(*iteminfoParam_, o));
}

void UIMixSuccessResultPopup::pushValueChildLabel(engine::Object& obj, const std::string& str) {
    UIItemOptionLabel::pushValueChildLabel(obj, str);
}

void UIMixSuccessResultPopup::OnClickConfirm() { UIMixFailedResultPopup::ConfirmMixResult(*this); }

}  // namespace quor
