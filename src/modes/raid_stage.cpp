#include "modes/raid_stage.h"

#include <cstdint>

#include "core/app_mgr.h"
#include "core/ui/f_list.h"
#include "core/ui/f_manager.h"
#include "data/game_info.h"
#include "modes/result_actions.h"

namespace quor {

namespace {
// The monster strength row of a raid entered without the game server: the raid has no stage row
// of its own, and no enter answer comes for it; the row the offline tower entries take stands in.
constexpr std::int32_t kOfflineMonsterStat = 3;
}  // namespace

void RaidStage::Enter(FManager* manager) {
    if (manager) manager->ShowUI("LoadingPopup", 0.0f, true);
    if (GameInfo* info = GameInfo::Instance()) {
        info->SetStartGame(true);
        if (resultactions::Offline() || resultactions::FreeMode()) info->CopyMonsterStat(kOfflineMonsterStat);
    }
    if (AppMgr* app = AppMgr::Instance()) app->LoadScene(kScene, SCENETYPE::GAME, 3.5f);
}

int RaidStage::AccountSlotCount() {
    GameInfo* info = GameInfo::Instance();
    return info ? static_cast<int>(info->ZyrAccountList.size()) : 0;
}

void RaidStage::BindAccountList(FList* list) {
    if (!list) return;
    list->EventGetItemCount = [] { return AccountSlotCount(); };
    list->EventUpdate = [](int, engine::Object&) {};
}

}  // namespace quor
