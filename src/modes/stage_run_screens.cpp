#include "modes/stage_run_screens.h"

#include "core/ui/popup_services.h"
#include "modes/stage_select_screens.h"
#include "modes/ui_game_rewards_result_popup.h"
#include "modes/ui_game_zyr_qira3_rewards_result_popup.h"
#include "modes/ui_stage_level_select_popup.h"
#include "net/dispatch_screen_hooks.h"

namespace quor {

void StageRunScreens::Install() {
    StageSelectScreens::AddToLobby();
    DispatchScreenHooks& d = DispatchScreenHooks::Get();
    d.addReward = [](FComponent* screen, const RewardItemInfo& reward) {
        if (auto* popup = dynamic_cast<UIGameRewardsResultPopup*>(screen))
            popup->RewardList.push_back(reward);
    };
    d.updateRewardResult = [](FComponent* screen, const MSG_E_S_ANS_DUNGEON_REWARD& a) {
        if (auto* popup = dynamic_cast<UIGameRewardsResultPopup*>(screen))
            popup->UpdateRewardResultList(static_cast<std::int32_t>(a.nGetExp), a.btBeforeLevel,
                                          a.btAfterLevel, static_cast<std::int32_t>(a.dwMobileExp),
                                          static_cast<std::int32_t>(a.dwLevelUpExp));
    };
    using Tower = UIGameZyrQira3RewardsResultPopup;
    d.addTowerReward = [](FComponent* screen, const DivazudeDevudRewardItemInfo& reward) {
        if (auto* popup = dynamic_cast<Tower*>(screen)) popup->DivazudeDevudRewardList.push_back(reward);
    };
    d.updateTowerRewardResult = [](FComponent* screen, const MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH& a) {
        if (auto* popup = dynamic_cast<Tower*>(screen)) popup->DivazudeDevudUpdateRewardResultList(a);
    };
    d.showTowerFailedResult = [](FComponent* screen) {
        if (auto* popup = dynamic_cast<Tower*>(screen)) popup->ShowSecondView();
    };
    PopupServices::Get().stageLevelSelectBack = [](FComponent* screen) {
        if (auto* popup = dynamic_cast<UIStageLevelSelectPopup*>(screen)) popup->OnClick_Back();
    };
}

}  // namespace quor
