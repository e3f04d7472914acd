/*
 * Shows one item record in the detail popup and runs its wear, enhance and mix clicks.
 * MOBILE_ITEM_DATA stores the record and has PushItem look up its table rows; ShowPopup then sets
 * the buttons and the cell from that stored record, so the setter has to run first. The statistics
 * list asks for its row count and contents through callbacks set in OnCreate, which read the rows
 * and options PushItem prepared. The enhance and mix clicks work on the inventory's own record and
 * hand it to UIStrPopup or UIMixerPopup.
 */
#include "lobby/ui_item_detail_info_popup.h"

#include "core/app_mgr.h"
#include "core/ui/f_list.h"
#include "data/bot_item.h"
#include "data/char_data.h"
#include "data/item_analysis.h"
#include "data/item_types.h"
#include "data/mobile_item_data.h"
#include "data/zyr_online_data_table.h"
#include "engine/format.h"
#include "engine/number_parse.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "lobby/inventory_effect_ui_manager.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/ui_inventory_popup.h"
#include "lobby/ui_item_cell.h"
#include "lobby/ui_item_option_label.h"
#include "lobby/ui_mixer_popup.h"
#include "lobby/ui_str_popup.h"
#include "net/net_manager.h"

namespace quor {

namespace {

using namespace itemscreens;

constexpr int kTextWear = 1913;
constexpr int kTextTakeOff = 1917;
constexpr int kTextGrade = 1933;

template <class W>
void ShowObject(const engine::Ref<W>& ref, bool on) {
    if (W* w = ref.Get()) static_cast<engine::Component*>(w)->object().SetActive(on);
}
template <class W>
bool Shown(const engine::Ref<W>& ref) {
    W* w = ref.Get();
    return w && static_cast<engine::Component*>(w)->object().ActiveSelf();
}

// Matches by inventory slot number, so the answer is as fresh as the last run that filled the
// planner's lists. Without a planner nothing counts as recommended.
bool PlannerHolds(bool mix, int invenNum) {
    const AppMgr* app = AppMgr::InstanceIfExists();
    const ItemAnalysis* planner = app ? app->ItemAnalysis() : nullptr;
    if (!planner) return false;
    for (const auto& b : mix ? planner->GetMixList() : planner->GetEnchantList())
        if (b && b->m_refMobileItemData && b->m_refMobileItemData->InvenNum == invenNum) return true;
    return false;
}

// Finds the rows whose target is this item at exactly this level, narrowed to the character's
// class. The result can be empty, so test it before using front().
UIInventoryPopup::MixRows MixRowsAt(int type, int index, int level) {
    const GameTable* t = Table();
    if (!t) return {};
    UIInventoryPopup::MixRows rows = t->FindAllMobileMix([&](const GameTable::MobileMix::Param& r) {
        return r.TargetItemType == type && r.TargetItemIndex == index && r.TargetItemLevel == level;
    });
    if (CharData* c = Char()) UIInventoryPopup::SetClassGameTableMix(&rows, c->BaseClass);
    return rows;
}

// The inventory records of the recipe items 2 to 4 of every row, at any level, without repeats.
UIInventoryPopup::ItemList Materials(const UIInventoryPopup::MixRows& rows) {
    UIInventoryPopup::ItemList out;
    for (const auto* r : rows) {
        if (!r) continue;
        // A type of -1 marks an unused recipe place. Place 1 is not gathered here; OnClickMix
        // gives the popup's own record to the mixer as the recipe item.
        if (r->RecipeItemType2 != -1)
            UIInventoryPopup::FindAndAddSortList(&out, r->RecipeItemType2, r->RecipeItemIndex2, -1);
        if (r->RecipeItemType3 != -1)
            UIInventoryPopup::FindAndAddSortList(&out, r->RecipeItemType3, r->RecipeItemIndex3, -1);
        if (r->RecipeItemType4 != -1)
            UIInventoryPopup::FindAndAddSortList(&out, r->RecipeItemType4, r->RecipeItemIndex4, -1);
    }
    return out;
}

}  // namespace

void UIItemDetailInfoPopup::OnCreate() {
    FComponent::OnCreate();
    if (FList* list = _listInstance.Get()) {
        // The callbacks hold a Ref and resolve it at each call instead of capturing this, so a
        // list that outlives the popup draws nothing and counts 0 rows.
        engine::Ref<UIItemDetailInfoPopup> self(this);
        list->EventUpdate = [self](int index, engine::Object& row) {
            if (auto* s = self.Get()) s->_UpdateListSlot(index, row);
        };
        list->EventGetItemCount = [self] {
            auto* s = self.Get();
            return s ? s->_GetElementCount() : 0;
        };
    }
}

void UIItemDetailInfoPopup::Renewal(bool bChildren) {
    FComponent::Renewal(bChildren);
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
}

void UIItemDetailInfoPopup::MOBILE_ITEM_DATA(const ItemPtr& record) {
    // Stored before PushItem runs, because the Grade line of the list reads _mobileItemdata and
    // not PushItem's argument.
    _mobileItemdata = record;
    PushItem(record);
}

// Chooses between two layouts: the statistics list when the table has rows for this type, index,
// grade and level, otherwise the tooltip's description. Texts and rows are filled only with a
// character present, whose class narrows the rows; the redraw at the end happens either way.
void UIItemDetailInfoPopup::PushItem(const ItemPtr& record) {
    if (!record) return;
    const GameTable* t = Table();
    const int type = record->ItemType(), index = record->ItemIndex();
    const auto* equip = t ? FindEquipmentInfo(*t, type, index) : nullptr;
    const auto* tooltip = t ? t->FindItemTooltip([&](const GameTable::ItemTooltip::Param& r) {
        return r.ItemType == type && r.ItemIndex == index;
    })
                            : nullptr;
    CharData* c = Char();
    if (c) {
        engine::ui::Label* name = kItemNameLabel.Get();
        if (name) {
            // The equipment name wins over the tooltip's. It must be written before the list
            // branch, which appends the level to the text the label holds: "Sword" at level 7
            // becomes "Sword+7".
            if (equip)
                name->SetText(equip->Name);
            else if (tooltip)
                name->SetText(tooltip->Name);
        }
        orgStrEquipmentStrList_.clear();
        if (t)
            orgStrEquipmentStrList_ = t->FindAllMobileEquipmentInfo([&](const EquipRow& r) {
                return r.Type == type && r.ItemIndex == index && r.Grade == record->Grade &&
                       r.Itemlevel == record->ItemLevel;
            });
        UIInventoryPopup::SetClassGameTableEquipmentInfo(&orgStrEquipmentStrList_, c->BaseClass);

        FList* list = _listInstance.Get();
        if (!orgStrEquipmentStrList_.empty() && list) {
            list->object().SetActive(true);
            ShowObject(kDescLabel, false);
            if (name) name->SetText(name->Text() + engine::Format("+{0}", record->ItemLevel));
            options_.clear();
            // Grade leads the list, followed by the options NonZeroOptions finds in the first
            // remaining row, so three such options give four lines.
            options_.push_back(INFO_OPTION::Grade);
            for (INFO_OPTION o : NonZeroOptions(*orgStrEquipmentStrList_.front())) options_.push_back(o);
            if (engine::ui::Label* desc = kOptionDescLabel.Get()) {
                // Hidden first and shown again only for a non-empty description, so the text of
                // the item shown before does not stay up.
                desc->object().SetActive(false);
                const ZyrOnlineDataTable* items = Items();
                const auto* row = items ? items->FindItem(type, index) : nullptr;
                if (row && !row->Description.empty()) {
                    desc->object().SetActive(true);
                    desc->SetText(row->Description);
                }
            }
        } else if (tooltip) {
            if (list) list->object().SetActive(false);
            ShowObject(kOptionDescLabel, false);
            ShowObject(kDescLabel, true);
            const auto* text = t->FindItemTooltipText(
                [&](const GameTable::ItemTooltipText::Param& x) { return x.TextIndex == tooltip->Desc1Idx; });
            if (text)
                if (engine::ui::Label* d = kDescLabel.Get()) d->SetText(text->Text);
        }
    }
    Renewal(true);
}

int UIItemDetailInfoPopup::_GetElementCount() const {
    // Tests the table rows and not just options_, because PushItem leaves the old options in place
    // when it shows a tooltip description.
    if (!Char() || orgStrEquipmentStrList_.empty()) return 0;
    return static_cast<int>(options_.size());
}

void UIItemDetailInfoPopup::_UpdateListSlot(int index, engine::Object& row) {
    auto* line = row.GetComponent<UIItemOptionLabel>();
    if (!Char() || !line || index < 0 || index >= static_cast<int>(options_.size())) return;
    if (orgStrEquipmentStrList_.empty()) return;
    const INFO_OPTION o = options_[static_cast<std::size_t>(index)];
    std::string title, value;
    if (o == INFO_OPTION::Grade) {
        // The grade goes into the title and the value stays empty, which sends this line past the
        // list overload to the one-value overload below.
        title = Format1(Text(kTextGrade), _mobileItemdata ? _mobileItemdata->Grade : 0);
    } else {
        title = Text(OptionTitleText(o));
        value = Format1(Text(OptionFormatText(o)), OptionValue(*orgStrEquipmentStrList_.front(), o));
    }
    if (!value.empty()) {
        line->UpdateSlot(index, title, std::vector<std::string>{value});
        return;
    }
    const int number = engine::TryParseInt(value).value_or(0);
    line->UpdateSlot(index, title, std::string(), number);
}

void UIItemDetailInfoPopup::ShowPopup() {
    const ItemPtr record = _mobileItemdata;
    if (!record) return;
    // Items of type 17 get none of the three buttons. For the others the mix button starts off and
    // comes on only when the checks below succeed.
    if (record->ItemType() == 17) {
        ShowObject(kEquipButton, false);
        ShowObject(kStrButton, false);
        ShowObject(kMixButton, false);
    } else {
        ShowObject(kEquipButton, EquipmentButton());
        ShowObject(kStrButton, true);
        if (engine::ui::Label* l = kEquipLabel.Get())
            l->SetText(Text(GetPartDataEquipmented() ? kTextTakeOff : kTextWear));
        ShowObject(kMixButton, false);
        const auto rows = MixRowsAt(record->ItemType(), record->ItemIndex(), record->ItemLevel);
        if (!rows.empty()) {
            // The rows were selected by the displayed level, so this asks whether the record held
            // in that slot still has it. A displayed level 5 with level 6 in the slot keeps the
            // button off.
            const ItemPtr held = FindBySlot(record->InvenNum);
            if (held && held->ItemLevel == rows.front()->TargetItemLevel) ShowObject(kMixButton, true);
        }
    }
    // The marks depend on the buttons' current state, so this has to follow the code that switches
    // them.
    if (kStrButton.Get() && Shown(kStrButton))
        ShowObject(kRecommendedEnchant, PlannerHolds(false, record->InvenNum));
    if (kMixButton.Get() && Shown(kMixButton))
        ShowObject(kRecommendedMix, PlannerHolds(true, record->InvenNum));
    if (UIItemCell* cell = kItemCell.Get()) cell->UpdateSlot(0, record);
    Renewal(true);
}

// A record with Use 0 counts as not worn without a search. Otherwise body parts, then attached
// parts, are compared by type and index, not by slot number. The result points into the
// character's own parts, so do not keep it.
const PartData* UIItemDetailInfoPopup::GetPartDataEquipmented() const {
    CharData* c = Char();
    if (!c || !_mobileItemdata || _mobileItemdata->Use == 0) return nullptr;
    const int type = _mobileItemdata->ItemType(), index = _mobileItemdata->ItemIndex();
    for (const PartData& p : c->BodyPart)
        if (p.ItemType == type && p.ItemIndex == index) return &p;
    for (const PartData& p : c->AttachPart)
        if (p.ItemType == type && p.ItemIndex == index) return &p;
    return nullptr;
}

int UIItemDetailInfoPopup::GetMaterialItemInvenCount(int type, int index) const {
    CharData* c = Char();
    if (!c) return 0;
    CharData::ItemList list;
    // The -1 collects the item at any level; GetNumList then totals the collected records.
    UIInventoryPopup::FindAndAddSortList(&list, type, index, -1);
    return CharData::GetNumList(list);
}

void UIItemDetailInfoPopup::ResetWeaponParts() {
    CharData* c = Char();
    if (!c) return;
    c->SetAttachDefaultPart(eATTACHPART::WEAPON_L);
    c->SetAttachDefaultPart(eATTACHPART::WEAPON_R);
    c->SetAttachDefaultPart(eATTACHPART::SHIELD);
}

void UIItemDetailInfoPopup::OnClickEqui() {
    PlayClick();
    const ItemPtr record = _mobileItemdata;
    if (record) {
        if (ConnectServer()) {
            // A weapon request first puts both weapon places and the shield place back to their
            // default parts. The record is not changed here, as the request carries just its slot
            // number.
            if (UIInventoryPopup::IsWeaponType(record->ItemType())) ResetWeaponParts();
            if (NetManager* net = NetManager::InstanceIfExists())
                net->Send_E_C_REQ_MOBILE_ITEM_WEAR(record->InvenNum);
        } else if (InventoryUIManager* inv = InventoryUIManager::Instance()) {
            if (auto* popup = inv->GetUI<UIInventoryPopup>("InventoryPopup")) {
                // Without a server the click toggles the record itself: a worn item goes to 0, one
                // with no matching part goes to 1. GetPartDataEquipmented reads the old Use before
                // the new value is stored.
                record->Use = GetPartDataEquipmented() ? 0 : 1;
                popup->OnEquipment(record);
            }
        }
    }
    OnClickClose();
}

UIItemDetailInfoPopup::ItemPtr UIItemDetailInfoPopup::InventoryRecord() const {
    const ItemPtr& record = _mobileItemdata;
    // Only slot -1 needs a search, and since such a record has no slot to match, it goes by
    // ItemNum and level; the first hit wins.
    if (!record || record->InvenNum != -1) return record;
    CharData* c = Char();
    if (!c) return nullptr;
    for (const auto& r : c->Inven)
        if (r && r->ItemNum == record->ItemNum && r->ItemLevel == record->ItemLevel) return r;
    return nullptr;
}

void UIItemDetailInfoPopup::OnClickStr() {
    if (!Char() || !_mobileItemdata) return;
    const ItemPtr record = InventoryRecord();
    if (!record) return;
    const GameTable* t = Table();
    const int type = record->ItemType(), index = record->ItemIndex();
    const auto* row = t ? t->FindMobileItemEnchant([&](const EnchantRow& r) {
        return r.Type == type && r.ItemIndex == index && r.Grade == record->Grade;
    })
                        : nullptr;
    PlayClick();
    if (!row) return;
    // The limit is exclusive: with EnchantMaxLevel 10, a level 9 item opens the popup and a level
    // 10 item gets the failure message.
    if (record->ItemLevel < row->EnchantMaxLevel) {
        InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance();
        if (auto* str = fx ? dynamic_cast<UIStrPopup*>(fx->ShowUI("StrPopup", 0.0f)) : nullptr) {
            str->ClearMatrialitem();
            str->PushRecipeItem(type, index, record);
        }
        return;
    }
    UIStrPopup::ShowFailed(1918, 1945);
}

void UIItemDetailInfoPopup::OnClickMix() {
    if (!_mobileItemdata) return;
    const ItemPtr record = InventoryRecord();
    if (!record) return;
    CharData* c = Char();
    const auto rows = MixRowsAt(record->ItemType(), record->ItemIndex(), record->ItemLevel);
    // The mixer opens only with a recipe row, enough mix books and enough of the first material
    // found, counted at any level against RecipeItemCount2. A failed check falls through to the
    // message at the end.
    if (c && !rows.empty()) {
        const auto* first = rows.front();
        CharData::ItemList books;
        UIInventoryPopup::FindAndAddSortList(&books, first->MixBookInType, first->MixBookIndex, -1);
        const ItemPtr book = books.empty() ? nullptr : books.front();
        if (book && c->GetNumInven(*book) >= first->MixBookCount) {
            const auto materials = Materials(rows);
            if (!materials.empty() &&
                GetMaterialItemInvenCount(materials.front()->ItemType(), materials.front()->ItemIndex()) >=
                    first->RecipeItemCount2) {
                InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance();
                auto* mixer = fx ? dynamic_cast<UIMixerPopup*>(fx->ShowUI("MixerPopup", 0.0f)) : nullptr;
                if (!mixer) return;
                const bool tower = GameType() == eGameType::DivazudeDevud;
                // The target item is passed on only in the DivazudeDevud game type; the other
                // types pass 0 for both values.
                mixer->SetMixBook(book, book->ItemType(), book->ItemIndex(),
                                  tower ? first->TargetItemType : 0, tower ? first->TargetItemIndex : 0);
                mixer->ClearMatrialitem();
                mixer->PushRecipeItem(record);
                // Gathered again after the mixer has its book and recipe item, so the material
                // pushed comes from the inventory as it is at that point.
                const auto again = Materials(rows);
                if (!again.empty())
                    mixer->PushMaterialItem(again.front()->ItemType(), again.front()->ItemIndex());
                mixer->Renewal(true);
                SetSelectedSlot(-1);
                return;
            }
        }
    }
    UIStrPopup::ShowFailed(1950, 1962);
}

}  // namespace quor
