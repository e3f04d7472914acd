/*
 * Shows a notice whose OK button closes it and then runs one action chosen by backstate_. The
 * caller shows the popup first and sets the action afterwards, because each show resets it.
 * OnClickOK passes the state to RunOkAction, which reaches the servers through PopupServices and
 * the screens through ScreenManagers. isClicked_ limits the action to one run per activation.
 */
#include "core/ui/ui_information_popup.h"

#include "core/app_mgr.h"
#include "core/game_world.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "core/ui/f_manager.h"
#include "core/ui/popup_services.h"
#include "core/ui/screen_managers.h"
#include "core/ui/ui_text.h"
#include "engine/platform.h"
#include "engine/ui/label.h"
#include "engine/world.h"

namespace quor {

namespace {
// Skips a service that has not been set, so an action carries on with its remaining steps.
template <class F, class... A>
void Call(const F& fn, A&&... a) {
    if (fn) fn(std::forward<A>(a)...);
}
}  // namespace

// The index is kept even when there is no label to show the text.
void UIInformationPopup::TEXT_INDEX(int32_t id) {
    textIndex_ = id;
    if (auto* l = kText.Get()) l->SetText(UIText::GetOrEmpty(id));
}

void UIInformationPopup::OnCreate() {
    FComponent::OnCreate();
    backstate_ = BackState::None;
}

void UIInformationPopup::OnActivated() {
    FComponent::OnActivated();
    isClicked_ = false;
}

void UIInformationPopup::SetUIActive(bool active, float waitTime, bool animate) {
    // Every show is a new notice: the OK action is the one its caller sets after this call.
    if (active) backstate_ = BackState::None;
    // Hiding leaves backstate_ as it is, which matters because OnClickOK closes the popup before
    // it reads the state.
    FComponent::SetUIActive(active, waitTime, animate);
}

// Checked every frame, so game time is stopped again if something sets the scale back to 1 while
// the quit notice is up. Any other scale is left alone.
void UIInformationPopup::OnFrame() {
    if (backstate_ != BackState::ApplicationQuit) return;
    engine::Clock& clock = world().clock();
    if (clock.TimeScale() == 1.0f) clock.SetTimeScale(0.0f);
}

void UIInformationPopup::OnClickOK() {
    OnClickClose();
    // A further click still calls OnClickClose but does not run the action again; OnActivated
    // clears the flag.
    if (isClicked_) {
        QLOG(Level2, "isClicked true return");
        return;
    }
    isClicked_ = true;
    QLOG(Level2, "OKBUTTON_BACKSTATE:{}", BackStateName(backstate_));
    RunOkAction(backstate_);
}

void UIInformationPopup::RunOkAction(BackState s) {
    PopupServices& svc = PopupServices::Get();
    switch (s) {
        // Closes both account popups before renewing the list; without a live lobby manager
        // nothing happens.
        case BackState::CharacterSelect:
            if (FManager* lobby = ScreenManagers::Find(ScreenManagers::kLobby)) {
                lobby->HideUI("AccountCharListPopup");
                lobby->HideUI("AccountSignupPopup");
                lobby->Renewal("AccountListPopup");
            }
            return;
        // The connections are stopped and the object pool is cleared before the platform is asked
        // to quit.
        case BackState::ApplicationQuit:
            QLOG(Level2, "ApplicationQuit: stopping the connections");
            Call(svc.forceStopGameServer);
            Call(svc.forceStopMainServer);
            if (ObjectPoolMgr* pool = ObjectPoolMgr::InstanceIfExists()) pool->Clear();
            engine::CurrentPlatform().Quit();
            QLOG(Level2, "ApplicationQuit: quit requested");
            return;
        case BackState::BackCharacterSelect:
            Call(svc.sendExit);
            return;
        // Applies only in the game scene with this game type; otherwise OK just closes the notice.
        // The battle is ended, if there is one, and the loading popup shown before the lobby load
        // is requested.
        case BackState::FreeMode: {
            AppMgr* app = AppMgr::InstanceIfExists();
            if (!app || !app->ConfigData() || app->ConfigData()->GameType != eGameType::DivazudeDevud ||
                app->SceneType() != SCENETYPE::GAME)
                return;
            if (engine::Component* area = app->CURRENT_BATTLE_MANAGER()) Call(svc.endBattle, area);
            ScreenManagers::ShowUI(ScreenManagers::kGame, "LoadingPopup", 0.0f, true);
            app->SetBeForeSceneType(SCENETYPE::NONE);
            app->LoadScene("Lobby", SCENETYPE::LOBBY, 3.5f);
            return;
        }
        default:
            return;
    }
}

}  // namespace quor
