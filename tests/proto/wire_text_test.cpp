/*
 * Pins down how fixed-width text fields are stored in a record. Set takes UTF-8 and writes UTF-16
 * little-endian units padded with zeros; after StructureToPtr and PtrToStructure, Raw gives the
 * full width and Display the part before the first zero. The number in WText is a byte count, so
 * WText<22> holds 11 units. A failed Set is remembered by the field, and StructureToPtr and
 * BuildFrame then return nothing until a later Set succeeds.
 */
#include "proto/wire_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "proto/msg_catalogue.h"
#include "proto/net_util.h"

namespace quor {
namespace {

// The two iterators cannot be byte elements, so the braces select the vector's range constructor,
// which converts each int to one byte.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> v) { return {v.begin(), v.end()}; }

TEST(WireText, ShortTextIsUtf16LeThenZeros) {
    WText<22> f;
    ASSERT_TRUE(f.Set("abc"));
    auto bytes = *NetUtil::StructureToPtr(CharacterListBaseInfo{f});
    std::vector<std::uint8_t> want = Bytes({0x61, 0, 0x62, 0, 0x63, 0});
    // Three letters fill 6 bytes; the other 16 are zero, which is eight padding units.
    want.resize(22, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 22), want);

    // The raw decoding keeps the padding: three letters and eight zero characters.
    const std::u16string raw = NetUtil::StringConvert(std::span<const std::uint8_t>(bytes).first(22));
    EXPECT_EQ(raw, std::u16string(u"abc") + std::u16string(8, u'\0'));
    auto back = NetUtil::PtrToStructure<CharacterListBaseInfo>(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->charname.Raw(), raw);
    EXPECT_EQ(back->charname.Display(), u"abc");
    EXPECT_EQ(back->charname.DisplayUtf8(), "abc");
}

TEST(WireText, FullFieldHasNoTerminator) {
    MSG_E_C_REQ_ID_PW m = NetUtil::NewMessage<MSG_E_C_REQ_ID_PW>();
    ASSERT_TRUE(m.szId.Set("abcdefghijk"));  // 11 units in 11
    auto bytes = NetUtil::StructureToPtr(m);
    ASSERT_TRUE(bytes);
    // szId starts at byte 8, behind the header. Unit i has its low byte at 8 + 2i and its high
    // byte at 9 + 2i, so the last letter sits at 28 and 29 and szPassword follows at 30 with no
    // zero between them.
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ((*bytes)[8 + 2 * i], 'a' + i);
        EXPECT_EQ((*bytes)[9 + 2 * i], 0);
    }
    auto back = NetUtil::PtrToStructure<MSG_E_C_REQ_ID_PW>(*bytes);
    EXPECT_EQ(back->szId.Display(), u"abcdefghijk");
    EXPECT_EQ(back->szPassword.Display(), u"");
}

TEST(WireText, EmptyTextLeavesFieldZero) {
    MSG_E_C_REQ_ID_PW m = NetUtil::NewMessage<MSG_E_C_REQ_ID_PW>();
    ASSERT_TRUE(m.szId.Set("x"));
    // The field is filled first, so the empty text has to clear the old unit rather than merely
    // write nothing.
    ASSERT_TRUE(m.szId.Set(""));
    auto bytes = *NetUtil::StructureToPtr(m);
    // The 64 bytes behind the header are 22 of szId and 42 of szPassword.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 8, bytes.end()), std::vector<std::uint8_t>(64, 0));
    EXPECT_TRUE(NetUtil::PtrToStructure<MSG_E_C_REQ_ID_PW>(bytes)->szId.Empty());
}

// A text that does not fit its field makes the record unencodable: no frame at all, rather than a
// truncated one. The count is in UTF-16 units, so a character outside the basic plane counts two.
TEST(WireText, TooLongTextFailsTheWholeFrame) {
    struct Case {
        const char* name;
        std::string utf8;
        bool fits;
    };
    const std::string astral = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair
    // The field holds 11 units. Nine letters and a surrogate pair make 11 and fit, ten and a pair
    // make 12 and do not. The Hangul text is 33 bytes of UTF-8 but 11 units, which shows that
    // bytes are not what is counted. The last text ends in the middle of a character and is
    // refused although it is short.
    const std::vector<Case> cases = {
        {"11 letters", std::string(11, 'a'), true},
        {"12 letters", std::string(12, 'a'), false},
        {"9 letters and an astral character", std::string(9, 'a') + astral, true},
        {"10 letters and an astral character", std::string(10, 'a') + astral, false},
        {"11 Hangul syllables",
         "\xEC\x95\x84\xEC\x95\x84\xEC\x95\x84\xEC\x95\x84\xEC\x95\x84\xEC\x95\x84\xEC\x95\x84"
         "\xEC\x95\x84\xEC\x95\x84\xEC\x95\x84\xEC\x95\x84",
         true},
        {"malformed UTF-8", "ab\xC3", false},
    };
    for (const auto& c : cases) {
        auto m = NetUtil::NewMessage<MSG_E_C_REQ_CHARACTER>();
        EXPECT_EQ(m.charName.Set(c.utf8), c.fits) << c.name;
        std::string why;
        auto bytes = NetUtil::StructureToPtr(m, &why);
        EXPECT_EQ(bytes.has_value(), c.fits) << c.name;
        auto frame = NetUtil::BuildFrame(m);
        EXPECT_EQ(frame.has_value(), c.fits) << c.name;
        // The error text has to name the record type, so that a caller can tell which message
        // could not be written.
        if (!c.fits) {
            EXPECT_NE(why.find("MSG_E_C_REQ_CHARACTER"), std::string::npos) << why;
        }
    }
}

TEST(WireText, AstralCharacterRoundTripsAsSurrogatePair) {
    WText<22> f;
    ASSERT_TRUE(f.Set("a\xF0\x9F\x98\x80"));
    EXPECT_EQ(f.Display(), std::u16string(u"a\U0001F600"));
    // One unit for the letter and two for the pair.
    EXPECT_EQ(f.Display().size(), 3u);
    EXPECT_EQ(f.DisplayUtf8(), "a\xF0\x9F\x98\x80");
}

TEST(WireText, FieldLimitsOfTheProtocol) {
    // password 21 units, device key 255, token 2048, test command 255
    auto login = NetUtil::NewMessage<MSG_E_C_REQ_ID_PW>();
    EXPECT_TRUE(login.szPassword.Set(std::string(21, 'p')));
    EXPECT_FALSE(login.szPassword.Set(std::string(22, 'p')));
    auto key = NetUtil::NewMessage<MSG_E_C_MAIN_REQ_REG_MOBILE_KEY>();
    EXPECT_TRUE(key.key.Set(std::string(255, 'k')));
    EXPECT_FALSE(key.key.Set(std::string(256, 'k')));
    auto global = NetUtil::NewMessage<MSG_E_C_REQ_GLOBAL_ID_PW>();
    EXPECT_TRUE(global.szToken.Set(std::string(2048, 't')));
    EXPECT_TRUE(NetUtil::BuildFrame(global));
    EXPECT_FALSE(global.szToken.Set(std::string(2049, 't')));
    // The 2048 units accepted before do not rescue the record: the latest Set decides.
    EXPECT_FALSE(NetUtil::BuildFrame(global));
    // A later text that fits makes the record writable again.
    EXPECT_TRUE(global.szToken.Set("ok"));
    EXPECT_TRUE(NetUtil::BuildFrame(global));
}

TEST(WireText, DisplayOfRawUnitsStopsAtFirstZero) {
    WText<40> t;
    // Writing through Units bypasses Set and its checks, as data from the wire may hold zeros and
    // broken surrogates anywhere.
    t.Units()[0] = u'1';
    t.Units()[1] = u'2';
    t.Units()[3] = u'9';  // after the zero at index 2
    EXPECT_EQ(t.Display(), u"12");
    // Raw keeps all 20 units of the 40-byte field, including the one behind the zero.
    EXPECT_EQ(t.Raw().size(), 20u);
    // Unpaired surrogates are shown as the replacement character, not passed on.
    t.Units()[0] = 0xD800;
    // 0xD800 needs a low surrogate after it, but '2' follows, so that one unit is replaced and '2'
    // survives. The literal is split because "\xBD2" would be read as a single hex escape.
    EXPECT_EQ(t.DisplayUtf8(),
              "\xEF\xBF\xBD"
              "2");
}

TEST(WireText, StringConvertOfOddLength) {
    // The first two bytes make 'A'; the leftover byte is half a unit and becomes U+FFFD instead of
    // being dropped.
    EXPECT_EQ(NetUtil::StringConvert(Bytes({0x41, 0x00, 0x42})), u"A\uFFFD");
    EXPECT_EQ(NetUtil::StringConvert({}), u"");
}

}  // namespace
}  // namespace quor
