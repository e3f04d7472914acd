// The account and login state: start-up, the account slots and the browsed list, the appliers of
// the servers' answers and the default look of each class.

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_mgr.h"
#include "core/log_sink.h"
#include "data/game_info.h"
#include "data/mobile_item_data.h"
#include "data/real_time.h"
#include "net/state_answers.h"
#include "support/app_fixture.h"
#include "support/state_test_util.h"

namespace quor {
namespace {

using statetest::FrameBuilder;
using AP = eATTACHPART;
using BP = eBODYPART;

// Builds one registered slot as the server sends it. The class byte carries the class in its upper
// four bits, so 0x10 is class 1, the Warrior. The checks are EXPECT because a gtest ASSERT can
// only be used in a function that returns void.
MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA Slot(const char* account, const char* name, std::uint8_t cls,
                                              std::uint16_t world = 1, const char* host = "game.example",
                                              std::uint16_t port = 7000) {
    MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA s;
    EXPECT_TRUE(s.accountname.Set(account));
    EXPECT_TRUE(s.charname.Set(name));
    EXPECT_TRUE(s.szDNS.Set(host));
    s.btClass = cls;
    s.worldidx = world;
    s.prot = port;
    return s;
}

// Packs item type and index into the 16-bit item number that the equipment records carry on the
// wire.
EQUIITEMDATA Equip(int type, int index, int level = 0) {
    return {static_cast<std::uint16_t>(GetItemNum(type, index)), static_cast<std::uint8_t>(level)};
}

class GameInfoTest : public testsupport::AppFixture {
protected:
    GameInfoTest() {
        config.GameType = eGameType::ZyrQira2;
        GameInfo::SetTableAssetSource(
            GameInfo::FolderTableSource(testsupport::SourceDir() / "assets" / "bundles" / "system"));
        GameInfo::SetPushSwitch([this](bool push, bool game, bool night, bool custom, auto done) {
            // Every call is recorded, but the callback runs only when the test has set pushAnswer.
            // Without one the request stays unanswered. With one the answer arrives before the
            // switch returns, so its log line can be checked straight away.
            pushCalls.push_back({push, game, night, custom});
            if (pushAnswer) done(*pushAnswer);
        });
        SetRealTimeSinceStartupSource([this] { return now; });
    }
    ~GameInfoTest() override {
        // The push switch and the clock capture this, so they must be removed before the fixture
        // is gone; a later call would otherwise reach a destroyed object.
        GameInfo::SetTableAssetSource(nullptr);
        GameInfo::SetPushSwitch(nullptr);
        SetRealTimeSinceStartupSource(nullptr);
    }
    GameInfo& gi() { return *GameInfo::Instance(); }
    // Looks for a log line whose whole text is equal, not one that merely contains the text.
    bool Logged(const std::string& text) const {
        for (const auto& l : LogSink::Instance().Lines())
            if (l.log == text) return true;
        return false;
    }

    // The arguments of each call in the order push, game, night, custom.
    std::vector<std::array<bool, 4>> pushCalls;
    std::optional<GameInfo::PushSwitchAnswer> pushAnswer;
    // The clock reading in seconds. Expiry times are worked out from it: 300 seconds remaining
    // gives 350.
    double now = 50.0;
};

TEST_F(GameInfoTest, StartsWithTwentyEmptySlotsAndTheTables) {
    GameInfo& g = gi();
    EXPECT_TRUE(g.kept());
    ASSERT_EQ(g.ZyrAccountList.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        // Each slot knows its own position, and an empty slot does too.
        EXPECT_EQ(g.ZyrAccountList[i].Num, i);
        EXPECT_FALSE(g.ZyrAccountList[i].Occupied());
    }
    // -1 means that no slot is selected.
    EXPECT_EQ(g.ZyrAccountIndex, -1);
    EXPECT_EQ(g.EnableAccountCount, 0);
    EXPECT_EQ(g.CharData, nullptr);
    EXPECT_FALSE(g.RaidStage);
    EXPECT_NE(g.GameTable(), nullptr);
    EXPECT_NE(g.ZyrOnlineData(), nullptr);
    EXPECT_NE(g.SkillTableData(), nullptr);
    EXPECT_NE(g.GetEffectTable(), nullptr);
    const auto& m = g.DungeonMonData;
    EXPECT_EQ((std::array{m.nMonLevel, m.nMonHP, m.nDamageMin, m.nDamageMax, m.nDefense, m.nAttackRating,
                          m.nSuccessfulBlocking}),
              (std::array{30, 80, 48, 48, 41, 150, 55}));
    // Indexes just outside both ends give null; 19 is the last valid one.
    EXPECT_EQ(g.GetZyrAccountData(-1), nullptr);
    EXPECT_EQ(g.GetZyrAccountData(20), nullptr);
    EXPECT_EQ(g.GetZyrAccountData(19)->Num, 19);
}

// A separate fixture that installs no table source, so the test can put its own faulty one in
// place before the instance is created.
class GameInfoLoad : public testsupport::AppFixture {};

TEST_F(GameInfoLoad, RefusedAndMissingAssetsLeaveTablesUnset) {
    const auto folder =
        GameInfo::FolderTableSource(testsupport::SourceDir() / "assets" / "bundles" / "system");
    // Stands for two different failures: one asset that cannot be found, and one that is found but
    // holds a table of another type. Both must leave their own table null and let the other tables
    // load.
    GameInfo::SetTableAssetSource([&](std::string_view path) -> std::optional<std::string> {
        if (path == "System/skill.asset") return std::nullopt;                  // missing
        if (path == "System/Effect.asset") return folder("System/Game.asset");  // another type
        return folder(path);
    });
    GameInfo& g = *GameInfo::Instance();
    // The tables have been read by now. The lambda refers to the local folder source, so it must
    // not stay installed after this test ends.
    GameInfo::SetTableAssetSource(nullptr);
    EXPECT_NE(g.GameTable(), nullptr);
    EXPECT_NE(g.ZyrOnlineData(), nullptr);
    EXPECT_EQ(g.SkillTableData(), nullptr);
    EXPECT_EQ(g.GetEffectTable(), nullptr);
    // A later load fills only what is unset.
    const GameTable* game = g.GameTable();
    // An empty string means that no error occurred. The pointer check on the next line shows that
    // a table already loaded is not replaced, so pointers handed out earlier stay valid.
    EXPECT_EQ(g.LoadTables(folder), "");
    EXPECT_EQ(g.GameTable(), game);
    EXPECT_NE(g.SkillTableData(), nullptr);
    EXPECT_NE(g.GetEffectTable(), nullptr);
    const auto root = GameInfo::FolderTableSource(testsupport::SourceDir());
    // Here the source directory takes the place of "System/". A path that climbs out of the
    // folder, one that names a directory and one that names nothing all give no asset.
    EXPECT_FALSE(root("System/..").has_value());
    EXPECT_FALSE(root("System/assets").has_value()) << "a folder is no asset";
    EXPECT_FALSE(root("System/nothing.asset").has_value());
}

TEST_F(GameInfoTest, RegisteredSlotsAnswerFillsTheSlotsInOrder) {
    GameInfo& g = gi();
    // Left over on purpose, in a slot whose record in the answer is empty, to show that applying
    // an answer also clears old slots.
    g.ZyrAccountList[5].AccountID = "stale";
    std::array<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA, 20> slots{};
    slots[0] = Slot("alice", "Hero", 0x10, 2, "host-a", 7001);
    slots[1] = Slot("bob", "", 0);  // stored, not counted
    slots[3] = Slot("carol", "Mage", 0x21, 3);
    // A name field holding garbage after its zero unit: shown cut, kept whole for the server.
    slots[3].charname.Units()[6] = u'X';
    MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER head;
    head.btResult = 1;
    FrameBuilder f;
    f.Add(head).AddRun(std::span<const MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA>(slots));
    const auto bytes = f.Bytes();
    // Pins the packed size of the whole answer. One byte more or less in the slot record would
    // move the total by 20.
    EXPECT_EQ(bytes.size(), 3569u);
    auto answer = ReadRegisteredSlotsAnswer(bytes);
    ASSERT_TRUE(answer);
    // Reading and applying are separate steps: the reader checks the bytes without touching the
    // account state, and only this call changes the slots.
    g.ApplyRegisteredSlots(answer->slots);

    // Three records are stored but only alice and carol have a character name, so the count is 2.
    EXPECT_EQ(g.EnableAccountCount, 2);
    const ZyrAccountData& a = g.ZyrAccountList[0];
    EXPECT_EQ(a.AccountID, "alice");
    EXPECT_EQ(a.MainCharName, "Hero");
    EXPECT_EQ(a.ServerIP, "host-a");
    EXPECT_EQ(a.Port, 7001);
    EXPECT_EQ(a.MainCharWorldIdx, 2);
    // Slot() sets no level, and the slot is given level 1.
    EXPECT_EQ(a.MainCharLevel, 1);
    EXPECT_EQ(a.MainCharSvrClass, 0x10);
    EXPECT_EQ(a.MainCharBaseClass, static_cast<int>(eCLASS_TYPE::CLASS_Warrior));
    EXPECT_EQ(g.ZyrAccountList[1].AccountID, "bob");
    EXPECT_EQ(g.ZyrAccountList[2].AccountID, "") << "an all-zero buffer is a free slot";
    EXPECT_EQ(g.ZyrAccountList[5].AccountID, "") << "slots are reset first";
    EXPECT_EQ(g.ZyrAccountList[3].MainCharName, "Mage");
    // The shown name stops at the zero unit, while the wire form keeps the X behind it. Requests
    // built from the wire form can then send back the same bytes that the server sent.
    EXPECT_EQ(g.ZyrAccountList[3].MainCharNameWire, slots[3].charname);
    EXPECT_TRUE(Logged("AddZyrAccontData : 2"));
}

TEST_F(GameInfoTest, ShortAnswersAreRefusedWholeAndChangeNothing) {
    GameInfo& g = gi();
    // An existing slot acts as the witness: a refused answer must leave both its contents and the
    // count as they were.
    ASSERT_TRUE(g.AddZyrAccontData(4, Slot("keep", "Me", 0x10)));
    MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER head;
    head.btResult = 1;
    std::array<MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA, 20> slots{};
    FrameBuilder f;
    f.Add(head).AddRun(std::span<const MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA>(slots));
    std::string error;
    // The frame is one byte short. The reader refuses it as a whole, with an error text, instead
    // of returning the records that are complete.
    EXPECT_FALSE(ReadRegisteredSlotsAnswer(f.Cut(1), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(g.ZyrAccountList[4].AccountID, "keep");
    EXPECT_EQ(g.EnableAccountCount, 1);

    MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST list;
    list.btResult = 1;
    // The head announces three characters but only two follow. The inventory answer below does the
    // same with two announced and one sent.
    list.btCharacterCount = 3;
    CharacterListBaseInfo one;
    ASSERT_TRUE(one.charname.Set("Only"));
    FrameBuilder fl;
    fl.Add(list).Add(one).Add(one);
    EXPECT_FALSE(ReadCharacterListAnswer(fl.Bytes()));

    MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL inv;
    inv.wMobileItemCount = 2;
    FrameBuilder fi;
    fi.Add(inv).Add(MobileItemPacketData{});
    EXPECT_FALSE(ReadInventoryAllAnswer(fi.Bytes()));

    MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD info;
    info.btResult = 1;
    info.btArrayCount = 3;
    FrameBuilder ft;
    ft.Add(info);
    // Fifty tickets follow although the head announces three. The same bytes are read under both
    // game types: DivazudeDevud expects one more byte after the tickets and refuses them, while
    // ZyrQira2 accepts them without it.
    for (int i = 0; i < 50; ++i) ft.Add(DungeonTicketInfo{});
    EXPECT_FALSE(ReadMobileItemInfoAnswer(ft.Bytes(), eGameType::DivazudeDevud))
        << "the trailing byte is missing";
    EXPECT_TRUE(ReadMobileItemInfoAnswer(ft.Bytes(), eGameType::ZyrQira2));

    // A failed result carries no run.
    MSG_E_S_ANS_CHARACTER ch;
    // With a result other than 1 the head alone is a complete answer, so the missing equipment
    // records are no error.
    ch.btResult = 2;
    EXPECT_TRUE(ReadCharacterAnswer(FrameBuilder().Add(ch).Bytes()));
}

TEST_F(GameInfoTest, SlotIndexesOutsideTheTableAreIgnored) {
    GameInfo& g = gi();
    // One below the range, the first index past the end, and the largest value a byte can carry.
    for (int bad : {-1, 20, 255}) {
        EXPECT_FALSE(g.AddZyrAccontData(bad, Slot("x", "y", 0x10)));
        EXPECT_FALSE(g.DelZyrAccontData(bad));
    }
    EXPECT_EQ(g.EnableAccountCount, 0);
    // A refused removal must not reach the push switch, even though the count is 0 at that moment.
    EXPECT_TRUE(pushCalls.empty());
    for (const auto& s : g.ZyrAccountList) EXPECT_FALSE(s.Occupied());

    // The registration answer carries its slot index on the wire.
    MSG_E_S_MAIN_ANS_REG_CHARACTER head;
    head.btResult = 1;
    head.btSlotIndex = 31;
    auto a = ReadRegCharacterAnswer(FrameBuilder().Add(head).Add(Slot("z", "w", 0x10)).Bytes());
    // The reader accepts slot index 31, as the frame itself is well formed. The range check is
    // made by AddZyrAccontData, so callers have to look at its result.
    ASSERT_TRUE(a);
    EXPECT_FALSE(g.AddZyrAccontData(a->head.btSlotIndex, a->slot));
    EXPECT_EQ(g.EnableAccountCount, 0);
}

TEST_F(GameInfoTest, RemovingSlotsCountsDownToZeroAndSwitchesPushOffOnce) {
    GameInfo& g = gi();
    g.AddZyrAccontData(0, Slot("a", "A", 0x10));
    g.AddZyrAccontData(1, Slot("b", "B", 0x20));
    // Removing a slot clears the account and sets both classes to -1 but leaves the server
    // address, which is checked below.
    g.ZyrAccountList[0].ServerIP = "kept";
    ASSERT_EQ(g.EnableAccountCount, 2);
    ASSERT_TRUE(g.DelZyrAccontData(0));
    EXPECT_EQ(g.EnableAccountCount, 1);
    // One slot is still in use, so the push switch is not called yet. It is called when a removal
    // leaves the count at 0.
    EXPECT_TRUE(pushCalls.empty());
    const ZyrAccountData& s = g.ZyrAccountList[0];
    EXPECT_EQ(s.AccountID, "");
    EXPECT_EQ(s.MainCharBaseClass, -1);
    EXPECT_EQ(s.MainCharCharClass, -1);
    EXPECT_EQ(s.ServerIP, "kept");

    // The answer has to be set before the removal, because the fixture's switch replies during the
    // call. A success logs the fourth field; a failure logs the fifth as the error and the second
    // as the result code.
    pushAnswer = GameInfo::PushSwitchAnswer{true, 1, 1, "off", ""};
    ASSERT_TRUE(g.DelZyrAccontData(1));
    EXPECT_EQ(g.EnableAccountCount, 0);
    ASSERT_EQ(pushCalls.size(), 1u);
    // Push, game and custom are switched off while the night flag is passed as true.
    EXPECT_EQ(pushCalls[0], (std::array{false, false, true, false}));
    EXPECT_TRUE(Logged("DelZyrAccontData : 0"));
    EXPECT_TRUE(Logged("Del brixa push notification:off"));

    // Removing again never counts below zero.
    pushAnswer = GameInfo::PushSwitchAnswer{false, 7, 0, "", "denied"};
    // The slot is already empty, yet the removal succeeds, the count stays at 0 and the switch is
    // called a second time.
    ASSERT_TRUE(g.DelZyrAccontData(1));
    EXPECT_EQ(g.EnableAccountCount, 0);
    EXPECT_TRUE(Logged("Del brixa push notification not success:Falseerror:denied resultcode:7"));
    // Counting up again from 0 gives 1, which shows that the repeated removal left no hidden
    // negative count.
    g.AddZyrAccontData(2, Slot("c", "C", 0x10));
    EXPECT_EQ(g.EnableAccountCount, 1);

    g.AllDelZyrAccontData();
    EXPECT_EQ(g.EnableAccountCount, 0);
    EXPECT_EQ(pushCalls.size(), 2u) << "resetting all slots makes no platform call";
}

TEST_F(GameInfoTest, CharacterListSkipsEmptyNamesAndKeepsTheNamesBytes) {
    GameInfo& g = gi();
    // An entry from an earlier list. It must be gone afterwards, as the answer replaces the list
    // and does not add to it.
    g.AddZyrAccontCharData("old", "Old", 1, 0, 0, 1);
    MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST head;
    head.btResult = 1;
    head.nWorldIdx = 4;
    ASSERT_TRUE(head.accountname.Set("acc"));
    head.btCharacterCount = 3;
    // The middle character keeps an empty name and is skipped, so entry 1 of the result comes from
    // record 2.
    std::vector<CharacterListBaseInfo> chars(3);
    ASSERT_TRUE(chars[0].charname.Set("Knight"));
    chars[0].btclass = 0x11;
    chars[0].uslevel = 410;
    chars[0].btHaveTicket = 1;
    chars[2].charname.Units()[0] = u'궁';
    // Units 1 and 2 stay zero, so the shown name is the single first character, while the wire
    // form keeps this later unit as well.
    chars[2].charname.Units()[3] = u'!';  // after the zero unit
    chars[2].btclass = 0x20;
    auto a = ReadCharacterListAnswer(
        FrameBuilder().Add(head).AddRun(std::span<const CharacterListBaseInfo>(chars)).Bytes());
    ASSERT_TRUE(a);
    g.ApplyCharacterList(a->head, a->characters);
    ASSERT_EQ(g.ZyrAccountCharList.size(), 2u);
    const auto& k = g.ZyrAccountCharList[0];
    EXPECT_EQ(k.AccountName, "acc");
    EXPECT_EQ(k.CharName, "Knight");
    // The server class is kept whole, 0x11, while the base class is taken from its upper four
    // bits: 1, the Warrior.
    EXPECT_EQ(k.SvrClass, 0x11);
    EXPECT_EQ(k.BaseClass, static_cast<int>(eCLASS_TYPE::CLASS_Warrior));
    EXPECT_EQ(k.Level, 410);
    // World and account name come once in the head and are copied into each entry.
    EXPECT_EQ(k.WolrdIdx, 4);
    EXPECT_EQ(k.btHaveTicket, 1);
    EXPECT_EQ(k.AccountNameWire, head.accountname);
    EXPECT_EQ(g.ZyrAccountCharList[1].CharName, "궁");
    EXPECT_EQ(g.ZyrAccountCharList[1].CharNameWire, chars[2].charname);
}

TEST_F(GameInfoTest, CharacterAnswerBuildsTheCharacterOnItsDefaultLook) {
    GameInfo& g = gi();
    MSG_E_S_ANS_CHARACTER head;
    head.btResult = 1;
    head.nUUID = 77;
    ASSERT_TRUE(head.CharName.Set("Fister"));
    head.Class = 0xAB00 | 0x60;  // Brawler; only the low byte counts
    head.Level = 420;
    head.btKind = 3;
    // The position of a record chooses the part to fill: 0 and 1 are the weapons, 2 the helm, 4
    // the pants and 7 the wing. Record 3 is left empty to show that the default armour stays.
    std::array<EQUIITEMDATA, 12> eq{};
    eq[0] = Equip(0, 32, 5);   // Brawler weapon in record 0: BR_WEAPON_R
    eq[1] = Equip(0, 33, 6);   // and in record 1: BR_WEAPON_L
    eq[2] = Equip(7, 6, 3);    // helm, no lookup
    eq[4] = Equip(9, 500, 2);  // pants of an unknown item: body records take it as sent
    eq[7] = Equip(13, 30, 1);  // helper 30 as the wing
    eq[8] = Equip(12, 1, 9);   // records 8..11 are ignored
    auto a = ReadCharacterAnswer(FrameBuilder().Add(head).AddRun(std::span<const EQUIITEMDATA>(eq)).Bytes());
    ASSERT_TRUE(a);
    // The character first gets the default look of its class, then the records are laid over it.
    // An empty record therefore leaves the default part showing.
    g.SetCharData(a->head, a->equipment);
    ASSERT_NE(g.CharData, nullptr);
    const CharData& c = *g.CharData;
    EXPECT_EQ(c.HanName, "Fister");
    EXPECT_EQ(c.nUUID, 77);
    // The number sent by the server goes to nUUID; UID is a separate field and stays 0.
    EXPECT_EQ(c.UID, 0);
    EXPECT_EQ(c.BaseClass, eCLASS_TYPE::CLASS_Brawler);
    EXPECT_EQ(c.Level, 420);
    EXPECT_EQ(c.btKind, 3);
    EXPECT_EQ(c.Attach(AP::BR_WEAPON_R).ItemIndex, 32);
    // The worn part takes the level from the record, 5 for the right hand, while the default copy
    // checked below still has level 14.
    EXPECT_EQ(c.Attach(AP::BR_WEAPON_R).Level, 5);
    EXPECT_EQ(c.Attach(AP::BR_WEAPON_L).ItemIndex, 33);
    EXPECT_EQ(c.BasicAttachPart[static_cast<int>(AP::BR_WEAPON_L)].Level, 14) << "the default keeps the look";
    EXPECT_EQ(c.Body(BP::HELM).ItemIndex, 6);
    EXPECT_EQ(c.Body(BP::PANTS).ItemIndex, 500);
    EXPECT_EQ(c.Body(BP::ARMOR).ItemIndex, 62) << "empty record keeps the default";
    EXPECT_EQ(c.Attach(AP::WING).ItemType, 13);
    EXPECT_EQ(c.Attach(AP::WING).ItemIndex, 30);
    // Helper 30 went to the wing part, so the helper part must stay empty. Helper 0 in the cases
    // below goes the other way, from a requested wing to HELPER.
    EXPECT_EQ(c.Attach(AP::HELPER).ItemIndex, -1);

    // The same records on other classes.
    struct Case {
        EQUIITEMDATA rec;
        AP requested;
        eCLASS_TYPE cls;
        AP lands;
    };
    // The item can overrule the requested part. Item 0/32 lands on the weapon parts of a Warrior
    // but on BR parts of a Brawler, 4/47 goes to TEMP01 whichever part is asked for, and 6/14 goes
    // to SHIELD. Items without such a rule, like 4/5 or 17/4, stay where they were requested.
    const Case cases[] = {
        {Equip(0, 32), AP::WEAPON_R, eCLASS_TYPE::CLASS_Warrior, AP::WEAPON_R},
        {Equip(0, 32), AP::WEAPON_L, eCLASS_TYPE::CLASS_Warrior, AP::WEAPON_L},
        {Equip(0, 13), AP::WEAPON_R, eCLASS_TYPE::CLASS_Brawler, AP::WEAPON_R},
        {Equip(4, 47), AP::WEAPON_L, eCLASS_TYPE::CLASS_Warrior, AP::TEMP01},
        {Equip(4, 47), AP::WING, eCLASS_TYPE::CLASS_Archer, AP::TEMP01},
        {Equip(4, 5), AP::WEAPON_L, eCLASS_TYPE::CLASS_Archer, AP::WEAPON_L},
        {Equip(6, 14), AP::WEAPON_L, eCLASS_TYPE::CLASS_Warrior, AP::SHIELD},
        {Equip(13, 0), AP::WING, eCLASS_TYPE::CLASS_Warrior, AP::HELPER},
        {Equip(12, 2), AP::WEAPON_R, eCLASS_TYPE::CLASS_Warrior, AP::WING},
        {Equip(17, 4), AP::WEAPON_R, eCLASS_TYPE::CLASS_Warrior, AP::WEAPON_R},
    };
    for (const auto& k : cases) {
        // A new character for each case, so that a part filled by an earlier case cannot make a
        // later one pass.
        CharData x = statetest::MakeChar(k.cls);
        g.SetCharEquipmentAttach(x, k.rec, k.requested);
        EXPECT_EQ(x.Attach(k.lands).ItemType, GetItemType(k.rec.usItemNum)) << k.rec.usItemNum;
        EXPECT_EQ(x.Attach(k.lands).ItemIndex, GetItemIndex(k.rec.usItemNum)) << k.rec.usItemNum;
    }
    // An item missing from the item table marks the requested part empty, index and level kept.
    CharData x = statetest::MakeChar(eCLASS_TYPE::CLASS_Warrior);
    GameInfo::SetBaseCharEquipment(x, eCLASS_TYPE::CLASS_Warrior);
    g.SetCharEquipmentAttach(x, Equip(0, 400, 3), AP::WEAPON_R);
    // Only the type becomes -1. Index 13 and level 14 are those of the default weapon, not the 400
    // and 3 of the record, so an index of 0 or more does not prove that the part is usable.
    EXPECT_EQ(x.Attach(AP::WEAPON_R).ItemType, -1);
    EXPECT_EQ(x.Attach(AP::WEAPON_R).ItemIndex, 13);
    EXPECT_EQ(x.Attach(AP::WEAPON_R).Level, 14);
    // A short record array ends at its last record.
    g.SetCharEquipment(x, std::span<const EQUIITEMDATA>(eq).first(1));
    EXPECT_EQ(x.Attach(AP::WEAPON_R).ItemIndex, 32);
    EXPECT_EQ(x.Attach(AP::WING).ItemIndex, 134);
}

// One expected part of a default look. The body flag says whether part is an index into the body
// parts or into the attached parts.
struct LookEntry {
    bool body;
    int part;
    int type;
    int index;
    int level;
};

// Needs no GameInfo instance, because SetBaseCharEquipment is static and works only on the
// character it is given.
TEST(DefaultLook, EveryClassWearsItsDefaultParts) {
    auto at = [](AP e, int t, int i, int l = 14) { return LookEntry{false, static_cast<int>(e), t, i, l}; };
    // The item type of an armour piece is its body part number plus 6: the helm is part 1 and type
    // 7, the armour part 2 and type 8.
    auto armour = [](std::initializer_list<BP> parts, int i, int l = 14) {
        std::vector<LookEntry> v;
        for (BP b : parts) v.push_back({true, static_cast<int>(b), static_cast<int>(b) + 6, i, l});
        return v;
    };
    const auto all = {BP::HELM, BP::ARMOR, BP::PANTS, BP::GLOVES, BP::BOOTS};
    auto look = [&](std::vector<LookEntry> a, std::vector<LookEntry> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Lists what each class wears; a part missing here is expected to be empty. The Spellblade has
    // no helm, the Brawler no gloves and the Runecaster no armour at all. The Reaver's weapon and
    // wing have level 1 where the others have 14. The Champion, a promoted class, gets no default
    // look.
    const std::vector<std::pair<eCLASS_TYPE, std::vector<LookEntry>>> table = {
        {eCLASS_TYPE::CLASS_Sorcerer,
         look({at(AP::WEAPON_R, 5, 0), at(AP::WING, 12, 133), at(AP::SHIELD, 6, 14)}, armour(all, 64))},
        {eCLASS_TYPE::CLASS_Warrior, look({at(AP::WEAPON_R, 0, 13), at(AP::WING, 12, 134)}, armour(all, 62))},
        {eCLASS_TYPE::CLASS_Archer, look({at(AP::TEMP01, 4, 47), at(AP::WING, 12, 132)}, armour(all, 63))},
        {eCLASS_TYPE::CLASS_Spellblade, look({at(AP::WEAPON_R, 0, 13), at(AP::WING, 12, 134)},
                                             armour({BP::ARMOR, BP::PANTS, BP::GLOVES, BP::BOOTS}, 62))},
        {eCLASS_TYPE::CLASS_Warlord,
         look({at(AP::WEAPON_R, 2, 10), at(AP::SHIELD, 6, 21), at(AP::WING, 12, 130)}, armour(all, 62))},
        {eCLASS_TYPE::CLASS_Conjurer,
         look({at(AP::WEAPON_R, 5, 16), at(AP::WING, 12, 131)}, armour(all, 65))},
        {eCLASS_TYPE::CLASS_Brawler,
         look({at(AP::BR_WEAPON_L, 0, 32), at(AP::BR_WEAPON_R, 0, 32), at(AP::WING, 12, 135)},
              armour({BP::HELM, BP::ARMOR, BP::PANTS, BP::BOOTS}, 62))},
        {eCLASS_TYPE::CLASS_Lancer,
         look({at(AP::WEAPON_R, 3, 13), at(AP::SHIELD, 6, 30), at(AP::WING, 12, 278)}, armour(all, 96))},
        {eCLASS_TYPE::CLASS_Runecaster, {at(AP::WEAPON_R, 2, 27), at(AP::WING, 12, 133)}},
        {eCLASS_TYPE::CLASS_Reaver, look(look({at(AP::WEAPON_R, 0, 66, 1), at(AP::WING, 12, 134, 1)},
                                              armour({BP::HELM, BP::ARMOR, BP::PANTS, BP::GLOVES}, 186)),
                                         armour({BP::BOOTS}, 96))},
        {eCLASS_TYPE::CLASS_Champion, {}},
    };
    for (const auto& [cls, entries] : table) {
        CharData c = statetest::MakeChar(cls);
        GameInfo::SetBaseCharEquipment(c, cls);
        // Mark the parts that the table names, so the loops below can demand that the remaining
        // ones are empty. The sizes match the six body parts and eight attached parts.
        std::array<bool, 6> bodySeen{};
        std::array<bool, 8> attachSeen{};
        for (const auto& e : entries) {
            const PartData& cur = e.body ? c.BodyPart[e.part] : c.AttachPart[e.part];
            const PartData& def = e.body ? c.BasicBodyPart[e.part] : c.BasicAttachPart[e.part];
            // The look is written twice, as the worn parts and as the default copy that the worn
            // parts fall back to. Both must agree.
            for (const PartData* p : {&cur, &def}) {
                EXPECT_EQ(p->ItemType, e.type) << static_cast<int>(cls) << " part " << e.part;
                EXPECT_EQ(p->ItemIndex, e.index) << static_cast<int>(cls) << " part " << e.part;
                EXPECT_EQ(p->Level, e.level) << static_cast<int>(cls) << " part " << e.part;
            }
            (e.body ? bodySeen[e.part] : attachSeen[e.part]) = true;
        }
        for (int i = 0; i < 6; ++i) {
            if (bodySeen[i]) continue;
            EXPECT_EQ(c.BodyPart[i].ItemIndex, -1) << static_cast<int>(cls) << " body " << i;
        }
        for (int i = 0; i < 8; ++i) {
            if (attachSeen[i]) continue;
            EXPECT_EQ(c.AttachPart[i].ItemIndex, -1) << static_cast<int>(cls) << " attach " << i;
        }
    }
    // The Spellblade's staff and shield when its energy leads.
    CharData s = statetest::MakeChar(eCLASS_TYPE::CLASS_Spellblade);
    // The energy is one above the strength, which is enough to turn the sword into a staff with a
    // shield. The table above covers the sword look of the same class.
    s.Energy = 11;
    s.Strengrh = 10;
    GameInfo::SetBaseCharEquipment(s, eCLASS_TYPE::CLASS_Spellblade);
    EXPECT_EQ(s.Attach(AP::WEAPON_R).ItemType, 5);
    EXPECT_EQ(s.Attach(AP::SHIELD).ItemIndex, 14);
}

TEST(DefaultLook, TheDataSetsClassesWearItemsOfTheItemTable) {
    // The classes our data set covers: every default part is an item with a row.
    for (eCLASS_TYPE cls : {eCLASS_TYPE::CLASS_Sorcerer, eCLASS_TYPE::CLASS_Warrior}) {
        CharData c = statetest::MakeChar(cls);
        GameInfo::SetBaseCharEquipment(c, cls);
        for (const auto* parts : {static_cast<const PartData*>(c.BasicBodyPart.data()),
                                  static_cast<const PartData*>(c.BasicAttachPart.data())}) {
            // The two arrays differ in length, so the count is chosen by which array is being
            // walked: six body parts or eight attached ones.
            const int n = parts == c.BasicBodyPart.data() ? 6 : 8;
            for (int i = 0; i < n; ++i) {
                // An index below 0 marks a part without a default item, which has no row to look
                // for.
                if (parts[i].ItemIndex < 0) continue;
                EXPECT_NE(statetest::DataSet().zyr->FindItem(parts[i].ItemType, parts[i].ItemIndex), nullptr)
                    << parts[i].ItemType << "/" << parts[i].ItemIndex;
            }
        }
    }
}

TEST_F(GameInfoTest, StatusItemInformationAndInventoryApplyToTheCurrentCharacter) {
    GameInfo& g = gi();
    MSG_E_S_NOTIFY_MOBILE_CHARACTER_STATUS st;
    st.nHP = 900;
    g.SetCharacterStatus(st);  // no character yet: ignored
    MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD info;
    info.btResult = 1;
    // Without a character these two calls report failure, and none of the three creates one.
    EXPECT_FALSE(g.SetVariableItem(info, {}));
    EXPECT_FALSE(g.ApplyInventoryAll({}));
    EXPECT_EQ(g.CharData, nullptr);

    MSG_E_S_ANS_CHARACTER head;
    ASSERT_TRUE(head.CharName.Set("W"));
    head.Class = 0x10;
    // No equipment is passed, so this Warrior wears only its default look; the last check of this
    // test relies on that.
    g.SetCharData(head, {});
    CharData& c = *g.CharData;

    // Eighteen pointers, filled with 101 to 118. As every field has its own value, two fields
    // swapped in the mapping would show up.
    std::int32_t* fields[] = {&st.nHP,
                              &st.nMP,
                              &st.nDamMin,
                              &st.nDamMax,
                              &st.nDefence,
                              &st.nAttackSuccessRate,
                              &st.nDefenseSuccessRate,
                              &st.nCriticalDamageRate,
                              &st.nSuperiorDamageRate,
                              &st.nDoubleDamageRate,
                              &st.nIgnoreDefenseRate,
                              &st.nAddCriticalDamage,
                              &st.nAddSuperiorDamage,
                              &st.nAddDoubleDamage,
                              &st.nAddAttackDamagePercent,
                              &st.nDecAttackDamage,
                              &st.nDecAttackDamagePercent,
                              &st.nAbsorbAttackDamagePercent};
    std::int32_t v = 101;
    for (auto* f : fields) *f = v++;
    g.SetCharacterStatus(st);
    EXPECT_EQ(c.Life, 101);
    EXPECT_EQ(c.Mana, 102);
    // The server sends a single damage range. It is copied to the attack, magic and curse damage
    // alike, so all three minimums are 103 and all three maximums are 104.
    EXPECT_EQ(c.AttackDamageMin, 103);
    EXPECT_EQ(c.MagicDamageMin, 103);
    EXPECT_EQ(c.CurseDamageMin, 103);
    EXPECT_EQ(c.AttackDamageMax, 104);
    EXPECT_EQ(c.MagicDamageMax, 104);
    EXPECT_EQ(c.CurseDamageMax, 104);
    EXPECT_EQ(c.Defense, st.nDefence);
    EXPECT_EQ(c.AttackRating, st.nAttackSuccessRate);
    EXPECT_EQ(c.SuccessfulBlocking, st.nDefenseSuccessRate);
    EXPECT_EQ(c.CriticalDamageRate, st.nCriticalDamageRate);
    EXPECT_EQ(c.SuperiorDamageRate, st.nSuperiorDamageRate);
    EXPECT_EQ(c.DoubleDamageRate, st.nDoubleDamageRate);
    EXPECT_EQ(c.IgnoreDefenseDamageRate, st.nIgnoreDefenseRate);
    EXPECT_EQ(c.CriticalDamage, st.nAddCriticalDamage);
    EXPECT_EQ(c.SuperiorDamage, st.nAddSuperiorDamage);
    EXPECT_EQ(c.WingDamageIncPer, st.nAddAttackDamagePercent);
    EXPECT_EQ(c.DamageMinus, st.nDecAttackDamage);
    EXPECT_EQ(c.WingDamageDecPer, st.nDecAttackDamagePercent);
    EXPECT_EQ(c.WingDamageAbsPer, st.nAbsorbAttackDamagePercent);

    info.wDungeonCoinCount = 12;
    info.wRaidCoinCount = 3;
    info.wMobileLevel = 40;
    info.dwMobileExp = 500;
    info.dwLevelUpExp = 900;
    info.wDungeonTicketCount_Free = 4;
    info.wDungeonTicketCount_Pay = 1;
    info.dwMobilePoint = 66;
    info.btOpenStageGrade = 50;
    info.btArrayCount = 2;
    std::vector<DungeonTicketInfo> tickets(2);
    ASSERT_TRUE(tickets[0].szGetTime.Set("2026.01.01  10:00AM"));
    tickets[0].dwRemainSeconds = 300;
    tickets[1].btTicketState = 1;
    // An old ticket that has to disappear, since the answer replaces the ticket list.
    c.DungeonTicket.emplace_back("old", 1, eDungeonTicketState::Use);
    auto a = ReadMobileItemInfoAnswer(
        FrameBuilder().Add(info).AddRun(std::span<const DungeonTicketInfo>(tickets)).Bytes(),
        eGameType::ZyrQira2);
    ASSERT_TRUE(a);
    ASSERT_TRUE(g.SetVariableItem(a->head, a->tickets));
    EXPECT_EQ(c.CoinStage, 12);
    EXPECT_EQ(c.CoinRaid, 3);
    EXPECT_EQ(c.MobileLevel, 40);
    EXPECT_EQ(c.MobileExp, 500);
    EXPECT_EQ(c.NextLevelUpMobileExp, 900);
    EXPECT_EQ(c.DungeonTicketCount_Free, 4);
    EXPECT_EQ(c.MobilePoint, 0) << "dungeon game type: the tower points are not taken";
    ASSERT_EQ(c.DungeonTicket.size(), 2u);
    EXPECT_EQ(c.DungeonTicket[0].get_data_time_string, "2026.01.01  10:00AM");
    // The remaining 300 seconds are added to the clock's 50, which gives a point in time since
    // start-up and not a duration.
    EXPECT_FLOAT_EQ(c.DungeonTicket[0].get_expire_time_startup, 350.0f);
    // Ticket state 1 on the wire means used; the first ticket left the field at its default.
    EXPECT_EQ(c.DungeonTicket[1].ticket_state, eDungeonTicketState::Used);
    // The open stage grade becomes the highest cleared stage. With 50 each stage has a ticket, and
    // with 0 in the second round none has.
    EXPECT_EQ(c.MaxClearStage, 50);
    for (int s : c.StageEntranceTickets) EXPECT_EQ(s, 1);
    info.btOpenStageGrade = 0;
    // The game type is changed on the running configuration and takes effect at once, so it is
    // read on each call. This time the tower points are taken, and the empty list removes both
    // tickets.
    AppMgr::Instance()->ConfigData()->GameType = eGameType::DivazudeDevud;
    ASSERT_TRUE(g.SetVariableItem(info, {}));
    EXPECT_TRUE(c.DungeonTicket.empty());
    EXPECT_EQ(c.MobilePoint, 66);
    for (int s : c.StageEntranceTickets) EXPECT_EQ(s, 0);

    // Whole inventory: cleared with the equipment, refilled and worn again.
    c.AddInven(GetItemNum(17, 4), 0, 5);
    // Wears a sword before the new inventory arrives, to show that clearing the inventory takes
    // off the equipment too.
    ASSERT_TRUE(c.SetParts(std::make_shared<MobileItemData>(9, GetItemNum(0, 22), 0, 1, 0, 1, nullptr)));
    // The last field marks a worn item. The armour has it set and must be put on while the records
    // are applied; the second record is a stack of 20 that stays in the bag.
    std::vector<MobileItemPacketData> recs = {{2, static_cast<std::uint16_t>(GetItemNum(8, 6)), 4, 1, 1},
                                              {3, static_cast<std::uint16_t>(GetItemNum(17, 5)), 0, 20, 0}};
    MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL all;
    all.wMobileItemCount = 2;
    auto inv = ReadInventoryAllAnswer(
        FrameBuilder().Add(all).AddRun(std::span<const MobileItemPacketData>(recs)).Bytes());
    ASSERT_TRUE(inv);
    ASSERT_TRUE(g.ApplyInventoryAll(inv->records));
    ASSERT_EQ(c.Inven.size(), 2u);
    EXPECT_EQ(c.Inven[1]->ItemCount, 20);
    // The worn part points to the same record as the inventory, not to a copy, so a change to one
    // is seen through the other.
    EXPECT_EQ(c.Body(BP::ARMOR).data, c.Inven[0]);
    EXPECT_EQ(c.Attach(AP::WEAPON_R).ItemIndex, 13) << "the sword was taken off with the equipment";
}

TEST_F(GameInfoTest, TicketRecountSplitsPaidAndFree) {
    GameInfo& g = gi();
    g.SetCharData(MSG_E_S_ANS_CHARACTER{}, {});
    CharData& c = *g.CharData;
    // Arbitrary counts that no recount of these tickets would give, so an unwanted write would be
    // noticed.
    c.DungeonTicketCount_Free = 7;
    c.DungeonTicketCount_Pay = 8;
    // A used ticket with a long remaining time. It is not counted, neither now nor in the recount
    // below, where the paid count is 2 and not 3.
    c.DungeonTicket.emplace_back("", 500000, eDungeonTicketState::Used);
    g.SetTicketFreeOrPay();
    EXPECT_EQ(c.DungeonTicketCount_Free, 7) << "no usable ticket: counts stay";
    EXPECT_EQ(c.DungeonTicketCount_Pay, 8);
    // Paid and free are told apart by the remaining seconds: 300000 and 500000 count as paid, the
    // ten tickets with 100 as free.
    c.DungeonTicket.emplace_back("", 300000, eDungeonTicketState::Use);
    c.DungeonTicket.emplace_back("", 500000, eDungeonTicketState::Use);
    for (int i = 0; i < 10; ++i) c.DungeonTicket.emplace_back("", 100, eDungeonTicketState::Use);
    g.SetTicketFreeOrPay();
    EXPECT_EQ(c.DungeonTicketCount_Pay, 2);
    EXPECT_EQ(c.DungeonTicketCount_Free, 10);
}

TEST_F(GameInfoTest, ServerNameFollowsTheSelectedSlotsWorld) {
    GameInfo& g = gi();
    // The stored name is the answer as long as the selected slot leads to no server row.
    g.SetServerName("stored");
    EXPECT_EQ(g.ServerName(), "stored");
    g.AddZyrAccontData(0, Slot("a", "A", 0x10, 3));
    // World 99 has no row in the server table; world 3 of the slot before it has one.
    g.AddZyrAccontData(1, Slot("b", "B", 0x10, 99));
    g.SetZyrAccountIndex(1);
    EXPECT_EQ(g.ServerName(), "stored") << "no server row for world 99";
    g.SetZyrAccountIndex(0);
    EXPECT_EQ(g.ServerName(), "Quor 3");
    g.SetZyrAccountIndex(-1);
    // With no slot selected the name found last is returned. It is not "stored" any more, so a
    // successful lookup has replaced the stored name.
    EXPECT_EQ(g.ServerName(), "Quor 3");
}

}  // namespace
}  // namespace quor
