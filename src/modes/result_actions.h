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

}  // namespace resultactions
}  // namespace quor
