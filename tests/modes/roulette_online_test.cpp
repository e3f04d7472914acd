// The roulette screen with the server connection on, against a loopback fake game server.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/config.h"
#include "data/char_data.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "roulette_fixture.h"
#include "support/fake_game_peer.h"
#include "support/online_client.h"
#include "support/wire_frames.h"

namespace roulettetest {
namespace {

using Bytes = std::vector<std::uint8_t>;
using quor::PacketType;
using testsupport::FrameOf;
using testsupport::Msg;
using testsupport::Read;

// Runs each test against a fake game server on loopback: SetUp connects and opens the roulette,
// the test presses a button, waits for the request to reach the server, sends an answer by hand
// and pumps frames until the screen reacts. Client and server share the test's thread of control,
// so nothing the client receives takes effect until a frame runs. Waits come in two kinds: Pump
// for what depends on the socket, Until for animation and popups that follow.
class RouletteOnlineTest : public RouletteFixture, protected testsupport::OnlineClient {
protected:
    // OnlineClient gets the lobby's Frame as its step, so waiting for network traffic also
    // advances the screen under test.
    RouletteOnlineTest() : OnlineClient([this] { Frame(); }) {
        config.ConnectServer = quor::eServerType::SocketServer;
    }
    // Runs before the base classes are destroyed, so the connection is stopped while the lobby
    // still exists. net stays null when SetUp did not get as far as fetching it.
    ~RouletteOnlineTest() override {
        if (net) net->ForceStopGameServer();
    }
    void SetUp() override {
        App().ConfigData()->ConnectServer = quor::eServerType::SocketServer;
        // The character must exist before the coins are set. OpenRoulette creates one only when
        // there is none, so the counts 3 and 4 survive into the test.
        Character();
        Char().CoinStage = 3;
        Char().CoinRaid = 4;
        net = quor::NetManager::Instance();
        ConnectGame();
        // A fatal assertion inside ConnectGame returns only from ConnectGame, so SetUp has to
        // check for it before it opens the screen without a connection.
        if (HasFatalFailure()) return;
        OpenRoulette();
    }

    // Decodes the spin requests received since the test began, oldest first. The list is not
    // cleared between spins, so a second spin is index 1 and its wait asks for a count of 2.
    std::vector<quor::MSG_E_C_REQ_GAMBLE_START> Requests() const {
        std::vector<quor::MSG_E_C_REQ_GAMBLE_START> out;
        for (const Bytes& f : ReceivedOf(game, PacketType::E_C_REQ_GAMBLE_START))
            out.push_back(Read<quor::MSG_E_C_REQ_GAMBLE_START>(f));
        return out;
    }
    // Builds a spin answer. The tests use result 1 for a prize, 3 for the prompt and 0 for a
    // refusal. The ID travels in one byte, so a value above 255 would wrap: 256 would arrive as 0.
    static Bytes Answer(int result, int id, int stageCoins, int raidCoins) {
        auto a = Msg<quor::MSG_E_S_ANS_GAMBLE_START>();
        a.btResult = static_cast<std::uint8_t>(result);
        a.btID = static_cast<std::uint8_t>(id);
        a.wRemainNormalCoin = static_cast<std::uint16_t>(stageCoins);
        a.wRemainRaidCoin = static_cast<std::uint16_t>(raidCoins);
        return FrameOf(a);
    }
    // Frames for a moment of wall time, so that anything on its way has arrived.
    void Settle() {
        // At least 50 ms in five steps, each sleep followed by a frame that can handle what came
        // in. Checks that something did not happen need this, as they have no event to wait for.
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Frame();
        }
    }

    quor::NetManager* net = nullptr;
};

TEST_F(RouletteOnlineTest, ASpinWaitsForItsAnswerAndStopsOnTheServersPrize) {
    ASSERT_TRUE(Press("B/Root/RunBtn"));
    ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_GAMBLE_START));
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].btType, 0);
    EXPECT_EQ(Requests()[0].btIgnoreCoffer, 0);
    // Waiting: a second tap, the history, the board and reload buttons do nothing.
    RunSeconds(0.3);
    // The presses themselves must succeed; it is their handlers that have to ignore the tap while
    // an answer is due.
    for (const char* button : {"B/Root/RunBtn", "B/Root/HistoryBtn", "B/Root/RaidBtn", "B/Root/InitBtn"})
        ASSERT_TRUE(Press(button));
    Settle();
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_TRUE(ReceivedOf(game, PacketType::E_C_REQ_GAMBLE_HISTORY).empty());
    EXPECT_EQ(roulette->BoardType, 0);
    EXPECT_EQ(Char().CoinStage, 3);

    // Prize 5 is slot 4 of the stage board; the server has 7 stage and 9 raid coins left.
    game.SendFrame(Answer(1, 5, 7, 9));
    ASSERT_TRUE(Pump([&] { return Arrow().STATE() != quor::WheelArrow::State::Ready; }));
    // The spin takes one coin from the local count, 3 to 2, while the server's 7 waits in
    // ReadyCoinStage. It replaces CoinStage by the time the result shows.
    EXPECT_EQ(Char().CoinStage, 2);
    EXPECT_EQ(Char().ReadyCoinStage, 7);
    ASSERT_TRUE(UntilResult());
    EXPECT_EQ(Wheel().TargetNumber(), 4);
    EXPECT_NEAR(quor::GWheel::CorrectAngle(Wheel().m_fCurrentAngle), quor::GWheel::TargetAngle(4), 1e-3);
    EXPECT_EQ(Text(std::string(kResult) + "/Main/Text"), "won Iron Ore");
    // The popup shows the server's counts.
    EXPECT_EQ(Char().CoinStage, 7);
    EXPECT_EQ(Char().CoinRaid, 9);
    ASSERT_TRUE(ui.Press(std::string(kResult) + "/Main/OKBtn"));
    ASSERT_TRUE(Until([&] { return Ready(); }));
    // Still one request after the spin: the taps made while waiting were dropped, not kept for
    // later.
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(RouletteOnlineTest, TheServersPromptAsksAgainAndARefusalSpendsNothing) {
    ASSERT_TRUE(Press("B/Root/RunBtn"));
    ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_GAMBLE_START));
    game.SendFrame(Answer(3, 0, 0, 0));
    ASSERT_TRUE(Pump([&] { return lobby->IsActiveUI("YesNoPopup"); }));
    EXPECT_EQ(Text(std::string(kManager) + "/YesNoPopup/Text"), "t5001");
    ASSERT_TRUE(ui.Press(std::string(kManager) + "/YesNoPopup/BtnOK"));
    ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_GAMBLE_START, 2));
    // The repeated request keeps the board type and differs in btIgnoreCoffer, now 1, which tells
    // the server the prompt was accepted.
    EXPECT_EQ(Requests()[1].btType, 0);
    EXPECT_EQ(Requests()[1].btIgnoreCoffer, 1);

    // A refusal: the screen is ready again, no coin spent, no spin.
    game.SendFrame(Answer(0, 0, 0, 0));
    // Waiting for the flag first makes sure the refusal has been handled before the coins and the
    // arrow are checked.
    ASSERT_TRUE(Pump([&] { return !roulette->bWaitGambleAnswer; }));
    ASSERT_TRUE(Until([&] { return Ready() && !lobby->IsActiveUI("YesNoPopup"); }));
    // The refusal carries zero for both coin counts, yet the local 3 must stay.
    EXPECT_EQ(Char().CoinStage, 3);
    EXPECT_EQ(Arrow().STATE(), quor::WheelArrow::State::Ready);
    // A third request proves that the refusal ended the wait, since a waiting screen ignores this
    // button.
    ASSERT_TRUE(Press("B/Root/RunBtn"));
    EXPECT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_GAMBLE_START, 3));
}

TEST_F(RouletteOnlineTest, APrizeTheRouletteDidNotAskForOnlyStoresTheCoins) {
    // The reward board's spin answer reaches the roulette too.
    game.SendFrame(Answer(1, 5, 11, 12));
    // The stored count is the sign that the answer was handled; the frames after it give a wrongly
    // started spin time to show.
    ASSERT_TRUE(Pump([&] { return Char().ReadyCoinStage == 11; }));
    Settle();
    EXPECT_EQ(Char().ReadyCoinRaid, 12);
    EXPECT_EQ(Char().CoinStage, 3);
    EXPECT_EQ(Arrow().STATE(), quor::WheelArrow::State::Ready);
    EXPECT_TRUE(Char().StageResultList.empty());
    EXPECT_TRUE(Ready());
}

TEST_F(RouletteOnlineTest, TheServersHistoryReplacesTheListWithoutItsEmptyRecords) {
    auto head = Msg<quor::MSG_E_S_ANS_GAMBLE_HISTORY>();
    head.btCount = 3;
    std::vector<quor::GambleHistoryInfo> records(3);
    records[0].wItemID = 101;
    // With its trailing space this date is exactly 20 characters and fills the field. The other
    // date has 19, so its last character is a NUL.
    ASSERT_TRUE(records[0].szGetTime.Set("2024.03.14  09:41AM "));
    records[1].wItemID = 0;  // an empty record
    records[2].wItemID = 205;
    ASSERT_TRUE(records[2].szGetTime.Set("2024.03.15  11:02PM"));
    game.Answer(static_cast<int32_t>(PacketType::E_C_REQ_GAMBLE_HISTORY), {FrameOf(head, records)});
    ASSERT_TRUE(Press("B/Root/HistoryBtn"));
    ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_GAMBLE_HISTORY));
    ASSERT_TRUE(Pump([&] { return lobby->IsActiveUI("RouletteHistoryPopup"); }));
    ASSERT_EQ(roulette->HistoryRewardList.size(), 2u);
    EXPECT_EQ(roulette->HistoryRewardList[0]->rewardBoardId_, 101);
    EXPECT_EQ(roulette->HistoryRewardList[1]->rewardBoardId_, 205);
    // The date as the answer's 20 characters.
    EXPECT_EQ(roulette->HistoryRewardList[0]->dateTimeString_, "2024.03.14  09:41AM ");
    // The explicit length keeps the NUL in the expected string; building it from the bare literal
    // would stop at 19 characters and not match.
    EXPECT_EQ(roulette->HistoryRewardList[1]->dateTimeString_, std::string("2024.03.15  11:02PM\0", 20));
    const std::string list = std::string(kHistory) + "/Main/List/";
    EXPECT_EQ(Text(list + "0/Name"), "Power Scroll");
    EXPECT_EQ(Text(list + "1/Name"), "Mix Book II");
    EXPECT_FALSE(Active(list + "2"));
}

// The server's prize on the stage board's "Hidden" slot: no hidden prize is drawn on the device.
TEST_F(RouletteOnlineTest, TheServersHiddenSlotDrawsNoHiddenPrizeOnTheDevice) {
    ASSERT_TRUE(Press("B/Root/RunBtn"));
    ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_GAMBLE_START));
    game.SendFrame(Answer(1, 14, 2, 4));
    ASSERT_TRUE(Pump([&] { return Arrow().STATE() != quor::WheelArrow::State::Ready; }));
    // Offline the same row 14 does set a hidden prize. Here the parameter must stay unset, as the
    // server decides that prize.
    EXPECT_FALSE(Params().GetAsInt(quor::UIParameter::EParamType::Hidden_TableID).has_value());
    EXPECT_FALSE(Wheel().bHiddenSelected);
    EXPECT_EQ(Wheel().TargetNumber(), 13);
    EXPECT_EQ(Params().GetAsInt(quor::UIParameter::EParamType::Reward_TableID), 14);
}

TEST_F(RouletteOnlineTest, AHiddenBoardPrizeLandsOnAHiddenSlotAndAnUnknownOneWhereSlot15Stops) {
    // The stage board's "Hidden" row (14) among the "Hidden" rows, drawn for the landing.
    engine::SeedDefaultRandom(SeedWhere([](engine::Random& r) { return r.Range(0, 2) == 0; }));
    ASSERT_TRUE(Press("B/Root/RunBtn"));
    ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_GAMBLE_START));
    game.SendFrame(Answer(1, 205, 2, 4));
    ASSERT_TRUE(Pump([&] { return Arrow().STATE() != quor::WheelArrow::State::Ready; }));
    EXPECT_EQ(Params().GetAsInt(quor::UIParameter::EParamType::Hidden_TableID), 205);
    EXPECT_EQ(Params().GetAsInt(quor::UIParameter::EParamType::Reward_TableID), 14);
    EXPECT_EQ(Wheel().TargetNumber(), 13);
    EXPECT_FALSE(Wheel().bHiddenSelected);
    ASSERT_TRUE(Until([&] { return roulette->BoardType == 2; }, 300));
    ASSERT_TRUE(UntilResult());
    EXPECT_EQ(Text(std::string(kResult) + "/Main/Text"), "won Mix Book II");
    ASSERT_TRUE(ui.Press(std::string(kResult) + "/Main/OKBtn"));
    ASSERT_TRUE(Until([&] { return Ready(); }, 120));
    EXPECT_EQ(roulette->BoardType, 1);

    // A prize of no row: the coin is spent and the wheel stops where slot 15 stops.
    ASSERT_TRUE(Press("B/Root/RunBtn"));
    ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_GAMBLE_START, 2));
    // The hidden spin left the screen on the raid board, so this request asks for type 1 and the
    // coin comes from CoinRaid: 4 from the last answer, less one, is 3.
    EXPECT_EQ(Requests()[1].btType, 1);
    game.SendFrame(Answer(1, 250, 2, 3));
    ASSERT_TRUE(Pump([&] { return Arrow().STATE() != quor::WheelArrow::State::Ready; }));
    EXPECT_EQ(Char().CoinRaid, 3);
    // An ID without a row is recorded as -1, not as a slot, so an entry of this list cannot be
    // used as an index unchecked.
    EXPECT_EQ(Char().RaidResultList.back(), -1);
    ASSERT_TRUE(UntilResult());
    EXPECT_NEAR(quor::GWheel::CorrectAngle(Wheel().m_fCurrentAngle), 191.25f, 1e-3);
}

}  // namespace
}  // namespace roulettetest
