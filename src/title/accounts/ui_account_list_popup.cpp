/*
 * Runs the account list: it draws the slots from GameInfo and starts, clears or browses the slot
 * held in Select_AccountSlot. The longer actions are routines guarded by two flags, bRoutine for
 * Start and bClicked_ shared by the clear and select buttons. Start goes to free mode when no
 * account is enabled; otherwise it needs an occupied slot and either moves from the main server to
 * the game server or, offline, opens the lobby panel directly. Activation and DeSelect both reset
 * the flags and the selection.
 */
#include "title/accounts/ui_account_list_popup.h"

#include <string>

#include <fmt/format.h>

#include "core/app_mgr.h"
#include "core/config.h"
#include "core/qlog.h"
#include "core/ui/f_list.h"
#include "core/ui/f_manager.h"
#include "core/ui/popup_services.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "core/ui/ui_yes_no_popup.h"
#include "data/game_info.h"
#include "data/zyr_online_data_table.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "net/dispatch_screen_hooks.h"
#include "net/net_manager.h"
#include "title/accounts/account_screens.h"
#include "title/accounts/ui_account_select_slot.h"
#include "title/accounts/ui_confirm_popup.h"

namespace quor {

namespace {
using P = UIParameter::EParamType;
UIParameter& Params() { return UIParameter::Instance(); }

eGameType GameType() { return GameInfo::CurrentGameType(); }
}  // namespace

void UIAccountListPopup::OnCreate() {
    FComponent::OnCreate();
    if (FList* list = _listInstance.Get()) {
        // The handlers outlive this call inside the list, hence the checked Ref; once the popup is
        // gone, the item count is 0.
        engine::Ref<UIAccountListPopup> self = this;
        list->EventUpdate = [self](int index, engine::Object& row) {
            if (UIAccountListPopup* s = self.Get()) s->_UpdateListSlot(index, row);
        };
        list->EventGetItemCount = [self] {
            UIAccountListPopup* s = self.Get();
            return s ? s->_GetElementCount() : 0;
        };
    }
}

void UIAccountListPopup::OnActivated() {
    bRoutine = false;
    bClicked_ = false;
    Params().SetParameter(P::Select_AccountSlot, int32_t{-1});
    Params().SetParameter(P::Before_Select_StageLevel, int32_t{-1});
    // Clears a platform login that was left unfinished, which would otherwise keep AddAccount from
    // starting another.
    Params().SetParameter(P::BrixaLogin, int32_t{0});
    // Has to come before UpdateList, so that the rows are drawn after the free mode data has been
    // removed.
    InitFreeMode();
    if (FList* list = _listInstance.Get()) list->UpdateList(true);
    FComponent::OnActivated();
}

// Start is accepted again even if its routine was still waiting when the popup was hidden.
void UIAccountListPopup::OnDeactivated() { bRoutine = false; }

void UIAccountListPopup::InitFreeMode() {
    AppMgr* app = AppMgr::InstanceIfExists();
    if (!app || !app->FreeMode) return;
    // Deletes all account data, not just one slot. Clearing FreeMode afterwards limits this to one
    // time per free mode session, and later activations keep the accounts.
    if (GameInfo* info = GameInfo::Instance()) info->AllDelZyrAccontData();
    app->FreeMode = false;
}

void UIAccountListPopup::ShowSelectionButtons(bool on) {
    if (auto* b = kClearCharBtn.Get()) b->object().SetActive(on);
    if (auto* b = kSelectCharBtnBtn.Get()) b->object().SetActive(on);
}

void UIAccountListPopup::Renewal(bool) {
    if (FList* list = _listInstance.Get()) list->RefreshNotMove();
    // Other game types leave the two buttons as they are. An absent key and -1 both hide them.
    if (GameType() == eGameType::ZyrQira2) {
        const auto sel = AccountScreens::Selected();
        ShowSelectionButtons(sel && *sel != -1);
    }
}

void UIAccountListPopup::_UpdateListSlot(int index, engine::Object& row) {
    GameInfo* info = GameInfo::Instance();
    if (!info) return;
    if (auto* slot = row.GetComponent<UIAccountSelectSlot>())
        if (const ZyrAccountData* data = info->GetZyrAccountData(index)) slot->UpdateSlot(index, *data);
    // Evaluated again with each row drawn, and even if the row has no slot data. With no rows the
    // trial object is not updated.
    if (engine::Object* trial = trialModeObject.Get()) trial->SetActive(info->EnableAccountCount <= 0);
}

int UIAccountListPopup::_GetElementCount() const {
    const GameInfo* info = GameInfo::InstanceIfExists();
    return info ? static_cast<int>(info->ZyrAccountList.size()) : 0;
}

void UIAccountListPopup::OnClick_Start() {
    if (bRoutine) return;
    // The hook is optional and runs before any check in the routine, so the camera is switched on
    // even when the start is then refused.
    if (auto& camera = DispatchScreenHooks::Get().enableLobbyStageCamera) camera(true);
    StartRoutine(StartButtonRoutine());
}

engine::Routine UIAccountListPopup::StartButtonRoutine() {
    // Each exit below has to clear this flag. If one left it set, OnClick_Start would ignore
    // clicks until the popup is activated or deactivated or DeSelect runs.
    bRoutine = true;
    GameInfo* info = GameInfo::Instance();
    AppMgr* app = AppMgr::Instance();
    FManager* lobby = AccountScreens::Lobby();
    if (!info || !app) {
        bRoutine = false;
        co_return;
    }

    // The enabled count decides here, not the selection, so a selected empty slot also leads to
    // free mode while there are no accounts.
    if (info->EnableAccountCount <= 0) {
        // Free mode: a trial character without an account.
        if (lobby && lobby->IsActiveUI("StageLevelSelectPopup")) {
            // With the level popup already open, Start acts as its back action instead of opening
            // it again.
            if (PopupServices::Get().stageLevelSelectBack)
                PopupServices::Get().stageLevelSelectBack(lobby->GetUI("StageLevelSelectPopup"));
            bRoutine = false;
            co_return;
        }
        // InitFreeMode reads this flag at the next activation and then removes the trial data.
        app->FreeMode = true;
        info->FreeModeAccountCharData(eCLASS_TYPE::CLASS_Warrior);
        if (GameType() == eGameType::ZyrQira2) {
            Params().SetParameter(P::Before_Select_StageLevel, int32_t{1});
            // The account list hides itself only if the level popup could be shown, so a failure
            // does not leave the lobby without either screen.
            if (lobby && lobby->ShowUI("StageLevelSelectPopup", 0.0f, true)) {
                bRoutine = false;
                SetUIActive(false, 0.0f, true);
            }
        } else if (GameType() == eGameType::DivazudeDevud) {
            Params().SetParameter(P::LoopIndex, int32_t{0});
            info->RaidStage = false;
            if (lobby) lobby->ShowUI("LoadingPopup", 0.0f, true);
            const ZyrOnlineDataTable* zyr = info->ZyrOnlineData();
            // If the table or the entry is missing, DungeonMonData keeps its former values and the
            // scene is loaded all the same.
            if (const auto* stat = zyr ? zyr->FindMonsterStat(3) : nullptr) {
                DungeonMonsterCorrectData& m = info->DungeonMonData;
                m.nMonLevel = stat->Level;
                m.nMonHP = stat->HP;
                m.nDamageMax = stat->damagemax;
                m.nDamageMin = stat->damagemin;
                m.nDefense = stat->defence;
                m.nAttackRating = stat->attackrating;
                m.nSuccessfulBlocking = stat->successfulbloking;
            }
            Params().SetParameter(P::Before_Select_StageLevel, int32_t{0});
            Params().SetParameter(P::Select_StageLevel, int32_t{0});
            // The number is appended to "tower0", so 2 loads "tower02"; the range has to stay
            // within one digit to match that pattern.
            const int n = engine::DefaultRandom().Range(1, 4);
            app->LoadScene("tower0" + std::to_string(n), SCENETYPE::GAME, kSceneMinSeconds);
        }
        bRoutine = false;
        co_return;
    }

    app->FreeMode = false;
    const auto sel = AccountScreens::Selected();
    // Having no selection is reported to the user, while a selected but empty slot further down
    // ends the start silently.
    if (!sel || *sel == -1) {
        AccountScreens::ShowInformation(kNoSelectionTextId, BackState::None);
        bRoutine = false;
        co_return;
    }
    ZyrAccountData* slot = info->GetZyrAccountData(*sel);
    if (!slot || !slot->Occupied()) {
        bRoutine = false;
        co_return;
    }
    AccountScreens::PlayClickSound();
    // Stored only after all checks, so a refused start leaves the previous index in place.
    info->ZyrAccountIndex = *sel;
    if (AccountScreens::Online()) {
        NetManager* net = NetManager::Instance();
        if (net) {
            // The order matters: stop the server, set the hold, wait for the socket to go, let a
            // frame pass, and wait for an empty queue before DisconnectRoutine moves on to the
            // game server.
            net->StopMainServer();
            // The coming loss of the main server is asked for: no popup for it.
            net->set_hold(NetManager::eHoldClose::BackButton);
            // The main server's loss is handled (silently, while the hold stands) before the game
            // server answers: the game server's first answer ends the hold, and a main-server loss
            // handled after it would be taken for an unasked one.
            co_await engine::WaitUntil([net] { return !net->isMainClientSocket(); });
            co_await engine::NextFrame();
            co_await engine::WaitUntil([net] { return net->MainQueueSize() == 0; });
            co_await net->DisconnectRoutine(NetManager::SERVER::Main,
                                            NetManager::DisconnedAfterAction::GotoMainLobbyConnectGameServer);
        }
    } else {
        info->TestAccountCharData(eCLASS_TYPE::CLASS_NONE);
        // Released before the popup hides itself, as the routine has nothing left to wait for. The
        // lobby character hook then runs before the main panel is shown.
        bRoutine = false;
        if (lobby) lobby->HideUI("AccountListPopup");
        if (auto& init = DispatchScreenHooks::Get().initLobbyCharRT) init();
        if (lobby) lobby->ShowUI("LobbyMainPanel", 0.0f, true);
        co_return;
    }
    // Reached after the server change, and also when there is no NetManager; in that case nothing
    // was started and the button simply works again.
    bRoutine = false;
}

void UIAccountListPopup::OnClick_ClearChar() {
    if (bClicked_) return;
    FManager* lobby = AccountScreens::Lobby();
    auto* confirm = lobby ? lobby->GetUI<UIConfirmPopup>("ConfirmPopup") : nullptr;
    // Looked up before anything is shown, so a missing confirm popup makes the click do nothing.
    if (!confirm) return;
    lobby->ShowUI("ConfirmPopup", kConfirmWaitSeconds, true);
    AccountScreens::PlayClickSound();
    confirm->popupState_ = UIConfirmPopup::eTermConfirmPopupState::Custom;
    confirm->customText = UIText::GetOrEmpty(kClearQuestionTextId);
    engine::Ref<UIAccountListPopup> self = this;
    // The slot is not captured: ClearCharRoutine reads the selection when the user confirms.
    confirm->onCustomConfirm = [self] {
        if (UIAccountListPopup* s = self.Get()) s->StartRoutine(s->ClearCharRoutine());
    };
}

engine::Routine UIAccountListPopup::ClearCharRoutine() {
    bClicked_ = true;
    AccountScreens::PlayClickSound();
    const int32_t sel = AccountScreens::Selected().value_or(-1);
    if (AccountScreens::Online()) {
        // Online, only the request is sent; the slot and the selection are left alone here. No
        // selection (-1) becomes 255 in the byte.
        if (NetManager* net = NetManager::Instance()) net->Send_Main_RemoveChar(static_cast<uint8_t>(sel));
    } else if (GameInfo* info = GameInfo::Instance()) {
        info->DelZyrAccontData(sel);
        // The start index must not point at a deleted slot: with index 4, clearing slot 4 sets it
        // to -1, while clearing slot 2 leaves it at 4.
        if (info->ZyrAccountIndex == sel) info->ZyrAccountIndex = -1;
        // Deselected before the refresh, because Renewal reads the selection to decide whether the
        // buttons are shown.
        AccountScreens::Select(-1);
        AccountScreens::RefreshAccountList();
    }
    // For these 0.2 seconds the clear and select buttons both ignore clicks, since they share
    // bClicked_.
    co_await engine::WaitSeconds(kClickGuardSeconds);
    bClicked_ = false;
}

void UIAccountListPopup::OnClick_SelectChar() {
    if (bClicked_) return;
    StartRoutine(SelectCharRoutine());
}

engine::Routine UIAccountListPopup::SelectCharRoutine() {
    bClicked_ = true;
    AccountScreens::PlayClickSound();
    const int32_t sel = AccountScreens::Selected().value_or(-1);
    if (AccountScreens::Online()) {
        GameInfo* info = GameInfo::Instance();
        const ZyrAccountData* slot = info ? info->GetZyrAccountData(sel) : nullptr;
        NetManager* net = NetManager::Instance();
        // Only an occupied slot has an account to ask about; for an empty one the click just plays
        // the sound and waits out the guard.
        if (slot && slot->Occupied() && net)
            net->Send_Main_ReQuestCharList(slot->AccountID, slot->MainCharWorldIdx);
    } else {
        // Writes the value back so that the key exists for the character list, as -1 if it was
        // absent before.
        AccountScreens::Select(sel);
        AccountScreens::ShowScreen("AccountCharListPopup");
    }
    co_await engine::WaitSeconds(kClickGuardSeconds);
    bClicked_ = false;
}

void UIAccountListPopup::OnClick_Back() {
    const engine::Input* in = world().GetSystem<engine::Input>();
    if (!in || !(in->GetKey("escape") || in->GetKeyDown("escape"))) return;
    FManager* lobby = AccountScreens::Lobby();
    // GetKey stays true while the key is held, so an open question must not be shown again.
    if (!lobby || lobby->IsActiveUI("YesNoPopup")) return;
    auto* popup = dynamic_cast<UIYesNoPopup*>(lobby->ShowUI("YesNoPopup", 0.0f, true));
    if (!popup) return;
    popup->OKBUTTON_BACKSTATE(BackState::ApplicationQuit);
    popup->SetText(UIText::GetOrEmpty(kQuitTextId));
}

void UIAccountListPopup::DeSelect() {
    bRoutine = false;
    bClicked_ = false;
    Params().SetParameter(P::Select_AccountSlot, int32_t{-1});
    Params().SetParameter(P::Before_Select_StageLevel, int32_t{-1});
    // Hidden explicitly, because Renewal touches the buttons only for ZyrQira2. The selection is
    // already -1 here, so Renewal does not bring them back.
    ShowSelectionButtons(false);
    Renewal(false);
}

}  // namespace quor
