#include "proto/frame_cutter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "proto/msg_catalogue.h"
#include "proto/net_util.h"

namespace quor {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Obfuscated(Bytes plain) {
    PacketObfuscation().EncodeFrame(plain);
    return plain;
}

Bytes Heartbeat() { return *NetUtil::BuildFrame(NetUtil::NewMessage<MSG_E_C_NOTIFY_HEARTBEAT>()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A plain frame of any size from 8 on: Code 10022 and a counting pattern.
Bytes FrameOfSize(std::size_t n) {
    Bytes f(n);
    for (std::size_t i = 8; i < n; ++i) f[i] = static_cast<std::uint8_t>(i * 7);
    const auto size = static_cast<std::int32_t>(n);
    const std::int32_t code = 10022;
    std::memcpy(f.data(), &size, 4);
    std::memcpy(f.data() + 4, &code, 4);
    return f;
}

TEST(FrameCutter, TwoHeartbeatsInOneReceive) {
    FrameCutter cutter;
    auto frames = cutter.Feed(Concat({Obfuscated(Heartbeat()), Obfuscated(Heartbeat())}));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], Heartbeat());
    EXPECT_EQ(frames[1], Heartbeat());
    EXPECT_EQ(cutter.Buffered(), 0u);
}

TEST(FrameCutter, FrameSpreadOverReceivesIsDeliveredOnceWhenComplete) {
    const Bytes plain = FrameOfSize(300);
    const Bytes wire = Obfuscated(plain);
    for (std::size_t split : {1u, 2u, 3u, 4u, 5u, 8u, 299u}) {
        FrameCutter cutter;
        EXPECT_TRUE(cutter.Feed(std::span(wire).first(split)).empty()) << split;
        EXPECT_EQ(cutter.Buffered(), split);
        auto frames = cutter.Feed(std::span(wire).subspan(split));
        ASSERT_EQ(frames.size(), 1u) << split;
        EXPECT_EQ(frames[0], plain);
    }
    // Byte by byte, three frames in a row.
    FrameCutter cutter;
    const Bytes stream = Concat({wire, Obfuscated(Heartbeat()), wire});
    std::vector<Bytes> got;
    for (std::uint8_t b : stream) {
        for (auto& f : cutter.Feed(std::span(&b, 1))) got.push_back(f);
    }
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], plain);
    EXPECT_EQ(got[1], Heartbeat());
    EXPECT_EQ(got[2], plain);
}

TEST(FrameCutter, FrameOfExactlyTheBufferSize) {
    const Bytes plain = FrameOfSize(FrameCutter::kBufferSize);
    FrameCutter cutter;
    // The full frame and then part of the next one in one feed: the buffer fills, the frame is cut
    // and the rest still finds room.
    auto frames = cutter.Feed(Concat({Obfuscated(plain), Obfuscated(Heartbeat())}));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], plain);
    EXPECT_EQ(frames[1], Heartbeat());
}

// Size bytes followed by n - 4 bytes of a pattern, obfuscated as a sender would (n >= 4).
Bytes WireWithSize(std::int32_t size, std::size_t n) {
    Bytes f(n, 0x5A);
    std::memcpy(f.data(), &size, 4);
    return Obfuscated(f);
}

TEST(FrameCutter, SizeBelowFourDiscardsTheBufferAndTheStreamGoesOn) {
    for (std::int32_t size : {0, 1, 3, -1, -8192, std::numeric_limits<std::int32_t>::min()}) {
        FrameCutter cutter;
        std::vector<Bytes> got;
        auto collect = [&](auto f) { got.emplace_back(f.begin(), f.end()); };
        // The bad size and some bytes after it in one receive: all of it goes.
        EXPECT_TRUE(cutter.Feed(WireWithSize(size, 12), collect)) << size;
        EXPECT_TRUE(got.empty()) << size;
        EXPECT_FALSE(cutter.HasError()) << size;
        EXPECT_EQ(cutter.Buffered(), 0u) << size;
        EXPECT_EQ(cutter.Discards(), 1u);
        // A later receive starts a new frame.
        EXPECT_TRUE(cutter.Feed(Obfuscated(Heartbeat()), collect));
        ASSERT_EQ(got.size(), 1u) << size;
        EXPECT_EQ(got[0], Heartbeat());
    }
}

TEST(FrameCutter, SizeFourToSevenIsDeliveredAsItIs) {
    for (std::int32_t size : {4, 5, 7}) {
        FrameCutter cutter;
        std::vector<Bytes> got;
        auto collect = [&](auto f) { got.emplace_back(f.begin(), f.end()); };
        const Bytes shortFrame = WireWithSize(size, static_cast<std::size_t>(size));
        EXPECT_TRUE(cutter.Feed(Concat({shortFrame, Obfuscated(Heartbeat())}), collect)) << size;
        ASSERT_EQ(got.size(), 2u) << size;
        EXPECT_EQ(got[0].size(), static_cast<std::size_t>(size));
        std::int32_t plainSize = 0;
        std::memcpy(&plainSize, got[0].data(), 4);
        EXPECT_EQ(plainSize, size);
        for (std::size_t i = 4; i < got[0].size(); ++i) EXPECT_EQ(got[0][i], 0x5A);
        EXPECT_EQ(got[1], Heartbeat());
    }
}

TEST(FrameCutter, SizeAboveTheBufferIsAnErrorState) {
    for (std::int32_t size : {8193, 100000, std::numeric_limits<std::int32_t>::max()}) {
        FrameCutter cutter;
        std::vector<Bytes> got;
        EXPECT_FALSE(cutter.Feed(WireWithSize(size, 8), [&](auto f) {
            got.emplace_back(f.begin(), f.end());
        })) << size;
        EXPECT_TRUE(got.empty());
        EXPECT_TRUE(cutter.HasError()) << size;
        EXPECT_NE(cutter.Error().find(std::to_string(size)), std::string::npos) << cutter.Error();
        // Sticky: a good frame afterwards is not delivered, and no receive space is offered.
        EXPECT_TRUE(cutter.Feed(Obfuscated(Heartbeat())).empty());
        EXPECT_TRUE(cutter.FreeSpace().empty());
        cutter.Reset();
        EXPECT_EQ(cutter.Feed(Obfuscated(Heartbeat())).size(), 1u);
    }
}

TEST(FrameCutter, GoodFramesBeforeABadSizeAreDelivered) {
    FrameCutter cutter;
    std::vector<Bytes> got;
    cutter.Feed(Concat({Obfuscated(Heartbeat()), WireWithSize(9000, 8)}),
                [&](auto f) { got.emplace_back(f.begin(), f.end()); });
    EXPECT_EQ(got.size(), 1u);
    EXPECT_TRUE(cutter.HasError());
}

TEST(FrameCutter, ReceiveStraightIntoTheBuffer) {
    FrameCutter cutter;
    const Bytes wire = Concat({Obfuscated(FrameOfSize(20)), Obfuscated(Heartbeat())});
    std::size_t done = 0;
    std::vector<Bytes> got;
    while (done < wire.size()) {
        auto space = cutter.FreeSpace();
        ASSERT_FALSE(space.empty());
        const std::size_t n = std::min<std::size_t>(3, wire.size() - done);
        std::memcpy(space.data(), wire.data() + done, n);
        done += n;
        ASSERT_TRUE(cutter.Commit(n, [&](auto f) { got.emplace_back(f.begin(), f.end()); }));
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], FrameOfSize(20));
    EXPECT_EQ(got[1], Heartbeat());
}

// Receives the stream in pieces of `piece` bytes straight into the cutter, with Commit (frames
// decoded one by one) or with CommitRun (frames handed over in the buffer, decoded here; every
// other run's buffer is taken and scribbled over, so that nothing may still be read from it).
struct Received {
    std::vector<Bytes> frames;
    bool ok = true;
    std::size_t buffered = 0;
    std::size_t discards = 0;
};
Received Receive(const Bytes& wire, std::size_t piece, bool runs) {
    FrameCutter cutter;
    PacketObfuscation obf;
    Received r;
    std::size_t done = 0;
    int run = 0;
    while (r.ok && done < wire.size()) {
        auto space = cutter.FreeSpace();
        const std::size_t n = std::min({piece, wire.size() - done, space.size()});
        std::memcpy(space.data(), wire.data() + done, n);
        done += n;
        if (!runs) {
            r.ok = cutter.Commit(n, [&](auto f) { r.frames.emplace_back(f.begin(), f.end()); });
            continue;
        }
        r.ok =
            cutter.CommitRun(n, [&](std::vector<std::uint8_t>& buffer, std::size_t bytes, std::size_t count) {
                EXPECT_EQ(buffer.size(), FrameCutter::kBufferSize);
                std::size_t at = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    const auto size = static_cast<std::size_t>(obf.PeekSize(buffer.data() + at));
                    Bytes f(size);
                    obf.DecodeFrameInto(buffer.data() + at, f.data(), size);
                    r.frames.push_back(std::move(f));
                    at += size;
                }
                EXPECT_EQ(at, bytes);
                if (++run % 2 == 0) {
                    std::vector<std::uint8_t> fresh(FrameCutter::kBufferSize, 0xEE);
                    buffer.swap(fresh);
                    std::fill(fresh.begin(), fresh.end(), 0xCC);
                }
            });
    }
    r.buffered = cutter.Buffered();
    r.discards = cutter.Discards();
    return r;
}

Bytes Prefix(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

TEST(FrameCutter, RunsHandOverTheSameFramesAsCommit) {
    // Every kind of frame: long ones, the buffer's size, 4 to 7, and an incomplete frame at the
    // end.
    const Bytes wire =
        Concat({Obfuscated(FrameOfSize(300)), Obfuscated(Heartbeat()), WireWithSize(5, 5),
                Obfuscated(FrameOfSize(FrameCutter::kBufferSize)), Obfuscated(FrameOfSize(77)),
                Obfuscated(FrameOfSize(4000)), Obfuscated(FrameOfSize(9)), Obfuscated(FrameOfSize(5000)),
                Obfuscated(FrameOfSize(64)), Prefix(Obfuscated(FrameOfSize(700)), 100)});
    // With a Size below 4 amid the stream, what follows depends on where the receive ends.
    const Bytes discarding =
        Concat({Obfuscated(FrameOfSize(300)), Obfuscated(Heartbeat()), WireWithSize(2, 30),
                Obfuscated(FrameOfSize(4000)), Obfuscated(Heartbeat())});
    for (std::size_t piece : {1u, 3u, 7u, 64u, 1000u, 4096u, 8192u}) {
        const Received a = Receive(wire, piece, false);
        const Received b = Receive(wire, piece, true);
        EXPECT_TRUE(a.ok && b.ok) << piece;
        EXPECT_EQ(a.frames.size(), 9u) << piece;
        EXPECT_EQ(a.frames, b.frames) << piece;
        EXPECT_EQ(a.buffered, 100u) << piece;
        EXPECT_EQ(b.buffered, 100u) << piece;
        const Received c = Receive(discarding, piece, false);
        const Received d = Receive(discarding, piece, true);
        EXPECT_EQ(c.ok, d.ok) << piece;
        EXPECT_GE(c.frames.size(), 2u) << piece;
        EXPECT_EQ(c.frames, d.frames) << piece;
        EXPECT_EQ(c.buffered, d.buffered) << piece;
        EXPECT_EQ(c.discards, d.discards) << piece;
        EXPECT_GE(d.discards, 1u) << piece;
    }
    // A Size above the buffer after good frames of the same receive: they are handed over, then
    // the error state.
    const Bytes bad = Concat({Obfuscated(Heartbeat()), Obfuscated(FrameOfSize(20)), WireWithSize(9000, 8),
                              Obfuscated(Heartbeat())});
    const Received r = Receive(bad, bad.size(), true);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[1], FrameOfSize(20));
}

TEST(FrameCutter, UsesItsOwnKey) {
    auto other = *ObfuscationKey::FromText("abcdefghijklmnopqrs");
    Bytes wire = Heartbeat();
    PacketObfuscation(other).EncodeFrame(wire);
    FrameCutter matching{PacketObfuscation(other)};
    EXPECT_EQ(matching.Feed(wire).size(), 1u);
    FrameCutter wrong;
    EXPECT_TRUE(wrong.Feed(wire).empty());
}

}  // namespace
}  // namespace quor
