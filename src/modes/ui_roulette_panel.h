#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/f_component.h"
#include "data/game_table.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class ClipPlayer;
class Object;
}  // namespace engine
namespace engine::ui {
class Label;
class Sprite;
class Button;
}  // namespace engine::ui

namespace quor {

class RouletteWheel;
struct RewardInfo;

// The lobby's roulette screen "RoulettePanel": one coin per spin of the wheel on the stage board
// (stage coins) or the raid board (raid coins); a prize whose row is "Hidden" opens the hidden
// board, which spins once by itself onto a second prize. The server decides every result; without
// a server connection the results are drawn here. The screen also shows the top menu of keys,
// tickets and coins, keeps the spin history and opens the result and history popups.
class UIRoulettePanel : public FComponent {
public:
    using Row = GameTable::RewardBoard::Param;
    enum CoinMode : int { Stage = 0, Raid = 1, Hidden = 2 };

    // The wheel's clips by use (the screen's own animations 2 to 6 play at the same moments).
    enum WheelClip : int {
        kOpenStage = 0,
        kBackStage = 1,
        kToStageBoard = 2,
        kToRaidBoard = 3,
        kSpinStart = 4,
        kHiddenOpen = 5,
        kHiddenClose = 6,
        kOpenTower = 7,
        kBackTower = 8
    };

    UIRoulettePanel() : FComponent(TYPE::Panel) {}

    engine::Ref<engine::ui::Label> kTELabel, kTECountLabel, kTRLabel, kCELabel, kCRLabel, kPointLabel;
    engine::Ref<engine::ui::Label> kRemainLabel;
    engine::Ref<engine::ui::Sprite> kCoinSpr;
    engine::Ref<engine::ui::Button> kNormalButton;
    engine::Ref<engine::ui::Button> kAdvancedButton;
    std::vector<const Row*> ExploreRewardList;
    std::vector<const Row*> RaidRewardList;
    std::vector<const Row*> HiddenList;
    std::vector<std::shared_ptr<RewardInfo>> HistoryRewardList;
    int BoardType = Stage;
    int Aniindex = 0;
    bool bRoutine = false;
    engine::Ref<RouletteWheel> rouletteWheel_;
    engine::Ref<engine::ClipPlayer> ruletteWheelAnim_;
    std::vector<std::string> rouletteWhellAnimList;
    int selectID_ = -1;
    int hidden_SelectID_ = -1;
    std::optional<std::vector<const Row*>> listHiddenReward_;
    double sendRefreshTime_ = 0.0;
    // A spin request (10015) is out and its answer (10016) has not come.
    bool bWaitGambleAnswer = false;

    int BOARD_TYPE() const { return BoardType; }
    void BOARD_TYPE(int type);
    int HIDDEN_SELECT_ID() const { return hidden_SelectID_; }
    void HIDDEN_SELECT_ID(int id) { hidden_SelectID_ = id; }

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Renewal(bool bChildren) override;
    void OnBegin() override;
    void OnFrame() override;

    void OnClickRunBtn();
    void OnClickHistoryBtn();
    void OnClickExploreBtn();
    void OnClickRaidBtn();
    void OnClickEndSetBtn();
    void OnClickInitBtn();
    void OnClickBack();
    void OnClickOption();
    void OnClickInven();
    void InitGambleBoard();

    // Applies a spin result: a RewardBoard ID from the server, or (random) a local draw.
    void RecieveGambleData(int resultId, bool random);
    // The spin request; the answer is awaited (the guarded buttons wait for it).
    void SendGambleRequest(int ignoreCoffer);
    // Any spin answer ends the wait.
    void GambleAnswered() { bWaitGambleAnswer = false; }
    void ChoiceComplete();
    void HiddenGamebleStart();
    void ExitHiddenMode();
    void EndsetBoard();

    int GetCoinModeByID(int id) const;
    void SetResultID(int id) { selectID_ = id; }
    bool IsRunButton() const;
    void InitCamera() {}
    void RunToRoulette(int) {}
    float ShowBoard() const { return 0.0f; }
    float ShowInitBoard() const { return 0.0f; }
    float HideBoard() const { return 0.5f; }

    void PushDataBoard(int type);
    void InitBoardData();
    void SetEnableButton();
    void RenewalTopMenu();
    // The history record of a prize won now: "yyyy.MM.dd  hh:mmtt" in local time.
    static std::string HistoryTime();

private:
    void SendGamebleStart();
    void PlayWheelClip(int index);
    void PlayBoth(int index);
    // The guarded buttons: ready, no routine, no spin request out.
    bool Idle() const;
    std::vector<const Row*>& BoardList(int type);
    void ShowRemain(int coins, const char* sprite);

    engine::Routine SendGambleStartRoutine();
    engine::Routine ResultRoutine();
    engine::Routine ChangeBoardRoutine(int board);
    engine::Routine EndSetBoardRoutine(bool endSet);
    engine::Routine SendHistoryRoutine();
};

}  // namespace quor
