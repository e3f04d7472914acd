#pragma once

// The client's connection manager against loopback fake main and game servers: mixed into a
// test fixture next to the fixture that runs the client's frames. The servers start with the
// fixture and stop with it; waiting runs frames and is bounded in wall time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "proto/msg_catalogue.h"
#include "support/fake_game_peer.h"
#include "support/wire_frames.h"

namespace quor {
class NetManager;
}

namespace testsupport {

class OnlineClient {
public:
    // `frame` runs one frame of the client (the peers answer on their own thread).
    explicit OnlineClient(std::function<void()> frame) : frame_(std::move(frame)) {}
    OnlineClient(const OnlineClient&) = delete;
    OnlineClient& operator=(const OnlineClient&) = delete;

    // Frames until `done` holds, for at most 5 s of wall time.
    bool Pump(const std::function<bool()>& done);
    // The frames with that code the peer received so far.
    static std::vector<Bytes> ReceivedOf(const FakeGamePeer& peer, quor::PacketType code);
    bool PumpUntilReceived(const FakeGamePeer& peer, quor::PacketType code, std::size_t count = 1);
    // Waits without running a frame, so the game stands still, for at most 10 s of wall time:
    // until the peer has received `count` frames with that code and the client holds a frame from
    // the game server not yet handled (any one: the test's peer answers nothing else meanwhile).
    // The next frame handles it, however slow the peer's thread or the client's I/O thread was.
    static bool AwaitAnswerQueued(const FakeGamePeer& peer, quor::PacketType code, std::size_t count);

    // Connects to the main server and waits until the connection stands at both ends (its login
    // answers nothing unless a test scripts it).
    void ConnectMain();
    // Connects to the game server and waits until the connection stands at both ends.
    void ConnectGame(const std::string& account = "acct", const std::string& character = "hero");
    // The game server's dungeon enter answer (result 1) for stage `grade` with the monster
    // strength of the data set's MonsterStat row `statId`; empty when there is no such row.
    static std::vector<Bytes> DungeonEnterAnswer(std::uint8_t grade, int statId);
    // The tower enter answer (result 1) for `floor` (stage and table row) with the strength of
    // MonsterStat row `statId`; empty when there is no such row.
    static std::vector<Bytes> TowerEnterAnswer(std::uint16_t floor, int statId);
    // The tower finish answer with `result`, 50 experience and 10 points (1010 in all), the three
    // rewards after the inline one being two of item 17/4, one of 17/6 and none.
    static Bytes TowerFinishAnswer(std::uint8_t result);

    // Stops both connections of `net` (nothing if the fixture never made it).
    static void StopServers(quor::NetManager* net);

    FakeGamePeer main;
    FakeGamePeer game;

private:
    std::function<void()> frame_;
};

}  // namespace testsupport
