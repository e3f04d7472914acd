#pragma once

// The lobby world of lobby_fixture.h with the server connection on, against a loopback fake game
// peer: the built-in Sorcerer, the lobby built, the game server connected, the main panel open.

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "lobby_fixture.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "support/fake_game_peer.h"
#include "support/online_client.h"

namespace lobbytest {

class OnlineLobbyFixture : public LobbyFixture, protected testsupport::OnlineClient {
protected:
    using Bytes = std::vector<std::uint8_t>;

    OnlineLobbyFixture() : OnlineClient([this] { Frame(); }) {
        config.ConnectServer = quor::eServerType::SocketServer;
    }
    ~OnlineLobbyFixture() override {
        if (net) net->ForceStopGameServer();
    }
    void SetUp() override {
        App().ConfigData()->ConnectServer = quor::eServerType::SocketServer;
        Character();
        Build();
        App().isNoticeView_ = true;
        net = quor::NetManager::Instance();
        ConnectGame();
        if (HasFatalFailure()) return;
        OpenPanel();
    }
    // What the game server received, and waiting for it.
    std::vector<Bytes> ReceivedOf(quor::PacketType code) const {
        return OnlineClient::ReceivedOf(game, code);
    }
    bool PumpUntilReceived(quor::PacketType code, std::size_t count = 1) {
        return OnlineClient::PumpUntilReceived(game, code, count);
    }
    // Frames for `seconds` of game time, then a short wait for what is on its way.
    void Settle(double seconds) {
        RunSeconds(seconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Frame();
    }
    // Sends one frame to the client and runs frames until it was handled (`done`).
    bool Deliver(const Bytes& frame, const std::function<bool()>& done) {
        game.SendFrame(frame);
        return Pump(done);
    }

    quor::NetManager* net = nullptr;
};

}  // namespace lobbytest
