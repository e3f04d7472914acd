#pragma once

// The lobby world of the lobby screens' tests, with the game-mode screens the lobby opens, offline
// or against a loopback fake game peer.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "lobby/lobby_fixture.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "support/fake_game_peer.h"
#include "support/online_client.h"
#include "support/wire_frames.h"

namespace modestest {

using Bytes = std::vector<std::uint8_t>;
using quor::PacketType;
using P = quor::UIParameter::EParamType;

class ModesFixture : public lobbytest::LobbyFixture {
protected:
    // The path of a child of a lobby screen.
    static std::string At(const std::string& screen, const std::string& child = {}) {
        return std::string(kManager) + "/" + screen + (child.empty() ? "" : "/" + child);
    }
    // Presses a button of the main panel's lower right and lets the next screen open.
    testing::AssertionResult PressLobby(const std::string& button, double settle = 0.6) {
        auto r = ui.Press(std::string(kPanel) + "/RB/Root/" + button);
        RunSeconds(settle);
        return r;
    }
    // Runs until the scene switch to `scene` has ended (at most 10 s).
    bool UntilScene(const std::string& scene) {
        return Until([&] { return !App().IsLoading() && world().scenes().ActiveSceneName() == scene; }, 300);
    }
    void SetUpOffline() {
        Character();
        Build();
        App().isNoticeView_ = true;
        OpenPanel();
    }
};

class OnlineModes : public ModesFixture, protected testsupport::OnlineClient {
protected:
    OnlineModes() : OnlineClient([this] { Frame(); }) {
        config.ConnectServer = quor::eServerType::SocketServer;
    }
    ~OnlineModes() override {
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
    std::vector<Bytes> ReceivedOf(PacketType code) const { return OnlineClient::ReceivedOf(game, code); }
    bool PumpUntilReceived(PacketType code, std::size_t count = 1) {
        return OnlineClient::PumpUntilReceived(game, code, count);
    }
    // Every frame the peer received so far, whatever its code.
    std::size_t ReceivedCount() const { return game.Received().size(); }
    // Frames for `seconds`, then a short wait for what is on its way.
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

}  // namespace modestest
