#include "support/online_client.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "net/net_manager.h"

namespace testsupport {

bool OnlineClient::Pump(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        frame_();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

std::vector<Bytes> OnlineClient::ReceivedOf(const FakeGamePeer& peer, quor::PacketType code) {
    std::vector<Bytes> out;
    for (auto& f : peer.Received())
        if (FakeGamePeer::CodeOf(f) == static_cast<int32_t>(code)) out.push_back(f);
    return out;
}

bool OnlineClient::PumpUntilReceived(const FakeGamePeer& peer, quor::PacketType code, std::size_t count) {
    return Pump([&] { return ReceivedOf(peer, code).size() >= count; });
}

void OnlineClient::ConnectMain() {
    auto* net = quor::NetManager::Instance();
    net->ConnectToMainServer(main.Host(), main.Port());
    ASSERT_TRUE(net->isMainClientSocket());
}

void OnlineClient::ConnectGame(const std::string& account, const std::string& character) {
    auto* net = quor::NetManager::Instance();
    net->ConnectToGameServer(game.Host(), game.Port(), account, character);
    ASSERT_TRUE(Pump([&] { return net->isGameClientSocket(); }));
}

void OnlineClient::StopServers(quor::NetManager* net) {
    if (!net) return;
    net->ForceStopGameServer();
    net->ForceStopMainServer();
}

}  // namespace testsupport
