#include "proto/packet_obfuscation.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "proto/msg_catalogue.h"
#include "proto/net_util.h"

namespace quor {
namespace {

const ObfuscationKey& Key() { return NetKeys::DefaultObfuscationKey(); }

TEST(PacketObfuscation, HeartbeatFrameUsesKeyBytesZeroToSeven) {
    auto frame = *NetUtil::BuildFrame(NetUtil::NewMessage<MSG_E_C_NOTIFY_HEARTBEAT>());
    // The total size 8 comes first in little-endian order, then the code 3, so this frame has no
    // body.
    ASSERT_EQ(frame, (std::vector<std::uint8_t>{8, 0, 0, 0, 3, 0, 0, 0}));
    auto sent = frame;
    PacketObfuscation obf;
    // The transport's two calls: size bytes at key offset 0, the rest at key offset 4.
    obf.encodingHeader(sent, 4);
    // The second piece must go on at key byte 4; restarting at 0 would no longer match EncodeFrame
    // below.
    obf.encodingData(std::span<std::uint8_t>(sent).subspan(4), 4);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(sent[i], frame[i] ^ Key()[i]) << i;
    auto whole = frame;
    obf.EncodeFrame(whole);
    EXPECT_EQ(whole, sent);
    obf.DecodeFrame(whole);
    EXPECT_EQ(whole, frame);
}

TEST(PacketObfuscation, KeyIndexWrapsEveryNineteenBytesOfA4134ByteFrame) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_GLOBAL_ID_PW>();
    auto frame = *NetUtil::BuildFrame(msg);
    ASSERT_EQ(frame.size(), 4134u);
    std::vector<std::uint8_t> zeros(frame.size(), 0);
    PacketObfuscation obf;
    obf.EncodeFrame(zeros);  // XOR of zeros shows the key stream itself
    for (std::size_t i = 0; i < zeros.size(); ++i) ASSERT_EQ(zeros[i], Key()[i % 19]) << i;
    EXPECT_EQ(zeros[19], Key()[0]);
    EXPECT_EQ(zeros[38], Key()[0]);
    // 4133 = 217 * 19 + 10, so the last byte meets key byte 10.
    EXPECT_EQ(zeros[4133], Key()[4133 % 19]);
    // The low byte of Code always meets key byte 4.
    auto sent = frame;
    obf.EncodeFrame(sent);
    EXPECT_EQ(sent[4], frame[4] ^ Key()[4]);
}

TEST(PacketObfuscation, CalcXorOffsetsAndLengths) {
    PacketObfuscation obf;
    std::vector<std::uint8_t> buf(40, 0);
    // A length of zero or below leaves the buffer untouched.
    obf.CalcXor(buf, 0, 0);
    obf.CalcXor(buf, 0, -5);
    EXPECT_EQ(buf, std::vector<std::uint8_t>(40, 0));
    // The offset moves the start within the key, not within the buffer: buf[i] gets key byte (17 +
    // i) % 19, and buf[5] lies past the length.
    obf.CalcXor(buf, 17, 5);  // key indices 17, 18, 0, 1, 2
    EXPECT_EQ(buf[0], Key()[17]);
    EXPECT_EQ(buf[2], Key()[0]);
    EXPECT_EQ(buf[4], Key()[2]);
    EXPECT_EQ(buf[5], 0);
    // A length beyond the buffer stops at its end.
    std::vector<std::uint8_t> small(3, 0);
    obf.CalcXor(small, 0, 1000);
    EXPECT_EQ(small[2], Key()[2]);
    // Offsets that are whole multiples of the key length are offset 0.
    std::vector<std::uint8_t> a(30, 0), b(30, 0);
    obf.CalcXor(a, 0, 30);
    obf.CalcXor(b, 38, 30);
    EXPECT_EQ(a, b);
}

TEST(PacketObfuscation, EachFrameRestartsTheKey) {
    PacketObfuscation obf;
    auto one = *NetUtil::BuildFrame(NetUtil::NewMessage<MSG_E_C_REQ_EXIT>());
    auto two = one;
    obf.EncodeFrame(one);
    // The same object encodes both frames, so a key position kept between calls would make the
    // second differ.
    obf.EncodeFrame(two);
    EXPECT_EQ(one, two);
}

TEST(ObfuscationKey, ConfiguredKeyMustBeNineteenAsciiCharacters) {
    EXPECT_FALSE(ObfuscationKey::FromText(""));
    EXPECT_FALSE(ObfuscationKey::FromText("short"));
    EXPECT_FALSE(ObfuscationKey::FromText(std::string(20, 'a')));
    // This text and the next are both 19 bytes long, so length alone would accept them: one ends
    // in a control character, the other in a two-byte UTF-8 letter.
    EXPECT_FALSE(ObfuscationKey::FromText(std::string(18, 'a') + "\n"));
    EXPECT_FALSE(ObfuscationKey::FromText(std::string(17, 'a') + "\xC3\xA9"));
    auto other = ObfuscationKey::FromText("abcdefghijklmnopqrs");
    ASSERT_TRUE(other);
    EXPECT_EQ((*other)[18], 's');
    EXPECT_FALSE(*other == Key());
    EXPECT_EQ(ObfuscationKey::FromText(NetKeys::DefaultObfuscationKeyText()), Key());

    std::vector<std::uint8_t> x(19, 0), y(19, 0);
    PacketObfuscation(*other).EncodeFrame(x);
    PacketObfuscation().EncodeFrame(y);
    EXPECT_NE(x, y);
    EXPECT_EQ(x[0], 'a');
}

TEST(NetUtil, BuxConvertIsItsOwnInverseAndBounded) {
    std::vector<std::uint8_t> v(10);
    std::iota(v.begin(), v.end(), 0);
    auto orig = v;
    NetUtil::BuxConvert(v, 7);
    EXPECT_NE(v, orig);
    // Only the first seven bytes change; index 8 is past the length.
    EXPECT_EQ(v[8], orig[8]);
    EXPECT_EQ(v[0] ^ orig[0], v[3] ^ orig[3]);  // a 3-byte pattern
    NetUtil::BuxConvert(v, 7);
    EXPECT_EQ(v, orig);
    // A length of 1000 is cut to the ten bytes there are, and a second pass undoes the first.
    NetUtil::BuxConvert(v, 1000);
    NetUtil::BuxConvert(v, 1000);
    EXPECT_EQ(v, orig);
}

}  // namespace
}  // namespace quor
