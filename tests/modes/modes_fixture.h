#pragma once

// The lobby world of the lobby screens' tests, with the game-mode screens the lobby opens, offline
// or against a loopback fake game peer.

#include <string>
#include <vector>

#include "lobby/lobby_fixture.h"
#include "lobby/online_lobby_fixture.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "support/fake_game_peer.h"
#include "support/online_client.h"
#include "support/wire_frames.h"

namespace modestest {

using Bytes = std::vector<std::uint8_t>;
using quor::PacketType;
using P = quor::UIParameter::EParamType;

// The helpers of the game-mode tests over a lobby world, offline or online.
template <class World>
class ModesOf : public World {
protected:
    using World::Active;
    using World::App;
    using World::ui;
    using World::Until;
    static constexpr const char* kManager = World::kManager;
    static constexpr const char* kPanel = World::kPanel;

    // The path of a child of a lobby screen.
    static std::string At(const std::string& screen, const std::string& child = {}) {
        return std::string(kManager) + "/" + screen + (child.empty() ? "" : "/" + child);
    }
    // Presses a button of the main panel's lower right and lets the next screen open.
    testing::AssertionResult PressLobby(const std::string& button, double settle = 0.6) {
        auto r = ui.Press(std::string(kPanel) + "/RB/Root/" + button);
        this->RunSeconds(settle);
        return r;
    }
    // Runs until the scene switch to `scene` has ended (at most 10 s).
    bool UntilScene(const std::string& scene) {
        return Until([&] { return !App().IsLoading() && this->world().scenes().ActiveSceneName() == scene; },
                     300);
    }
};

class ModesFixture : public ModesOf<lobbytest::LobbyFixture> {
protected:
    void SetUpOffline() {
        Character();
        Build();
        App().isNoticeView_ = true;
        OpenPanel();
    }
};

class OnlineModes : public ModesOf<lobbytest::OnlineLobbyFixture> {
protected:
    // Every frame the peer received so far, whatever its code.
    std::size_t ReceivedCount() const { return game.Received().size(); }
};

}  // namespace modestest
