/*
 * Runs the lobby against a fake game server and checks which requests its buttons and expiring
 * keys send, how often, and what an answer changes. Tests set keys or the game type, press a
 * button and pump until the server has received the packet. Where a test expects no further
 * packet, it settles for a while first, so that a surplus one would have time to arrive.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "core/config.h"
#include "data/real_time.h"
#include "net/net_manager.h"
#include "online_lobby_fixture.h"
#include "proto/msg_catalogue.h"
#include "proto/net_util.h"
#include "support/fake_game_peer.h"
#include "support/online_client.h"

namespace lobbytest {
namespace {

using Bytes = std::vector<std::uint8_t>;
using quor::DungeonTicketData;
using quor::eDungeonTicketState;
using quor::PacketType;
using testsupport::FakeGamePeer;
using P = quor::UIParameter::EParamType;

constexpr int32_t C(PacketType t) { return static_cast<int32_t>(t); }

class OnlineLobbyTest : public OnlineLobbyFixture {
protected:
    std::string Loop(const std::string& child) { return std::string(kCC) + "/LoopKeyPopup/Main/" + child; }
    // The ASSERT leaves only this helper when it fails; the calling test carries on and then fails
    // at its own wait.
    void Confirm() {
        lobby->ShowUI("LoopKeyPopup", 0.0f);
        RunSeconds(0.3);
        ASSERT_TRUE(ui.Press(Loop("OKBtn")));
    }
};

TEST_F(OnlineLobbyTest, ExpiredKeysAreRefreshedOnceWithinTheThrottle) {
    const double t0 = quor::RealTimeSinceStartup();
    ASSERT_LT(t0, 4.0);  // the first request may go out once 5 s of the run have passed
    auto key = [&](double at) {
        DungeonTicketData k("2024-03-15 10:00", 0, eDungeonTicketState::Use);
        // The expiry is overwritten with an absolute time since startup, so the time spent on
        // setting up the lobby does not shift the schedule.
        k.get_expire_time_startup = static_cast<float>(at);
        return k;
    };
    // The first key triggers a request, the second falls inside the throttle window, the third
    // comes after it, and the last never expires during the test.
    Char().DungeonTicket = {key(5.5), key(8.0), key(12.0), key(3600.0)};
    Char().DungeonTicketCount_Free = 4;
    RunSeconds(6.0 - t0);
    ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD));
    EXPECT_EQ(Params().Get<quor::eVariableSendTime>(P::Variable_Item),
              quor::eVariableSendTime::RefreshTicket);
    // The second key expires 2.5 s after the request: only marked and redrawn.
    Settle(8.5 - quor::RealTimeSinceStartup());
    EXPECT_EQ(ReceivedOf(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD).size(), 1u);
    // Usable keys are sorted to the front: the keys for 12 s and 3600 s come first, and the two
    // expired ones follow.
    EXPECT_EQ(Char().DungeonTicket[0].get_expire_time_startup, 12.0f);
    EXPECT_EQ(Char().DungeonTicket[1].ticket_state, eDungeonTicketState::Use);
    EXPECT_EQ(Char().DungeonTicket[2].ticket_state, eDungeonTicketState::Expires);
    // The third expires after the window: a new request.
    RunSeconds(12.5 - quor::RealTimeSinceStartup());
    ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD, 2));
    // Leaves time for a third request to show up before the total is checked.
    Settle(0.5);
    EXPECT_EQ(ReceivedOf(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD).size(), 2u);
}

TEST_F(OnlineLobbyTest, FirstRunEntersTheStageByTheEnterRequestAndItsAnswer) {
    Char().DungeonTicketCount_Free = 3;
    auto answer = quor::NetUtil::NewMessage<quor::MSG_E_S_ANS_DUNGEON_ENTER>();
    answer.btResult = 1;
    answer.btStageGrade = 2;
    answer.nMonLevel = 12;
    auto frame = quor::NetUtil::BuildFrame(answer);
    ASSERT_TRUE(frame.has_value());
    // The answer is prepared before the button is pressed, so it is ready when the request comes
    // in.
    game.Answer(C(PacketType::E_C_REQ_DUNGEON_ENTER), {*frame});

    Params().SetParameter(P::Select_StageLevel, 1);
    Confirm();
    ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_DUNGEON_ENTER));
    auto req = quor::NetUtil::PtrToStructure<quor::MSG_E_C_REQ_DUNGEON_ENTER>(
        ReceivedOf(PacketType::E_C_REQ_DUNGEON_ENTER).at(0));
    ASSERT_TRUE(req.has_value());
    // The packet counts grades from 1, the stored level from 0: level 1 is sent as grade 2.
    EXPECT_EQ(req->btDungeonGrade, 2);
    EXPECT_EQ(Params().GetAsInt(P::LoopNum), 1);
    ASSERT_TRUE(Pump([&] { return world().scenes().ActiveSceneName() == "stage02" && !App().IsLoading(); }));
    EXPECT_EQ(App().SceneType(), quor::SCENETYPE::GAME);
    EXPECT_EQ(Params().GetAsInt(P::Select_StageLevel), 1);
    EXPECT_EQ(Params().GetAsInt(P::LoopIndex), 1);
}

// With no level chosen, the grade is sent as 255 instead of a level plus one.
TEST_F(OnlineLobbyTest, EnterRequestWithoutAChosenStageSendsTheNoneGrade) {
    Char().DungeonTicketCount_Free = 1;
    Confirm();
    ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_DUNGEON_ENTER));
    auto req = quor::NetUtil::PtrToStructure<quor::MSG_E_C_REQ_DUNGEON_ENTER>(
        ReceivedOf(PacketType::E_C_REQ_DUNGEON_ENTER).at(0));
    ASSERT_TRUE(req.has_value());
    EXPECT_EQ(req->btDungeonGrade, 255);
    EXPECT_TRUE(Active(kPanel));  // online, the panel stays until the answer
}

TEST_F(OnlineLobbyTest, TowerRunSendsTheTowerEnterRequest) {
    App().ConfigData()->GameType = quor::eGameType::DivazudeDevud;
    Char().DungeonTicketCount_Pay = 2;
    Confirm();
    ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_ENTER));
    // No answer is prepared here, so the run has not started and LoopIndex is still 0.
    EXPECT_EQ(Params().GetAsInt(P::LoopIndex), 0);
    EXPECT_EQ(Params().GetAsInt(P::LoopNum), 1);
    EXPECT_TRUE(ReceivedOf(PacketType::E_C_REQ_DUNGEON_ENTER).empty());
}

TEST_F(OnlineLobbyTest, RankingIsAskedAgainWhileItsPopupIsOpen) {
    App().ConfigData()->GameType = quor::eGameType::DivazudeDevud;
    const std::string btn = std::string(kPanel) + "/RB/Root/RankingBtn";
    ASSERT_TRUE(ui.Press(btn));
    RunSeconds(0.3);
    // The second press comes while the popup is open. It has to send another request and leave the
    // popup open, not close it.
    ASSERT_TRUE(ui.Press(btn));
    ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_INFINITE_TOWER_RANKING_INFO, 2));
    EXPECT_TRUE(lobby->IsActiveUI("RankingPopup"));
}

TEST_F(OnlineLobbyTest, BackLeavesTheGameServerOnce) {
    const std::string back = std::string(kPanel) + "/LT/Root/BackBtn";
    ASSERT_TRUE(ui.Press(back));
    // Pressed again at once, before the first exit has been dealt with; only one exit request may
    // go out.
    ASSERT_TRUE(ui.Press(back));
    ASSERT_TRUE(PumpUntilReceived(PacketType::E_C_REQ_EXIT));
    Settle(0.2);
    EXPECT_EQ(ReceivedOf(PacketType::E_C_REQ_EXIT).size(), 1u);
    EXPECT_EQ(Params().GetAsInt(P::Select_AccountSlot), -1);
}

}  // namespace
}  // namespace lobbytest
