// The character record: buffs, the placement of worn items, inventory stacking and removal, and
// the dungeon tickets on the real-time clock.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_world.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/mobile_item_data.h"
#include "data/real_time.h"
#include "engine/world.h"
#include "support/state_test_util.h"

namespace quor {
namespace {

using statetest::DataSet;
using statetest::MakeChar;
using AP = eATTACHPART;

// Makes a record of one unit that counts as worn unless use is 0. It is not added to an inventory;
// the tests hand it straight to the placement methods.
std::shared_ptr<MobileItemData> Record(int slot, int type, int index, int level = 0, int use = 1) {
    return std::make_shared<MobileItemData>(slot, GetItemNum(type, index), level, 1, 0, use,
                                            DataSet().game.get());
}

// ---------------------------------------------------------------------------------------------
// Buffs

TEST(CharDataBuffs, TotalsCountAdditionsOnlyWhileTheIndicatorRuns) {
    // The odd values show that the 15 percent additions are cut off, not rounded: 199 gives 29.85
    // and adds 29, and 333 gives 49.95 and adds 49.
    CharData c = MakeChar(eCLASS_TYPE::CLASS_Warrior);
    c.AttackDamageMin = 101;
    c.AttackDamageMax = 199;
    c.MagicDamageMin = 10;
    c.CurseDamageMax = 20;
    c.Defense = 333;
    c.AddBuff(eBuffType::Buff_PowerUp_Percentage);
    c.AddBuff(eBuffType::Buff_DefenseUp_Percentage);
    EXPECT_EQ(c.AddAttackDamageMin, 15);
    EXPECT_EQ(c.AddAttackDamageMax, 29);
    EXPECT_EQ(c.AddDefense, 49);

    // No indicator (outside a battle): the plain values.
    EXPECT_EQ(c.TOTAL_ATTACK_DAMAGE_MIN(), 101);
    EXPECT_EQ(c.TOTAL_DEFENSE(), 333);

    bool attackOn = true, defenceOn = false;
    // The totals call these functions each time they are read. The lambdas capture the flags by
    // reference, so flipping a flag changes the next total without adding the buff again.
    c.attackBuffUnit_ = [&] { return attackOn; };
    c.defenseBuffUnit_ = [&] { return defenceOn; };
    EXPECT_EQ(c.TOTAL_ATTACK_DAMAGE_MIN(), 116);
    EXPECT_EQ(c.TOTAL_ATTACK_DAMAGE_MAX(), 228);
    // The addition is the one worked out from attack damage, not 15 percent of the magic value: 10
    // + 15 = 25 and 20 + 29 = 49.
    EXPECT_EQ(c.TOTAL_MAGIC_DAMAGE_MIN(), 25);  // magic and curse use the attack additions
    EXPECT_EQ(c.TOTAL_CURSE_DAMAGE_MAX(), 49);
    EXPECT_EQ(c.TOTAL_DEFENSE(), 333);  // defence indicator not running
    defenceOn = true;
    EXPECT_EQ(c.TOTAL_DEFENSE(), 382);
    attackOn = false;
    EXPECT_EQ(c.TOTAL_ATTACK_DAMAGE_MIN(), 101);

    // Fixed buffs replace, they do not accumulate; removal clears only its own kind.
    c.AddBuff(eBuffType::Buff_PowerUp);
    // The fixed buff overwrites the earlier 15 and 29, so the result is 500 and not 515 or 529.
    EXPECT_EQ(c.AddAttackDamageMin, 500);
    EXPECT_EQ(c.AddAttackDamageMax, 500);
    // The fixed and the percentage buff of one kind share the same addition fields, so removing
    // either clears what the other has set. Attack and defence stay separate: the 500 survives
    // this call.
    c.DelBuff(eBuffType::Buff_DefenseUp);
    EXPECT_EQ(c.AddDefense, 0);
    EXPECT_EQ(c.AddAttackDamageMin, 500);
    c.DelBuff(eBuffType::Buff_PowerUp_Percentage);
    EXPECT_EQ(c.AddAttackDamageMax, 0);
    c.AddBuff(static_cast<eBuffType>(9));  // unknown kinds do nothing
    EXPECT_EQ(c.AddAttackDamageMin, 0);
}

// ---------------------------------------------------------------------------------------------
// Placement

struct PlaceCase {
    // The name becomes part of the test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    eCLASS_TYPE cls;
    // These go through SetParts as well, so the place of the tested item depends on what they
    // already occupy and on their order.
    std::vector<std::pair<int, int>> wornBefore;  // worn first, in order
    std::pair<int, int> item;
    bool placed;
    // Chooses the array that slot indexes: BodyPart when true, AttachPart when false. Neither
    // field is read when placed is false.
    bool body;
    int slot;
};

class Placement : public ::testing::TestWithParam<PlaceCase> {};

// Puts on the default look, then the earlier items, then the tested one, and checks that the
// expected part holds that very record with its type, index and level.
TEST_P(Placement, WornItemLandsInItsPlace) {
    const PlaceCase& p = GetParam();
    CharData c = MakeChar(p.cls);
    // The default look must be there first, because the rules are meant to work over it. A default
    // weapon carries no record and does not count as held, so a Warrior's first sword still goes
    // to the right hand.
    GameInfo::SetBaseCharEquipment(c, p.cls);
    int slot = 0;
    for (const auto& [t, i] : p.wornBefore) ASSERT_TRUE(c.SetParts(Record(slot++, t, i))) << t << "/" << i;
    auto rec = Record(slot, p.item.first, p.item.second, 7);
    ASSERT_EQ(c.SetParts(rec), p.placed);
    // Nothing was placed, so there is no part to look at. An item without a row would also have no
    // ItemSlot to compare below.
    if (!p.placed) return;
    const PartData& part = p.body ? c.BodyPart[p.slot] : c.AttachPart[p.slot];
    EXPECT_EQ(part.data, rec);
    EXPECT_EQ(part.ItemType, p.item.first);
    EXPECT_EQ(part.ItemIndex, p.item.second);
    EXPECT_EQ(part.Level, 7);
    // The slot is copied from the item row even when the item lands elsewhere, as a second sword
    // in the left hand does.
    EXPECT_EQ(part.ItemSlot, DataSet().zyr->FindItem(p.item.first, p.item.second)->ItemSlot);
}

// One int field in PlaceCase holds both attach and body places, so the enum values are converted.
constexpr int S(AP e) { return static_cast<int>(e); }
using C = eCLASS_TYPE;

// A second sword goes to the left hand only for the Warrior, Spellblade and Reaver cases, and only
// while that hand is free and no shield is worn; otherwise it replaces the right one. The
// Brawler's own weapons have a separate pair of places: the first goes right, the second left and
// a third right again, while item 33 goes left at once. The same weapon on a Warrior is treated as
// a plain right-hand weapon. A bow's place depends on the slot in its row.
INSTANTIATE_TEST_SUITE_P(
    Rules, Placement,
    ::testing::Values(
        PlaceCase{"FirstSwordRightHand", C::CLASS_Warrior, {}, {0, 14}, true, false, S(AP::WEAPON_R)},
        PlaceCase{
            "WarriorSecondSwordLeftHand", C::CLASS_Warrior, {{0, 13}}, {0, 14}, true, false, S(AP::WEAPON_L)},
        PlaceCase{"SpellbladeSecondSwordLeftHand",
                  C::CLASS_Spellblade,
                  {{0, 13}},
                  {0, 14},
                  true,
                  false,
                  S(AP::WEAPON_L)},
        PlaceCase{
            "ReaverSecondSwordLeftHand", C::CLASS_Reaver, {{0, 13}}, {0, 14}, true, false, S(AP::WEAPON_L)},
        PlaceCase{"ArcherSecondSwordReplacesRight",
                  C::CLASS_Archer,
                  {{0, 13}},
                  {0, 14},
                  true,
                  false,
                  S(AP::WEAPON_R)},
        PlaceCase{"ShieldBlocksTheSecondHand",
                  C::CLASS_Warrior,
                  {{0, 13}, {6, 14}},
                  {0, 14},
                  true,
                  false,
                  S(AP::WEAPON_R)},
        PlaceCase{"ThirdSwordReplacesRight",
                  C::CLASS_Warrior,
                  {{0, 13}, {0, 14}},
                  {0, 22},
                  true,
                  false,
                  S(AP::WEAPON_R)},
        PlaceCase{"BowWithSlotOneGoesToItsPlace", C::CLASS_Archer, {}, {4, 47}, true, false, S(AP::TEMP01)},
        PlaceCase{"BowWithSlotZeroGoesToTheHand", C::CLASS_Archer, {}, {4, 5}, true, false, S(AP::WEAPON_R)},
        PlaceCase{"SorcererStaff", C::CLASS_Sorcerer, {}, {5, 5}, true, false, S(AP::WEAPON_R)},
        PlaceCase{"Shield", C::CLASS_Sorcerer, {}, {6, 20}, true, false, S(AP::SHIELD)},
        PlaceCase{"HelperThirtyGoesToTheWing", C::CLASS_Warrior, {}, {13, 30}, true, false, S(AP::WING)},
        PlaceCase{"OtherHelper", C::CLASS_Warrior, {}, {13, 0}, true, false, S(AP::HELPER)},
        PlaceCase{"Wing", C::CLASS_Warrior, {}, {12, 2}, true, false, S(AP::WING)},
        PlaceCase{"Helm", C::CLASS_Warrior, {}, {7, 6}, true, true, static_cast<int>(eBODYPART::HELM)},
        PlaceCase{"Boots", C::CLASS_Warrior, {}, {11, 6}, true, true, static_cast<int>(eBODYPART::BOOTS)},
        PlaceCase{"BrawlerFirstFistRight", C::CLASS_Brawler, {}, {0, 32}, true, false, S(AP::BR_WEAPON_R)},
        PlaceCase{
            "BrawlerSecondFistLeft", C::CLASS_Brawler, {{0, 32}}, {0, 32}, true, false, S(AP::BR_WEAPON_L)},
        PlaceCase{"BrawlerLeftSlotFist", C::CLASS_Brawler, {}, {0, 33}, true, false, S(AP::BR_WEAPON_L)},
        PlaceCase{"BrawlerThirdFistRightAgain",
                  C::CLASS_Brawler,
                  {{0, 32}, {0, 32}},
                  {0, 32},
                  true,
                  false,
                  S(AP::BR_WEAPON_R)},
        PlaceCase{"BrawlerWithAPlainSword", C::CLASS_Brawler, {}, {0, 13}, true, false, S(AP::WEAPON_R)},
        PlaceCase{"BrawlerFistOnAWarrior", C::CLASS_Warrior, {}, {0, 32}, true, false, S(AP::WEAPON_R)},
        PlaceCase{"ConsumableHasNoPlace", C::CLASS_Warrior, {}, {17, 4}, false, false, 0},
        PlaceCase{"ItemWithoutARow", C::CLASS_Warrior, {}, {0, 400}, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The reverse order of the shield case above: here the left hand is already filled when the shield
// arrives, and SetParts has to clear it. Otherwise the sword and the shield would both be shown.
TEST(CharDataParts, ShieldPutsTheLeftHandBackToItsDefault) {
    CharData c = MakeChar(C::CLASS_Warrior);
    GameInfo::SetBaseCharEquipment(c, C::CLASS_Warrior);
    ASSERT_TRUE(c.SetParts(Record(0, 0, 13)));
    ASSERT_TRUE(c.SetParts(Record(1, 0, 14)));
    ASSERT_NE(c.Attach(AP::WEAPON_L).data, nullptr);
    ASSERT_TRUE(c.SetParts(Record(2, 6, 14)));
    EXPECT_EQ(c.Attach(AP::WEAPON_L).data, nullptr);
    EXPECT_EQ(c.Attach(AP::WEAPON_L).ItemIndex, -1);  // the Warrior has no default left hand
    EXPECT_EQ(c.Attach(AP::SHIELD).ItemIndex, 14);
}

// The plain hands and the Brawler's own hands are separate parts, so wearing a Brawler weapon must
// empty the plain pair, or two weapons would show in the right hand. Type -1 means that not even a
// default is left there.
TEST(CharDataParts, BrawlerWeaponsEmptyThePlainHands) {
    CharData c = MakeChar(C::CLASS_Brawler);
    GameInfo::SetBaseCharEquipment(c, C::CLASS_Brawler);
    ASSERT_TRUE(c.SetParts(Record(0, 0, 13)));  // a plain sword shows in the right hand
    EXPECT_EQ(c.Attach(AP::WEAPON_R).ItemIndex, 13);
    ASSERT_TRUE(c.SetParts(Record(1, 0, 32)));
    EXPECT_EQ(c.Attach(AP::WEAPON_R).ItemType, -1);
    EXPECT_EQ(c.Attach(AP::WEAPON_R).data, nullptr);
    EXPECT_EQ(c.Attach(AP::WEAPON_L).ItemType, -1);
    EXPECT_FALSE(c.IsDefaultAttached(AP::BR_WEAPON_R));
    // Only the right weapon has been worn, so the left place still has its default look.
    EXPECT_TRUE(c.IsDefaultAttached(AP::BR_WEAPON_L));
}

// Follows worn items through the whole cycle: dressed from the inventory, taken off one at a time,
// cleared all together and dressed again. The Use field of each record decides what is worn.
TEST(CharDataParts, TakingOffAndWearingFromTheInventory) {
    CharData c = MakeChar(C::CLASS_Warrior);
    GameInfo::SetBaseCharEquipment(c, C::CLASS_Warrior);
    c.AddInventory(3, GetItemNum(0, 14), 9, 1, 1);
    c.AddInventory(4, GetItemNum(8, 6), 2, 1, 1);
    // Use is 0, so SetEquipmentByInventory passes this record over and the wing keeps its default.
    c.AddInventory(5, GetItemNum(12, 2), 1, 1, 0);  // in the bag
    ASSERT_TRUE(c.SetEquipmentByInventory());
    EXPECT_EQ(c.Attach(AP::WEAPON_R).ItemIndex, 14);
    EXPECT_EQ(c.Attach(AP::WEAPON_R).Level, 9);
    EXPECT_EQ(c.Body(eBODYPART::ARMOR).ItemIndex, 6);
    EXPECT_EQ(c.Attach(AP::WING).ItemIndex, 134);  // default look kept
    // The place a second sword would take is the free left hand; an armour's is the worn one.
    EXPECT_EQ(c.GetMobileItemDataParts(Record(9, 0, 22)), nullptr);
    EXPECT_EQ(c.GetMobileItemDataParts(Record(9, 8, 1)), c.Inven[1]);

    auto armour = c.Inven[1];
    // The record must be marked as not in use before its part can return to the default. The call
    // finds the part by the record it holds, so a second call finds nothing and reports false.
    EXPECT_FALSE(c.DefaultPartsDataEquipmented(armour)) << "still worn";
    armour->Use = 0;
    EXPECT_TRUE(c.DefaultPartsDataEquipmented(armour));
    EXPECT_EQ(c.Body(eBODYPART::ARMOR).ItemIndex, 62);
    EXPECT_EQ(c.Body(eBODYPART::ARMOR).Level, 14);
    EXPECT_EQ(c.Body(eBODYPART::ARMOR).data, nullptr);
    EXPECT_FALSE(c.DefaultPartsDataEquipmented(armour)) << "nothing shows it any more";

    // Clearing resets the look but leaves the inventory records and their Use values alone, so the
    // sword can be put back on from Inven[0] afterwards.
    c.ClearAllEquipment();
    EXPECT_EQ(c.Attach(AP::WEAPON_R).ItemIndex, 13);
    EXPECT_EQ(c.Attach(AP::WEAPON_R).data, nullptr);
    EXPECT_TRUE(c.SetEquipmentByInventory());
    EXPECT_EQ(c.Attach(AP::WEAPON_R).data, c.Inven[0]);
}

// ---------------------------------------------------------------------------------------------
// Inventory

class Inventory : public ::testing::Test {
protected:
    // Works on a copy so that the shared data set keeps its stack size for the other tests. Stacks
    // of 3 let small numbers reach the limit.
    void SetUp() override {
        // The data set's potions stack by 99; a copy of the item table with stacks of 3.
        auto zyr = std::make_shared<ZyrOnlineDataTable>(*DataSet().zyr);
        for (auto& r : zyr->Items)
            if (r.Type == 17 && r.ItemIndex == 4) r.Overlap = 3;
        c.SetTables(DataSet().game, zyr);
    }
    // The unit counts in list order, so one comparison checks both the number of records and how
    // the units are spread.
    std::vector<int> Counts() const {
        std::vector<int> v;
        for (const auto& r : c.Inven) v.push_back(r->ItemCount);
        return v;
    }
    const int potion = GetItemNum(17, 4);
    const int sword = GetItemNum(0, 13);
    CharData c{1, eCLASS_TYPE::CLASS_Warrior, 1, "inv"};
};

// AddInven chooses slots itself: it tops up a stack that has room and opens a new record for the
// rest. Five potions at a limit of 3 become 3 and 2, and one more fills the second stack.
TEST_F(Inventory, StacksSplitAtTheRowsOverlap) {
    c.AddInven(potion, 0, 5);
    EXPECT_EQ(Counts(), (std::vector<int>{3, 2}));
    EXPECT_EQ(c.Inven[1]->InvenNum, 1);
    EXPECT_EQ(c.Inven[0]->ItemOverLabCount, 3);
    c.AddInven(potion, 0);  // fills the stack with room
    EXPECT_EQ(Counts(), (std::vector<int>{3, 3}));
    c.AddInven(potion, 0, 0);  // nothing wanted, still one step: a new empty stack
    EXPECT_EQ(Counts(), (std::vector<int>{3, 3, 0}));
    // 3 + 3 + 1: the record with zero units is counted as one.
    EXPECT_EQ(c.GetMobileDatasInvenItemCount(eConsumeItem::LifePotion), 7) << "an empty stack counts as one";
    c.AddInven(sword, 3, 2);  // not stackable: one record per unit
    EXPECT_EQ(c.Inven.size(), 5u);
    EXPECT_EQ(c.Inven[4]->ItemLevel, 3);
    c.AddInven(sword, 0, 0);
    EXPECT_EQ(c.Inven.size(), 6u) << "at least one record for a non-stackable item";
    c.AddInven(GetItemNum(0, 400), 0, 3);
    EXPECT_EQ(c.Inven.size(), 6u) << "no item row, nothing added";
}

// AddInventory takes the slot number as given, so one slot may own several records. The last call
// raises the second record of slot 7 from 2 to 3 and leaves slot 8 alone, although that stack has
// room too.
TEST_F(Inventory, ServerRecordsStackOnlyInTheirOwnSlot) {
    c.AddInventory(7, potion, 0, 3, 0);
    c.AddInventory(7, potion, 0, 2, 0);  // the slot holds a full stack: a second record there
    c.AddInventory(8, potion, 0, 1, 0);
    c.AddInventory(7, potion, 0, 1, 0);  // room in the second record of slot 7
    ASSERT_EQ(Counts(), (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(c.Inven[1]->InvenNum, 7);
    EXPECT_EQ(c.Inven[2]->InvenNum, 8);
    c.AddInventory(9, sword, 4, 1, 1);
    EXPECT_EQ(c.Inven.back()->Use, 1);
    // The grade is not passed in; it comes from the equipment entry for the item's type and index.
    EXPECT_EQ(c.Inven.back()->Grade, FindEquipmentInfo(*DataSet().game, 0, 13)->Grade);
}

// Units are taken from the front, and used-up records leave the list: removing 7 from 3, 3, 3
// takes two whole stacks and one unit of the third, leaving 2. The return value is what was really
// taken, so asking for 9 of 5 gives 5.
TEST_F(Inventory, RemoveItemCountWalksTheStacks) {
    struct Case {
        std::vector<int> stacks;
        int remove;
        int taken;
        std::vector<int> left;
    };
    const Case cases[] = {
        {{3, 3, 3}, 7, 7, {2}}, {{5}, 5, 5, {}},     {{5}, 9, 5, {}},
        {{3, 3}, 3, 3, {3}},    {{0, 3}, 2, 2, {2}},  // an empty record gives one unit
        {{3}, 0, 0, {3}},       {{}, 4, 0, {}},
    };
    // The fixture's limit of 3 is too small for the stacks of 5 used here, so this test has its
    // own copy of the table.
    auto zyr = std::make_shared<ZyrOnlineDataTable>(*DataSet().zyr);
    for (auto& r : zyr->Items)
        if (r.Type == 17 && r.ItemIndex == 4) r.Overlap = 5;
    for (const auto& k : cases) {
        CharData x(1, eCLASS_TYPE::CLASS_Warrior, 1, "x");
        x.SetTables(DataSet().game, zyr);
        // The records are added directly, because AddInven would merge and split them and the
        // exact stacks of the case, such as 0 followed by 3, would be lost.
        for (int n : k.stacks)
            x.Inven.push_back(std::make_shared<MobileItemData>(0, potion, 0, n, 5, 0, nullptr));
        // A different item at the end shows that the walk neither takes from it nor removes it,
        // even when the request is larger than the stock.
        x.Inven.push_back(std::make_shared<MobileItemData>(1, sword, 0, 1, 0, 0, nullptr));
        EXPECT_EQ(x.RemoveItemCount(potion, k.remove), k.taken);
        std::vector<int> left;
        for (const auto& r : x.Inven)
            if (r->ItemNum == potion) left.push_back(r->ItemCount);
        EXPECT_EQ(left, k.left) << "removing " << k.remove;
        EXPECT_EQ(x.Inven.back()->ItemNum, sword) << "other items stay";
        // A record with 0 units that gives one up would stand at -1, so it must be gone from the
        // list and not left with that count.
        for (const auto& r : x.Inven) EXPECT_NE(r->ItemCount, -1);
    }
}

// RemoveItem takes a single unit and drops the record when none is left, while RemoveInventory
// drops the record whatever it holds, here with 2 units still in it.
TEST_F(Inventory, RemoveItemTakesOneUnitOfTheSlot) {
    c.AddInven(potion, 0, 4);  // slots 0 (3 units) and 1 (1 unit)
    c.RemoveItem(c.Inven[0]);
    EXPECT_EQ(Counts(), (std::vector<int>{2, 1}));
    // This extra reference keeps the record alive after it leaves the list, so that its final
    // count can be read.
    auto last = c.Inven[1];
    c.RemoveItem(last);
    EXPECT_EQ(Counts(), (std::vector<int>{2}));
    EXPECT_EQ(last->ItemCount, 0);
    c.RemoveInventory(c.Inven[0]);
    EXPECT_TRUE(c.Inven.empty());
}

// After the sword is gone the list holds potions of 3 and 2 and a stack of 2 of the other kind.
// ReSortInven makes each slot number equal to the list position again.
TEST_F(Inventory, CountsAndRenumbering) {
    c.AddInven(sword, 0, 1);
    c.AddInven(potion, 0, 5);
    c.AddInven(GetItemNum(17, 5), 0, 2);
    c.RemoveInventory(c.Inven[0]);
    c.ReSortInven();
    for (std::size_t i = 0; i < c.Inven.size(); ++i) EXPECT_EQ(c.Inven[i]->InvenNum, static_cast<int>(i));
    // GetNumInven counts the given record's slot, here 2, while GetNumInvenAll adds up the item
    // over all slots: 3 + 2 = 5.
    EXPECT_EQ(c.GetNumInven(*c.Inven[1]), 2);
    EXPECT_EQ(c.GetNumInvenAll(*c.Inven[0]), 5);
    EXPECT_EQ(c.GetMobileDatasInvenItemCount(eConsumeItem::ManaPotion), 2);
    EXPECT_EQ(c.GetMobileDatasInvenItemCount(static_cast<eConsumeItem>(7)), 5)
        << "other values count life potions";
    EXPECT_EQ(CharData::GetNumList({}), 0);
    // A record that the inventory does not hold counts as 0, even though it has one unit of its
    // own.
    MobileItemData absent(9, sword, 0, 1, 0, 0, nullptr);
    EXPECT_EQ(c.GetNumInven(absent), 0);
}

// ---------------------------------------------------------------------------------------------
// Tickets

class Tickets : public ::testing::Test {
protected:
    // Replaces the real-time source with a field, so a test moves time by changing now and never
    // has to wait.
    void SetUp() override {
        SetRealTimeSinceStartupSource([this] { return now; });
    }
    // The source captures this fixture, so it must be dropped before the fixture is destroyed. A
    // null source brings back the default clock that the last test relies on.
    void TearDown() override { SetRealTimeSinceStartupSource(nullptr); }
    double now = 1000.0;
};

// A ticket turns its remaining seconds into a fixed expiry time when it is built: 1000 + 300 =
// 1300. The time left is that value minus the current real time, so it goes on falling and may
// become negative.
TEST_F(Tickets, TimeLeftRunsOnTheRealClock) {
    DungeonTicketData t("2026.01.02  03:04PM", 300, eDungeonTicketState::Use);
    EXPECT_FLOAT_EQ(t.get_expire_time_startup, 1300.0f);
    EXPECT_DOUBLE_EQ(t.GetRemainDiffTime(), 300.0);
    now += 120;
    EXPECT_DOUBLE_EQ(t.GetRemainDiffTime(), 180.0);
    // The expiry date is the local time plus the time left. The chosen moment makes the 180
    // seconds cross midnight and the year's end, so a carry in every field is checked.
    engine::SetLocalNowSource([] { return engine::DateTime{2026, 12, 31, 23, 59, 0, 0}; });
    EXPECT_EQ(t.GetExpireDateNowTime(), (engine::DateTime{2027, 1, 1, 0, 2, 0, 0}));
    engine::SetLocalNowSource(nullptr);

    CharData c = MakeChar(eCLASS_TYPE::CLASS_Warrior);
    EXPECT_FALSE(c.IsDungeonTicket());
    // The copy keeps the expiry of 1300 and does not start a new 300 seconds. Now stands at 1120,
    // so 180 more seconds reach exactly zero.
    c.DungeonTicket.push_back(t);
    EXPECT_TRUE(c.IsDungeonTicket());
    now += 180;
    EXPECT_TRUE(c.IsDungeonTicket()) << "zero left still counts";
    now += 1;
    EXPECT_LT(c.DungeonTicket[0].GetRemainDiffTime(), 0.0);
    EXPECT_FALSE(c.IsDungeonTicket());
    // A ticket's state alone therefore does not tell whether it has run out; the time left has to
    // be checked too.
    EXPECT_EQ(c.DungeonTicket[0].ticket_state, eDungeonTicketState::Use) << "expiry changes no state";
}

TEST_F(Tickets, UsableKeysSortFirstSoonestExpiryFirst) {
    using S = eDungeonTicketState;
    // All tickets are built at the same moment, so their order of expiry is the order of their
    // seconds.
    std::vector<DungeonTicketData> keys = {{"a", 500, S::Used}, {"b", 900, S::Use},  {"c", 100, S::Expires},
                                           {"d", 200, S::Use},  {"e", 50, S::Empty}, {"f", 600, S::Use}};
    // The comparison returns a negative, zero or positive number, and the sort needs a plain
    // "comes before", hence the test against zero. The usable ones come out as 200, 600 and 900.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return CharData::CompareUseDungeonTicket(a, b) < 0;
    });
    EXPECT_EQ(keys[0].get_data_time_string, "d");
    EXPECT_EQ(keys[1].get_data_time_string, "f");
    EXPECT_EQ(keys[2].get_data_time_string, "b");
    for (int i = 3; i < 6; ++i) EXPECT_NE(keys[i].ticket_state, S::Use);
    // Tickets that are not usable compare as equal, whatever their state or expiry, so their order
    // among themselves is left to the stable sort.
    EXPECT_EQ(CharData::CompareUseDungeonTicket(keys[3], keys[4]), 0);
    // This comparison runs the other way from the one used for sorting above: the ticket with 900
    // seconds comes before the one with 200. The two cannot be exchanged.
    EXPECT_EQ(CharData::CompareDungeonTicket(keys[2], keys[0]), -1) << "later expiry first";
    EXPECT_EQ(CharData::CompareTicket({2026, 1, 1}, {2026, 1, 2}), -1);
}

// Uses no fixture, so the default source is in force and reads the current world. The world must
// be set before the ticket is built, because the expiry is fixed at that point.
TEST(TicketClock, DefaultSourceIsTheWorldsRealClockEvenWhenTheGameIsPaused) {
    engine::World world;
    GameWorld::Set(&world);
    world.clock().SetTimeScale(0.0f);
    DungeonTicketData t("x", 10, eDungeonTicketState::Use);
    // Thirty steps of 100000 microseconds are 3 seconds of real time, which leaves 10 - 3 = 7.
    // With a time scale of 0 the game clock does not move, so a ticket that read it would still
    // show 10.
    for (int i = 0; i < 30; ++i) {
        world.ManualClock()->AdvanceMicros(100000);
        world.Step();
    }
    EXPECT_NEAR(t.GetRemainDiffTime(), 7.0, 1e-3);
    // The world is a local object, so the global pointer is cleared before it goes out of scope.
    GameWorld::Set(nullptr);
}

}  // namespace
}  // namespace quor
