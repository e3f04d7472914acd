#include "modes/result_screens.h"

#include "battle/battle_screens.h"
#include "modes/divazude_devud_game_effect_ui_manager.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_game_rewards_result_popup.h"
#include "modes/ui_game_zyr_qira3_rewards_result_popup.h"

namespace quor {

namespace {

using Result = BattleScreens::Result;

// Without the battle's screen manager (a scene built without its screens) the flow keeps its own
// record of the screen, as it does for a screen that does not exist yet.
bool ShowOnGameManager(const char* screen) {
    GameUIManager* manager = GameUIManager::Instance();
    return !manager || manager->ShowUI(screen, 0.0f, true) != nullptr;
}

// The stage result with what the flow hands it offline: its rewards and the reward result.
bool ShowStageResult(const Result& r) {
    GameUIManager* manager = GameUIManager::Instance();
    if (!manager) return true;
    auto* popup = dynamic_cast<UIGameRewardsResultPopup*>(manager->ShowUI(r.screen, 0.0f, true));
    if (!popup) return false;
    if (r.rewardResultUpdated) {
        popup->RewardList.insert(popup->RewardList.end(), r.rewards.begin(), r.rewards.end());
        popup->UpdateRewardResultList(r.getExp, r.btBeforeLevel, r.btAfterLevel, r.mobileExp,
                                      r.nextLevelUpExp);
    }
    return true;
}

// The tower result; offline it opens on its second view when the run's outcome is recorded.
bool ShowTowerResult(const Result& r) {
    DivazudeDevudGameEffectUIManager* manager = DivazudeDevudGameEffectUIManager::Instance();
    if (!manager) return true;
    auto* popup = dynamic_cast<UIGameZyrQira3RewardsResultPopup*>(manager->ShowUI(r.screen, 0.0f));
    if (!popup) return false;
    if (r.towerFailedPanel) popup->ShowSecondView();
    return true;
}

bool Show(const Result& r) {
    if (r.screen == BattleScreens::kResultRaidPopup)
        return ShowOnGameManager(BattleScreens::kResultRaidPopup);
    if (r.screen == BattleScreens::kRewardsResultPopup) return ShowStageResult(r);
    if (r.screen == BattleScreens::kTowerRewardPopup) return ShowTowerResult(r);
    return true;
}

bool IsOpen(const std::string& screen) {
    FManager* manager = nullptr;
    if (screen == BattleScreens::kRewardsResultPopup) manager = GameUIManager::Instance();
    if (screen == BattleScreens::kTowerRewardPopup) manager = DivazudeDevudGameEffectUIManager::Instance();
    return manager && manager->GetActiveUI(screen) != nullptr;
}

}  // namespace

void ResultScreens::Install() {
    BattleScreens::hooks().showResult = &Show;
    BattleScreens::hooks().isOpen = &IsOpen;
}

}  // namespace quor
