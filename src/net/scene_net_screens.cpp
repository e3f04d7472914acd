/*
 * Carries out the connection handling's screen requests on the scene's screen managers. Calls that
 * need a manager look it up afresh, so no pointer is kept between calls, and a missing manager,
 * popup or label ends the call quietly: the yes-or-no queries answer false and the actions do
 * nothing. Work that belongs to the title and the account list goes out through the hooks, each
 * tested before it is called because calling an empty std::function throws.
 */
#include "net/scene_net_screens.h"

#include "core/localize_string.h"
#include "core/ui/f_manager.h"
#include "core/ui/screen_managers.h"
#include "core/ui/ui_information_popup.h"
#include "engine/ui/label.h"

namespace quor {

namespace {

FManager* Of(NetScreens::Manager m) {
    return ScreenManagers::Find(m == NetScreens::Manager::Lobby ? ScreenManagers::kLobby
                                                                : ScreenManagers::kGame);
}

// Null when the manager is missing or when the screen is no UIInformationPopup; in the second case
// ShowUI has already run by the time the cast fails.
UIInformationPopup* Shown(NetScreens::Manager m, const std::string& name) {
    FManager* mgr = Of(m);
    if (!mgr) return nullptr;
    return dynamic_cast<UIInformationPopup*>(mgr->ShowUI(name, 0.0f, true));
}

}  // namespace

bool SceneNetScreens::HasManager(Manager m) { return Of(m) != nullptr; }

bool SceneNetScreens::IsActive(Manager m, const std::string& name) {
    FManager* mgr = Of(m);
    return mgr && mgr->IsActiveUI(name);
}

void SceneNetScreens::ShowInformation(Manager m, const std::string& name, int32_t textIndex, bool quitOnOk) {
    UIInformationPopup* p = Shown(m, name);
    if (!p) return;
    p->TEXT_INDEX(textIndex);
    if (quitOnOk) p->OKBUTTON_BACKSTATE(BackState::ApplicationQuit);
}

void SceneNetScreens::ShowWaiting(Manager m, const std::string& name, int32_t textIndex,
                                  const std::string& label) {
    UIInformationPopup* p = Shown(m, name);
    if (!p) return;
    p->TEXT_INDEX(textIndex);
    // Written after TEXT_INDEX, so the given label is the last text put in kText.
    if (auto* l = p->kText.Get()) l->SetText(label);
}

void SceneNetScreens::SetLabel(Manager m, const std::string& name, const std::string& label) {
    FManager* mgr = Of(m);
    // Uses GetUI and not Shown, so changing the label does not itself ask for the popup to be
    // shown.
    auto* p = mgr ? mgr->GetUI<UIInformationPopup>(name) : nullptr;
    if (!p) return;
    if (auto* l = p->kText.Get()) l->SetText(label);
}

void SceneNetScreens::Hide(Manager m, const std::string& name) {
    if (FManager* mgr = Of(m)) mgr->HideUI(name);
}

bool SceneNetScreens::IsActiveUIEffectInventoryPopup() {
    FManager* mgr = ScreenManagers::Find(ScreenManagers::kInventoryEffect);
    if (!mgr) return false;
    for (const char* n : {"MixerPopup", "StrPopup", "MixFailedResultPopup", "MixSuccessResultPopup",
                          "StrSuccessResultPopup"}) {
        if (mgr->IsActiveUI(n)) return true;
    }
    return false;
}

void SceneNetScreens::HideInventoryScreens(bool alsoInventory) {
    if (FManager* e = ScreenManagers::Find(ScreenManagers::kInventoryEffect)) e->HideAll();
    if (alsoInventory) {
        if (FManager* i = ScreenManagers::Find(ScreenManagers::kInventory)) i->HideAll();
    }
}

void SceneNetScreens::BackToAccountList() {
    FManager* lobby = ScreenManagers::Find(ScreenManagers::kLobby);
    if (!lobby) return;
    lobby->HideUI("LobbyMainPanel");
    // Fetched before the popups are hidden, since it is the exception HideAll has to be given; the
    // selection is cleared on this branch only.
    if (FComponent* list = lobby->GetActiveUI("AccountListPopup")) {
        lobby->HideAll(FComponent::TYPE::Popup, list);
        if (accountListDeSelect) accountListDeSelect();
    } else {
        lobby->HideAll(FComponent::TYPE::Popup);
    }
}

std::string SceneNetScreens::Text(int32_t id) {
    // A missing id and an id with an empty text look the same to the caller.
    return LocalizeString::Instance().GetText(id).value_or(std::string());
}

void SceneNetScreens::TitleDisConnect() {
    if (titleDisConnect) titleDisConnect();
}

void SceneNetScreens::TitleConnectionLost(int32_t textIndex) {
    if (titleConnectionLost) titleConnectionLost(textIndex);
}

}  // namespace quor
