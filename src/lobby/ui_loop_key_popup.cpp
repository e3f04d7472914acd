#include "lobby/ui_loop_key_popup.h"

#include <algorithm>
#include <string>

#include "core/app_mgr.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "engine/random.h"
#include "engine/ui/label.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"
#include "net/net_manager.h"

namespace quor {

namespace {
using P = UIParameter::EParamType;
using namespace lobbyscreens;

// The MonsterStat row of the tower's floors entered without the game server.
constexpr std::int32_t kTowerMonsterStat = 3;
}  // namespace

int UILoopKeyPopup::GetDungeonTicketCount() {
    CharData* c = Char();
    return c ? c->DungeonTicketCount_Free + c->DungeonTicketCount_Pay : 0;
}

void UILoopKeyPopup::OnActivated() {
    isClicked_ = false;
    keyNum_ = GetDungeonTicketCount() > 0 ? 1 : 0;
    FComponent::OnActivated();
}

void UILoopKeyPopup::OnDeactivated() {
    isClicked_ = false;
    FComponent::OnDeactivated();
}

void UILoopKeyPopup::Renewal(bool) {
    if (engine::ui::Label* l = kNumText.Get()) l->SetText(std::to_string(keyNum_));
}

void UILoopKeyPopup::OnClickPlus() {
    keyNum_ = std::min(keyNum_ + 1, GetDungeonTicketCount());
    Renewal(true);
}

void UILoopKeyPopup::OnClickMinus() {
    if (GetDungeonTicketCount() <= 0 || keyNum_ > 1) {
        keyNum_ = std::max(keyNum_ - 1, 0);
        Renewal(true);
    }
}

void UILoopKeyPopup::OnClickConfirm() {
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (keyNum_ <= 0) {
        if (lobby && !lobby->IsActiveUI("InformationPopup"))
            if (auto* info = dynamic_cast<UIInformationPopup*>(lobby->ShowUI("InformationPopup", 0.0f))) {
                info->TEXT_INDEX(UIInformationPopup::kDefaultTextIndex);
                info->OKBUTTON_BACKSTATE(BackState::None);
            }
    } else if (GameType() == eGameType::DivazudeDevud) {
        EnterTower();
    } else {
        EnterStage();
    }
    OnClickClose();
}

void UILoopKeyPopup::EnterTower() {
    auto& params = UIParameter::Instance();
    params.SetParameter(P::LoopIndex, 0);
    params.SetParameter(P::LoopNum, keyNum_);
    if (ConnectServer()) {
        if (NetManager* net = NetManager::Instance()) net->Send_E_C_REQ_INFINITE_TOWER_STAGE_ENTER();
        return;
    }
    // A floor is no raid (online the enter answer clears the flag): a raid played before would
    // have the floor fought and ended as the raid.
    if (GameInfo* info = GameInfo::Instance()) info->SetStartGame(false);
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (lobby) lobby->HideUI("LobbyMainPanel");
    if (auto level = params.Get<int32_t>(P::Select_StageLevel)) {
        const int n = engine::DefaultRandom().Range(1, 4);
        params.SetParameter(P::Before_Select_StageLevel, *level);
        params.SetParameter(P::Select_StageLevel, *level + n);
    } else {
        params.SetParameter(P::Before_Select_StageLevel, 0);
        params.SetParameter(P::Select_StageLevel, 0);
    }
    // Without the game server no enter answer brings the floors' monster strength: the row the
    // other offline tower entries take (the trial's, the result's climb) stands in.
    if (GameInfo* info = GameInfo::Instance()) info->CopyMonsterStat(kTowerMonsterStat);
    if (lobby) lobby->ShowUI("LoadingPopup", 0.0f);
    const std::string scene = "tower0" + std::to_string(engine::DefaultRandom().Range(1, 4));
    if (AppMgr* app = AppMgr::Instance()) app->LoadScene(scene, SCENETYPE::GAME, kSceneMinTime);
}

void UILoopKeyPopup::EnterStage() {
    auto& params = UIParameter::Instance();
    const auto level = params.Get<int32_t>(P::Select_StageLevel);
    const int stage = level ? *level + 1 : -1;
    params.SetParameter(P::LoopIndex, 0);
    params.SetParameter(P::LoopNum, keyNum_);
    if (ConnectServer()) {
        if (NetManager* net = NetManager::Instance())
            net->Send_E_C_REQ_DUNGEON_ENTER(static_cast<uint8_t>(stage));  // -1 goes out as 255
        return;
    }
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    if (lobby) lobby->HideUI("LobbyMainPanel");
    const GameTable* table = Table();
    if (!table) return;
    auto it = std::find_if(table->Stages.begin(), table->Stages.end(),
                           [stage](const auto& row) { return row.BattleAreaManager == stage; });
    if (it == table->Stages.end()) return;
    if (GameInfo* info = GameInfo::Instance()) {
        info->SetStartGame(false);
        // Without the game server no enter answer brings the stage's monster strength: its own
        // row stands in, as in the free mode's entry.
        info->CopyMonsterStat(it->ID);
    }
    if (lobby) lobby->ShowUI("LoadingPopup", 0.0f);
    if (AppMgr* app = AppMgr::Instance()) app->LoadScene(it->SceneName, SCENETYPE::GAME, kSceneMinTime);
}

}  // namespace quor
