/*
 * Decides whether an item can be enhanced, carries the enhancement out and shows the outcome.
 * PushRecipeItem collects the inventory record, the enchant row and the materials that the later
 * steps read, so it has to run first. OnClickStr either sends a request or raises the level
 * locally and schedules StrSuccessResult for the end of the animation. The state selects the
 * visible button and the function that fills the statistic lines. OnClickConfirm closes the popup
 * at the maximum level, or else loads the same item again for another round.
 */
#include "lobby/ui_str_popup.h"

#include <cmath>

#include "core/ui/f_list.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/item_types.h"
#include "data/mobile_item_data.h"
#include "engine/clip_player.h"
#include "engine/format.h"
#include "engine/number_parse.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "lobby/inventory_effect_ui_manager.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/lobby_stage_seam.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/ui_inventory_popup.h"
#include "lobby/ui_item_cell.h"
#include "lobby/ui_item_detail_info_popup.h"
#include "lobby/ui_item_option_label.h"
#include "lobby/ui_str_failed_result_popup.h"
#include "lobby/ui_str_success_result_popup.h"
#include "net/net_manager.h"

namespace quor {

namespace {

using namespace itemscreens;
using EnchantParam = GameTable::MobileItemEnchant::Param;

// Gives 0 when the table or the equipment row cannot be found.
int GradeOf(int type, int index) {
    const GameTable* t = Table();
    const auto* row = t ? FindEquipmentInfo(*t, type, index) : nullptr;
    return row ? row->Grade : 0;
}

const EnchantParam* EnchantRowOf(int type, int index, int grade) {
    const GameTable* t = Table();
    if (!t) return nullptr;
    return t->FindMobileItemEnchant(
        [&](const EnchantParam& r) { return r.Type == type && r.ItemIndex == index && r.Grade == grade; });
}

// Compares item number, slot and level, so a record whose level has changed since d was read is
// not found. The result is the inventory's own record, not a copy; a level written through it
// shows in the inventory as well.
UIStrPopup::ItemPtr OwnRecord(int type, int index, const MobileItemData& d) {
    CharData* c = Char();
    if (!c) return nullptr;
    const int num = GetItemNum(type, index);
    for (const auto& r : c->Inven)
        if (r && r->ItemNum == num && r->InvenNum == d.InvenNum && r->ItemLevel == d.ItemLevel) return r;
    return nullptr;
}

// Keeps the inventory's order, which decides the material that PushRecipeItem shows in the second
// cell.
std::vector<UIStrPopup::ItemPtr> RecordsOf(int itemnum) {
    std::vector<UIStrPopup::ItemPtr> out;
    if (CharData* c = Char())
        for (const auto& r : c->Inven)
            if (r && r->ItemNum == itemnum) out.push_back(r);
    return out;
}

// Searches by item, grade and level, then lets the inventory popup's class filter work on the list
// in place. The list can come back empty; callers check that before they read its first row.
UIStrPopup::EquipRows RowsAt(int type, int index, int grade, int level) {
    const GameTable* t = Table();
    if (!t) return {};
    UIStrPopup::EquipRows rows = t->FindAllMobileEquipmentInfo([&](const EquipRow& r) {
        return r.Type == type && r.ItemIndex == index && r.Grade == grade && r.Itemlevel == level;
    });
    if (CharData* c = Char()) UIInventoryPopup::SetClassGameTableEquipmentInfo(&rows, c->BaseClass);
    return rows;
}

UIInventoryPopup* InventoryPopup() {
    InventoryUIManager* m = InventoryUIManager::Instance();
    return m ? m->GetUI<UIInventoryPopup>("InventoryPopup") : nullptr;
}

void SetCounter(const engine::Ref<engine::ui::Label>& label, int have, int need) {
    if (engine::ui::Label* l = label.Get()) l->SetText(engine::Format("{0}/{1}", have, need));
}

void ShowCounter(const engine::Ref<engine::ui::Label>& label, bool on) {
    if (engine::ui::Label* l = label.Get()) l->object().SetActive(on);
}

}  // namespace

// --- the rule ---

int UIStrPopup::MaterialSum(const std::vector<ItemPtr>& records) {
    // Records with counts 3, 1 and 0 give 3 + 1 + 1 = 5, as an existing record is worth at least
    // one unit.
    int sum = 0;
    for (const auto& r : records)
        if (r) sum += r->ItemCount > 1 ? r->ItemCount : 1;
    return sum;
}

int UIStrPopup::RequiredCount(const EnchantParam& row, int itemLevel) {
    int need = row.Count;
    // With a row count of 10, an item at level 5 needs 10 + round(1.25) = 11 units and one at
    // level 6 needs 10 + round(1.5) = 12. Other game types need the row count at any level.
    if (GameType() == eGameType::DivazudeDevud) need += static_cast<int>(std::round(itemLevel * 0.25));
    return need;
}

// The order of the checks decides the answer. An item without an enchant row fails first, and one
// at its maximum level reports AlreadyMaxStr even if materials are lacking. NotEnoughRecipe covers
// two cases: too few units, and an item that the inventory no longer holds at this slot and level.
UIStrPopup::ReceipeResult UIStrPopup::CanStr(int type, int index, const MobileItemData& mobiledata) {
    if (type == 17) return ReceipeResult::Fail;
    if (!Account() || !Char()) return ReceipeResult::Fail;
    const int grade = GradeOf(type, index);
    const ItemPtr own = OwnRecord(type, index, mobiledata);
    const EnchantParam* row = EnchantRowOf(type, index, grade);
    if (!row) return ReceipeResult::Fail;
    if (mobiledata.ItemLevel >= row->EnchantMaxLevel) return ReceipeResult::AlreadyMaxStr;
    // Counts materials across the whole inventory, since this check runs without an open popup and
    // its lists.
    const int sum = MaterialSum(RecordsOf(GetItemNum(row->MaterialItemType, row->MaterialItemIndex)));
    if (!own || own->ItemNum != GetItemNum(row->Type, row->ItemIndex)) return ReceipeResult::NotEnoughRecipe;
    return sum >= RequiredCount(*row, own->ItemLevel) ? ReceipeResult::Success
                                                      : ReceipeResult::NotEnoughRecipe;
}

// Looks for the best result in the inventory. One item that can be enhanced ends the search with
// Success; otherwise NotEnoughRecipe outranks AlreadyMaxStr, which outranks Fail. A maxed item
// together with one that lacks material therefore gives NotEnoughRecipe.
UIStrPopup::ReceipeResult UIStrPopup::CanStr() {
    CharData* c = Char();
    if (!c) return ReceipeResult::Fail;
    bool notEnough = false, atMax = false;
    const auto records = c->Inven;  // the rule reads the list only
    for (const auto& r : records) {
        if (!r || r->ItemType() == 17) continue;
        switch (CanStr(r->ItemType(), r->ItemIndex(), *r)) {
            case ReceipeResult::Success:
                return ReceipeResult::Success;
            case ReceipeResult::NotEnoughRecipe:
                notEnough = true;
                break;
            case ReceipeResult::AlreadyMaxStr:
                atMax = true;
                break;
            case ReceipeResult::Fail:
                break;
        }
    }
    if (notEnough) return ReceipeResult::NotEnoughRecipe;
    if (atMax) return ReceipeResult::AlreadyMaxStr;
    return ReceipeResult::Fail;
}

void UIStrPopup::ShowFailed(int titleText, int descText) {
    InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance();
    auto* failed =
        fx ? dynamic_cast<UIStrFailedResultPopup*>(fx->ShowUI("StrFailedResultPopup", 0.0f)) : nullptr;
    if (!failed) return;
    if (titleText > 0) failed->SetTitle(Text(titleText));
    if (descText > 0) failed->SetDesc(Text(descText));
}

// The texts "1200" and "1350" give "+150", "5" and "3" give "-2", and equal values give an empty
// text. A text that does not parse as an integer counts as 0.
std::string UIStrPopup::ChangeText(const std::string& before, const std::string& after) {
    const int oldValue = engine::TryParseInt(before).value_or(0);
    const int newValue = engine::TryParseInt(after).value_or(0);
    // The difference of two ints can exceed the int range, so it is taken in 64 bits.
    const long long change = static_cast<long long>(newValue) - oldValue;
    if (change == 0) return {};
    return (change > 0 ? "+" : "-") + std::to_string(change > 0 ? change : -change);
}

// --- lifecycle ---

void UIStrPopup::OnCreate() {
    FComponent::OnCreate();
    mtrlList_.clear();
    recipeItemList_.clear();
    if (FList* list = _listInstance.Get()) {
        STATE(eStrPopupState::Str);
        engine::Ref<UIStrPopup> self(this);
        // The list asks for the count when it needs it, so changes to options_ take effect at the
        // next list update without being announced. The Ref check answers 0 once the popup is
        // gone.
        list->EventGetItemCount = [self] {
            auto* s = self.Get();
            return s ? s->_GetElementCount() : 0;
        };
    }
}

// Discards whatever was filled in before, so PushRecipeItem has to be called after the popup is
// activated, not before.
void UIStrPopup::OnActivated() {
    FComponent::OnActivated();
    isClicked_ = false;
    mtrlList_.clear();
    options_.clear();
    recipeItemList_.clear();
    STATE(eStrPopupState::Str);
    // StrSuccessResult hides this counter, and the popup may have been closed in that state.
    ShowCounter(kMtrlItemNum_, true);
    Renewal(true);
}

// Empties the cells and the record lists, but mobileItemdata_, the enchant row and the level stay
// as they are until the next PushRecipeItem.
void UIStrPopup::OnDeactivated() {
    FComponent::OnDeactivated();
    if (UIItemCell* c = kItem1Cell_.Get()) c->UpdateSlot(0, nullptr);
    if (UIItemCell* c = kItem2Cell_.Get()) c->UpdateSlot(0, nullptr);
    mtrlList_.clear();
    recipeItemList_.clear();
    options_.clear();
}

// Swaps the function that fills a line: old values only in Str, old value and change in Result.
// Lines are not refreshed here; that takes the UpdateList call in Renewal, so callers set the
// state before they renew.
void UIStrPopup::STATE(eStrPopupState s) {
    state_ = s;
    engine::Ref<UIStrPopup> self(this);
    if (FList* list = _listInstance.Get()) {
        if (s == eStrPopupState::Str)
            list->EventUpdate = [self](int index, engine::Object& row) {
                if (auto* p = self.Get()) p->_UpdateListSlotBefore(index, row);
            };
        else
            list->EventUpdate = [self](int index, engine::Object& row) {
                if (auto* p = self.Get()) p->_UpdateListSlotAfter(index, row);
            };
    }
    // The two conditions exclude each other, so enhance and confirm are not offered together.
    if (engine::ui::Button* b = kStrButton.Get()) b->object().SetActive(s == eStrPopupState::Str);
    if (engine::ui::Button* b = kConfirmButton.Get()) b->object().SetActive(s == eStrPopupState::Result);
}

// A popup without an animation player counts as idle.
bool UIStrPopup::CanIClick() const {
    const engine::ClipPlayer* ani = UIAni.Get();
    return !ani || !ani->IsPlaying();
}

// --- filling ---

void UIStrPopup::ClearMatrialitem() {
    mtrlList_.clear();
    if (UIItemCell* c = kItem2Cell_.Get()) c->UpdateSlot(0, nullptr);
    Renewal(true);
}

// Starts a round for one item: remembers its identity and level, finds its current record, then
// loads the enchant row, the statistics at the present level and the materials. A null mobiledata
// gives level 0 and leaves the item list empty.
void UIStrPopup::PushRecipeItem(int type, int index, const ItemPtr& mobiledata) {
    const GameTable* t = Table();
    if (const auto* row = t ? FindEquipmentInfo(*t, type, index) : nullptr) grade_ = row->Grade;
    itemLevel_ = mobiledata ? mobiledata->ItemLevel : 0;
    itemType_ = type;
    itemIndex_ = index;
    mobileItemdata_ = mobiledata;
    mtrlList_.clear();
    recipeItemList_.clear();

    UIInventoryPopup* inventory = InventoryPopup();
    if (!inventory) return;
    if (Char() && mobiledata) {
        if (ItemPtr own = OwnRecord(type, index, *mobiledata)) {
            recipeItemList_.push_back(own);
            if (UIItemCell* c = kItem1Cell_.Get()) c->UpdateSlot(0, own);
            // The inventory display is narrowed to the item alone; the materials are appended
            // further down, which puts the item in front of them.
            inventory->SortInvenList() = {own};
        }
    }
    enchantTable_ = EnchantRowOf(type, index, grade_);
    if (!enchantTable_) return;
    // Rows at the level before the enhancement. They supply the values shown now and remain the
    // "before" side once the level has risen.
    orgStrEquipmentStrList_ = RowsAt(type, index, grade_, itemLevel_);
    if (!orgStrEquipmentStrList_.empty()) options_ = NonZeroOptions(*orgStrEquipmentStrList_.front());
    const auto materials =
        RecordsOf(GetItemNum(enchantTable_->MaterialItemType, enchantTable_->MaterialItemIndex));
    // The cell has room for one record only, while the counter and the click work with the full
    // list.
    if (UIItemCell* c = kItem2Cell_.Get()) c->UpdateSlot(0, materials.empty() ? nullptr : materials.front());
    for (const auto& m : materials) {
        mtrlList_.push_back(m);
        inventory->SortInvenList().push_back(m);
    }
    // Comes after the materials are appended, so that the refresh sees the complete list.
    inventory->RefreshInventory();
    Renewal(true);
}

void UIStrPopup::Renewal(bool bChildren) {
    FComponent::Renewal(bChildren);
    // Without an enchant row there is no needed amount to show, so counters and lines stay
    // untouched.
    if (!Account() || !Char() || !enchantTable_) return;
    if (recipeItemList_.empty()) {
        // With no item loaded there is no level to add to the need, so the second counter shows 0
        // against the plain row count.
        mtrlList_.clear();
        SetCounter(kRecipeItemNum_, 0, 1);
        SetCounter(kMtrlItemNum_, 0, enchantTable_->Count);
    } else {
        SetCounter(kRecipeItemNum_, static_cast<int>(recipeItemList_.size()), 1);
        // In the DivazudeDevud game type, a row count of 4, an item at level 8 and records of 3
        // and 1 units show "4/6": 3 + 1 owned, 4 + round(2.0) needed.
        SetCounter(kMtrlItemNum_, MaterialSum(mtrlList_),
                   RequiredCount(*enchantTable_, recipeItemList_.front()->ItemLevel));
    }
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
}

// --- enhancing ---

void UIStrPopup::OnClickStr() {
    // Blocks a second click while a request is out or the animation runs. OnActivated and
    // OnClickConfirm clear the flag.
    if (isClicked_) return;
    isClicked_ = true;
    if (!Account() || !Char() || !enchantTable_) return;
    const int materialNum = GetItemNum(enchantTable_->MaterialItemType, enchantTable_->MaterialItemIndex);
    std::vector<ItemPtr> materials;
    for (const auto& m : mtrlList_)
        if (m && m->ItemNum == materialNum) materials.push_back(m);
    const int sum = MaterialSum(materials);
    const ItemPtr recipe = GetReciepeItemData();
    if (!recipe) return;
    // Checks the loaded item against the row again at the moment of the click, as the lists were
    // filled earlier.
    if (recipe->ItemNum == GetItemNum(enchantTable_->Type, enchantTable_->ItemIndex) &&
        sum >= RequiredCount(*enchantTable_, recipe->ItemLevel)) {
        if (ConnectServer()) {
            // The request names only the slot. Level and materials are left alone on this path,
            // unlike the local one below.
            if (NetManager* net = NetManager::InstanceIfExists())
                net->Send_E_C_REQ_MOBILE_ITEM_ENCHANT(static_cast<uint16_t>(recipe->InvenNum));
            return;
        }
        // The upper bound is exclusive: an item at level 4 goes to 5 or 6.
        itemLevel_ += engine::DefaultRandom().Range(1, 3);
        const float length = PlayAnimtion(2);
        // Record and materials change right away, while the result is shown only after the
        // animation's length has passed.
        SetItemAndRemoveMtrl(itemLevel_);
        Invoke("StrSuccessResult", length);
        return;
    }
    ShowFailed(0, 1943);
    // Does nothing while the popup's animation is still playing, because OnClickClose checks
    // CanIClick.
    OnClickClose();
}

void UIStrPopup::SetItemAndRemoveMtrl(int itemLevel) {
    CharData* c = Char();
    if (!c) return;
    // Matches by item number and slot but not by level, because the level is the very thing being
    // replaced.
    for (const auto& recipe : recipeItemList_)
        for (const auto& r : c->Inven)
            if (r && recipe && r->ItemNum == recipe->ItemNum && r->InvenNum == recipe->InvenNum)
                r->ItemLevel = itemLevel;
    if (enchantTable_) {
        const int materialNum = GetItemNum(enchantTable_->MaterialItemType, enchantTable_->MaterialItemIndex);
        int removed = 0;
        const auto materials = mtrlList_;
        // Runs at most once per material record, so the loop ends even if RemoveItemCount removes
        // nothing.
        for (std::size_t i = 0; i < materials.size(); ++i) {
            if (removed >= enchantTable_->Count) break;
            removed += c->RemoveItemCount(materialNum, enchantTable_->Count);
        }
    }
    // The inventory is put in order after the removals and before the popup redraws from it.
    c->ReSortInven();
    if (UIInventoryPopup* inventory = InventoryPopup()) inventory->RefreshInventory();
}

void UIStrPopup::PushStrItem(const EnchantParam*, int grade, int level) {
    grade_ = grade;
    if (!enchantTable_) return;
    // Rows at the new level. orgStrEquipmentStrList_ keeps the old ones, so that the result lines
    // can compare the two.
    dstStrEquipmentStrList_ = RowsAt(enchantTable_->Type, enchantTable_->ItemIndex, grade, level);
    if (!dstStrEquipmentStrList_.empty()) iteminfoParam_ = dstStrEquipmentStrList_.front();
    if (mobileItemdata_) {
        // Looks the record up again by number and slot, as its level may differ by now. If the
        // slot no longer holds the item, mobileItemdata_ becomes null. OnClickConfirm relies on
        // this refreshed record when it loads the next round.
        ItemPtr now;
        if (CharData* c = Char())
            for (const auto& r : c->Inven)
                if (r && r->ItemNum == mobileItemdata_->ItemNum && r->InvenNum == mobileItemdata_->InvenNum) {
                    now = r;
                    break;
                }
        mobileItemdata_ = now;
    }
    options_.clear();
    if (iteminfoParam_) {
        if (UIItemCell* cell = kItem1Cell_.Get()) cell->UpdateSlot(0, mobileItemdata_);
        // The statistics are chosen from the new row, so one that was zero before and gains a
        // value at this level gets its own line.
        options_ = NonZeroOptions(*iteminfoParam_);
        Renewal(true);
    }
}

// Switches the popup to its result. itemLevel_ must already hold the new level, as the new rows,
// the record and the detail popup all take it from there.
void UIStrPopup::StrSuccessResult() {
    PushStrItem(enchantTable_, grade_, itemLevel_);
    STATE(eStrPopupState::Result);
    // The new level is written before the detail popup is redrawn from the record, so that it
    // shows the level the item has now.
    const ItemPtr recipe = GetReciepeItemData();
    if (recipe) recipe->ItemLevel = itemLevel_;
    InventoryUIManager* inv = InventoryUIManager::Instance();
    auto* detail = inv ? inv->GetUI<UIItemDetailInfoPopup>("ItemDetailInfoPopup") : nullptr;
    if (detail && Char() && recipe)
        if (ItemPtr record = FindBySlot(recipe->InvenNum); record && record->ItemNum == recipe->ItemNum) {
            // Reached only if the slot still holds an item with the same number; otherwise the
            // detail popup is left as it is.
            detail->MOBILE_ITEM_DATA(record);
            detail->ShowPopup();
        }
    if (UIItemCell* c = kItem2Cell_.Get()) c->UpdateSlot(0, nullptr);
    // The materials are spent, so their counter disappears until OnClickConfirm or the next
    // activation brings it back.
    ShowCounter(kMtrlItemNum_, false);
    // The renewal inside PushStrItem ran before the state changed; this one lets the list fill its
    // lines with old value and change.
    Renewal(true);
}

void UIStrPopup::ShowUIStrSuccessResultPopup(float waittime) {
    InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance();
    auto* success =
        fx ? dynamic_cast<UIStrSuccessResultPopup*>(fx->ShowUI("StrSuccessResultPopup", waittime)) : nullptr;
    if (!success) return;
    // Writes itemLevel_ into the record and removes the materials before the result and detail
    // popups read them, so the new level has to be set before this method is called. If the result
    // popup does not open, neither step happens.
    SetItemAndRemoveMtrl(itemLevel_);
    success->PushStrItem(enchantTable_, grade_, itemLevel_);
    InventoryUIManager* inv = InventoryUIManager::Instance();
    auto* detail = inv ? inv->GetUI<UIItemDetailInfoPopup>("ItemDetailInfoPopup") : nullptr;
    const ItemPtr recipe = GetReciepeItemData();
    if (detail && Char() && recipe)
        if (ItemPtr record = FindBySlot(recipe->InvenNum); record && record->ItemNum == recipe->ItemNum) {
            detail->MOBILE_ITEM_DATA(record);
            detail->ShowPopup();
        }
}

// --- rows ---

int UIStrPopup::_GetElementCount() const {
    // Both line functions read the first row of the old statistics, so without one there are no
    // lines.
    if (!Char() || orgStrEquipmentStrList_.empty()) return 0;
    return static_cast<int>(options_.size());
}

void UIStrPopup::_UpdateListSlotBefore(int index, engine::Object& row) {
    auto* line = row.GetComponent<UIItemOptionLabel>();
    // The list may ask for an index from before options_ shrank, so the range is checked again
    // here.
    if (!line || index < 0 || index >= static_cast<int>(options_.size()) || orgStrEquipmentStrList_.empty())
        return;
    const INFO_OPTION o = options_[static_cast<std::size_t>(index)];
    const std::string value =
        Format1(Text(OptionFormatText(o)), OptionValue(*orgStrEquipmentStrList_.front(), o));
    line->UpdateSlot(index, Text(OptionTitleText(o)), std::vector<std::string>{value});
}

void UIStrPopup::_UpdateListSlotAfter(int index, engine::Object& row) {
    auto* line = row.GetComponent<UIItemOptionLabel>();
    if (!line || index < 0 || index >= static_cast<int>(options_.size())) return;
    if (orgStrEquipmentStrList_.empty() || dstStrEquipmentStrList_.empty()) return;
    const INFO_OPTION o = options_[static_cast<std::size_t>(index)];
    const std::string format = Text(OptionFormatText(o));
    const std::string before = Format1(format, OptionValue(*orgStrEquipmentStrList_.front(), o));
    const std::string after = Format1(format, OptionValue(*dstStrEquipmentStrList_.front(), o));
    // The second text is the change, not the new value: with plain number texts "120" and "135"
    // the line gets "120" and "+15".
    line->UpdateSlot(index, Text(OptionTitleText(o)),
                     std::vector<std::string>{before, ChangeText(before, after)});
}

// --- confirm and close ---

void UIStrPopup::RefreshLobbyAndScreens() {
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    FComponent* main = lobby ? lobby->GetActiveUI("LobbyMainPanel") : nullptr;
    // An inactive lobby panel ends the whole refresh, including that of the inventory and detail
    // popups below.
    if (!main) return;
    // The hook is optional and is tested before it is called.
    if (LobbyStageSeam::Get().refreshRecommendedLable) LobbyStageSeam::Get().refreshRecommendedLable(main);
    main->Renewal(false);
    InventoryUIManager* inv = InventoryUIManager::Instance();
    if (FComponent* popup = inv ? inv->GetActiveUI("InventoryPopup") : nullptr) popup->Renewal(false);
    if (auto* detail = inv ? inv->GetActiveUI<UIItemDetailInfoPopup>("ItemDetailInfoPopup") : nullptr)
        detail->ShowPopup();
}

void UIStrPopup::RefreshAround() {
    if (UIInventoryPopup* inventory = InventoryPopup())
        inventory->SortInventory(UIInventoryPopup::Inventory::Refresh, true);
    RefreshLobbyAndScreens();
}

void UIStrPopup::OnClickConfirm() {
    // Uses "at or above", since a local raise of two levels can step past the maximum.
    if (enchantTable_ && itemLevel_ >= enchantTable_->EnchantMaxLevel) {
        OnClickClose();
        // OnClickClose returns early while the animation plays; the hide request goes out either
        // way.
        if (InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance()) fx->HideUI("StrPopup");
    } else {
        if (bAniOpen) PlayAnimtion(4);
        isClicked_ = false;
        mtrlList_.clear();
        recipeItemList_.clear();
        options_.clear();
        // Has to precede PushRecipeItem, whose renewal would otherwise fill the new round's lines
        // with the result function.
        STATE(eStrPopupState::Str);
        if (UIItemCell* c = kItem1Cell_.Get()) c->UpdateSlot(0, nullptr);
        if (UIItemCell* c = kItem2Cell_.Get()) c->UpdateSlot(0, nullptr);
        ClearMatrialitem();
        // Loads the rows at the level just reached: an item raised from 3 to 5 now starts with
        // level 5 as its old values.
        PushRecipeItem(itemType_, itemIndex_, mobileItemdata_);
        Renewal(true);
    }
    RefreshAround();
    ShowCounter(kMtrlItemNum_, true);
}

void UIStrPopup::OnClickClose() {
    // Refuses to close during the animation, before anything has been changed.
    if (!CanIClick()) return;
    FComponent::OnClickClose();
    if (UIInventoryPopup* inventory = InventoryPopup()) {
        // PushRecipeItem had replaced the inventory's display list with the item and its
        // materials, so the inventory is sorted and renewed on closing.
        inventory->SortInventory(UIInventoryPopup::Inventory::Refresh, true);
        inventory->Renewal(true);
    }
    RefreshLobbyAndScreens();
}

}  // namespace quor
