// Answers followed by runs of sub-records: frame sizes, reading back, and frames too short for
// what their code calls for.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "proto/msg_catalogue.h"
#include "proto/net_util.h"
#include "wire_test_util.h"

namespace quor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives the same record for the same seed. The cases below rely on this: they build a frame from
// one call and compare what they read with the result of another.
template <class T>
T Filled(std::uint32_t seed) {
    T v{};
    testwire::RandomFiller(seed).Fill(v);
    return v;
}

// Element i is filled from seed 100 + i, so neighbours differ and a run read one record off does
// not match. A shorter run equals the start of a longer one.
template <class T>
std::vector<T> FilledRun(std::size_t n) {
    std::vector<T> v;
    for (std::size_t i = 0; i < n; ++i) v.push_back(Filled<T>(static_cast<std::uint32_t>(100 + i)));
    return v;
}

TEST(MessageRuns, CharacterAnswerWithEquipment) {
    auto msg = NetUtil::NewMessage<MSG_E_S_ANS_CHARACTER>();
    msg.btResult = 1;
    ASSERT_TRUE(msg.CharName.Set("hero"));
    // Value-initialised entries are empty slots, whose item number is 0xFFFF and not 0; only slot
    // 0 is then given an item.
    std::array<EQUIITEMDATA, MsgRuns::kCharacterEquipment> equip{};
    equip[0] = {512 * 3 + 7, 9};
    auto frame = NetUtil::BuildFrame(msg, equip);
    ASSERT_TRUE(frame);
    // The whole frame, record and equipment together.
    ASSERT_EQ(frame->size(), 80u);

    WireReader r(*frame);
    MSG_E_S_ANS_CHARACTER back;
    std::array<EQUIITEMDATA, MsgRuns::kCharacterEquipment> got;
    r.Read(back);
    // The reader's position has to be the wire size, not sizeof, since the struct in memory may
    // hold padding that is never sent.
    EXPECT_EQ(r.offset(), WireSize<MSG_E_S_ANS_CHARACTER>);  // the run starts at the record's size
    r.Read(got);
    ASSERT_TRUE(r.ok()) << r.error();
    // NewMessage puts the record's own size in the header; BuildFrame has to replace it with the
    // size of the whole frame, run included.
    EXPECT_EQ(back.Header.Size, 80);
    EXPECT_EQ(back.CharName.Display(), u"hero");
    EXPECT_EQ(got[0].usItemNum, 512 * 3 + 7);
    EXPECT_EQ(got[1].usItemNum, 0xFFFF);  // empty slots
    EXPECT_EQ(r.remaining(), 0u);
}

// Each answer with a run, built the way the server sends it, has the frame size of the protocol
// and reads back record by record.
TEST(MessageRuns, FrameSizes) {
    struct Case {
        const char* name;
        // Size of the whole frame in bytes, which the header must carry as well.
        std::size_t size;
        // Returns an optional because BuildFrame can fail; the loop below checks it before use.
        std::function<std::optional<Bytes>()> build;
        // Reads the frame in the order it was built and compares the content. It is called twice,
        // on the full frame and on one cut short, so it must return false and not assert when a
        // read fails.
        std::function<bool(WireReader&)> read;
    };
    // Sizes written as a sum show the record first, then sub-record size times count: 34 + 26 * 3
    // is 112 bytes.
    const std::vector<Case> cases = {
        {"1004 with 0 characters", 34,
         [] { return NetUtil::BuildFrame(NetUtil::NewMessage<MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST>()); },
         [](WireReader& r) {
             MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST m;
             std::vector<CharacterListBaseInfo> run;
             // The && chain matters: the count is used only after the record holding it has been
             // read.
             return r.Read(m) && r.ReadRun(run, m.btCharacterCount) && run.empty();
         }},
        {"1004 with 3 characters", 34 + 26 * 3,
         [] {
             auto m = NetUtil::NewMessage<MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST>();
             // BuildFrame does not derive the count from the run, so the sender sets both and has
             // to keep them in step.
             m.btCharacterCount = 3;
             return NetUtil::BuildFrame(m, FilledRun<CharacterListBaseInfo>(3));
         },
         [](WireReader& r) {
             MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST m;
             std::vector<CharacterListBaseInfo> run;
             return r.Read(m) && r.ReadRun(run, m.btCharacterCount) &&
                    run == FilledRun<CharacterListBaseInfo>(3);
         }},
        {"1006 with its slot", 188,
         [] {
             // What follows the message may be a single record as well as a container.
             return NetUtil::BuildFrame(NetUtil::NewMessage<MSG_E_S_MAIN_ANS_REG_CHARACTER>(),
                                        Filled<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA>(5));
         },
         [](WireReader& r) {
             MSG_E_S_MAIN_ANS_REG_CHARACTER m;
             MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA slot;
             return r.Read(m) && r.Read(slot) && slot == Filled<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA>(5);
         }},
        {"1008 with 20 slots", 3569,
         [] {
             return NetUtil::BuildFrame(
                 NetUtil::NewMessage<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER>(),
                 FilledRun<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA>(MsgRuns::kRegisteredSlots));
         },
         [](WireReader& r) {
             MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER m;
             std::vector<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA> run;
             // This answer's run has a fixed length, so the reader takes it from the constant and
             // not from a field.
             return r.Read(m) && r.ReadRun(run, MsgRuns::kRegisteredSlots) &&
                    run == FilledRun<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA>(MsgRuns::kRegisteredSlots);
         }},
        {"10012 with 10 rewards", 73,
         [] {
             return NetUtil::BuildFrame(NetUtil::NewMessage<MSG_E_S_ANS_DUNGEON_REWARD>(),
                                        std::array<RewardItemInfo, MsgRuns::kDungeonRewards>{});
         },
         [](WireReader& r) {
             MSG_E_S_ANS_DUNGEON_REWARD m;
             std::array<RewardItemInfo, MsgRuns::kDungeonRewards> run;
             // The last of the ten rewards still has its default id of -1, which shows that the
             // run was read to its end in step.
             return r.Read(m) && r.Read(run) && run[9].nRewardItemID == -1;
         }},
        {"10018 with 2 entries", 9 + 43 * 2,
         [] {
             auto m = NetUtil::NewMessage<MSG_E_S_ANS_GAMBLE_HISTORY>();
             m.btCount = 2;
             return NetUtil::BuildFrame(m, FilledRun<GambleHistoryInfo>(2));
         },
         [](WireReader& r) {
             MSG_E_S_ANS_GAMBLE_HISTORY m;
             std::vector<GambleHistoryInfo> run;
             return r.Read(m) && r.ReadRun(run, m.btCount) && run == FilledRun<GambleHistoryInfo>(2);
         }},
        {"10020 dungeon type with 4 tickets", 37 + 45 * 4,
         [] {
             auto m = NetUtil::NewMessage<MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>();
             m.btArrayCount = 4;
             return NetUtil::BuildFrame(m, FilledRun<DungeonTicketInfo>(4));
         },
         [](WireReader& r) {
             MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD m;
             std::vector<DungeonTicketInfo> run;
             return r.Read(m) && r.ReadRun(run, m.btArrayCount) && run == FilledRun<DungeonTicketInfo>(4);
         }},
        {"10020 tower type: 50 tickets and the last-run byte", 2288,
         [] {
             auto m = NetUtil::NewMessage<MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>();
             m.btArrayCount = 3;  // the tower run is 50 whatever the count says
             // 37 bytes of record, 50 tickets of 45 bytes and the single last-run byte make 2288.
             return NetUtil::BuildFrame(m, FilledRun<DungeonTicketInfo>(MsgRuns::kTowerTickets),
                                        MsgRuns::LastTowerFail{1});
         },
         [](WireReader& r) {
             MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD m;
             std::vector<DungeonTicketInfo> run;
             // Starts at 0 so that the 1 found below can only have come from the frame.
             MsgRuns::LastTowerFail last = 0;
             return r.Read(m) && r.ReadRun(run, MsgRuns::kTowerTickets) && r.Read(last) &&
                    m.btArrayCount == 3 && last == 1;
         }},
        {"10022 with 5 items", 10 + 7 * 5,
         [] {
             auto m = NetUtil::NewMessage<MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL>();
             m.wMobileItemCount = 5;
             return NetUtil::BuildFrame(m, FilledRun<MobileItemPacketData>(5));
         },
         [](WireReader& r) {
             MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL m;
             std::vector<MobileItemPacketData> run;
             return r.Read(m) && r.ReadRun(run, m.wMobileItemCount) &&
                    run == FilledRun<MobileItemPacketData>(5);
         }},
        {"10023 with its item", 15,
         [] {
             // 8 bytes of size and code plus one 7-byte item make 15; the message has no field of
             // its own ahead of the item.
             return NetUtil::BuildFrame(NetUtil::NewMessage<MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE>(),
                                        Filled<MobileItemPacketData>(3));
         },
         [](WireReader& r) {
             MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE m;
             MobileItemPacketData item;
             return r.Read(m) && r.Read(item) && item == Filled<MobileItemPacketData>(3);
         }},
        {"10038 with 3 more rewards", 51,
         [] {
             return NetUtil::BuildFrame(NetUtil::NewMessage<MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH>(),
                                        FilledRun<DivazudeDevudRewardItemInfo>(MsgRuns::kTowerFinishRewards));
         },
         [](WireReader& r) {
             MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH m;
             std::vector<DivazudeDevudRewardItemInfo> run;
             // The first reward lies inside the record, in its last five bytes, and three more of
             // five bytes follow: 36 + 15 = 51.
             return r.Read(m) && r.ReadRun(run, MsgRuns::kTowerFinishRewards) &&
                    m.rewardItem.nRewardItemID == -1;
         }},
        {"10044 with rankings and time", 465,
         [] {
             MsgRuns::RankingTime time;
             (void)time.Set("2026-12-18 13:05");
             return NetUtil::BuildFrame(NetUtil::NewMessage<MSG_E_S_ANS_INFINITE_TOWER_RANKING_INFO>(),
                                        FilledRun<RankingInfo>(MsgRuns::kRankingTop),
                                        FilledRun<RankingInfo>(MsgRuns::kRankingAround), time);
         },
         [](WireReader& r) {
             MSG_E_S_ANS_INFINITE_TOWER_RANKING_INFO m;
             std::vector<RankingInfo> top, around;
             MsgRuns::RankingTime time;
             // Both runs start again at seed 100, so the third entry around the player was filled
             // from seed 102, the same as element 2 of a fresh run of three.
             return r.Read(m) && r.ReadRun(top, MsgRuns::kRankingTop) &&
                    r.ReadRun(around, MsgRuns::kRankingAround) && r.Read(time) &&
                    time.Display() == u"2026-12-18 13:05" && around[2] == FilledRun<RankingInfo>(3)[2];
         }},
    };
    for (const auto& c : cases) {
        auto frame = c.build();
        ASSERT_TRUE(frame) << c.name;
        EXPECT_EQ(frame->size(), c.size) << c.name;
        // Reads the size back from the frame's own bytes, so the header is checked apart from the
        // length of the buffer.
        auto code = NetUtil::ReadCode(*frame);
        ASSERT_TRUE(code);
        EXPECT_EQ(code->Size, static_cast<std::int32_t>(c.size)) << c.name;
        {
            WireReader r(*frame);
            EXPECT_TRUE(c.read(r)) << c.name << ": " << r.error();
            // Nothing may be left over; otherwise the sizes could agree while the reader had
            // missed a trailing part.
            EXPECT_EQ(r.remaining(), 0u) << c.name;
        }
        // One byte short anywhere in the run: refused, from bytes that end at a guard page.
        testwire::GuardedBytes shorter(std::span<const std::uint8_t>(*frame).first(frame->size() - 1));
        WireReader r(shorter.span());
        // Which read fails depends on the case. With 0 characters it is the record itself, with
        // the tower type the last byte after a complete run of tickets, and with a plain run the
        // run as a whole.
        EXPECT_FALSE(c.read(r)) << c.name;
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_NE(r.error().find("past the end"), std::string::npos) << r.error();
    }
}

// A count that promises more sub-records than the frame holds is refused before anything of the
// run is read; a huge count cannot overflow the size arithmetic.
TEST(MessageRuns, CountBeyondTheFrame) {
    auto m = NetUtil::NewMessage<MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL>();
    // Promises 65535 items of 7 bytes, 458745 in all, while the frame is built with two and has 14
    // bytes left after the record.
    m.wMobileItemCount = 0xFFFF;
    auto frame = *NetUtil::BuildFrame(m, FilledRun<MobileItemPacketData>(2));
    testwire::GuardedBytes guarded(frame);
    WireReader r(guarded.span());
    MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL back;
    ASSERT_TRUE(r.Read(back));
    // Starts with one element so that a reader which cleared or resized the vector before checking
    // the length would be caught.
    std::vector<MobileItemPacketData> run = FilledRun<MobileItemPacketData>(1);
    EXPECT_FALSE(r.ReadRun(run, back.wMobileItemCount));
    EXPECT_EQ(run.size(), 1u);  // untouched
    EXPECT_NE(r.error().find("65535 x MobileItemPacketData"), std::string::npos) << r.error();

    WireReader r2(guarded.span());
    std::vector<EQUIITEMDATA> huge;
    // The largest size_t: multiplied by the record size it no longer fits the type, so the check
    // has to hold without trusting that product. This reader is still at offset 0, with the whole
    // frame ahead of it.
    EXPECT_FALSE(r2.ReadRun(huge, static_cast<std::size_t>(-1)));
    // Sticky: nothing reads after a failure.
    MSG_CODE code;
    // The frame has room for these eight bytes, so only the earlier failure can make this read
    // fail.
    EXPECT_FALSE(r2.Read(code));
}

TEST(WireWriterTest, BufferTooSmallWritesNothingOfTheValue) {
    // Room for the 9-byte message and three bytes more, so the next value fits in part but not as
    // a whole.
    std::array<std::uint8_t, 12> buf{};
    WireWriter w(buf);
    EXPECT_TRUE(w.Write(NetUtil::NewMessage<MSG_E_C_REQ_EXIT>()));
    EXPECT_FALSE(w.Write(RewardItemInfo{0x01020304, 5}));  // 5 bytes, 3 left
    EXPECT_EQ(w.size(), 9u);
    // The low byte of the refused item id is 0x04, so a partial write would have left a non-zero
    // byte here.
    EXPECT_EQ(buf[9], 0);
    EXPECT_FALSE(w.ok());
    // After a failed write no frame is given out, although the nine bytes of the first message are
    // in the buffer.
    EXPECT_EQ(w.FinishFrame(), 0u);

    std::array<std::uint8_t, 4> tiny{};
    WireWriter w2(tiny);
    // The header alone fills all four bytes; the write succeeds, but a frame also needs the code.
    EXPECT_TRUE(w2.Write(MSG_HEADER{}));
    EXPECT_EQ(w2.FinishFrame(), 0u);  // no room for a code: not a frame
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// Runs of records that are copied as byte images give the same bytes as the field-by-field path,
// for every short run length (the last value of a run is copied differently from the others) and
// for lengths around the eight-value groups of the wide copies, up to a full frame's run.
template <class T>
void ExpectImageRunMatchesFields() {
    for (std::size_t n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16, 17, 18, 19, 24, 25, 26, 1168}) {
        const auto items = FilledRun<T>(n);
        // The reference bytes, put together one value at a time without using the run functions
        // under test.
        Bytes generic;
        for (const auto& item : items) {
            Bytes one(WireSize<T>);
            wire::Store(item, one.data());  // one value: field by field
            generic.insert(generic.end(), one.begin(), one.end());
        }
        // Wide loads must stop at the last value: reading a few bytes beyond it would touch the
        // guard page.
        testwire::GuardedBytes exact(generic);  // the run's last byte ends at a guard page
        // Sized to exactly n records, so WriteRun gets no slack after the last value.
        Bytes out(n * WireSize<T>);
        WireWriter w(out);
        ASSERT_TRUE(w.WriteRun(items));
        EXPECT_EQ(out, generic) << wire::NameOf<T>() << " x " << n;
        // Reads the reference bytes and not the writer's output, so an error made alike in both
        // directions cannot cancel out.
        WireReader r(exact.span());
        std::vector<T> back;
        ASSERT_TRUE(r.ReadRun(back, n));
        EXPECT_EQ(back, items) << wire::NameOf<T>() << " x " << n;
    }
}

// The first checks pin which types may take the image path, so a change of layout that moves a
// type from one path to the other shows up here. The runs are then compared for types on both
// sides.
TEST(WireImages, PaddingOnlyRecordsAreCopiedAsImages) {
    EXPECT_TRUE(wire::IsImage<MobileItemPacketData>());
    EXPECT_TRUE(wire::IsImage<EQUIITEMDATA>());
    EXPECT_TRUE(wire::IsImage<MSG_CODE>());
    EXPECT_FALSE(wire::IsImage<RankingInfo>());        // holds a text
    // On the wire a value takes 5 bytes, in memory more because of the padding, so a run cannot be
    // moved as one block: source and target advance by different strides.
    EXPECT_TRUE(wire::IsImage<RewardItemInfo>());      // int32 then uint8: tail padding only
    // On the wire nUUID follows btResult directly, but in memory a gap lies between them, so
    // copying the struct's bytes would send the gap and shift the field.
    EXPECT_FALSE(wire::IsImage<MSG_E_S_ANS_ID_PW>());  // padding between btResult and nUUID
    ExpectImageRunMatchesFields<MobileItemPacketData>();
    ExpectImageRunMatchesFields<EQUIITEMDATA>();
    ExpectImageRunMatchesFields<RewardItemInfo>();
    ExpectImageRunMatchesFields<USEITEMINFO>();
    // Not images, yet they go through the same comparison, so WriteRun and ReadRun are also held
    // to the field-by-field bytes where no image copy applies.
    ExpectImageRunMatchesFields<RankingInfo>();
    ExpectImageRunMatchesFields<MSG_E_S_ANS_ID_PW>();
}

}  // namespace
}  // namespace quor
