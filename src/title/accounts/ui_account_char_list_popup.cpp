/*
 * Lists the characters of an account and registers the clicked one to the slot held in
 * Select_AccountSlot. On activation the popup copies the entries from GameInfo, and its list
 * handlers fill the rows from that copy. Each row keeps its own entry, checks the level on a click
 * and then either sends the registration to the main server or, offline, writes the slot in
 * GameInfo itself.
 */
#include "title/accounts/ui_account_char_list_popup.h"

#include <string>

#include "core/asset.h"
#include "core/localize_string.h"
#include "core/resource_mgr.h"
#include "core/ui/f_list.h"
#include "data/class_support.h"
#include "data/game_info.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "net/net_manager.h"
#include "title/accounts/account_screens.h"

namespace quor {

namespace {
void SetText(engine::Object* o, const std::string& text) {
    if (auto* l = o ? o->GetComponent<engine::ui::Label>() : nullptr) l->SetText(text);
}
// The asset is loaded to find out whether it exists. If it does not, the texture name is emptied,
// so a reused row does not keep the icon of its previous entry.
void SetIcon(engine::Object* o, const std::string& path) {
    auto* tex = o ? o->GetComponent<engine::ui::Texture>() : nullptr;
    if (!tex) return;
    ResourceMgr* mgr = ResourceMgr::InstanceIfExists();
    AssetPtr asset = mgr ? mgr->LoadFromAssetBundle("ui", path) : nullptr;
    tex->SetTextureName(asset ? path : std::string());
}
void SetActive(engine::Object* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void UIAccountCharListPopup::OnCreate() {
    FComponent::OnCreate();
    if (FList* list = _listInstance.Get()) {
        // The list keeps these handlers, so they hold a Ref and check it on each call instead of
        // relying on a raw this.
        engine::Ref<UIAccountCharListPopup> self = this;
        list->EventUpdate = [self](int index, engine::Object& row) {
            UIAccountCharListPopup* s = self.Get();
            if (!s || index < 0 || index >= static_cast<int>(s->ZyrAccountCharList.size())) return;
            if (auto* slot = row.GetComponent<UIAccountCharSelectSlot>())
                slot->UpdateSlot(index, s->ZyrAccountCharList[static_cast<std::size_t>(index)]);
        };
        list->EventGetItemCount = [self] {
            UIAccountCharListPopup* s = self.Get();
            return s ? static_cast<int>(s->ZyrAccountCharList.size()) : 0;
        };
    }
}

void UIAccountCharListPopup::OnActivated() {
    // The copy has to be complete before UpdateList, whose handlers take both the item count and
    // the row data from it.
    ZyrAccountCharList.clear();
    if (const GameInfo* info = GameInfo::InstanceIfExists())
        for (const auto& e : info->ZyrAccountCharList) ZyrAccountCharList.push_back(e);
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
    FComponent::OnActivated();
}

// Redraws from the copy made on activation; later changes in GameInfo show only after the popup is
// activated again.
void UIAccountCharListPopup::Renewal(bool) {
    if (FList* list = _listInstance.Get()) list->RefreshNotMove();
}

void UIAccountCharListPopup::OnClick_Back() {
    // The selection is dropped before the refresh, so that the account list redraws without a
    // selected slot.
    AccountScreens::Select(-1);
    AccountScreens::RefreshAccountList();
    OnClickClose();
}

void UIAccountCharSelectSlot::OnCreate() {
    if (auto* b = GetComponent<engine::ui::Button>()) {
        engine::Ref<UIAccountCharSelectSlot> self = this;
        // Cleared first so that one click runs OnClickSlot once, even if the button already
        // carries handlers.
        b->ClearClickHandlers();
        b->AddClickHandler([self] {
            if (UIAccountCharSelectSlot* s = self.Get()) s->OnClickSlot();
        });
    }
}

void UIAccountCharSelectSlot::UpdateSlot(int index, const ZyrAccountCharInfo& entry) {
    // Refilling a row also makes it clickable again after an earlier selection.
    isClicked_ = false;
    _index = index;
    _zyraccountchardata = entry;
    engine::Object& o = object();
    // kClass and kAccountID are hidden but still receive their texts below.
    for (const char* n : {"kSel", "kClass", "kAccountID"}) SetActive(o.FindChild(n), false);
    for (const char* n : {"kCharTex", "kLevel", "kName"}) SetActive(o.FindChild(n), true);
    // The number goes straight behind a fixed 0: BaseClass 3 gives "c03.png" and "Class03.png".
    // The class name further down uses CharClass instead.
    const std::string base = std::to_string(entry.BaseClass);
    SetIcon(o.FindChild("kCharTex"), "UI/Icon/Char/c0" + base + ".png");
    SetIcon(o.FindChild("kClassTex"), "UI/Icon/Char/Class0" + base + ".png");
    SetText(o.FindChild("kLevel"), "Lv." + std::to_string(entry.Level));
    SetText(o.FindChild("kName"), entry.CharName);
    SetText(o.FindChild("kClass"),
            ClassSupport::GetClassName(static_cast<eCLASS_TYPE>(entry.CharClass), [](int id) {
                return LocalizeString::Instance().GetText(id);
            }).value_or(std::string()));
    SetText(o.FindChild("kAccountID"), entry.AccountName);
    SetActive(o.FindChild("kKey"), entry.btHaveTicket != 0);
}

void UIAccountCharSelectSlot::OnClickSlot() {
    // Level 399 is refused and 400 passes. The test comes before isClicked_ is set, so a refused
    // row stays clickable.
    if (_zyraccountchardata.Level < kMinRegisterLevel) {
        AccountScreens::ShowInformation(kLowLevelTextId, BackState::None);
        return;
    }
    if (isClicked_) return;
    // Stays set until the next UpdateSlot, so repeated clicks do not register the character twice.
    isClicked_ = true;
    AccountScreens::PlayClickSound();
    OnClickSelect();
}

void UIAccountCharSelectSlot::OnClickSelect() {
    const int32_t slot = AccountScreens::Selected().value_or(-1);
    const ZyrAccountCharInfo& e = _zyraccountchardata;
    if (AccountScreens::Online()) {
        // A slot index of -1 travels as the byte 255.
        if (NetManager* net = NetManager::Instance())
            net->Send_Main_RegistChar(e.AccountName, e.CharName, e.WolrdIdx, static_cast<uint8_t>(slot),
                                      e.SvrClass, e.btHaveTicket);
        // Online, neither the slot data nor the open popups are changed here.
        return;
    }
    GameInfo* info = GameInfo::Instance();
    if (ZyrAccountData* data = info ? info->GetZyrAccountData(slot) : nullptr) {
        // Read before SetData fills the slot. EnableAccountCount rises only for a slot that was
        // empty: with 3 accounts, overwriting one keeps 3, while filling an empty slot gives 4.
        const bool wasOccupied = data->Occupied();
        data->SetData(e.AccountName, e.CharName, e.WolrdIdx, e.Level, e.SvrClass, "", 0, e.btHaveTicket);
        if (!wasOccupied) ++info->EnableAccountCount;
    }
    // The popups close even when no slot record was found and nothing was written.
    AccountScreens::HideScreen("AccountCharListPopup");
    AccountScreens::HideScreen("AccountSignupPopup");
    AccountScreens::RefreshAccountList();
}

}  // namespace quor
