#pragma once

#include <cstdint>
#include <vector>

#include "engine/ref.h"
#include "modes/result_popup_base.h"
#include "proto/msg_sub_records.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Label;
}

namespace quor {

class FList;
struct BattleUISite;

// The stage result "GameRewardsResultPopup" of the battle screens: the win or lose view, the
// rewards of a won run, the experience and level change. While it is open the game stands
// still (time scale 0) and a countdown runs on real time: after a win with repeat runs left it
// starts the next run at the fifth tick, and it presses OK by itself at the sixtieth.
class UIGameRewardsResultPopup : public ResultPopupBase {
public:
    static constexpr const char* kName = "GameRewardsResultPopup";

    UIGameRewardsResultPopup() : ResultPopupBase(60) {}

    // The popup below the battle's screen manager: "Main" (the win view: the reward list "List"
    // of rows "Row" with Icon and Name, "ExpText", "LevelText", "OKBtn", "LobbyBtn"), "Img" (the
    // lose view: "Lose", which runs OK, and "LobbyBtn") and the countdown "SceneText". Its clips
    // InWin, OutWin, InLose, OutLose carry no curves.
    static engine::Object* Build(const BattleUISite& site, engine::Object* parent);

    engine::Ref<engine::ui::Label> kErndExpText;
    engine::Ref<engine::ui::Label> kChangeLevelText;
    engine::Ref<engine::ui::Label> kChangeSceneText;
    // The tick at which the automatic replay may start.
    int buttonWaitLoop = 5;
    std::vector<RewardItemInfo> RewardList;
    engine::Ref<FList> _listInstance;

    void OnCreate() override;
    void OnActivated() override;
    void SetUIActive(bool active, float waitTime, bool animate) override;
    void Renewal(bool bChildren) override;
    void OnFrame() override;

    void UpdateRewardResultList(std::int32_t getExp, std::uint8_t btBeforeLevel, std::uint8_t btAfterLevel,
                                std::int32_t mobileExp, std::int32_t nextLevelUpExp);
    void OnClickOK();
    void OnClickLobby();
    void LoopGame();
    int _GetElementCount() const;
    void _UpdateListSlot(int index, engine::Object& row);
    void onCompleteTest() {}
};

}  // namespace quor
