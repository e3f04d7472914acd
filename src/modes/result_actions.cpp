/*
 * Carries out the steps behind the result popups' buttons. Offline the next stage is loaded
 * directly; online the step goes through a server request, and a missing game socket leads to
 * ConnectionLost instead. The reason for an item request is left in UIParameter, which also holds
 * the selected stage and the outcome of the run. The functions keep no state of their own and work
 * on the shared managers.
 */
#include "modes/result_actions.h"

#include <algorithm>

#include "battle/battle_area_manager.h"
#include "core/app_mgr.h"
#include "core/game_world.h"
#include "core/sound_go_manager.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "engine/world.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/lobby_ui_manager.h"
#include "modes/game_ui_manager.h"
#include "net/net_manager.h"

namespace quor::resultactions {

namespace {
constexpr float kSceneMinTime = 3.5f;
using P = UIParameter::EParamType;
}  // namespace

bool Offline() { return !lobbyscreens::ConnectServer(); }

bool FreeMode() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    return app && app->FreeMode;
}

// Without an AppMgr the answer is 0, which ResultPopupBase::OpenOrClose takes as the end of the
// series.
std::int32_t RemainLoops() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->GET_REMAIN_LOOP_NUM() : 0;
}

void SetTimeScale(float scale) {
    if (engine::World* w = GameWorld::Get()) w->clock().SetTimeScale(scale);
}

void LoadLobby(bool forgetSceneBefore) {
    AppMgr* app = AppMgr::Instance();
    if (forgetSceneBefore && app) app->SetBeForeSceneType(SCENETYPE::NONE);
    // A result popup may have stopped the clock (OpenRules::timeScale defaults to 0), so the scale
    // is restored before the lobby loads.
    SetTimeScale(1.0f);
    if (GameUIManager* game = GameUIManager::Instance()) game->ShowUI("LoadingPopup", 0.0f, true);
    if (app) app->LoadScene("Lobby", SCENETYPE::LOBBY, kSceneMinTime);
}

void RequestItemInfo(eVariableSendTime why) {
    // Stored before the request goes out, so that the reason is already in place when the answer
    // arrives.
    UIParameter::Instance().SetParameter(UIParameter::EParamType::Variable_Item, why);
    if (NetManager* net = NetManager::Instance()) net->Send_E_C_REQ_MOBILE_ITEM_INFO_LOAD();
}

void ConnectionLost() {
    SetTimeScale(1.0f);
    if (NetManager* net = NetManager::Instance()) net->Disconnect(true);
}

bool GameSocketConnected() {
    const NetManager* net = NetManager::InstanceIfExists();
    return net && net->isGameClientSocket();
}

void LoadStageOffline(int level) {
    const GameTable* table = lobbyscreens::Table();
    // Both lookups come before the first change: without a table or a matching row no flag is set
    // and no loading popup is left standing.
    if (!table) return;
    const auto* row = table->FindStage([level](const auto& r) { return r.BattleAreaManager == level; });
    if (!row) return;
    if (GameInfo* info = GameInfo::Instance()) info->SetStartGame(false);
    AppMgr* app = AppMgr::Instance();
    FManager* screens = nullptr;
    // The loading popup belongs to the scene being left: the lobby's manager in the lobby, the
    // battle's in other scenes or without an AppMgr.
    if (app && app->SceneType() == SCENETYPE::LOBBY) {
        screens = LobbyUIManager::Instance();
    } else {
        screens = GameUIManager::Instance();
    }
    if (screens) screens->ShowUI("LoadingPopup", 0.0f, true);
    if (app) app->LoadScene(row->SceneName, SCENETYPE::GAME, kSceneMinTime);
}

void LoopGame() {
    const auto selected = UIParameter::Instance().Get<int32_t>(P::Select_StageLevel);
    // With level 4 selected this gives 5. Without a selection it gives -1, so offline nothing
    // loads unless a row carries that level. The online path does not use the number.
    const int level = selected ? *selected + 1 : -1;
    if (Offline()) {
        LoadStageOffline(level);
        return;
    }
    if (!GameSocketConnected()) {
        ConnectionLost();
        return;
    }
    RequestItemInfo(eVariableSendTime::LoopDungeon);
}

eDungeonWin DungeonWin() {
    return UIParameter::Instance()
        .Get<eDungeonWin>(UIParameter::EParamType::Dungeon_Win)
        .value_or(eDungeonWin::Win);
}

void PlayResultSound(bool lost) {
    if (SoundGOManager* s = SoundGOManager::InstanceIfExists())
        s->PlayAudioClip(lost ? "SFX_MISSION_FAILURE" : "SFX_MISSION_SUCCESS",
                         SoundGOManager::AUDIOTYPE::SFX_UI, false);
}

void ReportLostRun() {
    using K = eConsumeItem;
    // The report takes 16-bit counts, so a count must lie within 0 to 65535 to arrive unchanged.
    auto used = [](K kind) { return static_cast<std::uint16_t>(BattleAreaManager::UsedConsumeCount(kind)); };
    if (NetManager* net = NetManager::Instance())
        net->Send_E_C_REQ_DUNGEON_FINISH(255, used(K::LifePotion), used(K::ManaPotion), used(K::PowerScroll),
                                         used(K::DefenseScroll), 0);
}

void OnlineOk(eDungeonWin d, bool towerLossEndsBattle) {
    if (!GameSocketConnected()) {
        ConnectionLost();
        return;
    }
    // Only Lose takes the loss path here, whereas OpenOrClose counts everything but Win as lost.
    if (d != eDungeonWin::Lose) {
        RequestItemInfo(eVariableSendTime::DungeonToLobby);
        return;
    }
    if (towerLossEndsBattle && lobbyscreens::GameType() == eGameType::DivazudeDevud) {
        // Written before EndBattle, so that the loss is already recorded when the battle ends.
        UIParameter::Instance().SetParameter(UIParameter::EParamType::Dungeon_Win, eDungeonWin::Lose);
        if (BattleAreaManager* m = BattleAreaManager::Current()) m->EndBattle();
        return;
    }
    ReportLostRun();
}

}  // namespace quor::resultactions
