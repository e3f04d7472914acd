#pragma once

// The item screens with the server connection on, against a loopback fake game peer.

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "item_screens_fixture.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "proto/net_util.h"
#include "support/fake_game_peer.h"

namespace itemtest {

using Bytes = std::vector<std::uint8_t>;
using quor::PacketType;
using testsupport::FakeGamePeer;

constexpr int32_t C(PacketType t) { return static_cast<int32_t>(t); }

template <class T, class... Runs>
Bytes FrameOf(const T& record, const Runs&... runs) {
    auto f = quor::NetUtil::BuildFrame(record, runs...);
    EXPECT_TRUE(f.has_value());
    return f.value_or(Bytes{});
}
template <class T>
T Msg() {
    return quor::NetUtil::NewMessage<T>();
}
template <class T>
T Read(const Bytes& frame) {
    auto r = quor::NetUtil::PtrToStructure<T>(frame);
    EXPECT_TRUE(r.has_value());
    return r.value_or(T{});
}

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

class OnlineItemScreens : public ItemScreensFixture {
protected:
    OnlineItemScreens() { config.ConnectServer = quor::eServerType::SocketServer; }
    ~OnlineItemScreens() override {
        if (net) net->ForceStopGameServer();
    }

    void SetUp() override {
        quor::AppMgr::Instance()->ConfigData()->ConnectServer = quor::eServerType::SocketServer;
        Build();
        quor::AppMgr::Instance()->SetSceneType(quor::SCENETYPE::LOBBY);
        net = quor::NetManager::Instance();
        net->ConnectToGameServer(game.Host(), game.Port(), "acct", "hero");
        ASSERT_TRUE(Pump([&] { return net->isGameClientSocket(); }));
        OpenInventory();
    }

    // Frames until `done` holds, for at most 5 s of wall time.
    bool Pump(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            Frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    std::vector<Bytes> ReceivedOf(PacketType code) const {
        std::vector<Bytes> out;
        for (auto& f : game.Received())
            if (FakeGamePeer::CodeOf(f) == C(code)) out.push_back(f);
        return out;
    }
    bool PumpUntilReceived(PacketType code, std::size_t count = 1) {
        return Pump([&] { return ReceivedOf(code).size() >= count; });
    }
    // Sends one frame to the client and runs frames until it was handled (`done`).
    bool Deliver(const Bytes& frame, const std::function<bool()>& done) {
        game.SendFrame(frame);
        return Pump(done);
    }

    FakeGamePeer game;
    quor::NetManager* net = nullptr;
};

}  // namespace itemtest
