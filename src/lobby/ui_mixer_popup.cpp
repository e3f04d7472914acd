/*
 * Runs the mix screen: it keeps a book, a target and materials, matches them to a row of the mix
 * table and carries out the mix. OnClickMixerIcon opens the picker, whose taps return through
 * SetMixBook, PushRecipeItem and PushMaterialItem. That order matters, because the book limits the
 * rows, the target selects one, and Renewal drops materials while no target row is chosen. Renewal
 * finds the selected row again by its id and redraws. OnClickMixer sends a request when a server
 * is connected and otherwise decides the outcome in LocalMix. isClicked_ blocks input while the
 * picker is open.
 */
#include "lobby/ui_mixer_popup.h"

#include <algorithm>
#include <array>

#include "data/char_data.h"
#include "data/item_types.h"
#include "data/mobile_item_data.h"
#include "data/zyr_online_data_table.h"
#include "engine/clip_player.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "lobby/inventory_effect_ui_manager.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/item_screen_support.h"
#include "lobby/ui_inventory_popup.h"
#include "lobby/ui_item_detail_info_popup.h"
#include "lobby/ui_mix_failed_result_popup.h"
#include "lobby/ui_mix_success_result_popup.h"
#include "lobby/ui_mixer_inventory_popup.h"
#include "net/net_manager.h"

namespace quor {

namespace {

using namespace itemscreens;

void SetLabel(const engine::Ref<engine::ui::Label>& ref, const std::string& text) {
    if (engine::ui::Label* l = ref.Get()) l->SetText(text);
}

// Gives held over needed, so 2 and 3 become "2/3".
std::string Counter(int have, int need) { return engine::Format("{0}/{1}", have, need); }

UIInventoryPopup* InventoryPopup() {
    InventoryUIManager* m = InventoryUIManager::Instance();
    return m ? m->GetUI<UIInventoryPopup>("InventoryPopup") : nullptr;
}

// One matching record is enough; the amount is not looked at. Renewal uses this to tell a missing
// material from one that is merely short.
bool Holds(int type, int index) {
    CharData* c = Char();
    if (!c) return false;
    const int num = GetItemNum(type, index);
    for (const auto& r : c->Inven)
        if (r && r->ItemNum == num) return true;
    return false;
}

}  // namespace

// Finds the rows of the current book and passes them through the class step when a character
// exists. The book fields must be set before the call; without a table the result is empty.
UIMixerPopup::MixRows UIMixerPopup::BookRows() const {
    const GameTable* t = Table();
    if (!t) return {};
    MixRows rows = t->FindAllMobileMix(
        [&](const MixRow& r) { return r.MixBookInType == mixBookType_ && r.MixBookIndex == mixBookIndex_; });
    if (CharData* c = Char()) UIInventoryPopup::SetClassGameTableMix(&rows, c->BaseClass);
    return rows;
}

// --- lifecycle ---

void UIMixerPopup::OnCreate() {
    FComponent::OnCreate();
    mixBookType_ = mixBookIndex_ = -1;
    mtrlList_.clear();
    recipeItemList_.clear();
}

// Starts each opening without book, target or materials. As the book type is then -1, the closing
// Renewal redraws the cells and returns before it touches the labels.
void UIMixerPopup::OnActivated() {
    FComponent::OnActivated();
    mtrlList_.clear();
    recipeItemList_.clear();
    mixTable_ = nullptr;
    mixBookType_ = mixBookIndex_ = -1;
    OnCloseButtonEnable(true);
    Renewal(true);
}

// Empties the three cells directly instead of through Renewal, and releases the lock so that it
// does not carry over to the next opening.
void UIMixerPopup::OnDeactivated() {
    FComponent::OnDeactivated();
    for (auto* cell : {kItemPaperCell_.Get(), kItem1Cell_.Get(), kItem2Cell_.Get()})
        if (cell) cell->UpdateSlot(0, nullptr);
    mixBookType_ = mixBookIndex_ = -1;
    mtrlList_.clear();
    recipeItemList_.clear();
    OnCloseButtonEnable(true);
}

// Does nothing while the popup is locked or its animation plays. Otherwise it refreshes the
// inventory popup, which may show items the mix changed, and closes both result popups, so neither
// outlasts the mixer.
void UIMixerPopup::OnClickClose() {
    if (!CanIClick()) return;
    FComponent::OnClickClose();
    if (UIInventoryPopup* inv = InventoryPopup()) {
        inv->SortInventory(UIInventoryPopup::Inventory::Refresh, true);
        inv->Renewal(true);
    }
    if (InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance())
        for (const char* name : {"MixSuccessResultPopup", "MixFailedResultPopup"})
            if (FComponent* s = fx->GetUI(name)) s->OnClose();
}

// Sets the button and isClicked_ together. Passing false therefore blocks the slots, the mix and
// closing as well, until a call with true.
void UIMixerPopup::OnCloseButtonEnable(bool enable) {
    isClicked_ = !enable;
    if (engine::ui::Button* b = kCloseButton.Get()) b->SetIsEnabled(enable);
}

// A popup without a clip player counts as not playing, so only isClicked_ can block it.
bool UIMixerPopup::CanIClick() const {
    if (isClicked_) return false;
    const engine::ClipPlayer* ani = UIAni.Get();
    return !ani || !ani->IsPlaying();
}

void UIMixerPopup::InvokeHide() {
    if (InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance()) fx->HideUI("MixerPopup");
}

// --- slots ---

void UIMixerPopup::UpdateItemCell() {
    if (UIItemCell* c = kItemPaperCell_.Get()) c->UpdateSlot(0, bookItemData_);
    if (UIItemCell* c = kItem1Cell_.Get()) c->UpdateSlot(0, GetReciepeItemData());
    if (UIItemCell* c = kItem2Cell_.Get()) c->UpdateSlot(0, mtrlList_.empty() ? nullptr : mtrlList_.front());
}

// Changing the book discards target, materials and row, since they belonged to the rows of the
// former book. mixGrade_ is set in a way that depends on the game type and is left alone when the
// needed rows are not found.
void UIMixerPopup::SetMixBook(const ItemPtr& d, int type, int index, int targetItemType,
                              int targetItemIndex) {
    // Both clears run a Renewal while the old book fields are still set. The new book is drawn by
    // the Renewal at the end.
    ClearMatrialitem();
    ClearRecipeItem();
    mixTable_ = nullptr;
    mixBookType_ = type;
    mixBookIndex_ = index;
    bookItemData_ = d;
    const eGameType game = GameType();
    if (game == eGameType::ZyrQira2) {
        const GameTable* t = Table();
        MixRows rows = t ? t->FindAllMobileMix([&](const MixRow& r) {
            return r.MixBookInType == mixBookType_ && r.MixBookIndex == mixBookIndex_;
        })
                         : MixRows{};
        if (CharData* c = Char()) {
            UIInventoryPopup::SetClassGameTableMix(&rows, c->BaseClass);
            // The grade follows from the book's index here: index 26 gives grade 2.
            if (!rows.empty()) mixGrade_ = mixBookIndex_ - 24;
        }
        mixTableList_ = std::move(rows);
    } else if (game == eGameType::DivazudeDevud) {
        const GameTable* t = Table();
        // In this game type the grade is one above that of the target's equipment row, so a row of
        // grade 3 gives 4. The picker passes 0 and 0 as the target.
        if (const auto* row = t ? FindEquipmentInfo(*t, targetItemType, targetItemIndex) : nullptr)
            mixGrade_ = row->Grade + 1;
    }
    if (UIItemCell* c = kItemPaperCell_.Get()) c->UpdateSlot(0, d);
    Renewal(true);
}

// Selects the first row of the current book whose target has this type and index; the level is not
// compared. The id is saved beside the pointer because Renewal resets the pointer and looks the
// row up again.
void UIMixerPopup::ChooseRecipe(int type, int index) {
    mixTableList_ = BookRows();
    mixTable_ = nullptr;
    for (const MixRow* r : *mixTableList_)
        if (r && r->TargetItemType == type && r->TargetItemIndex == index) {
            mixTable_ = r;
            mixTableId_ = r->ID;
            break;
        }
}

// Takes the first inventory record of this type and index as the target. If none is held, the
// target list stays empty and the method returns without a redraw.
void UIMixerPopup::PushRecipeItem(int type, int index) {
    recipeItemList_.clear();
    CharData* c = Char();
    if (!c) return;
    ItemPtr found;
    for (const auto& r : c->Inven)
        if (r && r->ItemType() == type && r->ItemIndex() == index) {
            found = r;
            break;
        }
    if (!found) return;
    recipeItemList_.push_back(found);
    if (UIItemCell* cell = kItem1Cell_.Get()) cell->UpdateSlot(0, found);
    ChooseRecipe(type, index);
    Renewal(true);
}

// Uses exactly the record given, which matters when several records share type and index. A null
// record clears the target and still redraws.
void UIMixerPopup::PushRecipeItem(const ItemPtr& record) {
    recipeItemList_.clear();
    if (record && Char()) {
        recipeItemList_.push_back(record);
        if (UIItemCell* cell = kItem1Cell_.Get()) cell->UpdateSlot(0, record);
        ChooseRecipe(record->ItemType(), record->ItemIndex());
    }
    Renewal(true);
}

void UIMixerPopup::PushMaterialItem(int type, int index) {
    CharData* c = Char();
    InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance();
    // Materials already present are kept and the call is ignored, so a caller that wants to
    // replace them runs ClearMatrialitem first. The picker must also be known to the effect
    // manager.
    if (!c || !mtrlList_.empty() || !fx || !fx->GetUI("MixerInventoryPopup")) return;
    const int num = GetItemNum(type, index);
    // Collects each matching record rather than just the first, because the needed amount may be
    // spread over several of them. The cell shows only the first.
    for (const auto& r : c->Inven)
        if (r && r->ItemNum == num) mtrlList_.push_back(r);
    if (UIItemCell* cell = kItem2Cell_.Get())
        cell->UpdateSlot(0, mtrlList_.empty() ? nullptr : mtrlList_.front());
    Renewal(true);
}

// Drops the selected row along with the materials, but leaves the target in place. The row comes
// back only when a target is pushed again through ChooseRecipe.
void UIMixerPopup::ClearMatrialitem() {
    mixTableId_ = -1;
    mixTable_ = nullptr;
    mtrlList_.clear();
    if (UIItemCell* cell = kItem2Cell_.Get()) cell->UpdateSlot(0, nullptr);
    Renewal(true);
}

void UIMixerPopup::ClearRecipeItem() {
    mixTableId_ = -1;
    mixTable_ = nullptr;
    recipeItemList_.clear();
    if (UIItemCell* cell = kItem1Cell_.Get()) cell->UpdateSlot(0, nullptr);
    Renewal(true);
}

// --- drawing ---

void UIMixerPopup::Renewal(bool bChildren) {
    // Redraws everything from the stored choice, and also changes state: it rebuilds the row list,
    // resolves mixTable_ and may clear the materials. The cells are drawn ahead of the checks, so
    // they are updated even without a book.
    FComponent::Renewal(bChildren);
    UpdateItemCell();
    CharData* c = Char();
    if (mixBookType_ < 0 || mixBookIndex_ < 0 || !Account() || !c) return;
    const ZyrOnlineDataTable* items = Items();
    const auto* bookRow = items ? items->FindItem(mixBookType_, mixBookIndex_) : nullptr;
    mixTableList_ = BookRows();
    if (!bookRow || mixTableList_->empty()) return;

    SetLabel(kMixerItemNum_, {});
    // The pointer is resolved afresh from the id against the list just rebuilt. An id of -1, or
    // one that is not among the book's rows, leaves it null.
    mixTable_ = nullptr;
    if (mixTableId_ >= 0)
        for (const MixRow* r : *mixTableList_)
            if (r && r->ID == mixTableId_) {
                mixTable_ = r;
                break;
            }

    // With a target and a row the counters show real amounts, and this branch returns before the
    // code below can clear the materials.
    if (!recipeItemList_.empty() && mixTable_) {
        const MixRow& r = *mixTable_;
        SetLabel(kMixerItemNum_,
                 Counter(bookItemData_ ? c->GetNumInvenAll(*bookItemData_) : 0, r.MixBookCount));
        SetLabel(kRecipeItemNum_, Counter(static_cast<int>(recipeItemList_.size()), r.TargetItemCount));
        const int m = CharData::GetNumList(mtrlList_);
        SetLabel(kMtrlItemNum_, Counter(m, r.RecipeItemCount2));
        if (Holds(r.RecipeItemType2, r.RecipeItemIndex2)) {
            // The chance is shown only when the second material suffices. If 10 are needed, 10
            // held shows text 1936 and the rate, while 4 held shows "4/10", text 1962 and an empty
            // rate.
            if (m >= r.RecipeItemCount2) {
                SetLabel(kMixerExplain_, Format1(Text(1936), mixGrade_));
                SetLabel(kMixerRate_, Format1(Text(1930), r.MixProbability));
                return;
            }
            SetLabel(kMixerExplain_, Format1(Text(1962), mixGrade_));
        } else {
            SetLabel(kMixerExplain_, Text(1931));
        }
        SetLabel(kMixerRate_, {});
        return;
    }

    // Without a target or a row, gathered materials have no meaning and are dropped. This is why
    // the target must be pushed before the material.
    mtrlList_.clear();
    if (GameType() == eGameType::ZyrQira2)
        SetLabel(kMixerTitle_, bookRow->Name);
    else if (GameType() == eGameType::DivazudeDevud)
        SetLabel(kMixerTitle_, Text(1927));
    if (mixTable_) {
        SetLabel(kRecipeItemNum_, Counter(0, mixTable_->TargetItemCount));
        SetLabel(kMtrlItemNum_, Counter(0, mixTable_->RecipeItemCount2));
    } else {
        SetLabel(kRecipeItemNum_, "0/0");
        SetLabel(kMtrlItemNum_, "0/0");
    }
    // testList_ serves as a yes or no answer here: one entry for any row's target selects text
    // 1929, an empty list text 1931.
    testList_.clear();
    for (const MixRow* r : *mixTableList_)
        if (r)
            UIInventoryPopup::FindAndAddSortList(&testList_, r->TargetItemType, r->TargetItemIndex,
                                                 r->TargetItemLevel);
    if (!testList_.empty()) {
        SetLabel(kMixerExplain_, Format1(Text(1929), mixGrade_));
        SetLabel(kMixerRate_, mixTable_ ? Format1(Text(1930), mixTable_->MixProbability) : std::string());
        return;
    }
    SetLabel(kMixerExplain_, Text(1931));
    SetLabel(kMixerRate_, {});
}

// --- picker ---

void UIMixerPopup::OnClickMixerIcon(UIItemCell::eItemSlotType slotType, const ItemPtr&) {
    if (!CanIClick()) return;
    InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance();
    if (!fx) return;
    auto* picker = fx->IsActiveUI("MixerInventoryPopup")
                       ? fx->GetUI<UIMixerInventoryPopup>("MixerInventoryPopup")
                       : nullptr;
    if (!picker) {
        // The lock is set only after the picker has really been shown. Closing the picker is what
        // releases it, so locking after a failed show would leave the mixer stuck.
        picker = dynamic_cast<UIMixerInventoryPopup*>(fx->ShowUI("MixerInventoryPopup", 0.0f));
        if (!picker) return;
        OnCloseButtonEnable(false);
    }
    // The picker leaves its list unchanged when asked for targets or materials without a book.
    // Clearing it here makes such a request show an empty list instead of old entries.
    picker->ClearList();
    using S = UIItemCell::eItemSlotType;
    using K = UIMixerInventoryPopup::Inventory;
    switch (slotType) {
        case S::MixerBook:
            picker->OnClickMixerIcon(K::Book, nullptr, nullptr);
            break;
        case S::MixerEquip:
            picker->OnClickMixerIcon(K::Equip, bookItemData_, nullptr);
            break;
        case S::MixerMtrl:
            picker->OnClickMixerIcon(K::Mtrl, bookItemData_, GetReciepeItemData());
            break;
        default:
            break;
    }
}

// --- mixing ---

void UIMixerPopup::OnClickMixer() {
    // isClicked_ is tested directly instead of through CanIClick, so a running animation alone
    // does not stop the press. The row and the target are required because the code below reads
    // them.
    if (isClicked_ || mixBookType_ < 0 || mixBookIndex_ < 0 || !Account() || !Char() || !mixTable_ ||
        recipeItemList_.empty())
        return;
    // Offline the button stays live while the mixing animation plays, so a press may come after an
    // earlier mix took the book's last unit or the materials: it sees the inventory as it is now.
    if (!ConnectServer() && !HoldsMixState()) return;
    // Counted after HoldsMixState, which offline has just removed records that are no longer held.
    const int m = CharData::GetNumList(mtrlList_);
    // Only the amount of the second material is checked. If 10 are needed and 9 are present, the
    // failure popup opens, this one is asked to close and nothing is consumed.
    if (!mixTableList_ || m < mixTable_->RecipeItemCount2) {
        if (InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance())
            fx->ShowUI("MixFailedPopup", 0.0f);
        isClicked_ = false;
        OnClickClose();
        return;
    }
    // The request carries only the inventory numbers of book and target, cut to 16 bits. The local
    // inventory is not changed on this path, and the popup stays locked until
    // OnCloseButtonEnable(true) is called.
    if (ConnectServer()) {
        const ItemPtr target = GetReciepeItemData();
        if (!target || !bookItemData_) return;
        OnCloseButtonEnable(false);
        if (NetManager* net = NetManager::InstanceIfExists())
            net->Send_E_C_REQ_MOBILE_ITEM_UPGRADE(static_cast<uint16_t>(bookItemData_->InvenNum),
                                                  static_cast<uint16_t>(target->InvenNum));
        return;
    }
    LocalMix(*mixTable_);
}

// Changes state as well as testing it: materials that have left the inventory are removed from
// mtrlList_. The result speaks only for the book, so the caller still has to count the materials.
// Records are compared by pointer.
bool UIMixerPopup::HoldsMixState() {
    CharData* c = Char();
    if (!c) return false;
    const auto held = [c](const ItemPtr& r) {
        return r && std::find(c->Inven.begin(), c->Inven.end(), r) != c->Inven.end();
    };
    std::erase_if(mtrlList_, [&](const ItemPtr& r) { return !held(r); });
    return held(bookItemData_);
}

// Decides the mix on the client and applies it to the inventory at once; only the result popup
// waits for the animation. The caller has already checked the row, the target and the second
// material.
void UIMixerPopup::LocalMix(const MixRow& r) {
    CharData* c = Char();
    if (!c) return;
    const int draw = engine::DefaultRandom().Range(0, 100);
    // Done before the draw is tested, so both outcomes use up the book.
    if (bookItemData_) c->RemoveItem(bookItemData_);
    const std::array<std::pair<int, int>, 3> materials = {
        std::pair{GetItemNum(r.RecipeItemType2, r.RecipeItemIndex2), r.RecipeItemCount2},
        std::pair{GetItemNum(r.RecipeItemType3, r.RecipeItemIndex3), r.RecipeItemCount3},
        std::pair{GetItemNum(r.RecipeItemType4, r.RecipeItemIndex4), r.RecipeItemCount4}};
    UIInventoryPopup* inv = InventoryPopup();
    // A probability of 30 succeeds on draws 0 to 29 and fails from 30 on; a probability of 0 fails
    // on each draw from 0 up.
    if (draw < r.MixProbability) {
        for (const auto& [num, count] : materials)
            if (num != -1) c->RemoveItemCount(num, count);
        const int result = GetItemNum(r.ResultItemType, r.ResultItemIndex);
        // The result is added after the materials are removed, and sorting follows both changes,
        // so the loop below walks the final order.
        c->AddInven(result, r.ResultItemLevel, 0);
        c->ReSortInven();
        if (inv) {
            // The new record is looked up by number and level, since AddInven is not asked for it
            // here. The loop ends at the first match, so only one record is marked and equipped.
            for (const auto& rec : c->Inven)
                if (rec && rec->ItemNum == result && rec->ItemLevel == r.ResultItemLevel) {
                    rec->Use = 1;
                    inv->OnEquipment(rec);
                    break;
                }
            inv->RefreshInventory();
        }
        // The value returned by PlayAnimtion is passed on as the wait time of the result popup.
        ShowMixSuccessResultPopup(PlayAnimtion(2));
        return;
    }
    for (const auto& [num, count] : materials)
        if (num != -1) c->RemoveItemCount(num, r.TargetItemCount);
    c->ReSortInven();
    if (inv) inv->RefreshInventory();
    const float t = PlayAnimtion(2);
    InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance();
    auto* failed =
        fx ? dynamic_cast<UIMixFailedResultPopup*>(fx->ShowUI("MixFailedResultPopup", t)) : nullptr;
    if (!failed) return;
    // The result line is the same for each game type, while the description depends on it. Another
    // type leaves the description as it was.
    failed->SetResult(Text(1934));
    if (GameType() == eGameType::ZyrQira2)
        failed->SetDesc(Text(1935));
    else if (GameType() == eGameType::DivazudeDevud)
        failed->SetDesc(Text(1957));
}

// Opens the result popup after the wait and hands it the mix row, the character's class, the
// current grade and level 0. An open item detail popup is switched to the result as well.
void UIMixerPopup::ShowMixSuccessResultPopup(float waittime) {
    InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance();
    auto* success =
        fx ? dynamic_cast<UIMixSuccessResultPopup*>(fx->ShowUI("MixSuccessResultPopup", waittime)) : nullptr;
    CharData* c = Char();
    if (success && c && mixTable_) success->PushMixItem(mixTable_, c->BaseClass, mixGrade_, 0);
    InventoryUIManager* inv = InventoryUIManager::Instance();
    if (inv && mixTable_ && inv->IsActiveUI("ItemDetailInfoPopup"))
        if (auto* detail = inv->GetUI<UIItemDetailInfoPopup>("ItemDetailInfoPopup")) {
            const GameTable* t = Table();
            // This record is built only for display and is not added to the inventory. It must be
            // set before ShowPopup so that the popup opens with the result.
            auto shown = std::make_shared<MobileItemData>(
                -1, GetItemNum(mixTable_->ResultItemType, mixTable_->ResultItemIndex), 0, 1, 0, 0, t);
            detail->MOBILE_ITEM_DATA(shown);
            detail->ShowPopup();
        }
}

}  // namespace quor
