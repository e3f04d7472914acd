#pragma once

// What the answer handlers need of screens and services that belong to later subsystems (the
// account screens and the platform SDK, the lobby and item screens, the battle HUD and the
// game-mode screens). The handlers find every screen by name through its scene's screen manager
// themselves and skip the step when the screen is absent; only the screen's own operations go
// through these entries. An empty entry means its subsystem is not wired in yet: that step does
// nothing, exactly as when the screen is missing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "proto/msg_game.h"
#include "proto/msg_sub_records.h"

namespace quor {

class FComponent;
class MobileItemData;

struct DispatchScreenHooks {
    using ItemPtr = std::shared_ptr<MobileItemData>;

    // --- account screens and the platform SDK ---
    // "AccountListPopup": clear its selection (UIAccountListPopup.DeSelect).
    std::function<void(FComponent* accountList)> accountListDeSelect;
    // The platform's push registration bound to the user id text (BrixaSDK.UpdatePushNotification)
    // and the removal of a push tag (BrixaSDK.DeleteTag). `done` gets (success, memo) once, later.
    std::function<void(const std::string& identity, std::function<void(bool, const std::string&)> done)>
        updatePushNotification;
    std::function<void(const std::string& tag, std::function<void(bool, const std::string&)> done)>
        deletePushTag;
    // Utils.RequestedAPI: set while a platform request is outstanding.
    std::function<void(bool)> setRequestedAPI;

    // --- lobby character stage (LobbyCharRT) ---
    std::function<void()> initLobbyCharRT;
    // Its camera on or off (EnableCamera).
    std::function<void(bool on)> enableLobbyStageCamera;
    // SetDefaultEquipment, then SetEquipment.
    std::function<void()> redressLobbyCharacter;

    // --- inventory scene ---
    // "InventoryPopup": SortInventory(Refresh, true).
    std::function<void(FComponent* inventoryPopup)> sortInventoryRefresh;
    // "InventoryPopup": OnEquipment(record) after a one-record notification was written into it.
    std::function<void(FComponent* inventoryPopup, const ItemPtr& record)> onEquipment;
    // The item cells' static enhance backup list (UIItemCell.InvenEnchantBackup) is emptied.
    std::function<void()> clearEnchantBackup;
    // "DeleteConfirmPopup": its delete list (none when the popup has none), then ClearDelList.
    std::function<std::vector<ItemPtr>(FComponent* deletePopup)> deleteList;
    std::function<void(FComponent* deletePopup)> clearDeleteList;
    // "StrPopup": itemLevel_ := level.
    std::function<void(FComponent* strPopup, int32_t level)> setStrItemLevel;
    // "StrFailedResultPopup": DescLabel := text.
    std::function<void(FComponent* strFailedPopup, const std::string& text)> setStrFailedDesc;
    // "MixerPopup": ShowMixSuccessResultPopup(wait); OnCloseButtonEnable(on).
    std::function<void(FComponent* mixerPopup, float wait)> showMixSuccessResult;
    std::function<void(FComponent* mixerPopup, bool on)> mixerCloseButtonEnable;
    // "MixFailedResultPopup": ResultLabel and DescLabel texts.
    std::function<void(FComponent* mixFailedPopup, const std::string& result, const std::string& desc)>
        setMixFailedTexts;

    // --- battle HUD and result popups ---
    // "GameMainPanel": UpdateConsumeItem.
    std::function<void(FComponent* gameMainPanel)> updateConsumeItem;
    // "GameRewardsResultPopup": append to RewardList, then UpdateRewardResultList.
    std::function<void(FComponent* rewardsPopup, const RewardItemInfo& reward)> addReward;
    std::function<void(FComponent* rewardsPopup, const MSG_E_S_ANS_DUNGEON_REWARD& answer)>
        updateRewardResult;
    // "GameZyrQira3RewardPopup": append to DivazudeDevudRewardList, then
    // DivazudeDevudUpdateRewardResultList(answer); the failed-finish panels (kSuccessResult1
    // hidden, kSuccessResult2 shown).
    std::function<void(FComponent* towerPopup, const DivazudeDevudRewardItemInfo& reward)> addTowerReward;
    std::function<void(FComponent* towerPopup, const MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH& answer)>
        updateTowerRewardResult;
    std::function<void(FComponent* towerPopup)> showTowerFailedResult;

    // --- lobby game-mode screens ---
    // "RoulettePanel": RecieveGambleData(id, random); history list emptied, one entry appended.
    std::function<void(FComponent* roulettePanel, int32_t resultId, bool random)> recieveGambleData;
    std::function<void(FComponent* roulettePanel)> clearGambleHistory;
    std::function<void(FComponent* roulettePanel, int32_t rewardBoardId, const std::u16string& time)>
        addGambleHistory;
    // "RoulettePanel": a spin answer came (any result), after its own steps.
    std::function<void(FComponent* roulettePanel)> gambleAnswered;
    // "RankingPopup": both lists emptied; a row appended to RankingInfoTop (top) or RankingInfo;
    // SetRankTime; DivazudeDevudUpdateRankingResult.
    std::function<void(FComponent* rankingPopup)> clearRanking;
    std::function<void(FComponent* rankingPopup, const RankingInfo& row, bool top)> addRanking;
    std::function<void(FComponent* rankingPopup, const engine::DateTime& time)> setRankTime;
    std::function<void(FComponent* rankingPopup)> updateRankingResult;

    static DispatchScreenHooks& Get();
};

}  // namespace quor
