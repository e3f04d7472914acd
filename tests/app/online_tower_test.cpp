// Tower floors fought online on the real client: the game server (a loopback fake peer) answers
// each tower enter with the monster strength of the data set's MonsterStat row 3, the player's
// character is played automatically, and every floor of a series ends: its finish (10037)
// goes to the server, the server's answer (10038) shows the result, and a won floor's reward is
// picked (10039) before the next floor is entered (10035); the last floor of the series waits.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/battle_area_manager.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "core/ui/ui_parameter.h"
#include "data/class_type.h"
#include "data/game_info.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "net/net_manager.h"
#include "proto/msg_game.h"
#include "proto/packet_type.h"
#include "support/auto_play_hand_over.h"
#include "support/composed_client.h"
#include "support/online_client.h"
#include "support/ui_driver.h"
#include "support/wire_frames.h"

namespace {

using P = quor::UIParameter::EParamType;
using quor::PacketType;
using testsupport::FrameOf;
using testsupport::Msg;
using testsupport::Read;
using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t C(PacketType t) { return static_cast<std::int32_t>(t); }

class OnlineTower : public ::testing::Test, protected testsupport::OnlineClient {
protected:
    OnlineTower() : OnlineClient([this] { Frame(); }), client("online-tower", Options()) {}
    ~OnlineTower() override { StopServers(quor::NetManager::InstanceIfExists()); }

    quor::AppOptions Options() const {
        return testsupport::ComposedClient::OnlineOptions(main.Host(), main.Port());
    }
    engine::World& world() { return client.app().world(); }

    // One frame, the player's character played automatically once it is there.
    void Frame() {
        client.RunFrames(1);
        autoPlay.Step(world());
    }
    // Frames until `done` holds: at most `frames` of them and `seconds` of wall time, within the
    // test's two minutes of wall time.
    bool Until(const std::function<bool()>& done, int frames, int seconds) {
        const auto until =
            std::min(std::chrono::steady_clock::now() + std::chrono::seconds(seconds), deadline);
        for (int i = 0; i < frames && std::chrono::steady_clock::now() < until; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    std::size_t Received(PacketType code) { return ReceivedOf(game, code).size(); }

    testsupport::ComposedClient client;
    testsupport::UiDriver ui{client.app().world()};
    testsupport::AutoPlayHandOver autoPlay;
    const std::chrono::steady_clock::time_point deadline =
        std::chrono::steady_clock::now() + std::chrono::minutes(2);
};

// A series of `floors` floors, left as the repeat count leaves it on OK (no run started yet): each
// tower scene load counts one run, so the floors follow one another while runs are left and the
// last one's result waits on its second view for OK, which goes back to the lobby.
class OnlineTowerSeries : public OnlineTower, public ::testing::WithParamInterface<int> {};

TEST_P(OnlineTowerSeries, EveryFloorFoughtByTheAutomaticPlayEndsAndPicksItsRewardThenTheLastWaitsForOk) {
    const int floors = GetParam();
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    quor::AppMgr* app = quor::AppMgr::Instance();
    app->ConfigData()->GameType = quor::eGameType::DivazudeDevud;
    quor::GameInfo* info = quor::GameInfo::Instance();
    ASSERT_TRUE(info->TestAccountCharData(quor::eCLASS_TYPE::CLASS_Warrior));
    ConnectGame();
    ASSERT_FALSE(HasFatalFailure());

    // The server: each floor's enter with row 3's strength, each finish answered as the client
    // reports it (a won floor with two rewards), the item info with no key records.
    std::uint16_t floor = 0;
    ASSERT_FALSE(TowerEnterAnswer(1, 3).empty());
    game.OnCode(C(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_ENTER),
                [&](std::span<const std::uint8_t>) { return TowerEnterAnswer(++floor, 3); });
    game.OnCode(C(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_FINISH), [](std::span<const std::uint8_t> f) {
        const auto req = Read<quor::MSG_E_C_REQ_INFINITE_TOWER_STAGE_FINISH>(Bytes(f.begin(), f.end()));
        return std::vector<Bytes>{TowerFinishAnswer(req.btResult == 1 ? 1 : 0)};
    });
    game.OnCode(C(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD), [](std::span<const std::uint8_t>) {
        auto a = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>();
        a.btResult = 0;
        return std::vector<Bytes>{FrameOf(a)};
    });

    // The repeat count's OK: no run started yet (the first floor's load counts the first), then the
    // first enter. The player's character does not die, so each floor is decided by its kills: one
    // whose battle stalls never sends its finish.
    auto& params = quor::UIParameter::Instance();
    params.SetParameter(P::LoopNum, floors);
    params.SetParameter(P::LoopIndex, 0);
    app->ConfigData()->NeverDieMode = true;
    ASSERT_TRUE(quor::NetManager::Instance()->Send_E_C_REQ_INFINITE_TOWER_STAGE_ENTER());
    constexpr int kFloorFrames = 30 * 60 * 6;  // six minutes of game time a floor, at most
    // The peer counts on its own thread, possibly a few frames late: the counts are waited for as
    // totals of the series, never as the growth since a count read after the fact.
    auto received = [&](PacketType code, std::size_t total) {
        return Until([&] { return Received(code) >= total; }, 1 << 30, 20);
    };
    for (int k = 0; k < floors; ++k) {
        SCOPED_TRACE(testing::Message() << "floor " << k + 1 << " of " << floors);
        const auto n = static_cast<std::size_t>(k + 1);
        ASSERT_TRUE(Until(
            [&] {
                const auto* m = quor::BattleAreaManager::Current();
                return !app->IsLoading() && m &&
                       m->battleState == quor::BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START;
            },
            1 << 30, 20));
        EXPECT_EQ(world().scenes().ActiveSceneName().rfind("tower0", 0), 0u);
        EXPECT_EQ(params.GetAsInt(P::LoopIndex), k + 1) << "one run counted per floor";
        // The battle, bounded in game time; then its finish on the wire.
        auto finished = [&] {
            const quor::BattleAreaManager* m = quor::BattleAreaManager::Current();
            return m && std::any_of(m->EventLog().begin(), m->EventLog().end(), [](const std::string& e) {
                       return e.find(" tower finish ") != std::string::npos;
                   });
        };
        const bool ended = Until(finished, kFloorFrames, 60);
        const quor::BattleAreaManager* m = quor::BattleAreaManager::Current();
        std::string log;
        if (m)
            for (const auto& e : m->EventLog()) log += e + "\n";
        ASSERT_TRUE(ended) << "the floor did not end (scene " << world().scenes().ActiveSceneName() << "):\n"
                           << log;
        ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_INFINITE_TOWER_STAGE_FINISH, n));
        const auto sent = Read<quor::MSG_E_C_REQ_INFINITE_TOWER_STAGE_FINISH>(
            ReceivedOf(game, PacketType::E_C_REQ_INFINITE_TOWER_STAGE_FINISH).back());
        EXPECT_EQ(sent.btResult, 1) << log;
        // The answer (10038) shows the result with its rewards on the reel; the won floor's reward
        // is picked from them by itself.
        ASSERT_TRUE(received(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_REWARD, n));
        if (k + 1 == floors) break;
        // The next floor through the item info and the tower enter.
        ASSERT_TRUE(received(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_ENTER, n + 1))
            << testing::PrintToString(game.ReceivedCodes()) << " loop "
            << params.GetAsInt(P::LoopIndex).value_or(-1) << " of "
            << params.GetAsInt(P::LoopNum).value_or(-1);
    }
    ASSERT_FALSE(HasFatalFailure());
    // No run left: the last result moves on to its second view and stays there, asking for nothing.
    const auto all = static_cast<std::size_t>(floors);
    const std::size_t itemInfos = Received(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD);
    const std::string result = "UI Root/DivazudeDevudGameEffectUIManager/GameZyrQira3RewardPopup";
    const std::string ok = result + "/WinUI/Result2/OKBtn";
    ASSERT_TRUE(Until([&] { return ui.IsActive(ok); }, 30 * 10, 20));
    Until([] { return false; }, 30 * 10, 20);  // ten more seconds of game time
    EXPECT_EQ(Received(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_ENTER), all);
    EXPECT_EQ(Received(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_FINISH), all);
    EXPECT_EQ(Received(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_REWARD), all);
    EXPECT_EQ(Received(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD), itemInfos);
    EXPECT_FALSE(app->IsLoading());
    EXPECT_EQ(params.GetAsInt(P::LoopIndex), floors);
    EXPECT_EQ(app->GET_REMAIN_LOOP_NUM(), 0);
    // OK: the item info, whose answer goes back to the lobby.
    ASSERT_TRUE(ui.Press(ok));
    ASSERT_TRUE(AwaitAnswerQueued(game, PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD, itemInfos + 1));
    EXPECT_TRUE(Until([&] { return !app->IsLoading() && world().scenes().ActiveSceneName() == "Lobby"; },
                      30 * 20, 20))
        << world().scenes().ActiveSceneName();
    EXPECT_EQ(Received(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_ENTER), all);
}

INSTANTIATE_TEST_SUITE_P(Floors, OnlineTowerSeries, ::testing::Values(3, 10));

}  // namespace
