#pragma once

// What the two result popups of the battle scenes do alike: leave for the lobby, ask for the item
// info with the reason of the step that follows its answer, give up on a lost game connection,
// and start the next offline run of a stage.

#include <cstdint>

#include "core/ui/ui_parameter.h"

namespace quor {

namespace resultactions {

// The server connection is off in the configuration.
bool Offline();
bool FreeMode();
// Repeat runs left in the series (AppMgr.GET_REMAIN_LOOP_NUM).
std::int32_t RemainLoops();
void SetTimeScale(float scale);
// Time scale 1, the battle's loading popup and the "Lobby" scene; in free mode the scene before
// is forgotten first.
void LoadLobby(bool forgetSceneBefore);
// Variable_Item := why, then the item info request.
void RequestItemInfo(eVariableSendTime why);
// The game connection is not there: time scale 1 and the connection-lost message.
void ConnectionLost();
bool GameSocketConnected();
// The next run of the stage of that level, loaded offline: nothing without a stage row.
void LoadStageOffline(int level);
// The next run of the series: offline the next stage level's scene; online, without the game
// connection the connection-lost message, else the item info with LoopDungeon.
void LoopGame();
// Dungeon_Win as the popups read it: Win when absent.
eDungeonWin DungeonWin();
// "SFX_MISSION_FAILURE" after a loss, else "SFX_MISSION_SUCCESS".
void PlayResultSound(bool lost);
// The lost run left from a popup: the dungeon-finish report for zone 255 with the consumables
// used (inventory count less what the HUD buttons hold) and result 0.
void ReportLostRun();
// OK online: without the game connection the connection-lost message; after a run that was not
// lost the item info with DungeonToLobby; after a loss the zone-255 report, or, in the tower game
// type when `towerLossEndsBattle`, Dungeon_Win := Lose and the running battle ended.
void OnlineOk(eDungeonWin d, bool towerLossEndsBattle);

}  // namespace resultactions
}  // namespace quor
