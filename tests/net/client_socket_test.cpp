#include "net/client_socket.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/net_io_thread.h"
#include "net_test_util.h"
#include "support/fake_game_peer.h"

using testsupport::Bytes;
using testsupport::FakeGamePeer;

namespace {

using namespace std::chrono_literals;

// A plain frame of the given code whose fields are a running byte pattern starting at seed.
Bytes Frame(int32_t code, std::size_t size, uint8_t seed) {
    Bytes f = FakeGamePeer::PlainFrame(code, size);
    // Filling starts at byte 8, so the size and code that PlainFrame wrote stay intact. Values
    // wrap at 256; with seed 1 the first filled byte is 9.
    for (std::size_t i = 8; i < f.size(); ++i) f[i] = static_cast<uint8_t>(seed + i);
    return f;
}

// Fixture with one peer, one I/O thread and one unconnected socket per test. The receive callback
// captures this and writes to got_, so got_ must outlive socket_; the member order and TearDown
// both ensure it.
class ClientSocketTest : public ::testing::Test {
protected:
    void SetUp() override { socket_ = std::make_unique<quor::ClientSocket>(io_, quor::PacketObfuscation()); }
    void TearDown() override {
        socket_.reset();
        peer_.Stop();
    }

    // Connects socket_ and waits until the peer has accepted, so a test can have the peer send at
    // once. The connect callback refers to locals of this method, so it has to run before
    // ConnectToServer returns; the checks require exactly one call whose argument matches the
    // return value.
    bool Connect() {
        int calls = 0;
        bool result = false;
        bool ok = socket_->ConnectToServer(
            peer_.Host(), peer_.Port(),
            [&](bool b) {
                ++calls;
                result = b;
            },
            [this](quor::NetFrame f) { got_.Push(std::move(f)); }, 2000ms);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(result, ok);
        return ok && peer_.WaitAccepted(1);
    }

    FakeGamePeer peer_;
    quor::NetIoThread io_;
    nettest::Collector got_;
    std::unique_ptr<quor::ClientSocket> socket_;
};

TEST_F(ClientSocketTest, ConnectsAndSendsObfuscatedFramesInOrder) {
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(socket_->Connected());

    // The size bytes that go out are the length passed, whatever the buffer held there.
    std::vector<Bytes> sent;
    for (int i = 0; i < 500; ++i) {
        // Sizes run from 8, a frame with no fields, up to 607: i = 17 gives 8 + 629 % 600 = 37.
        Bytes f = Frame(10000 + i % 7, 8 + (i * 37) % 600, static_cast<uint8_t>(i));
        Bytes withStaleSize = f;
        // Only the copy handed to SendMsg is spoiled. The expected list keeps the right size byte,
        // so the comparison below fails if the stale one goes out.
        withStaleSize[0] = 0xEE;
        ASSERT_TRUE(socket_->SendMsg(withStaleSize, static_cast<int>(f.size())));
        sent.push_back(f);
    }
    ASSERT_TRUE(peer_.WaitReceived(sent.size()));
    EXPECT_EQ(peer_.Received(), sent);
    EXPECT_FALSE(peer_.SawBadFrame());
}

TEST_F(ClientSocketTest, SendFailuresAreReported) {
    Bytes heartbeat = FakeGamePeer::PlainFrame(3, 8);
    EXPECT_FALSE(socket_->SendMsg(heartbeat)) << "not connected yet";
    ASSERT_TRUE(Connect());
    // The lengths 7 and 9 sit on either side of the valid 8. The plain send after them shows that
    // a rejected length leaves the connection usable.
    EXPECT_FALSE(socket_->SendMsg(heartbeat, 7)) << "shorter than a frame";
    EXPECT_FALSE(socket_->SendMsg(heartbeat, 9)) << "longer than the buffer";
    EXPECT_TRUE(socket_->SendMsg(heartbeat));
    socket_->ForceClose();
    EXPECT_FALSE(socket_->SendMsg(heartbeat)) << "after ForceClose";
}

TEST(ClientSocketConnect, RefusedFailsFast) {
    quor::NetIoThread io;
    uint16_t deadPort;
    {
        // A port that was free a moment ago and has no listener now.
        asio::io_context ctx;
        // Port 0 lets the system pick a free port, which local_endpoint reads back. The acceptor
        // closes at the end of this block.
        asio::ip::tcp::acceptor a(ctx, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        deadPort = a.local_endpoint().port();
    }
    struct Case {
        std::string host;
        uint16_t port;
    } cases[] = {{"127.0.0.1", deadPort}, {"localhost", deadPort}};
    // One case is a literal address, the other a name that must be resolved first. Both must
    // report failure through a single callback.
    for (const auto& c : cases) {
        quor::ClientSocket s(io, quor::PacketObfuscation());
        int calls = 0;
        // Starts as true so that the check below passes only if the callback really delivered
        // false.
        bool result = true;
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(s.ConnectToServer(
            c.host, c.port, [&](bool b) { ++calls, result = b; }, nullptr, 2000ms))
            << c.host;
        EXPECT_LT(std::chrono::steady_clock::now() - t0, 2500ms);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(result);
        EXPECT_FALSE(s.Connected());
    }
}

TEST(ClientSocketConnect, ConnectIsBoundedByTheTimeout) {
    // A listener whose accept queue is full drops further SYNs, so a connect to it hangs.
    asio::io_context ctx;
    asio::ip::tcp::acceptor a(ctx);
    asio::ip::tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
    a.open(ep.protocol());
    a.bind(ep);
    a.listen(0);
    ep = a.local_endpoint();
    std::vector<int> fillers;
    // These connections occupy the accept queue, as nothing ever calls accept on the listener.
    // They are non-blocking because connect would otherwise stall this loop once the queue is
    // full.
    for (int i = 0; i < 8; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(ep.port());
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        (void)::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        fillers.push_back(fd);
    }
    // Keeps the fillers open until the test ends, since they hold the queue full, and closes them
    // on the early return taken by GTEST_SKIP too.
    struct CloseAll {
        std::vector<int>& fds;
        ~CloseAll() {
            for (int fd : fds) ::close(fd);
        }
    } closeAll{fillers};
    quor::NetIoThread io;
    quor::ClientSocket s(io, quor::PacketObfuscation());
    auto t0 = std::chrono::steady_clock::now();
    bool ok = s.ConnectToServer(ep.address().to_string(), ep.port(), nullptr, nullptr, 300ms);
    auto took = std::chrono::steady_clock::now() - t0;
    if (ok) GTEST_SKIP() << "the kernel accepted the connection; nothing hangs here";
    // The limits allow 50ms below the 300ms timeout for timer tolerance, and well over a second
    // above it for a busy machine.
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 1500ms);
}

TEST_F(ClientSocketTest, FramesSplitAtEveryByteBoundaryArriveWholeAndInOrder) {
    ASSERT_TRUE(Connect());
    // The plain sizes 8, 10 and 44 put frame ends at offsets 8, 18 and 62, so the cuts fall inside
    // size fields, inside bodies and exactly between frames.
    const std::vector<Bytes> frames = {Frame(3, 8, 1), Frame(10029, 10, 2), Frame(10006, 44, 3)};
    Bytes stream;
    for (auto& f : frames) {
        Bytes o = peer_.Obfuscate(f);
        stream.insert(stream.end(), o.begin(), o.end());
    }
    // The stream is encoded once and replayed on the same connection for each cut, so bytes left
    // over from one pass would corrupt the next.
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        peer_.SendPieces(stream, {cut}, 200us);
        ASSERT_TRUE(got_.WaitFor(frames.size())) << "cut " << cut;
        // Taking the entries also empties the collector, so the next pass counts from zero again.
        auto entries = got_.Take();
        ASSERT_EQ(entries.size(), frames.size()) << "cut " << cut;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            ASSERT_TRUE(entries[i].has_value()) << "cut " << cut;
            EXPECT_EQ(*entries[i], frames[i]) << "cut " << cut << " frame " << i;
        }
    }
    // Every byte on its own.
    std::vector<std::size_t> every;
    for (std::size_t i = 1; i < stream.size(); ++i) every.push_back(i);
    peer_.SendPieces(stream, every, 50us);
    ASSERT_TRUE(got_.WaitFor(frames.size()));
    auto entries = got_.Take();
    ASSERT_EQ(entries.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(entries[i], frames[i]);
    EXPECT_TRUE(socket_->Connected());
}

TEST_F(ClientSocketTest, ManyFramesInOneReadAndALargestFrame) {
    ASSERT_TRUE(Connect());
    std::vector<Bytes> frames;
    Bytes stream;
    for (int i = 0; i < 300; ++i) {
        frames.push_back(Frame(10000 + i, 8 + (i * 13) % 90, static_cast<uint8_t>(i)));
    }
    frames.push_back(Frame(10022, quor::ClientSocket::kBufferSize, 9));  // fills the buffer exactly
    // A minimal frame after the largest one shows that the buffer can be used again once it has
    // been completely full.
    frames.push_back(Frame(3, 8, 0));
    for (auto& f : frames) {
        Bytes o = peer_.Obfuscate(f);
        stream.insert(stream.end(), o.begin(), o.end());
    }
    peer_.SendRaw(stream);
    ASSERT_TRUE(got_.WaitFor(frames.size()));
    auto entries = got_.Take();
    ASSERT_EQ(entries.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ASSERT_TRUE(entries[i]);
        EXPECT_EQ(*entries[i], frames[i]) << i;
    }
}

// The first case is one byte over the largest accepted frame, which the previous test delivers.
// The second is the largest int32_t, where adding anything in signed arithmetic would overflow.
TEST_F(ClientSocketTest, SizeAboveTheBufferClosesWithOneEmptyEntry) {
    struct Case {
        const char* what;
        int32_t size;
    } cases[] = {
        {"oversize", static_cast<int32_t>(quor::ClientSocket::kBufferSize) + 1},
        {"huge", 0x7FFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeGamePeer peer;
        quor::ClientSocket s(io_, quor::PacketObfuscation());
        nettest::Collector got;
        ASSERT_TRUE(s.ConnectToServer(peer.Host(), peer.Port(), nullptr,
                                      [&](quor::NetFrame f) { got.Push(std::move(f)); }));
        ASSERT_TRUE(peer.WaitAccepted(1));
        // A good frame, the bad one, then a good one that must not be delivered.
        Bytes good = Frame(3, 8, 0);
        Bytes stream = peer.Obfuscate(good);
        // The third argument sets only the size written in the header; the frame itself is still 8
        // bytes long.
        Bytes bad = peer.Obfuscate(FakeGamePeer::PlainFrame(10006, 8, c.size));
        stream.insert(stream.end(), bad.begin(), bad.end());
        Bytes after = peer.Obfuscate(good);
        stream.insert(stream.end(), after.begin(), after.end());
        peer.SendRaw(stream);
        ASSERT_TRUE(got.WaitFor(2));
        EXPECT_TRUE(peer.WaitClientGone());
        // Gives a wrongly delivered third entry time to show up before the exact count is checked.
        std::this_thread::sleep_for(20ms);
        auto entries = got.Take();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0], good);
        EXPECT_FALSE(entries[1].has_value());
        EXPECT_FALSE(s.Connected());
        EXPECT_FALSE(s.SendMsg(good));
    }
}

// Sizes below 8 keep the connection: below 4 the buffered bytes go, 4 to 7 arrive as a short
// frame. In both a good frame sent as a later write is delivered.
TEST_F(ClientSocketTest, SmallSizesKeepTheConnection) {
    // size is the value claimed in the header, bytes is how many are really sent, and delivered
    // tells whether the receive callback should see them.
    struct Case {
        const char* what;
        int32_t size;
        std::size_t bytes;
        bool delivered;
    } cases[] = {
        {"zero", 0, 8, false},     {"three", 3, 8, false}, {"negative", -8, 8, false},
        {"size only", 4, 4, true}, {"seven", 7, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeGamePeer peer;
        quor::ClientSocket s(io_, quor::PacketObfuscation());
        nettest::Collector got;
        ASSERT_TRUE(s.ConnectToServer(peer.Host(), peer.Port(), nullptr,
                                      [&](quor::NetFrame f) { got.Push(std::move(f)); }));
        ASSERT_TRUE(peer.WaitAccepted(1));
        Bytes bad(c.bytes, 0x11);
        // Writes the size low byte first. The unsigned cast keeps the shifts well defined for
        // negatives: -8 goes out as F8 FF FF FF.
        for (int i = 0; i < 4; ++i) bad[i] = static_cast<uint8_t>(static_cast<uint32_t>(c.size) >> (8 * i));
        peer.SendRaw(peer.Obfuscate(bad));
        ASSERT_TRUE(peer.Flush());
        // Also the index of the good frame: 0 when the bad bytes are dropped, 1 when they arrive
        // as an entry of their own.
        const std::size_t before = c.delivered ? 1 : 0;
        if (c.delivered) {
            ASSERT_TRUE(got.WaitFor(1));
        }
        // A good frame as a later write. Should it land in the same receive as the discarded
        // bytes it goes with them; the next one then starts a receive of its own.
        const Bytes good = Frame(10000, 12, 5);
        bool arrived = false;
        // Retries may deliver the good frame more than once, so the checks look at the entry at
        // index before and not at the total.
        for (int attempt = 0; attempt < 50 && !arrived; ++attempt) {
            peer.SendFrame(good);
            arrived = got.WaitFor(before + 1, 100ms);
        }
        ASSERT_TRUE(arrived);
        auto entries = got.Take();
        if (c.delivered) {
            ASSERT_TRUE(entries[0].has_value());
            ASSERT_EQ(entries[0]->size(), c.bytes);
            EXPECT_EQ(std::vector<uint8_t>(entries[0]->begin(), entries[0]->begin() + 4),
                      std::vector<uint8_t>(bad.begin(), bad.begin() + 4));
        }
        ASSERT_TRUE(entries[before].has_value());
        EXPECT_EQ(*entries[before], good);
        EXPECT_TRUE(s.Connected());
        EXPECT_EQ(got.EmptyEntries(), 0u);
    }
}

TEST_F(ClientSocketTest, PeerCloseAndStopClientEachDeliverOneEmptyEntry) {
    ASSERT_TRUE(Connect());
    peer_.SendFrame(Frame(3, 8, 0));
    ASSERT_TRUE(got_.WaitFor(1));
    peer_.CloseClient();
    ASSERT_TRUE(got_.WaitFor(2));
    // Leaves time for a second empty entry, which the count of two would then expose.
    std::this_thread::sleep_for(30ms);
    auto entries = got_.Take();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0]);
    EXPECT_FALSE(entries[1]);
    EXPECT_FALSE(socket_->Connected());

    // Our own shutdown: the receive ends as a closed connection.
    FakeGamePeer peer2;
    quor::ClientSocket s(io_, quor::PacketObfuscation());
    nettest::Collector got;
    ASSERT_TRUE(s.ConnectToServer(peer2.Host(), peer2.Port(), nullptr,
                                  [&](quor::NetFrame f) { got.Push(std::move(f)); }));
    // Unlike ForceClose, a local StopClient still reports the end of the connection to the receive
    // callback.
    s.StopClient();
    ASSERT_TRUE(got.WaitFor(1));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(got.Size(), 1u);
    EXPECT_EQ(got.EmptyEntries(), 1u);
    EXPECT_FALSE(s.Connected());
    EXPECT_TRUE(peer2.WaitClientGone());
}

TEST_F(ClientSocketTest, NothingIsDeliveredAfterForceClose) {
    ASSERT_TRUE(Connect());
    // Frames stream in while the main thread closes the socket.
    std::atomic<bool> closed{false};
    std::atomic<int> afterClose{0};
    quor::ClientSocket s(io_, quor::PacketObfuscation());
    FakeGamePeer peer;
    ASSERT_TRUE(s.ConnectToServer(peer.Host(), peer.Port(), nullptr, [&](quor::NetFrame) {
        // Counts empty entries as well as frames, so a late close notice would also fail the test.
        if (closed) ++afterClose;
    }));
    ASSERT_TRUE(peer.WaitAccepted(1));
    Bytes burst;
    for (int i = 0; i < 2000; ++i) {
        Bytes o = peer.Obfuscate(Frame(10000, 64, static_cast<uint8_t>(i)));
        burst.insert(burst.end(), o.begin(), o.end());
    }
    peer.SendRaw(burst);
    std::this_thread::sleep_for(1ms);
    s.ForceClose();
    // Set only after ForceClose has returned, so a callback that runs during the call is allowed
    // and one after it is not.
    closed = true;
    // More data and a peer close follow, both of which would reach the callback if the socket were
    // still receiving.
    peer.SendRaw(burst);
    peer.CloseClient();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(afterClose, 0);
    EXPECT_FALSE(s.Connected());
}

TEST_F(ClientSocketTest, HundredThousandFramesNoneLostOrReordered) {
    ASSERT_TRUE(Connect());
    constexpr int kFrames = 100000;
    Bytes stream;
    stream.reserve(kFrames * 24);
    for (int i = 0; i < kFrames; ++i) {
        Bytes f = FakeGamePeer::PlainFrame(10021, 12 + (i % 3) * 4);
        // Stores the sequence number low byte first in bytes 8 to 11, which even the smallest
        // 12-byte frame has. For example, 70000 becomes 70 11 01 00.
        for (int b = 0; b < 4; ++b) f[8 + b] = static_cast<uint8_t>(static_cast<uint32_t>(i) >> (8 * b));
        Bytes o = peer_.Obfuscate(f);
        stream.insert(stream.end(), o.begin(), o.end());
    }
    // In uneven chunks, so frames straddle reads.
    for (std::size_t at = 0; at < stream.size();) {
        // Chunk lengths vary with the offset, from 7777 to 8776: the first is 7777 and the second
        // 7777 + 777 = 8554. The minimum trims the last chunk to what is left.
        std::size_t n = std::min<std::size_t>(stream.size() - at, 7777 + at % 1000);
        peer_.SendRaw(std::span(stream).subspan(at, n));
        at += n;
    }
    ASSERT_TRUE(got_.WaitFor(kFrames, 10s));
    auto entries = got_.Take();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_TRUE(entries[i]);
        const auto& f = *entries[i];
        ASSERT_EQ(f.size(), 12u + (i % 3) * 4);
        uint32_t seq = 0;
        for (int b = 0; b < 4; ++b) seq |= static_cast<uint32_t>(f[8 + b]) << (8 * b);
        // Entry i must carry number i, so a lost, repeated or swapped frame fails at the first
        // place it shows.
        ASSERT_EQ(seq, static_cast<uint32_t>(i));
    }
}

}  // namespace
