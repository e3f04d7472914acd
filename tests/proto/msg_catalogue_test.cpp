/*
 * Runs the message catalogue through its encoder and decoder, with one typed suite for whole
 * messages and one for sub-records. The lists AllMessageRecords and AllSubRecords drive the
 * suites, so a record added to a list is tested with no change here. Randomly filled records are
 * encoded, decoded and compared, and shortened input has to be refused. A round trip cannot notice
 * two fields swapped in both directions, so a separate table marks one field at a time and
 * compares the bytes at a fixed offset.
 */
#include "proto/msg_catalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "proto/net_util.h"
#include "wire_test_util.h"

namespace quor {
namespace {

// Declared without a body, so an argument that is not a WireTypeList stops the build.
template <class L>
struct ToGTestTypes;
// Unpacks the catalogue's list into the form GoogleTest takes: WireTypeList<A, B> gives
// ::testing::Types<A, B>.
template <class... T>
struct ToGTestTypes<WireTypeList<T...>> {
    using type = ::testing::Types<T...>;
};

// Holds no state; it only carries the record type, which the tests see as TypeParam.
template <class T>
class RecordRoundTrip : public ::testing::Test {};
using RoundTripTypes = ToGTestTypes<AllMessageRecords>::type;
TYPED_TEST_SUITE(RecordRoundTrip, RoundTripTypes);

// Random records encode to exactly their wire size, decode to the same record and encode again
// to the same bytes; reading a longer buffer ignores the bytes after the record.
TYPED_TEST(RecordRoundTrip, EveryMessageRecord) {
    // The seeds are fixed, so a failing record can be produced again from its type and seed.
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        testwire::RandomFiller filler(seed);
        TypeParam rec{};
        filler.Fill(rec);
        auto bytes = NetUtil::StructureToPtr(rec);
        ASSERT_TRUE(bytes);
        ASSERT_EQ(bytes->size(), WireSize<TypeParam>);
        auto back = NetUtil::PtrToStructure<TypeParam>(*bytes);
        ASSERT_TRUE(back);
        EXPECT_TRUE(*back == rec);
        // Encoding the decoded record again checks the bytes themselves, beyond what the record's
        // own comparison looks at.
        EXPECT_EQ(NetUtil::StructureToPtr(*back), bytes);

        // One stray byte after the record must not matter, because in real frames a run of
        // sub-records can follow it.
        auto longer = *bytes;
        longer.push_back(0xAB);
        auto fromLonger = NetUtil::PtrToStructure<TypeParam>(longer);
        ASSERT_TRUE(fromLonger);
        EXPECT_TRUE(*fromLonger == rec);
    }
}

// A message built with NewMessage carries its size and code as the first eight bytes.
TYPED_TEST(RecordRoundTrip, NewMessageHeader) {
    auto msg = NetUtil::NewMessage<TypeParam>();
    auto bytes = NetUtil::StructureToPtr(msg);
    ASSERT_TRUE(bytes);
    auto code = NetUtil::ReadCode(*bytes);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->Size, static_cast<std::int32_t>(WireSize<TypeParam>));
    // Records without a kCode are in the list too. The requires test turns their missing member
    // into the else branch, where the header's code stays 0, instead of a compile error.
    if constexpr (requires { TypeParam::kCode; }) {
        EXPECT_EQ(code->Code, static_cast<std::int32_t>(TypeParam::kCode));
    } else {
        EXPECT_EQ(code->Code, 0);
    }
}

// Every length short of the record is refused, from bytes that end at a guard page, and the
// error names the record.
TYPED_TEST(RecordRoundTrip, TruncatedIsRefusedWithoutOverread) {
    testwire::RandomFiller filler(7);
    TypeParam rec{};
    filler.Fill(rec);
    auto bytes = *NetUtil::StructureToPtr(rec);
    // Lengths 0 to 64 go up one at a time, then in steps of 97 (161, 258 and so on) to keep long
    // records quick. A 9-byte record is tried at 0 to 8, never at its full size.
    for (std::size_t len = 0; len < bytes.size(); len += (len < 64 ? 1 : 97)) {
        // The cut bytes end right at the guard page, so a decoder that reads even one byte too far
        // crashes the test instead of passing by luck.
        testwire::GuardedBytes guarded(std::span<const std::uint8_t>(bytes).first(len));
        std::string why;
        EXPECT_FALSE(NetUtil::PtrToStructure<TypeParam>(guarded.span(), &why)) << len;
        EXPECT_NE(why.find(TypeParam::kWireName), std::string::npos) << why;
    }
}

template <class T>
class SubRecordRoundTrip : public ::testing::Test {};
using SubRecordTypes = ToGTestTypes<AllSubRecords>::type;
TYPED_TEST_SUITE(SubRecordRoundTrip, SubRecordTypes);

// The same round trip for records that travel inside messages, with one seed and, for refusal,
// only the length one byte short.
TYPED_TEST(SubRecordRoundTrip, EverySubRecord) {
    testwire::RandomFiller filler(11);
    TypeParam rec{};
    filler.Fill(rec);
    auto bytes = NetUtil::StructureToPtr(rec);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), WireSize<TypeParam>);
    auto back = NetUtil::PtrToStructure<TypeParam>(*bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == rec);
    testwire::GuardedBytes shorter(std::span<const std::uint8_t>(*bytes).first(bytes->size() - 1));
    EXPECT_FALSE(NetUtil::PtrToStructure<TypeParam>(shorter.span()));
}

// Field order matters as much as size: a distinctive value put into one field must land at the
// offset the protocol gives it.
struct OffsetCase {
    // Label printed on failure; it plays no part in finding the field.
    const char* field;
    // Counted from the record's own first byte. In a message that includes the eight bytes of size
    // and code, so the first field after them sits at 8.
    std::size_t offset;
    // Bytes wanted from the offset on, low byte first. They may cover only the start of a field,
    // such as a text's first character and its terminator.
    std::vector<std::uint8_t> expect;
    // Hides the record type, so that cases for different records fit in one table.
    std::function<std::vector<std::uint8_t>()> encode;
};

// T is named by the caller and F is deduced, which lets each case pass a short generic lambda that
// sets just the field under test.
template <class T, class F>
std::function<std::vector<std::uint8_t>()> With(F set) {
    // The setter is captured by value because the returned function outlives this call.
    return [set] {
        T m{};
        set(m);
        return *NetUtil::StructureToPtr(m);
    };
}

TEST(RecordLayout, FieldsSitAtTheirOffsets) {
    // An array element pins the stride as well: wItemSlotIndex[19] at 47 has 19 x 2 = 38 bytes of
    // elements before it, so element 0 is at 9. The rewardItem case sets only the count, so the
    // four 0xFF bytes ahead of it are the default item id of -1.
    const std::vector<OffsetCase> cases = {
        {"REQ_EXIT.btResult", 8, {1}, With<MSG_E_C_REQ_EXIT>([](auto& m) { m.btResult = 1; })},
        {"REQ_RECONNECT.szAccountName", 518, {'a', 0}, With<MSG_E_C_REQ_RECONNECT>([](auto& m) {
             (void)m.szAccountName.Set("a");
         })},
        {"REQ_RECONNECT.szCharacterName", 540, {'c', 0}, With<MSG_E_C_REQ_RECONNECT>([](auto& m) {
             (void)m.szCharacterName.Set("c");
         })},
        {"LOAD_CHARACTERLIST.worldidx",
         30,
         {0x34, 0x12},
         With<MSG_E_C_MAIN_REQ_LOAD_CHARACTERLIST>([](auto& m) { m.worldidx = 0x1234; })},
        {"ANS_LOAD_CHARACTERLIST.accountname",
         11,
         {'n', 0},
         With<MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST>([](auto& m) { (void)m.accountname.Set("n"); })},
        {"ANS_LOAD_CHARACTERLIST.btCharacterCount",
         33,
         {6},
         With<MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST>([](auto& m) { m.btCharacterCount = 6; })},
        {"REG_CHARACTER.slotindex", 518, {3}, With<MSG_E_C_MAIN_REQ_REG_CHARACTER>([](auto& m) {
             m.slotindex = 3;
         })},
        {"REG_CHARACTER.worldidx", 541, {0x02, 0x01}, With<MSG_E_C_MAIN_REQ_REG_CHARACTER>([](auto& m) {
             // The two bytes differ, so a swapped byte order would show: 0x0102 is sent as 02 01.
             m.worldidx = 0x0102;
         })},
        {"REG_CHARACTER.charname", 543, {'z', 0}, With<MSG_E_C_MAIN_REQ_REG_CHARACTER>([](auto& m) {
             (void)m.charname.Set("z");
         })},
        {"REG_CHARACTER.btTicketState", 566, {9}, With<MSG_E_C_MAIN_REQ_REG_CHARACTER>([](auto& m) {
             m.btTicketState = 9;
         })},
        {"LOAD_REG_CHARACTER.key", 9, {'k', 0}, With<MSG_E_C_MAIN_REQ_LOAD_REG_CHARACTER>([](auto& m) {
             (void)m.key.Set("k");
         })},
        {"ANS_DEL_CHARACTER.nUUID",
         10,
         {0x78, 0x56, 0x34, 0x12},
         With<MSG_E_S_MAIN_ANS_DEL_CHARACTER>([](auto& m) { m.nUUID = 0x12345678; })},
        {"REQ_ID_PW.szPassword", 30, {'p', 0}, With<MSG_E_C_REQ_ID_PW>([](auto& m) {
             (void)m.szPassword.Set("p");
         })},
        {"GLOBAL_ID_PW.szId", 4108, {'i', 0}, With<MSG_E_C_REQ_GLOBAL_ID_PW>([](auto& m) {
             (void)m.szId.Set("i");
         })},
        {"GLOBAL_ID_PW.UUID", 4130, {0xFF, 0xFF, 0xFF, 0xFF}, With<MSG_E_C_REQ_GLOBAL_ID_PW>([](auto& m) {
             m.UUID = -1;
         })},
        {"ANS_CHARACTER.CharName", 13, {'x', 0}, With<MSG_E_S_ANS_CHARACTER>([](auto& m) {
             (void)m.CharName.Set("x");
         })},
        {"ANS_CHARACTER.Class", 35, {7, 0, 0, 0}, With<MSG_E_S_ANS_CHARACTER>([](auto& m) { m.Class = 7; })},
        {"ANS_CHARACTER.btKind", 43, {5}, With<MSG_E_S_ANS_CHARACTER>([](auto& m) { m.btKind = 5; })},
        {"ANS_DUNGEON_ENTER.nSuccessfulBlocking",
         34,
         {1, 2, 0, 0},
         With<MSG_E_S_ANS_DUNGEON_ENTER>([](auto& m) { m.nSuccessfulBlocking = 0x0201; })},
        {"REQ_DUNGEON_FINISH.btZoneIndex", 10, {255}, With<MSG_E_C_REQ_DUNGEON_FINISH>([](auto& m) {
             m.btZoneIndex = 255;
         })},
        {"REQ_DUNGEON_FINISH.btUseScrollOfDefense", 17, {4, 0}, With<MSG_E_C_REQ_DUNGEON_FINISH>([](auto& m) {
             m.btUseScrollOfDefense = 4;
         })},
        {"ANS_DUNGEON_REWARD.dwLevelUpExp", 19, {9, 0, 0, 0}, With<MSG_E_S_ANS_DUNGEON_REWARD>([](auto& m) {
             // Four bytes from 19 end at 23, where the run of rewards begins.
             m.dwLevelUpExp = 9;
         })},
        {"ITEM_INFO_LOAD.dwOpenStageGrade_DivazudeDevud",
         24,
         {3, 0, 0, 0},
         With<MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>([](auto& m) { m.dwOpenStageGrade_DivazudeDevud = 3; })},
        {"ITEM_INFO_LOAD.btArrayCount", 36, {50}, With<MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>([](auto& m) {
             // The count is the last byte of a 37-byte record, directly before the tickets it
             // counts.
             m.btArrayCount = 50;
         })},
        {"CHARACTER_STATUS.nAbsorbAttackDamagePercent",
         76,
         {1, 0, 0, 0},
         With<MSG_E_S_NOTIFY_MOBILE_CHARACTER_STATUS>([](auto& m) { m.nAbsorbAttackDamagePercent = 1; })},
        {"ITEM_DESTROY.wItemSlotIndex[19]",
         47,
         {0xFF, 0xFF},
         With<MSG_E_C_REQ_MOBILE_ITEM_DESTROY>([](auto& m) { m.wItemSlotIndex[19] = 0xFFFF; })},
        {"TOWER_SYNC.wKillMonCount", 8, {2, 0}, With<MSG_E_C_REQ_INFINITE_TOWER_STAGE_SYNC>([](auto& m) {
             m.wKillMonCount = 2;
         })},
        {"TOWER_ENTER.wTableStageIndex",
         11,
         {8, 0},
         With<MSG_E_S_ANS_INFINITE_TOWER_STAGE_ENTER>([](auto& m) { m.wTableStageIndex = 8; })},
        {"TOWER_FINISH.rewardItem",
         31,
         {0xFF, 0xFF, 0xFF, 0xFF, 2},
         With<MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH>([](auto& m) { m.rewardItem.nRewardItemsCount = 2; })},
        {"TEST_DUNGEONTICKET.charName",
         30,
         {'q', 0},
         With<MSG_E_C_REQ_TEST_ADD_MOBILE_DUNGEONTICKET>([](auto& m) { (void)m.charName.Set("q"); })},
        {"LOAD_REG_CHARACTER_DATA.szDNS",
         47,
         {'h', 0},
         With<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA>([](auto& m) { (void)m.szDNS.Set("h"); })},
        {"LOAD_REG_CHARACTER_DATA.prot",
         175,
         {0x90, 0x1F},
         With<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA>([](auto& m) { m.prot = 8080; })},
        {"DungeonTicketInfo.dwRemainSeconds", 41, {0x10, 0x0E}, With<DungeonTicketInfo>([](auto& m) {
             // 3600 is 0x0E10, sent as 10 0E; the two upper bytes of the field are not compared.
             m.dwRemainSeconds = 3600;
         })},
        {"RankingInfo.nPoint", 28, {5, 0, 0, 0}, With<RankingInfo>([](auto& m) { m.nPoint = 5; })},
        {"CharacterListBaseInfo.uslevel", 23, {0x90, 0x01}, With<CharacterListBaseInfo>([](auto& m) {
             // 400 is 0x0190, too large for one byte, so both bytes of the level are checked.
             m.uslevel = 400;
         })},
    };
    for (const auto& c : cases) {
        const auto bytes = c.encode();
        // Has to come first and has to be an ASSERT: the iterators below would run past the end of
        // a record that is too short.
        ASSERT_GE(bytes.size(), c.offset + c.expect.size()) << c.field;
        EXPECT_EQ(
            std::vector<std::uint8_t>(bytes.begin() + c.offset, bytes.begin() + c.offset + c.expect.size()),
            c.expect)
            << c.field;
    }
}

}  // namespace
}  // namespace quor
