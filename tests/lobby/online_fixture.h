#pragma once

// The item screens with the server connection on, against a loopback fake game peer.

#include <functional>
#include <vector>

#include "item_screens_fixture.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "support/fake_game_peer.h"
#include "support/online_client.h"
#include "support/wire_frames.h"

namespace itemtest {

using Bytes = std::vector<std::uint8_t>;
using quor::PacketType;
using testsupport::FakeGamePeer;
using testsupport::FrameOf;
using testsupport::Msg;
using testsupport::Read;

constexpr int32_t C(PacketType t) { return static_cast<int32_t>(t); }

// The whole inventory of a character as the server's full inventory notice.
inline Bytes InventoryNotice(const quor::CharData& c) {
    std::vector<quor::MobileItemPacketData> records;
    for (const auto& r : c.Inven)
        records.push_back({static_cast<uint16_t>(r->InvenNum), static_cast<uint16_t>(r->ItemNum),
                           static_cast<uint8_t>(r->ItemLevel), static_cast<uint8_t>(r->ItemCount),
                           static_cast<uint8_t>(r->Use)});
    auto head = Msg<quor::MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL>();
    head.wMobileItemCount = static_cast<uint16_t>(records.size());
    return FrameOf(head, records);
}

class OnlineItemScreens : public ItemScreensFixture, protected testsupport::OnlineClient {
protected:
    OnlineItemScreens() : OnlineClient([this] { Frame(); }) {
        config.ConnectServer = quor::eServerType::SocketServer;
    }
    ~OnlineItemScreens() override {
        if (net) net->ForceStopGameServer();
    }

    void SetUp() override {
        quor::AppMgr::Instance()->ConfigData()->ConnectServer = quor::eServerType::SocketServer;
        Build();
        quor::AppMgr::Instance()->SetSceneType(quor::SCENETYPE::LOBBY);
        net = quor::NetManager::Instance();
        ConnectGame();
        if (HasFatalFailure()) return;
        OpenInventory();
    }

    // What the game server received, and waiting for it.
    std::vector<Bytes> ReceivedOf(PacketType code) const { return OnlineClient::ReceivedOf(game, code); }
    bool PumpUntilReceived(PacketType code, std::size_t count = 1) {
        return OnlineClient::PumpUntilReceived(game, code, count);
    }
    // Sends one frame to the client and runs frames until it was handled (`done`).
    bool Deliver(const Bytes& frame, const std::function<bool()>& done) {
        game.SendFrame(frame);
        return Pump(done);
    }

    quor::NetManager* net = nullptr;
};

}  // namespace itemtest
