#include "proto/frame_cutter.h"

#include <gtest/gtest.h>

#include <cstring>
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

TEST(FrameCutter, ImpossibleSizesAreAnErrorState) {
    for (std::int32_t size : {0, 1, 4, 7, -1, -8192, 8193, 100000}) {
        FrameCutter cutter;
        Bytes bad(8, 0);
        std::memcpy(bad.data(), &size, 4);
        std::vector<Bytes> got;
        EXPECT_FALSE(cutter.Feed(Obfuscated(bad), [&](auto f) { got.emplace_back(f.begin(), f.end()); }))
            << size;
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
    Bytes bad(8, 0xEE);
    FrameCutter cutter;
    std::vector<Bytes> got;
    cutter.Feed(Concat({Obfuscated(Heartbeat()), bad}),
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
