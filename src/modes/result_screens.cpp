#include "modes/result_screens.h"

#include "battle/battle_screens.h"
#include "modes/game_ui_manager.h"

namespace quor {

namespace {

using Result = BattleScreens::Result;

// Without the battle's screen manager (a scene built without its screens) the flow keeps its own
// record of the screen, as it does for a screen that does not exist yet.
bool ShowOnGameManager(const char* screen) {
    GameUIManager* manager = GameUIManager::Instance();
    return !manager || manager->ShowUI(screen, 0.0f, true) != nullptr;
}

bool Show(const Result& r) {
    if (r.screen == BattleScreens::kResultRaidPopup)
        return ShowOnGameManager(BattleScreens::kResultRaidPopup);
    return true;
}

}  // namespace

void ResultScreens::Install() { BattleScreens::hooks().showResult = &Show; }

}  // namespace quor
