/*
 * Runs the lobby's stage list and starts the chosen stage. OnActivated picks a starting selection,
 * the rows change it through UIParameter, and OnClick_Select reads it back. Two numberings are in
 * use: Select_StageLevel holds a row index from 0, while Before_Select_StageLevel holds a stage
 * level from 1. Code that passes between them must add or subtract 1.
 */
#include "modes/ui_stage_level_select_popup.h"

#include "core/app_mgr.h"
#include "core/ui/f_list.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/ui_stage_level_slot.h"

namespace quor {

namespace {

using P = UIParameter::EParamType;
using namespace lobbyscreens;

bool FreeMode() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    return app && app->FreeMode;
}

}  // namespace

void UIStageLevelSelectPopup::OnCreate() {
    FComponent::OnCreate();
    if (FList* list = _listInstance.Get()) {
        // The callbacks hold a Ref, so a list that calls after the popup is gone gets no update
        // and a count of 0.
        engine::Ref<UIStageLevelSelectPopup> self(this);
        list->EventUpdate = [self](int index, engine::Object& row) {
            if (UIStageLevelSelectPopup* p = self.Get()) p->_UpdateListSlot(index, row);
        };
        list->EventGetItemCount = [self] {
            const UIStageLevelSelectPopup* p = self.Get();
            return p ? p->_GetElementCount() : 0;
        };
    }
}

int UIStageLevelSelectPopup::_GetElementCount() const {
    const CharData* c = Char();
    return c ? static_cast<int>(c->StageEntranceTickets.size()) : 0;
}

void UIStageLevelSelectPopup::_UpdateListSlot(int index, engine::Object& row) {
    const CharData* c = Char();
    auto* slot = row.GetComponent<UIStageLevelSlot>();
    if (!c || !slot || index < 0) return;
    const auto& tickets = c->StageEntranceTickets;
    // An index past the end of the tickets is treated as ticket 0, so the read never leaves the
    // vector.
    const int ticket =
        index < static_cast<int>(tickets.size()) ? tickets[static_cast<std::size_t>(index)] : 0;
    slot->UpdateSlot(index, static_cast<eStageLevel>(ticket), maxChalleangeStage_);
}

void UIStageLevelSelectPopup::OnActivated() {
    auto& params = UIParameter::Instance();
    isButton_ = false;
    params.SetParameter(P::Select_StageLevel, -1);
    FList* list = _listInstance.Get();
    if (list) list->UpdateList(true);
    maxChalleangeStage_ = -1;
    // The level chosen last time, from 1; -1 when none was stored. A level of 5 selects row 4
    // again.
    const int before = params.Get<int32_t>(P::Before_Select_StageLevel).value_or(-1);
    if (const CharData* c = Char()) {
        maxChalleangeStage_ = c->MaxClearStage;
        int sel = before - 1;
        // With no earlier choice sel is -2 here. If the search finds no open stage, -2 is stored,
        // and OnClick_Select turns it into -1, the value that opens the information popup.
        if (sel < 0) {
            // The highest open stage; the first stage is never taken this way.
            for (int i = static_cast<int>(c->StageEntranceTickets.size()) - 1; i >= 1; --i) {
                if (c->StageEntranceTickets[static_cast<std::size_t>(i)] == 1) {
                    sel = i;
                    break;
                }
            }
        }
        if (before != 0 || sel != before - 1) {
            params.SetParameter(P::Select_StageLevel, sel);
            // The focus goes two rows above the selection, but not below row 0: selection 7
            // focuses row 5, selection 1 focuses row 0.
            if (list) list->SetFocus(std::max(sel - 2, 0), true);
        }
    }
    if (engine::ui::Label* title = kTitle.Get())
        title->SetText(engine::Format(FreeMode() ? Text(11010) + Text(5028) : Text(5028)));
    FComponent::OnActivated();
}

// A click on an open row asks for this through the lobby after it has changed Select_StageLevel,
// so that the rows can move their highlight.
void UIStageLevelSelectPopup::Renewal(bool) {
    if (FList* list = _listInstance.Get()) list->RefreshNotMove();
}

void UIStageLevelSelectPopup::OnClick_Select() {
    auto& params = UIParameter::Instance();
    const auto selected = params.Get<int32_t>(P::Select_StageLevel);
    const int level = selected ? *selected + 1 : -1;
    PlayClick();
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (level == -1) {
        if (auto* info = dynamic_cast<UIInformationPopup*>(lobby ? lobby->ShowUI("InformationPopup", 0.0f)
                                                                 : nullptr)) {
            info->TEXT_INDEX(1910);
            info->OKBUTTON_BACKSTATE(BackState::MainLobby);
        }
        return;
    }
    // Stored before the paths split, so both the popup path and the free mode path leave the level
    // for the next activation.
    params.SetParameter(P::Before_Select_StageLevel, level);
    if (!FreeMode()) {
        if (lobby) lobby->ShowUI("LoopKeyPopup", 0.0f);
        return;
    }
    const GameTable* table = Table();
    const auto* row =
        table ? table->FindStage([level](const auto& r) { return r.BattleAreaManager == level; }) : nullptr;
    // Without a stage row for this level nothing is loaded, and the popup stays open.
    if (!row) return;
    params.SetParameter(P::LoopIndex, 0);
    GameInfo* info = GameInfo::Instance();
    if (info) info->SetStartGame(false);
    if (lobby) lobby->ShowUI("LoadingPopup", 0.0f);
    if (AppMgr* app = AppMgr::Instance()) app->LoadScene(row->SceneName, SCENETYPE::GAME, kSceneMinTime);
    if (info) info->CopyMonsterStat(row->ID);
}

// Free mode opens the account list before this popup closes; otherwise the popup just closes.
void UIStageLevelSelectPopup::OnClick_Back() {
    if (FreeMode())
        if (LobbyUIManager* lobby = LobbyUIManager::Instance()) lobby->ShowUI("AccountListPopup", 0.0f);
    OnClickClose();
}

}  // namespace quor
