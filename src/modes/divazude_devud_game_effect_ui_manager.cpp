/*
 * Opens the stage banner when the tower battle starts and reports whether that banner is present.
 */
#include "modes/divazude_devud_game_effect_ui_manager.h"

#include "core/app_mgr.h"
#include "core/config.h"
#include "engine/object.h"

namespace quor {

void DivazudeDevudGameEffectUIManager::OnBegin() {
    FManager::OnBegin();
    const AppMgr* app = AppMgr::InstanceIfExists();
    const Config* config = app ? app->ConfigData() : nullptr;
    if (config && config->GameType == eGameType::DivazudeDevud) ShowUI(kStagePopup, 0.0f);
}

bool DivazudeDevudGameEffectUIManager::HoldsStagePopup() const {
    if (GetUI(kStagePopup)) return true;
    // A banner GetUI does not know is searched for by object name; one already being destroyed
    // does not count.
    for (const FComponent* screen : object().GetComponentsInChildren<FComponent>(true))
        if (screen->object().name() == kStagePopup && !screen->object().IsBeingDestroyed()) return true;
    return false;
}

}  // namespace quor
