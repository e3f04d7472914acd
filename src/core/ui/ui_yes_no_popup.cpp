/*
 * Runs a confirmation whose OK action is chosen by a back state. A show clears the state, the
 * caller then sets it, and OnClickOK closes the popup and hands the state to RunOkAction, which
 * works through screens, scene loads and the PopupServices functions. Outside the GAME scene,
 * opening and closing are left to FComponent; inside it, this class handles the delays and
 * real-time clips itself. There IsPreActive holds the latest request, which lets a close clip that
 * ends late see that it is outdated.
 */
#include "core/ui/ui_yes_no_popup.h"

#include <string>

#include "core/app_mgr.h"
#include "core/game_world.h"
#include "core/ui/f_manager.h"
#include "core/ui/popup_services.h"
#include "core/ui/screen_managers.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/ui/label.h"
#include "engine/world.h"

namespace quor {

namespace {

using P = UIParameter::EParamType;

// Also false without an app manager or config data, so the offline branches are taken then.
bool ServerConnectionOn(const AppMgr* app) {
    return app && app->ConfigData() && app->ConfigData()->ConnectServer != eServerType::None;
}

eGameType GameTypeOf(const AppMgr* app) {
    return app && app->ConfigData() ? app->ConfigData()->GameType : Config().GameType;
}

// An unset service is skipped silently, so the actions below need no check of their own for each
// function.
template <class F, class... A>
void Call(const F& fn, A&&... a) {
    if (fn) fn(std::forward<A>(a)...);
}

}  // namespace

void UIYesNoPopup::SetText(const std::string& text) {
    if (auto* l = kText.Get()) l->SetText(text);
}

void UIYesNoPopup::Renewal(bool bChildren) {
    if (auto* title = kTitle.Get()) title->SetText(UIText::GetOrEmpty(kTitleTextId));
    FComponent::Renewal(bChildren);
}

void UIYesNoPopup::OnActivated() {
    FComponent::OnActivated();
    isClicked_ = false;
}

void UIYesNoPopup::SetUIActive(bool active, float waitTime, bool animate) {
    // Every show is a new question: the OK action is the one its caller sets after this call.
    if (active) backstate_ = BackState::None;
    const AppMgr* app = AppMgr::InstanceIfExists();
    if (!app || app->SceneType() != SCENETYPE::GAME) {
        // Passes true whatever the caller gave for animate.
        FComponent::SetUIActive(active, waitTime, true);
        return;
    }
    (void)animate;
    // The battle scene: the clips run in real time, so the popup moves while the game stands.
    CancelInvoke("OnClose");
    // Both pending calls are cancelled first, so a delayed open or close from an earlier request
    // cannot undo this one.
    CancelInvoke("OnWaitActive");
    IsPreActive = active;
    if (active) {
        Renewal(false);
        // The texts are already renewed at this point; a delayed show leaves the remaining steps
        // to OnWaitActive.
        if (waitTime != 0.0f) {
            Invoke("OnWaitActive", waitTime);
            return;
        }
        // A re-open can arrive while the close clip still runs, so that clip is stopped before the
        // open clip starts.
        StopCloseClip();
        object().SetActive(true);
        if (bAniOpen) PlayRealtime(0, {});
        return;
    }
    // Closing ignores waitTime: OnClose runs at once without a close clip, otherwise when clip 1
    // ends.
    if (!bAniClose) {
        OnClose();
        return;
    }
    // The popup may be gone when the clip ends, so the callback holds a Ref and checks it instead
    // of using this.
    engine::Ref<UIYesNoPopup> self = this;
    PlayRealtime(1, [self] {
        // A re-open while the clip ran keeps the popup open.
        if (UIYesNoPopup* p = self.Get(); p && !p->IsPreActive) p->OnClose();
    });
}

void UIYesNoPopup::OnClose() { FComponent::OnClose(); }

void UIYesNoPopup::OnClickCancel() {
    // Only the GameExit question sets the clock running again on Cancel; for other states the time
    // scale is left alone.
    if (backstate_ == BackState::GameExit)
        if (engine::World* w = GameWorld::Get()) w->clock().SetTimeScale(1.0f);
    OnClickClose();
}

void UIYesNoPopup::OnClickOK() {
    // A repeated click still closes the popup, but the flag stops the action from running twice.
    // SetUIActive resets the back state only on a show, so closing through it keeps the caller's
    // choice for the call below.
    OnClickClose();
    if (isClicked_) return;
    isClicked_ = true;
    RunOkAction(backstate_);
}

// The app manager and both screen managers can be null here, so each case checks those it uses
// before it acts.
void UIYesNoPopup::RunOkAction(BackState s) {
    PopupServices& svc = PopupServices::Get();
    AppMgr* app = AppMgr::InstanceIfExists();
    FManager* lobby = ScreenManagers::Find(ScreenManagers::kLobby);
    FManager* inventory = ScreenManagers::Find(ScreenManagers::kInventory);
    UIParameter& params = UIParameter::Instance();

    switch (s) {
        case BackState::Roulette: {
            FComponent* panel = lobby ? lobby->GetUI("RoulettePanel") : nullptr;
            if (!panel) return;
            // Without a server connection no request is sent; the panel's data function is called
            // directly instead.
            if (ServerConnectionOn(app))
                Call(svc.sendGambleStart, panel);
            else
                Call(svc.recieveGambleData, panel, 0, true);
            return;
        }
        case BackState::CharacterSelect:
            if (!lobby) return;
            lobby->HideUI("AccountCharListPopup");
            lobby->HideUI("AccountSignupPopup");
            lobby->Renewal("AccountListPopup");
            return;
        case BackState::ApplicationQuit:
            engine::CurrentPlatform().Quit();
            return;
        case BackState::BackCharacterSelect:
            Call(svc.sendExit);
            return;
        case BackState::InventoryDeletePopup: {
            FComponent* del = inventory ? inventory->GetUI("DeleteConfirmPopup") : nullptr;
            if (!del) return;
            // With a server only the request goes out. Offline the list is changed here, and both
            // popups must then be renewed to show it.
            if (ServerConnectionOn(app)) {
                Call(svc.sendItemDestroy, del);
                return;
            }
            Call(svc.removeDeleteList, del);
            del->Renewal(true);
            if (FComponent* inv = inventory->GetUI("InventoryPopup")) inv->Renewal(true);
            return;
        }
        case BackState::GameExit: {
            // Set before the branches, so online and offline exits both leave None as the result.
            params.SetParameter(P::Dungeon_Win, eDungeonWin::None);
            // Free mode takes the local way out even with a server connected. A true
            // ServerConnectionOn also proves app is not null for the calls inside.
            if (ServerConnectionOn(app) && !(app && app->FreeMode)) {
                if (GameTypeOf(app) == eGameType::DivazudeDevud) {
                    // The sync needs a battle manager and must precede the exit; the exit is sent
                    // even when there is none.
                    if (engine::Component* area = app->CURRENT_BATTLE_MANAGER())
                        Call(svc.sendTowerSync, area, 0);
                    Call(svc.sendTowerExit);
                } else if (GameTypeOf(app) == eGameType::ZyrQira2) {
                    Call(svc.sendDungeonExit);
                }
                return;  // the server's answer leads back
            }
            if (app && app->FreeMode) app->SetBeForeSceneType(SCENETYPE::NONE);
            // Undoes a halt of the game before the loading popup is shown and the lobby is loaded.
            if (engine::World* w = GameWorld::Get()) w->clock().SetTimeScale(1.0f);
            ScreenManagers::ShowUI(ScreenManagers::kGame, "LoadingPopup", 0.0f, true);
            if (AppMgr* a = AppMgr::Instance()) a->LoadScene("Lobby", SCENETYPE::LOBBY, 3.5f);
            return;
        }
        case BackState::FreeMode: {
            // With the stage selection already open, OK only calls its back function and does not
            // enter free mode.
            if (lobby && lobby->IsActiveUI("StageLevelSelectPopup")) {
                Call(svc.stageLevelSelectBack, lobby->GetUI("StageLevelSelectPopup"));
                return;
            }
            AppMgr* a = AppMgr::Instance();
            if (a) a->FreeMode = true;
            Call(svc.freeModeAccountCharData);
            const eGameType type = GameTypeOf(a);
            if (type == eGameType::ZyrQira2) {
                params.SetParameter(P::Before_Select_StageLevel, 1);
                // The account list is hidden only when ShowUI succeeds, so a failed show does not
                // leave the lobby without either popup.
                if (lobby && lobby->ShowUI("StageLevelSelectPopup", 0.0f)) lobby->HideUI("AccountListPopup");
            } else if (type == eGameType::DivazudeDevud) {
                params.SetParameter(P::LoopIndex, 0);
                Call(svc.clearRaidStage);
                if (lobby) lobby->ShowUI("LoadingPopup", 0.0f);
                Call(svc.copyMonsterCorrection, 3);
                params.SetParameter(P::Before_Select_StageLevel, 0);
                params.SetParameter(P::Select_StageLevel, 0);
                const int digit = engine::DefaultRandom().Range(1, 4);
                // The digit completes the scene name: 2 loads "tower02".
                if (a) a->LoadScene("tower0" + std::to_string(digit), SCENETYPE::GAME, 3.5f);
            }
            return;
        }
        case BackState::EnchantItemAll:
            if (FComponent* inv = inventory ? inventory->GetActiveUI("InventoryPopup") : nullptr)
                Call(svc.enchantItemAll, inv);
            return;
        // Listed by name instead of under a default, so a compiler can warn when a new state has
        // no case.
        case BackState::None:
        case BackState::Title:
        case BackState::MainLobby:
            return;
    }
}

}  // namespace quor
