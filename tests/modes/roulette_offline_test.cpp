// The roulette screen offline, from the lobby's Roulette button: spins drawn on the device.

#include <string>

#include <gtest/gtest.h>

#include "core/ui/ui_parameter.h"
#include "core/ui/ui_yes_no_popup.h"
#include "data/char_data.h"
#include "engine/random.h"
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

}  // namespace
}  // namespace roulettetest
