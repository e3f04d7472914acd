#pragma once

#include <vector>

#include "core/ui/f_component.h"
#include "data/game_table.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "modes/reward_ani_data.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

namespace quor {

class CharData;
class ParticleObject;
class UIRewardUnit;

// The reward board "RewardPanel": one coin wins one card of a board of face-up reward cards, at
// most five a deal. Board 0 (explore) is paid with stage coins, board 1 (raid) with raid coins.
// Offline the card is drawn here and a highlight runs round the board to it; online the draw is
// sent (gamble start) and the card marked won at once.
class UIRewardPanel : public FComponent {
public:
    using Row = GameTable::RewardBoard::Param;

    UIRewardPanel() : FComponent(TYPE::Panel) {}

    engine::Ref<engine::ui::Label> kTELabel;
    engine::Ref<engine::ui::Label> kTRLabel;
    engine::Ref<engine::ui::Label> kCELabel;
    engine::Ref<engine::ui::Label> kCRLabel;
    engine::Ref<engine::ui::Label> kCountLabel;
    engine::Ref<engine::ui::Label> kRemainLabel;
    engine::Ref<engine::ui::Sprite> kCoinSpr;
    // The cards in board order (position i shows row i of the deal), and the same cards in the
    // order they open and close.
    std::vector<engine::Ref<UIRewardUnit>> kRewardList;
    std::vector<engine::Ref<UIRewardUnit>> kAniRewardList;
    std::vector<engine::Ref<ParticleObject>> PS_fire00List;
    std::vector<engine::Ref<ParticleObject>> PS_fire01List;
    engine::Ref<ParticleObject> kCombo0;
    engine::Ref<ParticleObject> kCombo1;
    std::vector<Row> ExploreRewardList;
    std::vector<Row> RaidRewardList;
    // The running highlight, played from the last entry to the first.
    std::vector<RewardAniData> AnimationList;
    int BoardType = 0;
    int Aniindex = 0;
    bool bRoutine = false;
    int selectID_ = -1;

    void OnActivated() override;
    void OnDeactivated() override;
    void Renewal(bool bChildren) override;
    void OnFrame() override;

    void OnClickBack();
    void OnClickOption();
    void OnClickInven();
    void OnClickExploreBtn();
    void OnClickRaidBtn();
    void OnClickInitBtn();
    void InitGambleBoard();
    void OnClickRunBtn();

    // A new deal of a board: every row of its type in a random order; its won list emptied.
    void RandomBoard(int type);
    void InitBoardData();
    // The opening and closing cascades; each returns its last card's wait.
    float ShowBoard();
    float ShowInitBoard();
    float HideBoard();
    void SetBGEffect();
    void SetShuffleAnimation(int id);

    // The current board's deal, won list and coins.
    std::vector<Row>& Deal(int type) { return type == 0 ? ExploreRewardList : RaidRewardList; }
    static std::vector<int>* WonList(int type);
    static int* Coins(int type);

private:
    bool Idle() const { return AnimationList.empty() && !bRoutine; }
    void RenewalTopMenu();
    void RenewalBoardLabels();
    void HideWinEffects();
    void StepHighlight();
    float Cascade(const std::vector<engine::Ref<UIRewardUnit>>& cards);
    ParticleObject* WinEffect() const { return (BoardType == 0 ? kCombo0 : kCombo1).Get(); }
    const std::vector<engine::Ref<ParticleObject>>& Fires(int type) const {
        return type == 0 ? PS_fire00List : PS_fire01List;
    }
    engine::Routine ResultRoutine(int position);
    engine::Routine DealRoutine();
    engine::Routine BoardChangeRoutine(int type);
};

}  // namespace quor
