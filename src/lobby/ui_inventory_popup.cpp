/*
 * Runs the inventory screen: it selects which of the character's records to show, draws them
 * through the list's handlers, and turns taps into calls on the detail, mixer, delete and enhance
 * popups. The character's Inven is the source, and sortInvenList_ holds a sorted or narrowed
 * selection of the same records. While that selection is empty under the Default filter, the rows
 * come straight from Inven. Code that removes records from Inven must have the selection pruned
 * too, which Renewal and RefreshInventory do. Popups are reached by name through their managers,
 * and a missing one makes its step do nothing.
 */
#include "lobby/ui_inventory_popup.h"

#include <algorithm>

#include "core/ui/f_list.h"
#include "core/ui/ui_aspect_ratio_fitter.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_yes_no_popup.h"
#include "data/char_data.h"
#include "data/class_type.h"
#include "data/game_info.h"
#include "data/item_support.h"
#include "data/item_types.h"
#include "data/mobile_item_data.h"
#include "data/zyr_online_data_table.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/widget.h"
#include "lobby/inventory_effect_ui_manager.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/item_screen_support.h"
#include "lobby/lobby_stage_seam.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/ui_delete_confirm_popup.h"
#include "lobby/ui_item_cell.h"
#include "lobby/ui_item_detail_info_popup.h"
#include "lobby/ui_mixer_popup.h"
#include "lobby/ui_str_popup.h"
#include "net/net_manager.h"

namespace quor {

namespace {

using namespace itemscreens;
using P = UIParameter::EParamType;

constexpr int kTextDelete = 1914;
constexpr int kTextDeleting = 1915;
constexpr int kTextNothingMarked = 1948;
constexpr int kTextEnchantAll = 1981;

bool SameItem(const MobileItemData& d, int type, int index) { return d.ItemNum == GetItemNum(type, index); }

bool Contains(const UIInventoryPopup::ItemList& list, const UIInventoryPopup::ItemPtr& r) {
    return std::find(list.begin(), list.end(), r) != list.end();
}

// Finds the recipe rows that produce the given item. An item that no recipe produces gives an
// empty result, which OnClickDetails takes as the sign that a material was tapped.
UIInventoryPopup::MixRows RowsTargeting(int type, int index) {
    const GameTable* t = Table();
    if (!t) return {};
    return t->FindAllMobileMix([&](const GameTable::MobileMix::Param& r) {
        return r.TargetItemType == type && r.TargetItemIndex == index;
    });
}

void ClassFilter(UIInventoryPopup::MixRows* rows) {
    // Without a character the rows stay unfiltered.
    if (CharData* c = Char()) UIInventoryPopup::SetClassGameTableMix(rows, c->BaseClass);
}

template <class Row>
bool UsableBy(const Row& r, eCLASS_TYPE cls) {
    const int c = static_cast<int>(cls);
    // The class number is used directly as a column index, so callers must have checked that it
    // lies between 0 and 9.
    return ClassColumnsOf(r)[static_cast<std::size_t>(c)] != 0;
}

}  // namespace

const std::vector<std::pair<UIInventoryPopup::Inventory, int>>& UIInventoryPopup::FilterToLocalStrIndex() {
    // The order here is the order of the drop-down's entries. Filter finds its way back from the
    // chosen text to the filter, so the three texts have to differ; with equal texts the first
    // entry would win.
    static const std::vector<std::pair<Inventory, int>> map = {
        {Inventory::Default, 1952}, {Inventory::Equipment, 1954}, {Inventory::Consume, 1955}};
    return map;
}

// --- rules ---

bool UIInventoryPopup::IsMixBook(const MobileItemData& d) {
    // Both ends belong to the range. The test relies on GetItemNum rising with the index within
    // type 17.
    return d.ItemNum >= GetItemNum(17, kQuorMixBookFirstIndex) &&
           d.ItemNum <= GetItemNum(17, kQuorMixBookLastIndex);
}
bool UIInventoryPopup::IsDefenseScroll(const MobileItemData& d) {
    return SameItem(d, 17, kQuorDefenseScrollIndex);
}
bool UIInventoryPopup::IsPowerScroll(const MobileItemData& d) {
    return SameItem(d, 17, kQuorPowerScrollIndex);
}
bool UIInventoryPopup::IsManaPotion(const MobileItemData& d) { return SameItem(d, 17, kQuorManaPotionIndex); }
bool UIInventoryPopup::IsLifePotion(const MobileItemData& d) { return SameItem(d, 17, kQuorLifePotionIndex); }

QUOR_ITEM_TYPE UIInventoryPopup::getQuorItemType(const MobileItemData& d) {
    if (IsMixBook(d)) return QUOR_ITEM_TYPE::MIX_BOOK;
    if (IsDefenseScroll(d)) return QUOR_ITEM_TYPE::DEFENSE_SCROLL;
    if (IsPowerScroll(d)) return QUOR_ITEM_TYPE::POWER_SCROLL;
    if (IsManaPotion(d)) return QUOR_ITEM_TYPE::MANA_POTION;
    if (IsLifePotion(d)) return QUOR_ITEM_TYPE::LIFE_POTION;
    // The fallback for whatever matches none of the tests above, whatever its item type.
    return QUOR_ITEM_TYPE::EQUIP_MTRL;
}

// A negative result puts a first. Among differing types, type 12 leads, weapons come before types
// above 6, and the rest go by the lower number, so of two non-weapons of types 7 and 9 the 7 comes
// first. Records of one type, and any two weapons, go on to the grade and then the item level, the
// higher first.
int UIInventoryPopup::CompareEquipment(const MobileItemData& a, const MobileItemData& b) {
    const int ta = a.ItemType(), tb = b.ItemType();
    const bool weaponA = IsWeaponType(ta), weaponB = IsWeaponType(tb);
    if (ta != tb && !(weaponA && weaponB)) {
        if (ta == 12) return -1;
        if (tb == 12) return 1;
        if (weaponA && tb > 6) return -1;
        if (ta > 6 && weaponB) return 1;
        return ta < tb ? -1 : 1;
    }
    // Weapons form one group whatever their types: a weapon whose table row has ItemSlot 0 goes
    // before one with another slot. A weapon with no table row counts as not being in slot 0.
    if (weaponA && weaponB) {
        const ZyrOnlineDataTable* items = Items();
        const auto* ra = items ? items->FindItem(ta, a.ItemIndex()) : nullptr;
        const auto* rb = items ? items->FindItem(tb, b.ItemIndex()) : nullptr;
        const bool slot0A = ra && ra->ItemSlot == 0;
        const bool slot0B = rb && rb->ItemSlot == 0;
        if (slot0A != slot0B) return slot0A ? -1 : 1;
    }
    if (a.Grade != b.Grade) return a.Grade > b.Grade ? -1 : 1;
    if (a.ItemLevel != b.ItemLevel) return a.ItemLevel > b.ItemLevel ? -1 : 1;
    // Records that tie here have no fixed order between them, because std::sort is not stable.
    return 0;
}

// The numeric order of QUOR_ITEM_TYPE is the order of the kinds on screen, so reordering that enum
// reorders the list. Within a kind the higher item number comes first.
int UIInventoryPopup::CompareConsume(const MobileItemData& a, const MobileItemData& b) {
    const int ka = static_cast<int>(getQuorItemType(a)), kb = static_cast<int>(getQuorItemType(b));
    if (ka != kb) return ka < kb ? -1 : 1;
    if (a.ItemNum != b.ItemNum) return a.ItemNum > b.ItemNum ? -1 : 1;
    return 0;
}

// Appends the owned records of one item to the list. A negative level accepts every level, while 3
// would take only records at item level 3. Records are compared by pointer, so two separate stacks
// of the same item both appear, yet a record already listed through another recipe is not
// repeated.
void UIInventoryPopup::FindAndAddSortList(ItemList* list, int type, int index, int level) {
    CharData* c = Char();
    if (!c || !list) return;
    const int num = GetItemNum(type, index);
    for (const auto& r : c->Inven) {
        if (!r || r->ItemNum != num) continue;
        if (level >= 0 && r->ItemLevel != level) continue;
        if (!Contains(*list, r)) list->push_back(r);
    }
}

void UIInventoryPopup::SetClassGameTableEquipmentInfo(EquipRows* rows, eCLASS_TYPE cls) {
    const int c = static_cast<int>(cls);
    // A class outside 0 to 9 leaves the rows as they are; it does not empty them.
    if (!rows || c < 0 || c > 9) return;
    EquipRows kept;
    for (const auto* r : *rows)
        if (r && UsableBy(*r, cls)) kept.push_back(r);
    *rows = std::move(kept);
}

void UIInventoryPopup::SetClassGameTableMix(MixRows* rows, eCLASS_TYPE cls) {
    const int c = static_cast<int>(cls);
    // The same range rule as for the equipment rows; it also protects the column lookup in
    // UsableBy.
    if (!rows || c < 0 || c > 9) return;
    MixRows kept;
    for (const auto* r : *rows)
        if (r && UsableBy(*r, cls)) kept.push_back(r);
    *rows = std::move(kept);
}

// --- lifecycle ---

void UIInventoryPopup::OnCreate() {
    FComponent::OnCreate();
    if (FList* list = _listInstance.Get()) {
        if (engine::ui::PopupList* drop = popupList_.Get()) {
            // Emptied first, so that creating the screen again does not double the entries.
            drop->Clear();
            for (const auto& [filter, id] : FilterToLocalStrIndex()) drop->AddItem(Text(id));
        }
        engine::Ref<UIInventoryPopup> self(this);
        list->EventUpdate = [self](int index, engine::Object& row) {
            if (UIInventoryPopup* s = self.Get()) s->_UpdateListSlot(index, row);
        };
        list->EventGetItemCount = [self] {
            UIInventoryPopup* s = self.Get();
            return s ? s->_GetElementCount() : 0;
        };
    }
    // These handlers are added once, after the entries are in place, so filling the drop-down
    // cannot set off Filter. The show handler follows a different rule: it is added on activation
    // and removed on deactivation.
    if (engine::ui::PopupList* drop = popupList_.Get()) {
        engine::Ref<UIInventoryPopup> self(this);
        drop->AddChangeHandler([self] {
            if (UIInventoryPopup* s = self.Get()) s->Filter();
        });
        drop->AddClickHandler([self] {
            if (UIInventoryPopup* s = self.Get()) s->OnClickFilter();
        });
    }
}

void UIInventoryPopup::OnActivated() {
    if (engine::ui::PopupList* drop = popupList_.Get()) {
        // A second activation without a deactivation between would otherwise leave two show
        // handlers. The value 0 means that none is held.
        if (showHandler_) drop->RemoveShowHandler(showHandler_);
        engine::Ref<UIInventoryPopup> self(this);
        showHandler_ = drop->AddShowHandler([self](engine::Object& list) {
            if (UIInventoryPopup* s = self.Get()) s->PopupList__OnShow(list);
        });
    }
    // Unlocks OnClickClose, which locks itself on its first click.
    isButton_ = false;
    fileterMode_ = Inventory::Default;
    // The filter and the selection are reset before the base class activates, so whatever it draws
    // already sees the whole inventory. The redraw is left out here.
    SortInventory(Inventory::Default, false);
    FComponent::OnActivated();
}

void UIInventoryPopup::OnDeactivated() {
    FComponent::OnDeactivated();
    if (engine::ui::PopupList* drop = popupList_.Get(); drop && showHandler_) {
        drop->RemoveShowHandler(showHandler_);
        showHandler_ = 0;
    }
    if (InventoryUIManager* m = InventoryUIManager::Instance()) m->HideAll();
    if (InventoryEffectUIManager* m = InventoryEffectUIManager::Instance()) m->HideAll();
    UIParameter::Instance().RemoveParameter(P::Select_MItemInven);
    SetSelectedSlot(-1);
    fileterMode_ = Inventory::Default;
    sortInvenList_.clear();
    // 1952 is the text of the Default entry, so the drop-down again agrees with the filter that
    // was just reset.
    if (engine::ui::PopupList* drop = popupList_.Get()) drop->SetValue(Text(1952), true);
}

void UIInventoryPopup::OnClickClose() {
    // One close per showing: a second click would send the server the closing message again. The
    // next activation lifts the lock.
    if (isButton_) return;
    isButton_ = true;
    FComponent::OnClickClose();
    if (ConnectServer())
        if (NetManager* net = NetManager::InstanceIfExists()) net->Send_E_C_NOTIFY_MOBILE_INVENTORY_CLOSE();
    if (InventoryUIManager* m = InventoryUIManager::Instance()) m->HideAll();
    if (InventoryEffectUIManager* m = InventoryEffectUIManager::Instance()) m->HideAll();
}

// --- list ---

void UIInventoryPopup::SortInventory(Inventory filter, bool refreshList) {
    SetSelectedSlot(-1);
    sortInvenList_.clear();
    // Refresh means sorting again by the filter in force: after Consume it selects and sorts the
    // consumables anew. Refresh itself is therefore not stored as the mode.
    if (filter == Inventory::Refresh) filter = fileterMode_;
    fileterMode_ = filter;
    if (CharData* c = Char()) {
        auto take = [&](auto pred) {
            for (const auto& r : c->Inven)
                if (r && pred(*r)) sortInvenList_.push_back(r);
        };
        auto byEquipment = [](const ItemPtr& a, const ItemPtr& b) { return CompareEquipment(*a, *b) < 0; };
        switch (filter) {
            case Inventory::Consume:
                // Type 17 alone divides the two lists; any other type counts as equipment below.
                take([](const MobileItemData& r) { return r.ItemType() == 17; });
                std::sort(sortInvenList_.begin(), sortInvenList_.end(),
                          [](const ItemPtr& a, const ItemPtr& b) { return CompareConsume(*a, *b) < 0; });
                break;
            case Inventory::Equipment:
                take([](const MobileItemData& r) { return r.ItemType() != 17; });
                std::sort(sortInvenList_.begin(), sortInvenList_.end(), byEquipment);
                break;
            case Inventory::EquipmentWear:
                take([](const MobileItemData& r) { return r.Use != 0; });
                std::sort(sortInvenList_.begin(), sortInvenList_.end(), byEquipment);
                break;
            // Default selects nothing on purpose: the empty selection makes the count and the rows
            // fall back to Inven, in its own order.
            case Inventory::Default:
            case Inventory::Refresh:
                break;
        }
    }
    if (refreshList) Rebuild();
    if (engine::ui::Button* b = kEnchantButton.Get()) b->SetIsEnabled(fileterMode_ != Inventory::Consume);
}

void UIInventoryPopup::Rebuild() {
    if (FList* list = _listInstance.Get()) {
        list->UpdateList(true);
        list->Refresh();
    }
}

void UIInventoryPopup::UpdateList() {
    if (FList* list = _listInstance.Get()) list->RefreshNotMove();
}

int UIInventoryPopup::_GetElementCount() const {
    CharData* c = Char();
    if (!c) return 0;
    // An empty selection means two different things. Under Default the list is not narrowed and
    // all of Inven is counted; under another filter nothing matched, so a Consume list with no
    // type 17 record has 0 rows.
    if (!sortInvenList_.empty() || fileterMode_ != Inventory::Default)
        return static_cast<int>(sortInvenList_.size());
    return static_cast<int>(c->Inven.size());
}

void UIInventoryPopup::_UpdateListSlot(int index, engine::Object& row) {
    CharData* c = Char();
    UIItemCell* cell = row.GetComponent<UIItemCell>();
    if (!c || !cell) return;
    if (index >= 0 && index < static_cast<int>(c->Inven.size())) {
        // A row past the selection is cleared: with 10 records owned and 3 selected, rows 3 to 9
        // would get null. An empty selection under a filter other than Default leaves the row
        // alone, as the count is 0 then.
        if (!sortInvenList_.empty()) {
            cell->UpdateSlot(index, index < static_cast<int>(sortInvenList_.size())
                                        ? sortInvenList_[static_cast<std::size_t>(index)]
                                        : nullptr);
        } else if (fileterMode_ == Inventory::Default) {
            cell->UpdateSlot(index, c->Inven[static_cast<std::size_t>(index)]);
        }
        return;
    }
    cell->UpdateSlot(index, nullptr);
}

void UIInventoryPopup::RefreshInventory() {
    CharData* c = Char();
    if (!c) return;
    // Drops selected records that Inven no longer holds; the order of the others stays. The
    // selected slot is reset as well, since its record may be one of those that left.
    std::erase_if(sortInvenList_, [c](const ItemPtr& r) { return !Contains(c->Inven, r); });
    SetSelectedSlot(-1);
    Rebuild();
}

void UIInventoryPopup::Renewal(bool bChildren) {
    // Outside the inventory scene nothing is renewed, not even the base class.
    if (!InventoryUIManager::Instance()) return;
    if (LobbyUIManager* lobby = LobbyUIManager::Instance())
        if (FComponent* main = lobby->GetActiveUI("LobbyMainPanel")) main->Renewal(false);
    InventoryUIManager* inv = InventoryUIManager::Instance();
    // The delete button follows the delete popup. OnClickDelete switches the button off, and it
    // comes back only in a renewal that finds that popup inactive, so leaving the delete mode has
    // to end with a call to this method.
    if (inv->IsActiveUI("DeleteConfirmPopup")) {
        if (engine::ui::Label* l = kDeleteLabel.Get()) l->SetText(Text(kTextDeleting));
    } else {
        if (engine::ui::Button* b = kDeleteButton.Get()) b->SetIsEnabled(true);
        if (engine::ui::Label* l = kDeleteLabel.Get()) l->SetText(Text(kTextDelete));
    }
    // Records that left the inventory (a delete answer, a local delete) leave the shown subset too.
    if (CharData* c = Char())
        std::erase_if(sortInvenList_, [c](const ItemPtr& r) { return !Contains(c->Inven, r); });
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
    if (engine::ui::Button* b = kEnchantButton.Get()) b->SetIsEnabled(fileterMode_ != Inventory::Consume);
    // The mark shows only for Success; the other results of CanStr hide it.
    if (engine::ui::Widget* mark = kRecommendItemEnchantGo.Get())
        mark->object().SetActive(UIStrPopup::CanStr() == UIStrPopup::ReceipeResult::Success);
    FComponent::Renewal(bChildren);
}

// --- equip ---

void UIInventoryPopup::OnEquipment(const ItemPtr& record) {
    // A null record changes no equipment and only redraws the rows.
    if (!record) {
        UpdateList();
        return;
    }
    CharData* c = Char();
    if (!c) return;
    // This is the take-off path. A record whose Use is already 0 also lands here, so a record that
    // is to be put on must arrive with Use set to something other than 0.
    if (c->DefaultPartsDataEquipmented(record) || record->Use == 0) {
        record->Use = 0;
        // The model goes back to its default parts before it is dressed again from the character;
        // Dress alone would skip that first step.
        LobbyStageSeam::Redress();
        UpdateList();
        if (InventoryUIManager* inv = InventoryUIManager::Instance())
            if (FComponent* detail = inv->GetUI("ItemDetailInfoPopup")) detail->OnClickClose();
        return;
    }
    // The flag and the model change only when SetParts accepts the record; on a refusal both stay
    // as they were.
    if (c->SetParts(record)) {
        record->Use = 1;
        LobbyStageSeam::Dress();
    }
    UpdateList();
}

// --- taps ---

void UIInventoryPopup::AddCandidates(const MixRows& rows, bool targets, bool recipes) {
    // Only appends to the selection, so callers clear it first, and the order of their calls
    // becomes the order of the rows.
    for (const auto* r : rows) {
        if (!r) continue;
        if (targets) FindAndAddSortList(&sortInvenList_, r->TargetItemType, r->TargetItemIndex, -1);
        if (recipes) {
            // A type of -1 marks an unused ingredient column and is skipped; the same holds for
            // the two columns below.
            if (r->RecipeItemType2 != -1)
                FindAndAddSortList(&sortInvenList_, r->RecipeItemType2, r->RecipeItemIndex2, -1);
            if (r->RecipeItemType3 != -1)
                FindAndAddSortList(&sortInvenList_, r->RecipeItemType3, r->RecipeItemIndex3, -1);
            if (r->RecipeItemType4 != -1)
                FindAndAddSortList(&sortInvenList_, r->RecipeItemType4, r->RecipeItemIndex4, -1);
        }
    }
}

void UIInventoryPopup::NarrowToBook(int bookType, int bookIndex) {
    const GameTable* t = Table();
    if (t)
        mixItemList_ = t->FindAllMobileMix([&](const GameTable::MobileMix::Param& r) {
            return r.MixBookInType == bookType && r.MixBookIndex == bookIndex;
        });
    else
        mixItemList_.reset();
    // Cleared even when the table is missing, so that no rows of an earlier book remain.
    sortInvenList_.clear();
    if (mixItemList_) {
        ClassFilter(&*mixItemList_);
        // Two passes put all the products before all the ingredients. A single pass with both
        // flags would mix them recipe by recipe.
        AddCandidates(*mixItemList_, true, false);
        AddCandidates(*mixItemList_, false, true);
    }
    SetSelectedSlot(-1);
    Rebuild();
}

void UIInventoryPopup::OnClickDetails() {
    CharData* c = Char();
    const std::optional<int> slot = SelectedSlot();
    // A slot below 0 means that nothing is selected; SetSelectedSlot(-1) puts it in that state.
    if (!c || !slot || *slot < 0) return;
    const ItemPtr record = FindBySlot(*slot);
    if (!record) return;

    InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance();
    // While the mixer is open a tap feeds it, and the detail popup does not open.
    if (fx && fx->IsActiveUI("MixerPopup")) {
        bool listed = false;
        // Only records in the current selection count, so one outside the open book's candidates
        // is ignored. They are matched by InvenNum, not by pointer.
        for (const auto& r : sortInvenList_) listed = listed || (r && r->InvenNum == record->InvenNum);
        if (listed) {
            const int type = record->ItemType(), index = record->ItemIndex();
            auto* mixer = fx->GetUI<UIMixerPopup>("MixerPopup");
            if (!mixer) return;
            MixRows rows = RowsTargeting(type, index);
            ClassFilter(&rows);
            if (!rows.empty()) {
                // The tapped item is a product, so it becomes the mixer's goal. The materials
                // pushed for an earlier goal are cleared first, as they may not belong to the new
                // recipe.
                mixer->ClearMatrialitem();
                mixer->PushRecipeItem(type, index);
                sortInvenList_.clear();
                if (mixItemList_) {
                    ClassFilter(&*mixItemList_);
                    // The list keeps every product of the book, so another goal can still be
                    // tapped, but shows only the ingredients of the product just chosen.
                    AddCandidates(*mixItemList_, true, false);
                    AddCandidates(rows, false, true);
                    SetSelectedSlot(-1);
                    Rebuild();
                }
            } else if (const ItemPtr target = mixer->GetReciepeItemData()) {
                // The tapped item is no product, so it is tried as an ingredient of the goal
                // chosen earlier. Without such a goal the tap does nothing but renew the screen.
                MixRows forTarget = RowsTargeting(target->ItemType(), target->ItemIndex());
                ClassFilter(&forTarget);
                for (const auto* r : forTarget) {
                    if (!r) continue;
                    // Type and index must match within one column. If column 2 names type 17,
                    // index 5 and column 3 names type 17, index 8, tapping index 8 matches through
                    // column 3.
                    const bool names = (r->RecipeItemType2 == type && r->RecipeItemIndex2 == index) ||
                                       (r->RecipeItemType3 == type && r->RecipeItemIndex3 == index) ||
                                       (r->RecipeItemType4 == type && r->RecipeItemIndex4 == index);
                    if (names) {
                        mixer->PushMaterialItem(type, index);
                        // Stops at the first match; otherwise an ingredient named by two recipes
                        // of the goal would be pushed twice for one tap.
                        break;
                    }
                }
            }
        }
        Renewal(true);
        return;
    }

    PlayClick();
    const int type = record->ItemType(), index = record->ItemIndex();
    // A mix book opens the mixer only in this game type; in the others it goes on to the detail
    // popup like any item.
    if (type == 17 && IsMixBook(*record) && GameType() == eGameType::ZyrQira2) {
        mixItemList_.reset();
        auto* mixer = fx ? dynamic_cast<UIMixerPopup*>(fx->ShowUI("MixerPopup", 0.0f)) : nullptr;
        if (mixer) {
            mixer->SetMixBook(record, type, index, 0, 0);
            // The type and index are read back from the mixer, so SetMixBook has to run before
            // this.
            NarrowToBook(mixer->GET_MIX_BOOK_TYPE(), mixer->GET_MIX_BOOK_INDEX());
        }
        return;
    }
    if (InventoryUIManager* inv = InventoryUIManager::Instance())
        if (auto* detail = dynamic_cast<UIItemDetailInfoPopup*>(inv->ShowUI("ItemDetailInfoPopup", 0.0f))) {
            detail->MOBILE_ITEM_DATA(record);
            detail->ShowPopup();
        }
}

// --- delete mode ---

bool UIInventoryPopup::EffectLayerBusy() const {
    InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance();
    // Without the effect manager none of its popups can be open, so the delete mode is not held
    // back.
    if (!fx) return false;
    for (const char* name :
         {"MixerPopup", "StrPopup", "MixFailedResultPopup", "MixSuccessResultPopup", "StrSuccessResultPopup"})
        if (fx->IsActiveUI(name)) return true;
    return false;
}

void UIInventoryPopup::OnClickDelete() {
    if (EffectLayerBusy()) return;
    PlayClick();
    InventoryUIManager* inv = InventoryUIManager::Instance();
    // A tap while the delete mode is already open ends here, after the click sound.
    if (!inv || inv->IsActiveUI("DeleteConfirmPopup")) return;
    if (engine::ui::Button* b = kDeleteButton.Get()) b->SetIsEnabled(false);
    inv->ShowUI("DeleteConfirmPopup", 0.0f);
    if (engine::ui::Label* l = kDeleteLabel.Get()) l->SetText(Text(kTextDeleting));
    UpdateList();
}

void UIInventoryPopup::OnClickDeleteConfirmPopup() {
    if (EffectLayerBusy()) return;
    InventoryUIManager* inv = InventoryUIManager::Instance();
    auto* del = inv ? inv->GetUI<UIDeleteConfirmPopup>("DeleteConfirmPopup") : nullptr;
    // With nothing marked the player gets a notice, not a question, and the delete mode stays as
    // it is.
    if (del && del->DEL_ITEM_LIST().empty()) {
        LobbyUIManager* lobby = LobbyUIManager::Instance();
        if (auto* info = lobby ? dynamic_cast<UIInformationPopup*>(lobby->ShowUI("InformationPopup", 0.0f))
                               : nullptr) {
            info->TEXT_INDEX(kTextNothingMarked);
            info->OKBUTTON_BACKSTATE(BackState::None);
        }
        return;
    }
    PlayClick();
    // Nothing is deleted here. The question popup opens only while the delete mode is active, and
    // its OK button is given the InventoryDeletePopup state.
    if (inv && inv->IsActiveUI("DeleteConfirmPopup"))
        if (auto* yes = dynamic_cast<UIYesNoPopup*>(inv->ShowUI("YesNoPopup", 0.0f)))
            yes->OKBUTTON_BACKSTATE(BackState::InventoryDeletePopup);
}

void UIInventoryPopup::OnClickDeleteSelect() {
    CharData* c = Char();
    const std::optional<int> slot = SelectedSlot();
    if (!c || !slot || *slot < 0) return;
    // Unlike OnClickDetails, this path opens the detail popup for a mix book too, and does not
    // look at whether the mixer is open.
    const ItemPtr record = FindBySlot(*slot);
    if (!record) return;
    PlayClick();
    if (InventoryUIManager* inv = InventoryUIManager::Instance())
        if (auto* detail = dynamic_cast<UIItemDetailInfoPopup*>(inv->ShowUI("ItemDetailInfoPopup", 0.0f))) {
            detail->MOBILE_ITEM_DATA(record);
            detail->ShowPopup();
        }
}

// --- enhance all ---

void UIInventoryPopup::OnClickAllStr() {
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    auto* yes = lobby ? dynamic_cast<UIYesNoPopup*>(lobby->ShowUI("YesNoPopup", 0.0f)) : nullptr;
    if (!yes) return;
    // Only prepares the question; no item is enhanced in this method.
    yes->OKBUTTON_BACKSTATE(BackState::EnchantItemAll);
    yes->SetText(engine::Format(Text(kTextEnchantAll)));
}

void UIInventoryPopup::EnchantItemAll() {
    // CanStr is asked again at this point, so the result reflects the inventory now and not when
    // the question was opened.
    switch (UIStrPopup::CanStr()) {
        case UIStrPopup::ReceipeResult::Success: {
            auto& backup = UIItemCell::InvenEnchantBackup();
            backup.clear();
            // Filled before the request goes out, so that the server's answer cannot change the
            // inventory first. With no character the backup stays empty.
            if (CharData* c = Char()) backup = c->Inven;
            // Without a server connection the backup is made but nothing is sent.
            if (ConnectServer())
                if (NetManager* net = NetManager::InstanceIfExists())
                    net->Send_E_C_REQ_MOBILE_ITEM_ENCHANT(0xFFFF);
            return;
        }
        case UIStrPopup::ReceipeResult::NotEnoughRecipe:
            UIStrPopup::ShowFailed(1918, 1943);
            return;
        case UIStrPopup::ReceipeResult::AlreadyMaxStr:
            UIStrPopup::ShowFailed(1918, 1945);
            return;
        // Ends without a message, whereas the two cases above tell the player the reason.
        case UIStrPopup::ReceipeResult::Fail:
            return;
    }
}

// --- drop-down ---

void UIInventoryPopup::Filter() {
    // Uses the drop-down that PopupList reports as current, not popupList_; when there is none the
    // filter stays as it is.
    engine::ui::PopupList* drop = engine::ui::PopupList::Current();
    if (!drop) return;
    // The drop-down only knows its text, so the text is compared with each entry: choosing the one
    // with id 1955 selects Consume. A text that matches no entry changes nothing.
    for (const auto& [filter, id] : FilterToLocalStrIndex())
        if (Text(id) == drop->Value()) {
            SortInventory(filter, true);
            return;
        }
}

void UIInventoryPopup::OnClickFilter() { PlayClick(); }

void UIInventoryPopup::PopupList__OnShow(engine::Object& list) {
    auto* fitter = list.GetComponent<UIAspectRatioFitter>();
    // Added only when missing, so a list object that is shown again keeps a single fitter.
    if (!fitter) fitter = list.AddComponent<UIAspectRatioFitter>();
    fitter->scaleMode = engine::ui::ScaleMode::HeightControlsWidth;
}

}  // namespace quor
