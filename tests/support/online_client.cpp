/*
 * Drives the client's connection manager against the fake main and game servers, and builds the
 * enter and finish answers a test can send back. Waiting comes in two forms: Pump runs client
 * frames between its checks, while AwaitAnswerQueued only sleeps, so a queued answer stays
 * unhandled. The connect methods note the peer's accepted count, connect, and then wait for that
 * count to rise by one.
 */
#include "support/online_client.h"

#include <array>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "data/game_info.h"
#include "data/item_types.h"
#include "data/zyr_online_data_table.h"
#include "net/net_manager.h"
#include "proto/msg_game.h"
#include "proto/net_util.h"

namespace testsupport {

bool OnlineClient::Pump(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        frame_();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more check after the deadline, since the condition may have come true during the last
    // frame or sleep.
    return done();
}

std::vector<Bytes> OnlineClient::ReceivedOf(const FakeGamePeer& peer, quor::PacketType code) {
    std::vector<Bytes> out;
    for (auto& f : peer.Received())
        if (FakeGamePeer::CodeOf(f) == static_cast<int32_t>(code)) out.push_back(f);
    return out;
}

// `count` is a total over all the peer has received, not the number of new frames: with two such
// frames already there, waiting for the next one takes a count of 3.
bool OnlineClient::PumpUntilReceived(const FakeGamePeer& peer, quor::PacketType code, std::size_t count) {
    return Pump([&] { return ReceivedOf(peer, code).size() >= count; });
}

bool OnlineClient::AwaitAnswerQueued(const FakeGamePeer& peer, quor::PacketType code, std::size_t count) {
    // Looked up once and without creating the manager, so if there is none yet the wait runs its
    // full 10 s and returns false.
    const auto* net = quor::NetManager::InstanceIfExists();
    auto done = [&] { return net && ReceivedOf(peer, code).size() >= count && net->GameQueueSize() > 0; };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

void OnlineClient::ConnectMain() {
    auto* net = quor::NetManager::Instance();
    // Read before connecting, so the wait below is for this connection and not an earlier one:
    // with 2 accepted so far it waits for 3. A failed ASSERT_TRUE leaves only this method; the
    // calling test goes on unless it checks for the failure.
    const std::size_t accepted = main.Accepted();
    net->ConnectToMainServer(main.Host(), main.Port());
    ASSERT_TRUE(net->isMainClientSocket());
    // As for the game server: a frame sent before the peer has taken the connection is lost.
    ASSERT_TRUE(main.WaitAccepted(accepted + 1, std::chrono::seconds(10)));
}

void OnlineClient::ConnectGame(const std::string& account, const std::string& character) {
    auto* net = quor::NetManager::Instance();
    const std::size_t accepted = game.Accepted();
    net->ConnectToGameServer(game.Host(), game.Port(), account, character);
    // The game connection is given frames to come up, whereas ConnectMain expects its socket as
    // soon as the connect call returns.
    ASSERT_TRUE(Pump([&] { return net->isGameClientSocket(); }));
    // The client's connect can complete before the peer's thread has taken the connection, and
    // a frame the test sends before then has no client to go to.
    ASSERT_TRUE(game.WaitAccepted(accepted + 1, std::chrono::seconds(10)));
}

void OnlineClient::StopServers(quor::NetManager* net) {
    if (!net) return;
    net->ForceStopGameServer();
    net->ForceStopMainServer();
}

namespace {

// An enter answer (result 1) with the monster strength of the data set's MonsterStat row `statId`;
// empty when there is no such row.
template <class Answer>
std::vector<Bytes> EnterAnswer(Answer answer, int statId) {
    // Each lookup passes a null on, so no game info, no table and no such row all end in the same
    // empty result.
    const quor::GameInfo* info = quor::GameInfo::InstanceIfExists();
    const quor::ZyrOnlineDataTable* zyr = info ? info->ZyrOnlineData() : nullptr;
    const auto* stat = zyr ? zyr->FindMonsterStat(statId) : nullptr;
    if (!stat) return {};
    using Value = decltype(answer.nMonHP);
    answer.btResult = 1;
    // Every strength value is cast to the type of nMonHP, so one template serves both answer
    // types.
    answer.nMonLevel = static_cast<Value>(stat->Level);
    answer.nMonHP = static_cast<Value>(stat->HP);
    answer.nDamageMin = static_cast<Value>(stat->damagemin);
    answer.nDamageMax = static_cast<Value>(stat->damagemax);
    answer.nDefense = static_cast<Value>(stat->defence);
    answer.nAttackRating = static_cast<Value>(stat->attackrating);
    answer.nSuccessfulBlocking = static_cast<Value>(stat->successfulbloking);
    auto frame = quor::NetUtil::BuildFrame(answer);
    if (!frame) return {};
    return {std::move(*frame)};
}

}  // namespace

std::vector<Bytes> OnlineClient::DungeonEnterAnswer(std::uint8_t grade, int statId) {
    auto answer = quor::NetUtil::NewMessage<quor::MSG_E_S_ANS_DUNGEON_ENTER>();
    answer.btStageGrade = grade;
    return EnterAnswer(answer, statId);
}

std::vector<Bytes> OnlineClient::TowerEnterAnswer(std::uint16_t floor, int statId) {
    auto answer = quor::NetUtil::NewMessage<quor::MSG_E_S_ANS_INFINITE_TOWER_STAGE_ENTER>();
    answer.wStageIndex = answer.wTableStageIndex = floor;
    return EnterAnswer(answer, statId);
}

Bytes OnlineClient::TowerFinishAnswer(std::uint8_t result) {
    auto a = quor::NetUtil::NewMessage<quor::MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH>();
    a.btResult = result;
    a.nGetExp = 50;
    a.dwGetPoint = 10;
    a.dwTotalPoint = 1010;
    // The array has a fixed length of three, so the missing reward is written out as item number
    // -1 with count 0.
    std::array<quor::DivazudeDevudRewardItemInfo, 3> more{};
    more[0] = {quor::GetItemNum(17, 4), 2};
    more[1] = {quor::GetItemNum(17, 6), 1};
    more[2] = {-1, 0};
    auto frame = quor::NetUtil::BuildFrame(a, more);
    // EXPECT_TRUE records the failure but carries on, so the return below still has to cope with a
    // missing frame.
    EXPECT_TRUE(frame.has_value());
    return frame ? std::move(*frame) : Bytes{};
}

}  // namespace testsupport
