/*
 * Draws one item record into a cell and turns a tap on that cell into an action chosen by its
 * kType. UpdateSlot binds the record and sets every mark from it, the item table, the character,
 * the planner and the delete popup. OnClickItem later acts on the record bound last, changes the
 * selection, the delete list or the mixer, and for the inventory and delete lists asks the
 * inventory popup to redraw. The level list from before an enhancement is shared by all cells and
 * decides which of them play the effect.
 */
#include "lobby/ui_item_cell.h"

#include <string>

#include "core/app_mgr.h"
#include "core/helper.h"
#include "core/resource_mgr.h"
#include "data/bot_item.h"
#include "data/char_data.h"
#include "data/item_analysis.h"
#include "data/mobile_item_data.h"
#include "data/zyr_online_data_table.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/widget.h"
#include "lobby/inventory_effect_ui_manager.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/item_screen_support.h"
#include "lobby/ui_delete_confirm_popup.h"
#include "lobby/ui_inventory_popup.h"
#include "lobby/ui_mixer_inventory_popup.h"
#include "lobby/ui_mixer_popup.h"

namespace quor {

namespace {

using namespace itemscreens;

// Empty until SetTextureProbe is called; while empty, TextureExists loads from the "ui" bundle
// instead. Setting an empty probe restores that.
UIItemCell::TextureProbe& Probe() {
    static UIItemCell::TextureProbe probe;
    return probe;
}

bool TextureExists(const std::string& path) {
    if (Probe()) return Probe()("ui", path);
    ResourceMgr* res = ResourceMgr::InstanceIfExists();
    return res && res->LoadFromAssetBundle("ui", path) != nullptr;
}

// A reference that finds no widget under the owner is skipped, so a prefab may leave out any of
// the marks.
template <class W>
void Show(const engine::ui::LocalRef<W>& ref, const engine::Object& owner, bool on) {
    if (W* w = ref.Get(owner)) static_cast<engine::Component*>(w)->object().SetActive(on);
}

// Matches on InvenNum rather than on the pointer, and skips empty entries and entries without a
// record.
bool InList(const std::vector<std::shared_ptr<BotItem>>& list, int invenNum) {
    for (const auto& b : list)
        if (b && b->m_refMobileItemData && b->m_refMobileItemData->InvenNum == invenNum) return true;
    return false;
}

UIDeleteConfirmPopup* DeletePopup() {
    InventoryUIManager* m = InventoryUIManager::Instance();
    return m ? m->GetUI<UIDeleteConfirmPopup>("DeleteConfirmPopup") : nullptr;
}

UIInventoryPopup* InventoryPopup() {
    InventoryUIManager* m = InventoryUIManager::Instance();
    return m ? m->GetUI<UIInventoryPopup>("InventoryPopup") : nullptr;
}

}  // namespace

UIItemCell::UIItemCell() { OnMessage<UIItemCell>("OnClickItem", &UIItemCell::OnClickItem); }

// A copy shows nothing until its own UpdateSlot; its routine is its own.
UIItemCell::UIItemCell(const UIItemCell& other)
    : Cloneable(other),
      kType(other.kType),
      kSel(other.kSel),
      kTouchMe(other.kTouchMe),
      kIcon(other.kIcon),
      kName(other.kName),
      kFile(other.kFile),
      kItemOverLab(other.kItemOverLab),
      kEquip(other.kEquip),
      kDelSel(other.kDelSel),
      kCancel(other.kCancel),
      kStr(other.kStr),
      GradeObject(other.GradeObject),
      kRecommendedEnchant(other.kRecommendedEnchant),
      kRecommendedMix(other.kRecommendedMix),
      kDisableObject(other.kDisableObject),
      enchantEffectObject(other.enchantEffectObject) {}

// Entries must be separate records that keep the old level. If one were the live record itself,
// both levels would be equal and UpdateSlot would start no effect.
std::vector<UIItemCell::ItemPtr>& UIItemCell::InvenEnchantBackup() {
    static std::vector<ItemPtr> backup;
    return backup;
}

void UIItemCell::SetTextureProbe(TextureProbe probe) { Probe() = std::move(probe); }

// The level is padded to two digits: 7 gives UI/Icon/Item/iven_slot_mark07.png.
std::string UIItemCell::LevelMarkPath(int level) {
    return "UI/Icon/Item/" + engine::Format("iven_slot_mark{0:00}", level) + ".png";
}

std::string UIItemCell::IconPath(const std::string& modelFile) {
    return "UI/Icon/Item/" + Helper::DeleteExt(modelFile) + ".png";
}

// A level without a picture clears the texture, so a mark left by an earlier record can't stay
// visible.
void UIItemCell::SetLevelTexture(int level) {
    engine::ui::Texture* str = kStr.Get(object());
    if (!str) return;
    const std::string path = LevelMarkPath(level);
    str->SetTextureName(TextureExists(path) ? path : std::string());
}

void UIItemCell::InitSlot() {
    _index = -1;
    Show(kIcon, object(), false);
    Show(kSel, object(), false);
    Show(kTouchMe, object(), true);
}

bool UIItemCell::IsNotEquipmentItem() const { return !_mobileitemdata || _mobileitemdata->ItemType() == 17; }

// Depends on the numeric order of eItemSlotType: every value from DeleteList through Default
// counts, so moving or inserting an enumerator changes the answer.
bool UIItemCell::IsNotSelectPopup() const {
    const int t = static_cast<int>(kType);
    return t >= static_cast<int>(eItemSlotType::DeleteList) && t <= static_cast<int>(eItemSlotType::Default);
}

void UIItemCell::UpdateSlot(int index, const ItemPtr& record) {
    const engine::Object& self = object();
    // The cell may be rebound while its effect still waits; without this stop, the old routine
    // would light the effect over the new record.
    if (sparkle_) {
        StopRoutine(sparkle_);
        sparkle_ = 0;
    }
    Show(enchantEffectObject, self, false);
    Show(kStr, self, false);
    _index = index;
    _mobileitemdata = record;
    Show(kSel, self, false);
    // Cleared first because the icon is only set below when its texture exists; otherwise the
    // previous record's icon would remain.
    if (engine::ui::Texture* icon = kIcon.Get(self)) icon->SetTextureName({});

    if (!record) {
        Show(kIcon, self, false);
        Show(kTouchMe, self, true);
        Show(GradeObject, self, false);
        return;
    }

    // The planner's marks.
    const AppMgr* app = AppMgr::InstanceIfExists();
    // Without an app manager or a planner both recommendation marks are hidden.
    const ItemAnalysis* planner = app ? app->ItemAnalysis() : nullptr;
    Show(kRecommendedMix, self, planner && InList(planner->GetMixList(), record->InvenNum));
    Show(kRecommendedEnchant, self, planner && InList(planner->GetEnchantList(), record->InvenNum));

    Show(kIcon, self, true);
    Show(kTouchMe, self, false);

    if (engine::ui::Label* count = kItemOverLab.Get(self)) {
        // ItemOverLabCount only decides whether the number is shown; the number itself is
        // ItemCount.
        if (record->ItemOverLabCount > 0) {
            count->object().SetActive(true);
            count->SetText(engine::Format("{0}", record->ItemCount));
        } else {
            count->object().SetActive(false);
        }
    }

    const ZyrOnlineDataTable* items = Items();
    const auto* row = items ? items->FindItem(record->ItemType(), record->ItemIndex()) : nullptr;
    // A record missing from the item table gets no icon, no level mark and no new name.
    if (row) {
        if (engine::ui::Texture* icon = kIcon.Get(self)) {
            const std::string path = IconPath(row->ModelFile);
            if (TextureExists(path)) icon->SetTextureName(path);
        }
        if (record->ItemLevel > 0) {
            Show(kStr, self, true);
            const ItemPtr* before = nullptr;
            // The old record is found by ItemNum. With 3 in the backup and 4 now, the effect runs
            // and sets the mark at its end; with equal levels, or no backup entry, the mark is set
            // at once.
            for (const auto& b : InvenEnchantBackup())
                if (b && b->ItemNum == record->ItemNum) {
                    before = &b;
                    break;
                }
            if (before && (*before)->ItemLevel < record->ItemLevel)
                sparkle_ = StartRoutine(StartEnchantEffect());
            else
                SetLevelTexture(record->ItemLevel);
        }
    }

    Show(kEquip, self, false);

    // Only these kinds show worn and delete marks; for the others kEquip stays hidden.
    const bool inventoryCell =
        kType == eItemSlotType::List || kType == eItemSlotType::MList || kType == eItemSlotType::Equip;
    if (inventoryCell) {
        CharData* c = Char();
        if (!c) return;
        // Use alone is not enough: a body or attached part of the character must also have the
        // same type and index.
        if (record->Use != 0) {
            bool worn = false;
            for (const PartData& p : c->BodyPart)
                worn = worn || (p.ItemType == record->ItemType() && p.ItemIndex == record->ItemIndex());
            for (const PartData& p : c->AttachPart)
                worn = worn || (p.ItemType == record->ItemType() && p.ItemIndex == record->ItemIndex());
            if (worn) {
                Show(kEquip, self, true);
                Show(kSel, self, true);
            }
        }
        // Delete marks follow the delete list while it is open; out of delete mode no cell
        // shows one.
        InventoryUIManager* inv = InventoryUIManager::Instance();
        UIDeleteConfirmPopup* del = DeletePopup();
        const bool deleteMode = inv && del && inv->IsActiveUI("DeleteConfirmPopup");
        Show(kDelSel, self, deleteMode && del->IsInList(record));
    }

    if (engine::ui::Label* name = kName.Get(self); name && row) name->SetText(row->Name);

    if (engine::ui::Widget* grade = GradeObject.Get(self)) {
        engine::Object& g = grade->object();
        g.SetActive(true);
        // The children are named after grades, so grade 3 lights the child "3" alone and grade 0
        // lights none.
        const std::string wanted = std::to_string(record->Grade);
        for (engine::Object* child : g.Children())
            child->SetActive(record->Grade > 0 && child->name() == wanted);
    }

    // Covers records whose type is not 17 while IsPreActive is set, the same ones OnClickItem
    // refuses in delete mode.
    UIDeleteConfirmPopup* del = DeletePopup();
    Show(kDisableObject, self,
         InventoryUIManager::Instance() && del && del->IsPreActive && !IsNotEquipmentItem());
}

// The random wait keeps cells enhanced together from flashing in step. The new mark appears 0.4 to
// 0.8 seconds after the start, and sparkle_ is zeroed so that UpdateSlot won't stop a finished
// routine.
engine::Routine UIItemCell::StartEnchantEffect() {
    co_await engine::WaitSeconds(engine::DefaultRandom().Range(0.2f, 0.6f));
    Show(enchantEffectObject, object(), true);
    co_await engine::WaitSeconds(0.2f);
    if (_mobileitemdata) SetLevelTexture(_mobileitemdata->ItemLevel);
    sparkle_ = 0;
}

void UIItemCell::OnClickItem() {
    switch (kType) {
        case eItemSlotType::List:
        case eItemSlotType::Default:
            return;
        case eItemSlotType::MList:
        case eItemSlotType::Equip: {
            if (!_mobileitemdata) return;
            InventoryUIManager* inv = InventoryUIManager::Instance();
            const bool deleteMode = inv && inv->IsActiveUI("DeleteConfirmPopup");
            if (!deleteMode) {
                InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance();
                // Taps are ignored while StrPopup is open, so the selection can't change beneath
                // it.
                if (fx && fx->IsActiveUI("StrPopup")) return;
                // Stored before the two calls below, since neither is told which slot was tapped.
                SetSelectedSlot(_mobileitemdata->InvenNum);
                if (UIInventoryPopup* popup = InventoryPopup()) {
                    popup->UpdateList();
                    popup->OnClickDetails();
                }
                return;
            }
            // In delete mode only records of type 17 can be marked.
            if (!IsNotEquipmentItem()) return;
            if (UIDeleteConfirmPopup* del = DeletePopup()) {
                // A second tap takes the record off the list again. Both popups are then redrawn
                // so that the list and the delete marks agree.
                if (del->IsInList(_mobileitemdata))
                    del->DeleteDelList(_mobileitemdata);
                else
                    del->AddDelList(_mobileitemdata);
                del->Renewal(true);
                if (UIInventoryPopup* popup = InventoryPopup()) popup->UpdateList();
            }
            return;
        }
        case eItemSlotType::DeleteList: {
            UIDeleteConfirmPopup* del = DeletePopup();
            if (!del) return;
            // Holding its own pointer keeps the record alive even if a redraw binds this cell to
            // another one.
            const ItemPtr record = _mobileitemdata;
            del->DeleteDelList(record);
            del->Renewal(true);
            if (UIInventoryPopup* popup = InventoryPopup()) popup->UpdateList();
            return;
        }
        case eItemSlotType::MixerList: {
            InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance();
            auto* picker = fx ? fx->GetUI<UIMixerInventoryPopup>("MixerInventoryPopup") : nullptr;
            if (picker) picker->OnClickMixerItem(_mobileitemdata);
            return;
        }
        case eItemSlotType::MixerBook:
        case eItemSlotType::MixerEquip:
        case eItemSlotType::MixerMtrl: {
            InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance();
            if (!fx) return;
            auto* mixer = fx->GetUI<UIMixerPopup>("MixerPopup");
            // Opens the mixer when it isn't there yet; the cast gives null if ShowUI returns
            // nothing or another type, and the tap is then dropped.
            if (!mixer) mixer = dynamic_cast<UIMixerPopup*>(fx->ShowUI("MixerPopup", 0.0f));
            if (mixer && mixer->CanIClick()) mixer->OnClickMixerIcon(kType, _mobileitemdata);
            return;
        }
    }
}

}  // namespace quor
