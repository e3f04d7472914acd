/*
 * Holds one shared set of optional callbacks; the dressing steps run those that are filled and
 * skip the empty ones.
 */
#include "lobby/lobby_stage_seam.h"

namespace quor {

LobbyStageSeam& LobbyStageSeam::Get() {
    static LobbyStageSeam seam;
    return seam;
}

void LobbyStageSeam::Redress() {
    LobbyStageSeam& s = Get();
    if (s.setDefaultEquipment) s.setDefaultEquipment();
    if (s.setEquipment) s.setEquipment();
}

void LobbyStageSeam::Dress() {
    if (Get().setEquipment) Get().setEquipment();
}

}  // namespace quor
