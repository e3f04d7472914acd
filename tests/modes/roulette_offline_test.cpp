// The roulette screen offline, from the lobby's Roulette button: spins drawn on the device.

#include <string>

#include <gtest/gtest.h>

#include "core/ui/ui_parameter.h"
#include "core/ui/ui_yes_no_popup.h"
#include "data/char_data.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/ui/texture.h"
#include "modes/reward_info.h"
#include "roulette_fixture.h"

namespace roulettetest {
namespace {

using P = quor::UIParameter::EParamType;
using quor::GWheel;

class RouletteOfflineTest : public RouletteFixture {};

TEST_F(RouletteOfflineTest, EachSpinCostsOneCoinStopsOnItsSlotAndOpensOnePopup) {
    // Two local draws (no prompt), neither on the stage board's "Hidden" slot (13).
    engine::SeedDefaultRandom(SeedWhere([](engine::Random& r) {
        for (int spin = 0; spin < 2; ++spin)
            if (r.Range(0, 100) <= 9 || r.Range(0, 16) == 13) return false;
        return true;
    }));
    OpenRoulette();
    Char().CoinStage = 3;
    EXPECT_EQ(roulette->BoardType, 0);
    for (int spin = 1; spin <= 2; ++spin) {
        SCOPED_TRACE(spin);
        ASSERT_TRUE(Press("B/Root/RunBtn"));
        // The coin goes at once, before the wheel has stopped.
        EXPECT_EQ(Char().CoinStage, 3 - spin);
        EXPECT_EQ(Text(std::string(kRoulette) + "/Remain/RemainLabel"), std::to_string(3 - spin));
        EXPECT_FALSE(roulette->IsRunButton());
        const int slot = Char().StageResultList.back();
        const int id = roulette->ExploreRewardList[static_cast<std::size_t>(slot)]->ID;
        ASSERT_TRUE(UntilResult());
        EXPECT_NEAR(GWheel::CorrectAngle(Wheel().m_fCurrentAngle), GWheel::TargetAngle(slot), 1e-3);
        ASSERT_EQ(roulette->HistoryRewardList.size(), static_cast<std::size_t>(spin));
        EXPECT_EQ(roulette->HistoryRewardList.back()->rewardBoardId_, id);
        EXPECT_EQ(roulette->HistoryRewardList.back()->dateTimeString_, "2024.03.15  02:05PM");
        EXPECT_EQ(Text(std::string(kResult) + "/Main/Text"),
                  "won " + roulette->ExploreRewardList[slot]->Text);
        // The wheel stands still and the arrow waits for the end-set: no new spin yet.
        EXPECT_FALSE(roulette->IsRunButton());
        ASSERT_TRUE(ui.Press(std::string(kResult) + "/Main/OKBtn"));
        ASSERT_TRUE(Until([this] { return Ready(); }));
        EXPECT_FALSE(lobby->IsActiveUI("RouletteResultPopup"));
    }
    EXPECT_EQ(Char().CoinStage, 1);
}

TEST_F(RouletteOfflineTest, OneSpinInTenAsksFirstAndCancelSpendsNothing) {
    // Two prompts, then a local draw off the "Hidden" slot.
    engine::SeedDefaultRandom(SeedWhere([](engine::Random& r) {
        return r.Range(0, 100) <= 9 && r.Range(0, 100) <= 9 && r.Range(0, 16) != 13;
    }));
    OpenRoulette();
    Char().CoinStage = 2;
    const std::string yesNo = std::string(kManager) + "/YesNoPopup";
    ASSERT_TRUE(Press("B/Root/RunBtn"));
    ASSERT_TRUE(Until([&] { return lobby->IsActiveUI("YesNoPopup"); }));
    EXPECT_EQ(Text(yesNo + "/Text"), "t5001");
    ASSERT_TRUE(ui.Press(yesNo + "/BtnCancel"));
    ASSERT_TRUE(Until([&] { return Ready() && !lobby->IsActiveUI("YesNoPopup"); }));
    EXPECT_EQ(Char().CoinStage, 2);
    EXPECT_EQ(Arrow().STATE(), quor::WheelArrow::State::Ready);

    ASSERT_TRUE(Press("B/Root/RunBtn"));
    ASSERT_TRUE(Until([&] { return lobby->IsActiveUI("YesNoPopup"); }));
    ASSERT_TRUE(ui.Press(yesNo + "/BtnOK"));
    EXPECT_EQ(Char().CoinStage, 1);
    ASSERT_TRUE(UntilResult());
    EXPECT_EQ(roulette->HistoryRewardList.size(), 1u);
}

TEST_F(RouletteOfflineTest, AHiddenSlotSpinsTheHiddenBoardOnceAndEndsOnTheRaidBoard) {
    // A local draw on the stage board's "Hidden" slot (13), then the hidden prize.
    engine::SeedDefaultRandom(SeedWhere([](engine::Random& r) {
        return r.Range(0, 100) > 9 && r.Range(0, 16) == 13 && r.Range(0, 16) == 4;
    }));
    OpenRoulette();
    Char().CoinStage = 1;
    Char().CoinRaid = 5;
    ASSERT_TRUE(Press("B/Root/RunBtn"));
    EXPECT_EQ(Params().GetAsInt(P::Hidden_TableID), 205);
    EXPECT_EQ(Params().GetAsInt(P::Reward_TableID), 14);
    EXPECT_TRUE(Wheel().bHiddenSelected);
    // The first spin ends on "Hidden": the hidden board opens and spins by itself, for no coin.
    ASSERT_TRUE(Until([&] { return roulette->BoardType == 2; }, 300));
    EXPECT_FALSE(lobby->IsActiveUI("RouletteResultPopup"));
    EXPECT_TRUE(roulette->HistoryRewardList.empty());
    ASSERT_TRUE(Until([&] { return Arrow().STATE() == quor::WheelArrow::State::InsertCoin; }, 60));
    EXPECT_EQ(Wheel().TargetNumber(), 4);
    ASSERT_TRUE(UntilResult());
    EXPECT_NEAR(GWheel::CorrectAngle(Wheel().m_fCurrentAngle), GWheel::TargetAngle(4), 1e-3);
    EXPECT_EQ(Char().CoinStage, 0);
    EXPECT_EQ(Char().CoinRaid, 5);
    // The popup shows the hidden board's prize, not the spin's "Hidden" row.
    EXPECT_EQ(Text(std::string(kResult) + "/Main/Text"), "won Mix Book II");
    ASSERT_EQ(roulette->HistoryRewardList.size(), 1u);
    EXPECT_EQ(roulette->HistoryRewardList[0]->rewardBoardId_, 205);

    // OK leaves the hidden board for the raid board (also when the spin began on the stage
    // board); the arrow's end-set follows the board's closing clip, and the screen is ready.
    ASSERT_TRUE(ui.Press(std::string(kResult) + "/Main/OKBtn"));
    EXPECT_EQ(roulette->BoardType, 1);
    ASSERT_TRUE(Until([&] { return Ready(); }, 120));
    EXPECT_EQ(Text(std::string(kRoulette) + "/Remain/RemainLabel"), "5");
    EXPECT_EQ(wheel->BOARDTYPE(), 1);

    // Its history row shows the raid coin.
    ASSERT_TRUE(Press("B/Root/HistoryBtn"));
    ASSERT_TRUE(Until([&] { return lobby->IsActiveUI("RouletteHistoryPopup"); }));
    engine::Object* coin = ui.Find(std::string(kHistory) + "/Main/List/0/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetComponent<engine::ui::Texture>()->TextureName(), "UI/Icon/Roulette/coin02.png");
    EXPECT_EQ(Text(std::string(kHistory) + "/Main/List/0/Name"), "Mix Book II");
    EXPECT_EQ(Text(std::string(kHistory) + "/Main/List/0/Date"), "2024.03.15  02:05PM");
}

TEST_F(RouletteOfflineTest, WithoutCoinsTheBoardSaysWhichCoinIsMissing) {
    OpenRoulette();
    Char().CoinStage = 0;
    Char().CoinRaid = 0;
    const std::string info = std::string(kManager) + "/InformationPopup";
    ASSERT_TRUE(Press("B/Root/RunBtn"));
    ASSERT_TRUE(Until([&] { return lobby->IsActiveUI("InformationPopup"); }));
    EXPECT_EQ(Text(info + "/Text"), "no t5002");
    EXPECT_EQ(Params().GetAsInt(P::Reward_TableID), -1);
    EXPECT_EQ(Arrow().STATE(), quor::WheelArrow::State::Ready);
    ASSERT_TRUE(ui.Press(info + "/BtnOK"));
    ASSERT_TRUE(Until([&] { return Ready(); }));

    ASSERT_TRUE(Press("B/Root/RaidBtn"));
    ASSERT_TRUE(Until([&] { return roulette->BoardType == 1 && Ready(); }));
    ASSERT_TRUE(Press("B/Root/RunBtn"));
    ASSERT_TRUE(Until([&] { return lobby->IsActiveUI("InformationPopup"); }));
    EXPECT_EQ(Text(info + "/Text"), "no t5003");
    EXPECT_EQ(Char().CoinRaid, 0);
}

TEST_F(RouletteOfflineTest, BackShowsTheMainPanelHalfASecondLater) {
    OpenRoulette();
    ASSERT_TRUE(Press("LT/Root/BackBtn"));
    RunSeconds(0.4);
    EXPECT_FALSE(Active(kRoulette));
    EXPECT_FALSE(lobby->IsActiveUI("LobbyMainPanel"));
    EXPECT_FALSE(wheel->object().ActiveSelf());
    RunSeconds(0.2);
    EXPECT_TRUE(Active(kPanel));
}

// A local draw with nothing to draw from spins nothing and keeps the coin.
TEST_F(RouletteOfflineTest, ALocalDrawOnAnEmptyBoardOrHiddenBoardSpendsNothing) {
    engine::SeedDefaultRandom(SeedWhere([](engine::Random& r) { return r.Range(0, 16) == 13; }));
    OpenRoulette();
    Char().CoinStage = 4;
    // The stage board's "Hidden" slot with no hidden board to draw its prize from.
    roulette->HiddenList.clear();
    roulette->RecieveGambleData(0, true);
    EXPECT_EQ(Char().CoinStage, 4);
    EXPECT_TRUE(Char().StageResultList.empty());
    // No rows on the stage board at all.
    roulette->ExploreRewardList.clear();
    roulette->RecieveGambleData(0, true);
    EXPECT_EQ(Char().CoinStage, 4);
    RunSeconds(0.5);
    EXPECT_EQ(Arrow().STATE(), quor::WheelArrow::State::Ready);
    EXPECT_TRUE(Ready());
}

// A result of the stage board's "Hidden" row handed to the screen (not drawn by it) draws the
// hidden prize offline, with the hidden-prize sound; online the server decides it (see the online
// tests).
TEST_F(RouletteOfflineTest, AGivenResultOnAHiddenRowDrawsTheHiddenPrizeOffline) {
    OpenRoulette();
    Char().CoinStage = 2;
    roulette->RecieveGambleData(14, false);
    const auto hidden = Params().GetAsInt(P::Hidden_TableID);
    ASSERT_TRUE(hidden.has_value());
    EXPECT_EQ(roulette->GetCoinModeByID(*hidden), 2);
    EXPECT_TRUE(Wheel().bHiddenSelected);
    EXPECT_EQ(Wheel().TargetNumber(), 13);
    EXPECT_EQ(Char().CoinStage, 1);
}

// The explore button changes to the stage board only from another board: on the stage board
// (where the screen switches the button off) its handler starts nothing.
TEST_F(RouletteOfflineTest, TheExploreButtonActsOnlyOffTheStageBoard) {
    OpenRoulette();
    ASSERT_EQ(roulette->BoardType, 0);
    roulette->OnClickExploreBtn();
    Frame();
    EXPECT_FALSE(roulette->bRoutine);
    EXPECT_TRUE(Ready());
    ASSERT_TRUE(Press("B/Root/RaidBtn"));
    ASSERT_TRUE(Until([&] { return roulette->BoardType == 1 && Ready(); }));
    roulette->OnClickExploreBtn();
    Frame();
    EXPECT_TRUE(roulette->bRoutine);
    ASSERT_TRUE(Until([&] { return roulette->BoardType == 0 && Ready(); }));
}

TEST_F(RouletteOfflineTest, TheTowerGameTypeUsesTheRaidBoardAndItsOwnClips) {
    config.GameType = quor::eGameType::DivazudeDevud;
    App().ConfigData()->GameType = quor::eGameType::DivazudeDevud;
    OpenRoulette();
    EXPECT_EQ(roulette->BoardType, 1);
    EXPECT_EQ(wheel->BOARDTYPE(), 1);
    for (const char* hidden : {"B/Root/ExploreBtn", "B/Root/RaidBtn", "Top/Root/StageCoin"})
        EXPECT_FALSE(Active(std::string(kRoulette) + "/" + hidden)) << hidden;
    // The wheel opened with clip 7 and goes back with clip 8.
    auto* clips = roulette->ruletteWheelAnim_.Get();
    ASSERT_TRUE(Press("LT/Root/BackBtn"));
    EXPECT_EQ(clips->CurrentClip(), roulette->rouletteWhellAnimList[8]);
}

}  // namespace
}  // namespace roulettetest
