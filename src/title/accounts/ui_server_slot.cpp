/*
 * Shows one world as a red or blue row and, on a tap, requests the account's characters on that
 * world. The list fills the row through SERVER_INDEX, which may happen before OnCreate; filled_
 * keeps OnCreate from resetting the look in that case. The tap takes the account ID from the
 * UIParameter bag, where the signup popup puts it, so that step has to come first.
 */
#include "title/accounts/ui_server_slot.h"

#include "core/config.h"
#include "core/localize_string.h"
#include "core/ui/f_component.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "net/net_manager.h"
#include "title/accounts/account_screens.h"

namespace quor {

namespace {
using P = UIParameter::EParamType;
}  // namespace

const char* UIServerSlot::EnumToServerStr(eServer s) {
    switch (s) {
        case eServer::Red:
            return "Red";
        case eServer::Blue:
            return "Blue";
        case eServer::None:
            return "None";
    }
    return "None";
}

UIServerSlot::eServer UIServerSlot::FindKeyByValue(const std::map<eServer, std::string>& dictionary,
                                                   const std::string& text) {
    // The map is walked in key order, so if two keys share a text the lower one is returned; an
    // unknown text gives None.
    for (const auto& [key, value] : dictionary)
        if (value == text) return key;
    return eServer::None;
}

void UIServerSlot::ShowColour(eServer colour) {
    engine::Object* red = object().FindChild("kRedSprite");
    engine::Object* blue = object().FindChild("kBlueSprite");
    if (red) red->SetActive(colour == eServer::Red);
    // There are only two looks: whatever is not Red uses the blue sprite, None included.
    if (blue) blue->SetActive(colour != eServer::Red);
    engine::Object* shown = colour == eServer::Red ? red : blue;
    // The button has to act on the sprite that is visible, so its target follows the colour.
    if (auto* b = GetComponent<engine::ui::Button>())
        b->SetTarget(shown ? shown->GetComponent<engine::ui::Sprite>() : nullptr);
}

void UIServerSlot::OnCreate() {
    // A row the list filled before its first activation keeps its look.
    if (!filled_) {
        serverColor_ = eServer::Red;
        ShowColour(eServer::Red);
    }
    isPushButton_ = false;
    if (auto* b = GetComponent<engine::ui::Button>()) {
        engine::Ref<UIServerSlot> self = this;
        b->ClearClickHandlers();
        b->AddClickHandler([self] {
            if (UIServerSlot* s = self.Get()) s->OnClick();
        });
    }
}

void UIServerSlot::SERVER_INDEX(int index) {
    serverIndex_ = index;
    const GameInfo* info = GameInfo::InstanceIfExists();
    const GameTable* table = info ? info->GameTable() : nullptr;
    const auto* row =
        table ? table->FindServerList([&](const auto& r) { return r.ServerIndex == index; }) : nullptr;
    // An unknown world keeps the row's present look, though its index is already stored.
    if (!row) return;
    filled_ = true;
    if (auto* label = object().FindChild("kServerName")) {
        if (auto* l = label->GetComponent<engine::ui::Label>())
            l->SetText(UIText::GetOrEmpty(row->TextIndex));
    }
    // A "None" world is stored as Blue, not as eServer::None.
    serverColor_ = row->ServerColor == "Red" ? eServer::Red : eServer::Blue;
    ShowColour(serverColor_);
}

void UIServerSlot::OnClick() {
    // The flag is cleared only in OnCreate, so a row object takes a single tap; the list therefore
    // builds new rows on each showing.
    if (isPushButton_) return;
    isPushButton_ = true;
    // The popup closes before the checks below, so it goes away even when no request can be sent.
    if (engine::Object* parent = parentObj_.Get())
        if (auto* screen = parent->GetComponent<FComponent>()) screen->OnClickClose();
    if (!AccountScreens::Online()) return;
    UIParameter& params = UIParameter::Instance();
    const Config* c = AccountScreens::Cfg();
    if (!params.ContainsKey(P::Select_AccountSlot) || !params.ContainsKey(P::Input_ID)) return;
    // Only the key's presence counts: the signup popup leaves it in place with an empty value.
    if (c && c->Nation == eNationType::KOREA && !params.ContainsKey(P::Input_PWD)) return;
    const std::string account = params.Get<std::string>(P::Input_ID).value_or(std::string());
    // For a row of world 5 this asks for 5 with ConnectWorldServer on, and for kTestWorld (1) with
    // it off or without a Config.
    const int world = c && c->ConnectWorldServer ? serverIndex_ : kTestWorld;
    if (NetManager* net = NetManager::Instance())
        net->Send_Main_ReQuestCharList(account, static_cast<uint16_t>(world));
}

}  // namespace quor
