// Malformed answers: cut short, with counts that do not match the frame, or with a slot outside
// the account slots. Each is refused (the dispatcher reports the failure, which ends the drain
// of the frame) and leaves the player state and the parameter bag exactly as they were. Unknown
// codes are ignored without a change.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/item_types.h"
#include "dispatch_fixture.h"
#include "engine/clock.h"

namespace dispatchtest {
namespace {

// A 9-byte frame of a code, its one field 1.
Bytes FakeFrame(int32_t code) {
    // The length goes in byte 0, bytes 1 to 3 stay zero, and the code fills bytes 4 to 7, lowest
    // byte first: 10003 (0x2713) becomes 13 27 00 00. The cast to unsigned before the shift lets a
    // negative code keep its bit pattern, so -5 becomes FB FF FF FF.
    Bytes f(9, 0);
    f[0] = 9;
    for (int i = 0; i < 4; ++i) f[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(code) >> (8 * i));
    f[8] = 1;
    return f;
}

// Takes the frame by value, so the caller's copy stays whole. Only the tail goes; the bytes at the
// front are not rewritten to match the new size. n must not exceed the frame's size, or the
// unsigned subtraction wraps to a huge length.
Bytes Cut(Bytes f, std::size_t n) {
    f.resize(f.size() - n);
    return f;
}

// T must have a btResult field; the other fields stay as Msg leaves them.
template <class T>
Bytes WithResult(uint8_t r) {
    auto m = Msg<T>();
    m.btResult = r;
    return FrameOf(m);
}

struct Case {
    // Shown by SCOPED_TRACE when a check fails, so it should say what is wrong with the frame. It
    // is a bare pointer, which string literals satisfy.
    const char* name;
    // True sends the frame through Main, false through Game.
    bool main;
    Bytes frame;
};

std::vector<Case> Cases() {
    using namespace quor;
    std::vector<Case> out;
    std::array<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA, 20> slots{};
    auto slotsHead = Msg<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER>();
    slotsHead.btResult = 1;
    // The name holds as long as one slot record takes 178 bytes; if the record's layout changes,
    // this number has to change with it.
    out.push_back({"1008 with 19 of its 20 slots", true, Cut(FrameOf(slotsHead, slots), 178)});
    out.push_back({"1008 with no slot", true, FrameOf(slotsHead)});

    auto reg = Msg<MSG_E_S_MAIN_ANS_REG_CHARACTER>();
    reg.btResult = 1;
    out.push_back({"1006 without its slot", true, FrameOf(reg)});
    // The slot record is present this time, which leaves the index as the part that is out of
    // range.
    reg.btSlotIndex = 25;
    out.push_back({"1006 for slot 25", true, FrameOf(reg, MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA{})});

    auto list = Msg<MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST>();
    list.btResult = 1;
    list.btCharacterCount = 3;
    std::vector<CharacterListBaseInfo> two(2);
    out.push_back({"1004 counting 3 characters, holding 2", true, FrameOf(list, two)});

    auto del = Msg<MSG_E_S_MAIN_ANS_DEL_CHARACTER>();
    del.btResult = 1;
    out.push_back({"1010 cut short", true, Cut(FrameOf(del), 1)});
    // Slots run from 0 to 19, so 20 is the first index past the end and tests the boundary itself.
    // This frame is sent whole, unlike the one before.
    del.btSlotIndex = 20;
    out.push_back({"1010 for slot 20", true, FrameOf(del)});
    out.push_back({"10002 cut short", true, Cut(WithResult<MSG_E_S_ANS_ID_PW>(1), 2)});
    // Two bytes are all there is of the code: EA 03 reads as 1002, but its upper half is absent,
    // so the frame ends inside its own header.
    out.push_back({"main frame of 6 bytes", true, Bytes{6, 0, 0, 0, 0xEA, 0x03}});

    auto ch = Msg<MSG_E_S_ANS_CHARACTER>();
    ch.btResult = 1;
    std::vector<EQUIITEMDATA> eleven(11);
    out.push_back({"10006 with 11 equipment records", false, FrameOf(ch, eleven)});

    auto item = Msg<MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>();
    item.btResult = 1;
    item.btArrayCount = 2;
    std::vector<DungeonTicketInfo> one(1);
    out.push_back({"10020 counting 2 tickets, holding 1", false, FrameOf(item, one)});

    auto inv = Msg<MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL>();
    inv.wMobileItemCount = 5;
    // The records carry nonzero values, so that applying the four present before finding the fifth
    // absent could show in the inventory.
    std::vector<MobileItemPacketData> four(4, MobileItemPacketData{1, 2, 0, 1, 0});
    out.push_back({"10022 counting 5 records, holding 4", false, FrameOf(inv, four)});
    // Three whole records remain and the fourth is partial, so the data ends in mid-record as well
    // as short of the count.
    out.push_back({"10022 counting 5 records, cut inside the fourth", false, Cut(FrameOf(inv, four), 3)});
    out.push_back(
        {"10023 without its record", false, FrameOf(Msg<MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE>())});

    auto hist = Msg<MSG_E_S_ANS_GAMBLE_HISTORY>();
    hist.btCount = 3;
    std::vector<GambleHistoryInfo> twoEntries(2);
    out.push_back({"10018 counting 3 entries, holding 2", false, FrameOf(hist, twoEntries)});

    auto reward = Msg<MSG_E_S_ANS_DUNGEON_REWARD>();
    reward.btResult = 1;
    std::vector<RewardItemInfo> nine(9);
    out.push_back({"10012 with 9 of its 10 rewards", false, FrameOf(reward, nine)});

    auto tower = Msg<MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH>();
    tower.btResult = 1;
    std::vector<DivazudeDevudRewardItemInfo> twoRewards(2);
    out.push_back({"10038 with 2 of its 3 rewards", false, FrameOf(tower, twoRewards)});

    auto rank = Msg<MSG_E_S_ANS_INFINITE_TOWER_RANKING_INFO>();
    rank.btResult = 1;
    std::array<RankingInfo, 13> rows{};
    out.push_back({"10044 without its time", false, FrameOf(rank, rows)});

    auto enter = Msg<MSG_E_S_ANS_DUNGEON_ENTER>();
    enter.btResult = 1;
    enter.btStageGrade = 1;
    out.push_back({"10008 cut short", false, Cut(FrameOf(enter), 1)});
    auto finish = Msg<MSG_E_S_ANS_DUNGEON_FINISH>();
    finish.btResult = 1;
    finish.btZoneIndex = 255;
    out.push_back({"10010 cut short", false, Cut(FrameOf(finish), 2)});
    out.push_back({"10021 cut short", false, Cut(FrameOf(Msg<MSG_E_S_NOTIFY_MOBILE_CHARACTER_STATUS>()), 4)});
    out.push_back({"5 cut short", false, Cut(WithResult<MSG_E_S_ANS_RECONNECT>(1), 1)});
    // Holds a length and no byte of a code.
    out.push_back({"game frame of 4 bytes", false, Bytes{4, 0, 0, 0}});
    return out;
}

// Everything an answer could change.
struct Snapshot {
    std::vector<std::string> slots;
    // Kept as a count: an added or dropped entry shows, a change inside an entry does not.
    std::size_t browsed = 0;
    std::vector<std::tuple<int, int, int, int, int, int>> items;
    std::vector<int> coins;
    std::size_t tickets = 0;
    std::vector<int> monster;
    std::map<quor::UIParameter::EParamType, quor::UIParameter::Value> params;
    bool loading = false;
    float timeScale = 0;
    // The defaulted comparison takes in every field, so a new field is compared without further
    // work here, but Take must fill it in.
    bool operator==(const Snapshot&) const = default;
};

class MalformedAnswers : public DispatchFixture {
protected:
    // Copies values out of the live state, so a later change cannot reach an earlier snapshot. It
    // dereferences CharData, so MakeChar has to run first.
    Snapshot Take() {
        Snapshot s;
        for (auto& a : info->ZyrAccountList) s.slots.push_back(a.AccountID + "/" + a.MainCharName);
        s.browsed = info->ZyrAccountCharList.size();
        for (auto& r : info->CharData->Inven)
            s.items.emplace_back(r->InvenNum, r->ItemNum, r->ItemLevel, r->ItemCount, r->Use, r->Grade);
        const auto& c = *info->CharData;
        s.coins = {c.CoinStage, c.CoinRaid, c.ReadyCoinStage, c.MobileLevel, c.Life, c.Level};
        s.tickets = c.DungeonTicket.size();
        const auto& m = info->DungeonMonData;
        s.monster = {m.nMonLevel, m.nMonHP, m.nDefense};
        s.params = params().Parameters();
        s.loading = app().IsLoading();
        s.timeScale = world().clock().TimeScale();
        return s;
    }
};

// Fills the state with distinct, mostly nonzero values first, since a frame that cleared or
// overwrote something would go unnoticed against an empty state.
TEST_F(MalformedAnswers, EachIsRefusedWithoutAChange) {
    SetScene(quor::SCENETYPE::LOBBY);
    MakeManager<quor::LobbyUIManager>(
        {"AccountListPopup", "RoulettePanel", "RankingPopup", "LobbyMainPanel"});
    MakeManager<quor::InventoryUIManager>({"InventoryPopup"});
    quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA slot;
    ASSERT_TRUE(slot.accountname.Set("acct"));
    ASSERT_TRUE(slot.charname.Set("hero"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(info->AddZyrAccontData(i, slot));
    info->AddZyrAccontCharData("acct", "hero", 400, 1, 0, 1);
    auto& c = MakeChar();
    c.AddInventory(1, quor::GetItemNum(7, 64), 2, 1, 1);
    c.AddInventory(2, quor::GetItemNum(17, 4), 0, 5, 0);
    c.CoinStage = 4;
    params().SetParameter(P::Select_AccountSlot, int32_t{1});
    params().SetParameter(P::Select_StageLevel, int32_t{0});
    params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Win);
    params().SetParameter(P::Variable_Item, quor::eVariableSendTime::DungeonCoin);

    // Taken once for the whole loop. Nothing is reset between cases, so a change made by one frame
    // also fails the cases after it.
    const Snapshot before = Take();
    for (const auto& k : Cases()) {
        SCOPED_TRACE(k.name);
        const bool handled = k.main ? Main(k.frame) : Game(k.frame);
        EXPECT_FALSE(handled);
        EXPECT_EQ(Take(), before);
        EXPECT_TRUE(Logged("refused"));
    }

    // The tower's item information always carries 50 tickets and the last result byte.
    SetGameType(quor::eGameType::DivazudeDevud);
    auto item = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>();
    item.btResult = 1;
    // Each frame lacks one part: the first has the last byte but 49 tickets, the second has 50
    // tickets but no last byte.
    std::vector<quor::DungeonTicketInfo> t49(49), t50(50);
    EXPECT_FALSE(Game(FrameOf(item, t49, uint8_t{0})));
    EXPECT_FALSE(Game(FrameOf(item, t50)));
    // The earlier snapshot still serves, because the game type set above is not among its fields.
    EXPECT_EQ(Take(), before);
}

// Bytes after the counted records (a server that pads its arrays or sends more than it counts)
// are ignored, as a record's reader ignores them; only the counted records are applied.
TEST_F(MalformedAnswers, CountedRunsFollowedByExtraBytesAreApplied) {
    SetScene(quor::SCENETYPE::LOBBY);
    auto& c = MakeChar();
    auto inv = Msg<quor::MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL>();
    inv.wMobileItemCount = 3;
    std::vector<quor::MobileItemPacketData> four;
    // The index doubles as InvenNum, giving 0 to 3, so the checks below can tell which records
    // were kept.
    for (uint16_t i = 0; i < 4; ++i)
        four.push_back(
            quor::MobileItemPacketData{i, static_cast<uint16_t>(quor::GetItemNum(17, 4)), 0, 1, 0});
    Bytes frame = FrameOf(inv, four);
    frame.push_back(0xAB);  // and a stray byte
    EXPECT_TRUE(Game(frame));
    // An assertion rather than an expectation, because the next line indexes element 2.
    ASSERT_EQ(c.Inven.size(), 3u);
    // InvenNum 2 in last place shows that the first three records were applied in order and the
    // fourth, numbered 3, was left out.
    EXPECT_EQ(c.Inven[2]->InvenNum, 2);

    auto item = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>();
    item.btResult = 1;
    item.btArrayCount = 2;
    std::vector<quor::DungeonTicketInfo> three(3);
    EXPECT_TRUE(Game(FrameOf(item, three)));
    // The three tickets are alike, so a size of 2 shows that they are added one by one up to the
    // count and not merged.
    EXPECT_EQ(c.DungeonTicket.size(), 2u);

    // A count that does not fit is still refused whole.
    inv.wMobileItemCount = 5;
    EXPECT_FALSE(Game(FrameOf(inv, four)));
    // Still the three records from the first frame: the refused one neither emptied the list nor
    // added its four.
    EXPECT_EQ(c.Inven.size(), 3u);
}

TEST_F(MalformedAnswers, UnknownCodesAreIgnored) {
    MakeChar();
    const Snapshot before = Take();
    // The negative code checks that the sign is kept, since 5 is itself a known code.
    for (int32_t code : {10003, 10004, 777, 1013, 10045, 900011, -5}) {
        SCOPED_TRACE(code);
        Bytes f = FakeFrame(code);
        // True here, unlike for a refused frame: an unknown code does not count as a failure on
        // either path.
        EXPECT_TRUE(Game(f));
        EXPECT_TRUE(Main(f));
        EXPECT_EQ(Take(), before);
    }
}

}  // namespace
}  // namespace dispatchtest
