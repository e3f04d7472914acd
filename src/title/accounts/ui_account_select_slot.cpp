/*
 * Fills one row of the account list from an account record and acts on the row's clicks. OnCreate
 * binds the buttons; UpdateSlot stores the index and record that the click handlers read later, so
 * a click acts on the last fill. The selected index is shared through AccountScreens, and each
 * fill compares it with the row's own index to set the highlight. A click on a row with a named
 * character moves that selection, while an occupied row without a name requests its characters
 * instead.
 */
#include "title/accounts/ui_account_select_slot.h"

#include <string>

#include "core/asset.h"
#include "core/config.h"
#include "core/localize_string.h"
#include "core/resource_mgr.h"
#include "core/ui/ui_parameter.h"
#include "data/class_support.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "net/net_manager.h"
#include "title/accounts/account_screens.h"
#include "title/accounts/account_sign_in.h"
#include "title/accounts/ui_account_list_popup.h"

namespace quor {

namespace {
using P = UIParameter::EParamType;

// Face and class icons of the "ui" bundle; the texture keeps the path it shows.
void SetIcon(engine::Object* o, const std::string& path) {
    auto* tex = o ? o->GetComponent<engine::ui::Texture>() : nullptr;
    if (!tex) return;
    ResourceMgr* mgr = ResourceMgr::InstanceIfExists();
    AssetPtr asset = mgr ? mgr->LoadFromAssetBundle(UIAccountSelectSlot::kIconBundle, path) : nullptr;
    // The name is set only if the asset could be loaded and is emptied otherwise, so a row that is
    // filled again does not keep the previous account's picture.
    tex->SetTextureName(asset ? path : std::string());
}

void SetText(engine::Object* o, const std::string& text) {
    if (auto* l = o ? o->GetComponent<engine::ui::Label>() : nullptr) l->SetText(text);
}
}  // namespace

engine::Object* UIAccountSelectSlot::Part(const char* name) const { return object().FindChild(name); }

void UIAccountSelectSlot::Show(const char* name, bool on) const {
    if (engine::Object* o = Part(name)) o->SetActive(on);
}

void UIAccountSelectSlot::OnCreate() {
    engine::Ref<UIAccountSelectSlot> self = this;
    // fn is a plain function pointer, so the lambdas passed in can capture nothing; the row
    // reaches them as the argument, taken from the Ref at click time and skipped when that is
    // null.
    auto bind = [&](engine::Object* o, void (*fn)(UIAccountSelectSlot&)) {
        auto* b = o ? o->GetComponent<engine::ui::Button>() : nullptr;
        if (!b) return;
        // Cleared first so that the button ends up with exactly one handler; with two, one tap
        // would run the action twice.
        b->ClearClickHandlers();
        b->AddClickHandler([self, fn] {
            if (UIAccountSelectSlot* s = self.Get()) fn(*s);
        });
    };
    bind(&object(), [](UIAccountSelectSlot& s) { s.OnClickSlot(); });
    bind(Part("kAccountBtn"), [](UIAccountSelectSlot& s) { s.OnClick_AddAccount(); });
    // The row's own select and clear buttons call the screen's handlers.
    bind(Part("kSelectCharBtn"), [](UIAccountSelectSlot& s) {
        // The popup is looked up through the parents at click time, so the row needs no pointer to
        // its list and does nothing outside one.
        if (auto* list = s.object().GetComponentInParent<UIAccountListPopup>()) list->OnClick_SelectChar();
    });
    bind(Part("kClearCharBtn"), [](UIAccountSelectSlot& s) {
        if (auto* list = s.object().GetComponentInParent<UIAccountListPopup>()) list->OnClick_ClearChar();
    });
}

void UIAccountSelectSlot::UpdateSlot(int index, const ZyrAccountData& data) {
    // Filling the row makes it clickable again: OnClickSlot sets this flag and only this line
    // clears it.
    isClicked_ = false;
    _index = index;
    _accountdata = data;
    const eGameType gameType = GameInfo::CurrentGameType();
    // In this game type both buttons start hidden on every fill; the selection part at the end
    // shows them again for the selected row alone.
    if (gameType == eGameType::DivazudeDevud) {
        Show("kSelectCharBtn", false);
        Show("kClearCharBtn", false);
    }
    if (!data.Occupied()) {
        Show("kNameBG", false);
        Show("kClassTex", false);
        Show("kAccountBtn", true);
        for (const char* n : {"kCharTex", "kClass", "kServer", "kName", "kAccountID"}) Show(n, false);
    } else {
        Show("kNameBG", true);
        Show("kAccountID", true);
        Show("kAccountBtn", false);
        // An account can be occupied and still have no main character. Then the character widgets
        // stay hidden and the account ID remains visible.
        const bool named = !data.MainCharName.empty();
        for (const char* n : {"kCharTex", "kClass", "kServer", "kName"}) Show(n, named);
        // Overrides the loop above: the class text stays hidden even for a named character, and
        // the class icon is shown instead.
        Show("kClass", false);
        Show("kClassTex", true);
        // The number goes into the path after a fixed "0": base class 3 gives
        // "UI/Icon/Char/03.png" and "UI/Icon/Char/Class03.png".
        const std::string cls = std::to_string(data.MainCharBaseClass);
        SetIcon(Part("kCharTex"), "UI/Icon/Char/0" + cls + ".png");
        SetIcon(Part("kClassTex"), "UI/Icon/Char/Class0" + cls + ".png");
        const GameInfo* info = GameInfo::InstanceIfExists();
        const GameTable* table = info ? info->GameTable() : nullptr;
        if (table)
            for (const auto& row : table->ServerLists)
                if (row.ServerIndex == data.MainCharWorldIdx) {
                    SetText(Part("kServer"), row.Name);
                    break;
                }
        SetText(Part("kName"), data.MainCharName);
        SetText(Part("kClass"),
                ClassSupport::GetClassName(static_cast<eCLASS_TYPE>(data.MainCharCharClass), [](int id) {
                    return LocalizeString::Instance().GetText(id);
                }).value_or(std::string()));
        SetText(Part("kAccountID"), data.AccountID);
    }

    // With no stored selection the highlight stays as it is. A stored -1, which the popups use to
    // deselect, is a value and takes the else branch on rows numbered from 0.
    const auto sel = AccountScreens::Selected();
    if (!sel) return;
    engine::Object* kSel = Part("kSel");
    auto* ani = GetComponent<engine::ClipPlayer>();
    // Read before kSel is switched, so that a clip plays only on a change. If the selection moves
    // from row 2 to row 0, row 2 plays clip 1 and row 0 plays clip 0; a further refresh plays
    // neither.
    const bool wasOn = kSel && kSel->ActiveSelf();
    if (*sel == index) {
        if (!wasOn && ani && ani->ClipNames().size() >= 1) ani->Play(ani->ClipNames()[0]);
        if (kSel) kSel->SetActive(true);
        if (gameType == eGameType::DivazudeDevud) {
            engine::Object* add = Part("kAccountBtn");
            // A visible add button marks an empty row, which has no character to select or clear.
            if (!add || !add->ActiveSelf()) {
                Show("kSelectCharBtn", true);
                Show("kClearCharBtn", true);
            }
        }
    } else {
        if (wasOn && ani && ani->ClipNames().size() >= 2) ani->Play(ani->ClipNames()[1]);
        if (kSel) kSel->SetActive(false);
    }
}

void UIAccountSelectSlot::OnClickSlot() {
    if (isClicked_) return;
    isClicked_ = true;
    AccountScreens::PlayClickSound();
    if (!_accountdata.Occupied()) return;
    // Without a main character there is nothing to select yet: the character list of the account's
    // stored world is requested, and the selection stays unchanged.
    if (_accountdata.MainCharName.empty()) {
        if (NetManager* net = NetManager::Instance())
            net->Send_Main_ReQuestCharList(_accountdata.AccountID, _accountdata.MainCharWorldIdx);
        return;
    }
    // Stored before the refresh, because UpdateSlot reads the stored selection to decide which row
    // is lit.
    AccountScreens::Select(_index);
    AccountScreens::RefreshAccountList();
}

void UIAccountSelectSlot::OnClick_AddAccount() { AccountSignIn::AddAccount(_index); }

}  // namespace quor
