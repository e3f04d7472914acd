#pragma once

#include <vector>

#include "core/ui/f_component.h"
#include "engine/ref.h"
#include "proto/msg_game.h"
#include "proto/msg_sub_records.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

namespace quor {

struct BattleUISite;

// The tower stage result "GameZyrQira3RewardPopup" of the tower's effect screens. After a won
// floor a reel runs over three reward slots; the player picks one within a six-tick countdown
// (slot 1 by itself at the last tick); two seconds later the next floor of a series is asked
// for, or after the series' last run the second win view opens with OK, lobby and continue.
// Offline no server is asked: the second view opens at once and Continue climbs 1 to 3 floors.
class UIGameZyrQira3RewardsResultPopup : public FComponent {
public:
    static constexpr const char* kName = "GameZyrQira3RewardPopup";
    enum eAnimation { InWin = 0, OutWin = 1, InLose = 2, OutLose = 3 };
    static constexpr int kReelClip = 4;
    static constexpr int kSecondViewClip = 5;
    static constexpr int kReelRows = 5;

    UIGameZyrQira3RewardsResultPopup();

    // Below the tower's effect manager: "WinUI" (shown) with "Result1" (Slot1..3, each a reel
    // "Reel" of rows Row0..Row4 with its name "Name" and frames "FrameOn", "FrameOff"; the marker
    // "Selected"; "TimeLabel") and "Result2" (hidden; "OKBtn", "LobbyBtn", "ContinueBtn"), the
    // win texts; "LoseUI" (hidden) with its "OKBtn" and the lose texts. Clip 4 ends on the reel's
    // last row and calls OnAnimationComplete(4); clip 5's end shows "Result2".
    static engine::Object* Build(const BattleUISite& site, engine::Object* parent);

    engine::Ref<engine::Object> kWinUI, kLoseUI, kSuccessResult1, kSuccessResult2;
    engine::Ref<engine::Object> kSlot1, kSlot2, kSlot3;
    engine::Ref<engine::Object> kSlot1FrameOn, kSlot2FrameOn, kSlot3FrameOn;
    engine::Ref<engine::Object> kSlot1FrameOff, kSlot2FrameOff, kSlot3FrameOff;
    engine::Ref<engine::Object> kSelectedSlotSpr;
    engine::Ref<engine::ui::Label> kWinPointText, kWinTotalPointText, kWinExpText, kWinTotalExpText, kWinExp;
    engine::Ref<engine::ui::Label> kLosePointText, kLoseTotalPointText, kLoseExpText, kLoseTotalExpText,
        kLoseExp;
    engine::Ref<engine::ui::Label> kTimeLabel;
    engine::Ref<engine::ui::Sprite> kWinExpSpr, kLoseExpSpr;
    engine::Ref<engine::Object> kMaxExpObject;
    bool isClicked_ = false;
    bool isPlayRouletteComplete = false;
    int buttonWaitSecond = 6;
    float loopDelayTime = 2.0f;
    float _timeAtLastFrame = 0.0f;
    float _timeAtCurrentFrame = 0.0f;
    int second_index_ = 0;
    float waitTime_ = 0.0f;
    float startPopupTime_ = 0.0f;
    std::vector<DivazudeDevudRewardItemInfo> DivazudeDevudRewardList;
    // Continue has sent the next floor's request or loaded it in this opening.
    bool continued_ = false;

    void OnPause() override {
        isClicked_ = false;
        isPlayRouletteComplete = false;
    }
    void OnActivated() override;
    void SetUIActive(bool active, float waitTime, bool animate) override;
    void Renewal(bool bChildren) override;
    void OnClose() override;
    void OnFrame() override;

    void DivazudeDevudUpdateRewardResultList(const MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH& message);
    // The failed finish: the first win view hidden, the second shown.
    void ShowSecondView();
    void OnAnimationComplete(int clipIndex);
    void OnClickSlot1() { PickSlot(1); }
    void OnClickSlot2() { PickSlot(2); }
    void OnClickSlot3() { PickSlot(3); }
    void OnClickOK();
    void OnClickLobby();
    void OnClickContinue();
    void LoopGame();
    void OnClickDisconnect();
    void _UpdateListSlot(int index, engine::Object& slot);
    void onCompleteTest() {}

    // The fill of an experience bar: 0 when no experience is needed.
    static float ExpFill(std::uint32_t exp, std::uint32_t levelUpExp);

private:
    void PickSlot(int n);
    void SetSlotsTouchable(bool on);
    void ShowTimeLabel(bool on);
    // The end of the reel clip: every reel on its last row.
    void OnReelEnd();
};

}  // namespace quor
