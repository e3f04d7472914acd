/*
 * Places the account screens under the lobby object and gives them shared access to the lobby
 * manager, configuration and selected slot. The popups do not point at each other: one writes the
 * slot index to Select_AccountSlot in the parameter bag and the next reads it there. The helpers
 * look up the lobby manager on each call and do nothing when it is absent. Answers from the
 * network reach the account list through the hook installed here.
 */
#include "title/accounts/account_screens.h"

#include <string>

#include "core/app_mgr.h"
#include "core/config.h"
#include "core/qlog.h"
#include "core/sound_go_manager.h"
#include "core/ui/f_manager.h"
#include "core/ui/screen_managers.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_parameter.h"
#include "data/game_info.h"
#include "engine/object.h"
#include "engine/world.h"
#include "net/dispatch_screen_hooks.h"
#include "title/accounts/ui_account_list_popup.h"

namespace quor {

namespace {
using P = UIParameter::EParamType;
}  // namespace

void AccountScreens::InstallDispatchHooks() {
    // The platform's push calls and the request-in-flight flag are the composition root's.
    DispatchScreenHooks::Get().accountListDeSelect = [](FComponent* screen) {
        // The cast also covers a null screen or one of another type; both are ignored.
        if (auto* list = dynamic_cast<UIAccountListPopup*>(screen)) list->DeSelect();
    };
}

void AccountScreens::AddToLobby(engine::Object& lobbyManager) {
    engine::World& w = lobbyManager.world();
    for (const char* name : kScreenNames) {
        // A child that already exists is kept, so a second call adds no duplicates.
        if (lobbyManager.FindChild(name)) continue;
        if (engine::Object* o = w.Instantiate(name, &lobbyManager)) o->SetName(name);
    }
}

void AccountScreens::OpenAccountList() {
    FManager* lobby = Lobby();
    // ShowUI returning null is treated like a missing lobby: logged, with nothing opened.
    if (!lobby || !lobby->ShowUI("AccountListPopup", 0.0f, true)) {
        QLOG(Level1, "AccountListPopup: no lobby screen manager with the account screens");
        return;
    }
    const GameInfo* info = GameInfo::InstanceIfExists();
    // The count only feeds the log line; without a GameInfo it stays 0.
    int filled = 0;
    if (info)
        for (const auto& slot : info->ZyrAccountList) filled += slot.Occupied() ? 1 : 0;
    QLOG(Level2, "Lobby: account list reached, {} of {} slots filled", filled, GameInfo::kAccountSlotCount);
}

FManager* AccountScreens::Lobby() { return ScreenManagers::Find(ScreenManagers::kLobby); }

// May return null, and callers choose their own fallback: Online reads it as offline,
// AccountSignIn::AddAccount as the ID and password case.
Config* AccountScreens::Cfg() {
    AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->ConfigData() : nullptr;
}

bool AccountScreens::Online() {
    const Config* c = Cfg();
    return c && c->ConnectServer != eServerType::None;
}

void AccountScreens::PlayClickSound() {
    if (SoundGOManager* s = SoundGOManager::Instance())
        s->PlayAudioClip("SFX_UI_CLICK", SoundGOManager::AUDIOTYPE::SFX_UI, false);
}

// "No selection" has two forms, an absent key and a stored -1, so callers have to test both or
// fold them with value_or(-1).
std::optional<int32_t> AccountScreens::Selected() {
    return UIParameter::Instance().Get<int32_t>(P::Select_AccountSlot);
}

void AccountScreens::Select(int32_t slot) {
    UIParameter::Instance().SetParameter(P::Select_AccountSlot, slot);
}

void AccountScreens::RefreshAccountList() {
    if (FManager* lobby = Lobby()) lobby->Renewal("AccountListPopup");
}

void AccountScreens::ShowScreen(const char* name, float wait) {
    if (FManager* lobby = Lobby()) lobby->ShowUI(name, wait, true);
}

void AccountScreens::HideScreen(const char* name) {
    if (FManager* lobby = Lobby()) lobby->HideUI(name);
}

// Null when there is no lobby or the screen is not a UIInformationPopup. The popup is already
// showing when it is returned, and the caller may still extend its text.
UIInformationPopup* AccountScreens::ShowInformation(int32_t textId, BackState back) {
    FManager* lobby = Lobby();
    auto* popup =
        lobby ? dynamic_cast<UIInformationPopup*>(lobby->ShowUI("InformationPopup", 0.0f, true)) : nullptr;
    if (!popup) return nullptr;
    popup->TEXT_INDEX(textId);
    popup->OKBUTTON_BACKSTATE(back);
    return popup;
}

}  // namespace quor
