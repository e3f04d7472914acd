/*
 * Lists the inventory items that fit one slot of the mixer and passes the tapped one back.
 * OnClickMixerIcon fills sortInvenList_ for the requested kind of slot, and the list callbacks set
 * in OnCreate draw from that vector. OnClickMixerItem does not know which slot was asked for, so
 * it works out from the item itself whether it is a book, a target or a material. It then closes
 * the picker, and that close unlocks the mixer. The mixer is found by name through the effect
 * manager and may be null, so callers check it.
 */
#include "lobby/ui_mixer_inventory_popup.h"

#include "core/ui/f_list.h"
#include "data/char_data.h"
#include "data/item_types.h"
#include "data/mobile_item_data.h"
#include "engine/object.h"
#include "lobby/inventory_effect_ui_manager.h"
#include "lobby/item_screen_support.h"
#include "lobby/ui_inventory_popup.h"
#include "lobby/ui_item_cell.h"
#include "lobby/ui_mixer_popup.h"

namespace quor {

namespace {

using namespace itemscreens;
using MixRow = GameTable::MobileMix::Param;

// Both ends of the range count as books. The test compares whole item numbers, so it relies on the
// numbers of type 17 rising with the index.
bool IsBookNumber(int num) {
    return num >= GetItemNum(17, kQuorMixBookFirstIndex) && num <= GetItemNum(17, kQuorMixBookLastIndex);
}

UIMixerInventoryPopup::MixRows RowsTargeting(int type, int index) {
    const GameTable* t = Table();
    if (!t) return {};
    return t->FindAllMobileMix(
        [&](const MixRow& r) { return r.TargetItemType == type && r.TargetItemIndex == index; });
}

UIMixerPopup* Mixer() {
    InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance();
    return fx ? fx->GetUI<UIMixerPopup>("MixerPopup") : nullptr;
}

void AddMaterials(std::vector<UIMixerInventoryPopup::ItemPtr>* list, const MixRow& r) {
    // A type of -1 marks an unused material slot. A row with only slot 2 filled therefore adds
    // candidates for one item and skips the other two.
    if (r.RecipeItemType2 != -1)
        UIMixerInventoryPopup::FindAndAddSortList(list, r.RecipeItemType2, r.RecipeItemIndex2, -1);
    if (r.RecipeItemType3 != -1)
        UIMixerInventoryPopup::FindAndAddSortList(list, r.RecipeItemType3, r.RecipeItemIndex3, -1);
    if (r.RecipeItemType4 != -1)
        UIMixerInventoryPopup::FindAndAddSortList(list, r.RecipeItemType4, r.RecipeItemIndex4, -1);
}

}  // namespace

void UIMixerInventoryPopup::OnCreate() {
    FComponent::OnCreate();
    if (FList* list = _listInstance.Get()) {
        // Each callback checks its Ref before use, so a call without a live popup draws nothing or
        // reports 0 rows.
        engine::Ref<UIMixerInventoryPopup> self(this);
        list->EventUpdate = [self](int index, engine::Object& row) {
            if (auto* s = self.Get()) s->_UpdateListSlot(index, row);
        };
        list->EventGetItemCount = [self] {
            auto* s = self.Get();
            return s ? s->_GetElementCount() : 0;
        };
    }
}

void UIMixerInventoryPopup::OnDeactivated() {
    FComponent::OnDeactivated();
    sortInvenList_.clear();
}

void UIMixerInventoryPopup::Renewal(bool bChildren) {
    FComponent::Renewal(bChildren);
    if (!InventoryEffectUIManager::Instance()) return;
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
}

void UIMixerInventoryPopup::OnClickClose() {
    FComponent::OnClickClose();
    // The mixer locked itself when it opened this picker. Without this call its close button and
    // its slots would stay blocked.
    if (UIMixerPopup* mixer = Mixer()) mixer->OnCloseButtonEnable(true);
}

void UIMixerInventoryPopup::FindAndAddSortList(std::vector<ItemPtr>* mlist, int type, int index, int level) {
    UIInventoryPopup::FindAndAddSortList(mlist, type, index, level);
}

void UIMixerInventoryPopup::Rebuild() {
    if (FList* list = _listInstance.Get()) {
        list->UpdateList(true);
        list->Refresh();
    }
}

void UIMixerInventoryPopup::UpdateList() {
    if (FList* list = _listInstance.Get()) list->RefreshNotMove();
}

void UIMixerInventoryPopup::RefreshInventory() {
    CharData* c = Char();
    if (!c) return;
    // Records are compared by pointer, not by item number: an entry stays only while that very
    // record is still in the inventory.
    std::erase_if(sortInvenList_, [c](const ItemPtr& r) {
        for (const auto& x : c->Inven)
            if (x == r) return false;
        return true;
    });
    // Removing entries shifts the indices, so an earlier selection could point at a different
    // item.
    SetSelectedSlot(-1);
    Rebuild();
}

int UIMixerInventoryPopup::_GetElementCount() const {
    return Char() ? static_cast<int>(sortInvenList_.size()) : 0;
}

void UIMixerInventoryPopup::_UpdateListSlot(int index, engine::Object& row) {
    auto* cell = row.GetComponent<UIItemCell>();
    if (!Char() || !cell) return;
    // An index outside the list hands the cell a null item. With three records, indices 0 to 2
    // show an item and index 3 shows none.
    cell->UpdateSlot(index, index >= 0 && index < static_cast<int>(sortInvenList_.size())
                                ? sortInvenList_[static_cast<std::size_t>(index)]
                                : nullptr);
}

void UIMixerInventoryPopup::OnClickMixerIcon(Inventory type, const ItemPtr& bookItem,
                                             const ItemPtr& equipItem) {
    CharData* c = Char();
    if (!c) return;
    // Books come straight from the inventory and need no other choice. The other two kinds need a
    // book; without one the list is left as it was, which is why the mixer clears it beforehand.
    if (type == Inventory::Book) {
        sortInvenList_.clear();
        for (const auto& r : c->Inven)
            if (r && IsBookNumber(r->ItemNum)) sortInvenList_.push_back(r);
    } else if (bookItem) {
        const GameTable* t = Table();
        MixRows rows = t ? t->FindAllMobileMix([&](const MixRow& r) {
            return r.MixBookInType == bookItem->ItemType() && r.MixBookIndex == bookItem->ItemIndex();
        })
                         : MixRows{};
        sortInvenList_.clear();
        // The class step works on the local copy before it is stored, so the target list below is
        // built from the rows it leaves.
        UIInventoryPopup::SetClassGameTableMix(&rows, c->BaseClass);
        mixItemList_ = rows;
        if (type == Inventory::Equip) {
            for (const auto* r : *mixItemList_)
                if (r)
                    FindAndAddSortList(&sortInvenList_, r->TargetItemType, r->TargetItemIndex,
                                       r->TargetItemLevel);
        } else if (equipItem) {
            // For materials the book's rows give way to the rows of the chosen target, and each of
            // them adds its material slots. Without a target the list stays empty.
            mixItemList_ = RowsTargeting(equipItem->ItemType(), equipItem->ItemIndex());
            for (const auto* r : *mixItemList_)
                if (r) AddMaterials(&sortInvenList_, *r);
        }
    }
    Rebuild();
    Renewal(true);
}

void UIMixerInventoryPopup::OnClickMixerItem(const ItemPtr& clickItem) {
    CharData* c = Char();
    if (!c) return;
    if (clickItem) {
        UIMixerPopup* mixer = Mixer();
        const int type = clickItem->ItemType(), index = clickItem->ItemIndex();
        if (IsBookNumber(clickItem->ItemNum)) {
            if (mixer) {
                mixer->SetMixBook(clickItem, type, index, 0, 0);
                mixer->Renewal(true);
            }
        } else if (mixer) {
            // Being a target is tested before being a material, so an item that could serve as
            // both is taken as the target.
            MixRows targeting = RowsTargeting(type, index);
            UIInventoryPopup::SetClassGameTableMix(&targeting, c->BaseClass);
            if (!targeting.empty()) {
                // PushMaterialItem ignores calls while materials are present, so the old ones must
                // go first. The target is pushed before the new material because the mixer's
                // Renewal drops materials while no target row is chosen.
                mixer->ClearMatrialitem();
                mixer->PushRecipeItem(type, index);
                mixItemList_ = RowsTargeting(type, index);
                std::vector<ItemPtr> gathered;
                for (const auto* r : *mixItemList_)
                    if (r) AddMaterials(&gathered, *r);
                // Only the first candidate's type and index are passed on; the mixer itself then
                // collects the matching inventory records.
                if (!gathered.empty())
                    mixer->PushMaterialItem(gathered.front()->ItemType(), gathered.front()->ItemIndex());
            } else if (const ItemPtr target = mixer->GetReciepeItemData()) {
                MixRows rows = RowsTargeting(target->ItemType(), target->ItemIndex());
                UIInventoryPopup::SetClassGameTableMix(&rows, c->BaseClass);
                for (const auto* r : rows) {
                    if (!r) continue;
                    // A material is accepted only if it fills slot 2, 3 or 4 of a row for the
                    // current target. The first hit ends the search, and an item that fits no row
                    // changes nothing.
                    if ((r->RecipeItemType2 == type && r->RecipeItemIndex2 == index) ||
                        (r->RecipeItemType3 == type && r->RecipeItemIndex3 == index) ||
                        (r->RecipeItemType4 == type && r->RecipeItemIndex4 == index)) {
                        mixer->PushMaterialItem(type, index);
                        break;
                    }
                }
            }
            mixer->Renewal(true);
        }
    }
    // Reached for a null item as well, so an empty tap still closes the picker and unlocks the
    // mixer.
    OnClickClose();
}

}  // namespace quor
