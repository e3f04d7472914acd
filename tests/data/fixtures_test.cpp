// The offline and free-mode fixtures: the built-in accounts, the test character and the trial
// character, and the offline start-up that logs them.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/app_mgr.h"
#include "core/log_sink.h"
#include "data/game_info.h"
#include "data/mobile_item_data.h"
#include "support/app_fixture.h"
#include "support/state_test_util.h"

namespace quor {
namespace {

using AP = eATTACHPART;
using BP = eBODYPART;

// The table source has to be in place before a test first calls gi(), because GameInfo loads its
// tables while the instance is created. The game type is set here as well; a test that needs the
// other type overwrites it before it builds a character.
class Fixtures : public testsupport::AppFixture {
protected:
    Fixtures() {
        config.GameType = eGameType::ZyrQira2;
        GameInfo::SetTableAssetSource(
            GameInfo::FolderTableSource(testsupport::SourceDir() / "assets" / "bundles" / "system"));
    }
    // The source is set through a static function and would outlive the test, so it is taken back
    // here.
    ~Fixtures() override { GameInfo::SetTableAssetSource(nullptr); }
    GameInfo& gi() { return *GameInfo::Instance(); }

    // Records of one item number at one level.
    static int Records(const CharData& c, int itemnum, int level) {
        // Counts inventory records, not pieces: a stack of 50 is one record.
        return static_cast<int>(std::count_if(c.Inven.begin(), c.Inven.end(), [&](const auto& r) {
            return r->ItemNum == itemnum && r->ItemLevel == level;
        }));
    }
};

TEST_F(Fixtures, TestDataFillsTenSlotsAndCountsNine) {
    GameInfo& g = gi();
    // A marker value in a slot that TestData fills but whose world it leaves alone. Slots 0 and 3
    // get slot number plus one, so 1 and 4, while slot 7 must still read 42 afterwards.
    g.ZyrAccountList[7].MainCharWorldIdx = 42;
    g.TestData();
    // Ten slots are filled, yet the count is 9, so the count cannot be used as the number of
    // occupied slots here.
    EXPECT_EQ(g.EnableAccountCount, 9);
    EXPECT_FALSE(g.ServerName().empty());
    const char* names[] = {"마도사", "전사",   "궁수",   "마법검사", "군주",
                           "주술사", "격투가", "창술사", "룬술사",   "처단자"};
    for (int k = 0; k < 10; ++k) {
        const ZyrAccountData& s = g.ZyrAccountList[k];
        EXPECT_TRUE(s.Occupied()) << k;
        EXPECT_EQ(s.MainCharName, names[k]);
        EXPECT_EQ(s.MainCharLevel, 10);
        EXPECT_EQ(s.MainCharBaseClass, k);
        EXPECT_EQ(s.MainCharCharClass, k);
        // The slot holds the plain class number. The browsed list below holds the server form,
        // sixteen times the class: for k = 3 the slot says 3 and the list entry says 48.
        EXPECT_EQ(s.MainCharSvrClass, k);
    }
    EXPECT_EQ(g.ZyrAccountList[0].MainCharWorldIdx, 1);
    EXPECT_EQ(g.ZyrAccountList[3].MainCharWorldIdx, 4);
    EXPECT_EQ(g.ZyrAccountList[7].MainCharWorldIdx, 42) << "slots 5 to 9 keep their world";
    EXPECT_FALSE(g.ZyrAccountList[10].Occupied());
    ASSERT_EQ(g.ZyrAccountCharList.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        const auto& e = g.ZyrAccountCharList[k];
        EXPECT_EQ(e.CharName, names[k]);
        EXPECT_EQ(e.SvrClass, 16 * k);
        EXPECT_EQ(e.BaseClass, k);
        EXPECT_EQ(e.CharClass, k);
        EXPECT_EQ(e.Level, 1);
        EXPECT_EQ(e.btHaveTicket, 1);
        EXPECT_EQ(e.WolrdIdx, 1);
    }
    // A second call does not clear the browsed list, so it grows from 10 to 20 entries.
    g.TestData();
    EXPECT_EQ(g.ZyrAccountCharList.size(), 20u) << "the list is appended to";
}

TEST_F(Fixtures, TestCharacterOfTheSorcerer) {
    GameInfo& g = gi();
    // Passing a class needs no TestData call first: the function fills slot 0 itself and selects
    // it.
    ASSERT_TRUE(g.TestAccountCharData(eCLASS_TYPE::CLASS_Sorcerer));
    EXPECT_EQ(g.ZyrAccountIndex, 0);
    ASSERT_NE(g.CharData, nullptr);
    const CharData& c = *g.CharData;
    // The name is "id" followed by the class's name, and the UID is the slot number plus one, here
    // 0 + 1.
    EXPECT_EQ(c.HanName, "id마도사");
    EXPECT_EQ(c.UID, 1);
    EXPECT_EQ(c.Level, 10);
    EXPECT_EQ(c.Class, eCLASS_TYPE::CLASS_Sorcerer);
    EXPECT_EQ(c.MobileLevel, 100);
    EXPECT_EQ(c.Strengrh, 1000);
    EXPECT_EQ(c.Life, 2000);
    EXPECT_EQ(c.AttackDamageMin, 500);
    EXPECT_EQ(c.CurseDamageMax, 700);
    EXPECT_EQ(c.Defense, 500);
    EXPECT_EQ(c.WingDamageDecPer, 2);
    EXPECT_EQ(c.RageDamagePer, 5);
    EXPECT_EQ(c.Attach(AP::WEAPON_R).ItemType, 5) << "the Sorcerer's default look";
    EXPECT_EQ(c.Body(BP::HELM).ItemIndex, 64);

    // The twelve tickets are the two paid and the ten free ones counted on the next lines.
    ASSERT_EQ(c.DungeonTicket.size(), 12u);
    EXPECT_EQ(c.DungeonTicketCount_Pay, 2);
    EXPECT_EQ(c.DungeonTicketCount_Free, 10);
    for (const auto& t : c.DungeonTicket) {
        EXPECT_EQ(t.ticket_state, eDungeonTicketState::Use);
        // Only the length of the time text is compared, 19 characters including the double space,
        // so the test does not depend on the time it carries.
        EXPECT_EQ(t.get_data_time_string.size(), std::string("2026.01.02  03:04PM").size());
    }

    // The bound is inclusive: 33 items of type 17, with 50 pieces of each. The temporary item
    // serves only as the key of the lookup.
    for (int i = 0; i <= 32; ++i)
        EXPECT_EQ(c.GetNumInvenAll(MobileItemData(0, GetItemNum(17, i), 0, 1, 0, 0, nullptr)), 50) << i;
    // Counts the table entries that were checked, so that an empty table or a wrong class filter
    // cannot let the loop pass without testing anything.
    int tested = 0;
    for (const auto& e : GameInfo::itemsList)
        if (e.class_ == eCLASS_TYPE::CLASS_Sorcerer) {
            ++tested;
            // Each table entry gives two records, one at level 15 and one at level 8.
            EXPECT_EQ(Records(c, e.itemnum_, 15), 1) << e.itemnum_;
            EXPECT_EQ(Records(c, e.itemnum_, 8), 1) << e.itemnum_;
        }
    EXPECT_EQ(tested, 57);
    EXPECT_EQ(c.MaxClearStage, 45);
    for (int s : c.StageEntranceTickets) EXPECT_EQ(s, 1);
}

TEST_F(Fixtures, TestItemTableHasEachClassesEntries) {
    // The character is built first because the checks at the end read CharData; the assertion
    // stops the test before a null pointer is followed.
    ASSERT_TRUE(gi().TestAccountCharData(eCLASS_TYPE::CLASS_Warrior));
    // Indexed by class number. The last entry, the Reaver, is 0 because its items do not come from
    // this list.
    const int expected[] = {57, 54, 57, 93, 56, 57, 45, 56, 57, 0};
    for (int k = 0; k < 10; ++k) {
        const auto n = std::count_if(GameInfo::itemsList.begin(), GameInfo::itemsList.end(),
                                     [&](const auto& e) { return static_cast<int>(e.class_) == k; });
        EXPECT_EQ(n, expected[k]) << "class " << k;
    }
    // Order within a class: the first armour set item by item, then the next set.
    auto first = std::find_if(GameInfo::itemsList.begin(), GameInfo::itemsList.end(),
                              [](const auto& e) { return e.class_ == eCLASS_TYPE::CLASS_Spellblade; });
    ASSERT_NE(first, GameInfo::itemsList.end());
    EXPECT_EQ(first->itemnum_, GetItemNum(8, 6));
    // Four entries make up a Spellblade set, as its default look has no helm either. The fifth
    // entry therefore starts the next set, with armour index 1 after index 6.
    EXPECT_EQ((first + 4)->itemnum_, GetItemNum(8, 1));
    EXPECT_EQ(gi().CharData->HanName, "id전사");
    EXPECT_EQ(Records(*gi().CharData, GetItemNum(0, 19), 15), 1);
}

TEST_F(Fixtures, ArcherAndOtherClassesSkipItemsTheTableLacks) {
    GameInfo& g = gi();
    ASSERT_TRUE(g.TestAccountCharData(eCLASS_TYPE::CLASS_Archer));
    const CharData& c = *g.CharData;
    EXPECT_EQ(c.HanName, "id궁수");
    // Building from a class also writes that class into slot 0, so the account slot and the
    // character agree.
    EXPECT_EQ(g.ZyrAccountList[0].MainCharBaseClass, static_cast<int>(eCLASS_TYPE::CLASS_Archer));
    EXPECT_EQ(g.ZyrAccountList[0].MainCharCharClass, static_cast<int>(eCLASS_TYPE::CLASS_Archer));
    EXPECT_EQ(c.Attach(AP::TEMP01).ItemIndex, 47);
    // Counts the Archer's list entries that have a row in the loaded item table; entries without a
    // row are left out of the inventory.
    int held = 0;
    for (const auto& e : GameInfo::itemsList)
        if (e.class_ == eCLASS_TYPE::CLASS_Archer &&
            g.ZyrOnlineData()->FindItem(GetItemType(e.itemnum_), GetItemIndex(e.itemnum_)))
            ++held;
    EXPECT_EQ(held, 4);  // the data set holds the crossbow, the Archer's wing and the two capes
    const auto equipment =
        std::count_if(c.Inven.begin(), c.Inven.end(), [](const auto& r) { return r->ItemType() != 17; });
    // Each held item is there at two levels, so 4 items give 8 records. Type 17 is left out of the
    // count because those records do not come from the class list.
    EXPECT_EQ(equipment, 2 * held);

    // The Reaver's items come from the equipment table's level-15 rows; ours has none.
    ASSERT_TRUE(g.TestAccountCharData(eCLASS_TYPE::CLASS_Reaver));
    // Unlike the classes before it, the Reaver's name has no "id" in front.
    EXPECT_EQ(g.CharData->HanName, "처단자");
    EXPECT_TRUE(std::all_of(g.CharData->Inven.begin(), g.CharData->Inven.end(),
                            [](const auto& r) { return r->ItemType() == 17; }));

    // A promoted class builds the Sorcerer.
    ASSERT_TRUE(g.TestAccountCharData(eCLASS_TYPE::CLASS_Champion));
    EXPECT_EQ(g.CharData->BaseClass, eCLASS_TYPE::CLASS_Sorcerer);
}

TEST_F(Fixtures, SelectedSlotFormNeedsAnOccupiedSlot) {
    GameInfo& g = gi();
    // CLASS_NONE means "build from the selected slot". No slot is selected at the start, so the
    // call fails and leaves CharData null.
    EXPECT_FALSE(g.TestAccountCharData(eCLASS_TYPE::CLASS_NONE));
    EXPECT_EQ(g.CharData, nullptr);
    g.TestData();
    g.SetZyrAccountIndex(4);
    ASSERT_TRUE(g.TestAccountCharData(eCLASS_TYPE::CLASS_NONE));
    EXPECT_EQ(g.CharData->HanName, "id군주");
    // Slot 4 gives UID 5, by the same slot plus one rule as the Sorcerer in slot 0.
    EXPECT_EQ(g.CharData->UID, 5);
}

TEST_F(Fixtures, TowerGameTypeSetsTheStageLevelsInsteadOfOpeningStages) {
    // Has to be changed before the character is built, because the game type decides between
    // opening the stages and resetting the two stage level parameters.
    config.GameType = eGameType::DivazudeDevud;
    ASSERT_TRUE(gi().TestAccountCharData(eCLASS_TYPE::CLASS_Warrior));
    EXPECT_EQ(params["Before_Select_StageLevel"], 0);
    EXPECT_EQ(params["Select_StageLevel"], 0);
    for (int s : gi().CharData->StageEntranceTickets) EXPECT_EQ(s, 0);
}

TEST_F(Fixtures, FreeModeTrialOpensTheFirstFiveStages) {
    GameInfo& g = gi();
    g.FreeModeAccountCharData(eCLASS_TYPE::CLASS_Warrior);
    const ZyrAccountData& s = g.ZyrAccountList[0];
    // The slot gets a name, level and class for display but still does not count as occupied, so
    // code that lists real accounts must test Occupied() and not the name.
    EXPECT_FALSE(s.Occupied()) << "the trial slot shows as free";
    EXPECT_EQ(s.MainCharName, "전사");
    // The slot shows level 850 while the character built from it starts at level 1.
    EXPECT_EQ(s.MainCharLevel, 850);
    EXPECT_EQ(s.MainCharSvrClass, 16);
    EXPECT_EQ(s.MainCharBaseClass, 1);
    EXPECT_EQ(s.MainCharWorldIdx, 1);
    EXPECT_EQ(g.ZyrAccountIndex, 0);
    EXPECT_EQ(g.EnableAccountCount, 0) << "the account list keeps offering free mode";
    ASSERT_NE(g.CharData, nullptr);
    const CharData& c = *g.CharData;
    EXPECT_EQ(c.UID, 1);
    EXPECT_EQ(c.Level, 1);
    EXPECT_EQ(c.HanName, "전사");
    EXPECT_EQ(c.Class, eCLASS_TYPE::CLASS_Warrior);
    EXPECT_EQ(c.Life, 2800);
    EXPECT_EQ(c.AttackDamageMax, 121);
    EXPECT_EQ(c.Defense, 300);
    EXPECT_EQ(c.Strengrh, 0);
    EXPECT_TRUE(c.Inven.empty());
    EXPECT_TRUE(c.DungeonTicket.empty());
    EXPECT_EQ(c.Attach(AP::WEAPON_R).ItemIndex, 13);
    EXPECT_EQ(c.MaxClearStage, 5);
    // MaxClearStage is 5, so indexes 0 to 4 hold a ticket and the rest hold 0.
    for (int i = 0; i < CharData::kStageCount; ++i) EXPECT_EQ(c.StageEntranceTickets[i], i < 5 ? 1 : 0) << i;
}

TEST_F(Fixtures, OfflineSetupLogsTheAccountsAndTheCharacter) {
    AppMgr::Instance();  // the log takes its switches from the app manager's configuration
    const auto lines = gi().SetupOffline();
    // One line for the server, ten for the slots and one for the character make twelve. The
    // assertion also guards the back() calls below.
    ASSERT_GE(lines.size(), 12u);  // server, ten slots, the character
    EXPECT_NE(lines.back().find("id마도사"), std::string::npos);
    EXPECT_NE(lines.back().find("2 paid"), std::string::npos);
    const auto stored = LogSink::Instance().Lines();
    // The returned lines are also written to the log; the last one must be found there with
    // exactly the same text.
    EXPECT_TRUE(
        std::any_of(stored.begin(), stored.end(), [&](const auto& l) { return l.log == lines.back(); }));
    EXPECT_EQ(gi().EnableAccountCount, 9);
}

}  // namespace
}  // namespace quor
