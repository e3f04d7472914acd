/*
 * Checks how item numbers and class codes are packed and classified, and how item records find
 * their table rows, by running small lists of inputs against expected results. An item number
 * holds the type times 512 plus the index, and the kind lookup and the record tests build on that
 * packing. Where a row is looked up by type and index, the tests add a second row with the same
 * key, so the results show that the first row decides. The tests share no variables; each builds
 * its own rows or works on its own copy of a loaded table.
 */
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "data/bot_item_code.h"
#include "data/class_support.h"
#include "data/item_support.h"
#include "data/item_types.h"
#include "data/mobile_item_data.h"
#include "data/part_data.h"
#include "data/zyr_data_convert.h"
#include "support/data_assets.h"

namespace quor {
namespace {

// The number is type * 512 + index % 512, so 17 and 4 give 8704 + 4 = 8708. The index is reduced
// before it is added and can't spill into the type: 3 and 600 give 1536 + 88 = 1624. The largest
// pair, 127 and 511, fills all 16 bits.
TEST(ItemNumber, EncodesAndDecodes) {
    struct Case {
        int type, index, num;
    };
    const Case cases[] = {
        {17, 4, 8708},      {17, 26, 8730}, {17, 32, 8736}, {0, 0, 0},
        {0, 511, 511},      {1, 0, 512},    {3, 600, 1624},  // index reduced modulo 512 (to 88)
        {127, 511, 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.num);
        EXPECT_EQ(GetItemNum(c.type, c.index), c.num);
        EXPECT_EQ(GetItemType(c.num), c.type);
        // Decoding returns the reduced index, so the expectation must be reduced too; an index of
        // 600 comes back as 88.
        EXPECT_EQ(GetItemIndex(c.num), c.index % 512);
    }
    // Truncating division: -1 is type 0, index -1.
    EXPECT_EQ(GetItemType(-1), 0);
    EXPECT_EQ(GetItemIndex(-1), -1);
    // The planner's code does not reduce the index.
    BotItemCode code;
    // 3 * 512 + 600 = 2136, which decodes as type 4, index 88, because the extra 512 carries into
    // the type. GetItemNum gives 1624 for the same pair, so the two encoders agree only while the
    // index stays below 512.
    code.SetItemCode(3, 600);
    EXPECT_EQ(code.ItemCode(), 2136);
    EXPECT_EQ(code.ItemType(), 4);
    EXPECT_EQ(code.ItemIndex(), 88);
    // 0xFFFF on an equipment record is an empty slot, not type 127 index 511.
    EXPECT_TRUE(IsEmptyEquipItemNum(0xFFFF));
    // The neighbouring value, type 127 index 510, still counts as an item.
    EXPECT_FALSE(IsEmptyEquipItemNum(0xFFFE));
}

// Indexes 2 to 5 each have a kind of their own and 26 to 32 are mix books; the listed indexes just
// outside these ranges, 1, 6, 25 and 33, fall back to EQUIP_MTRL. The cases sit on the edges so
// that a range shifted by one fails.
TEST(ItemNumber, ClassifiesTheQuorItems) {
    struct Case {
        int index;
        QUOR_ITEM_TYPE kind;
    };
    const Case cases[] = {
        {0, QUOR_ITEM_TYPE::EQUIP_MTRL},   {1, QUOR_ITEM_TYPE::EQUIP_MTRL},
        {2, QUOR_ITEM_TYPE::POWER_SCROLL}, {3, QUOR_ITEM_TYPE::DEFENSE_SCROLL},
        {4, QUOR_ITEM_TYPE::LIFE_POTION},  {5, QUOR_ITEM_TYPE::MANA_POTION},
        {6, QUOR_ITEM_TYPE::EQUIP_MTRL},   {25, QUOR_ITEM_TYPE::EQUIP_MTRL},
        {26, QUOR_ITEM_TYPE::MIX_BOOK},    {32, QUOR_ITEM_TYPE::MIX_BOOK},
        {33, QUOR_ITEM_TYPE::EQUIP_MTRL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetQuorItemType(GetItemNum(17, c.index)), c.kind);
    }
    // Index 4 is a life potion under type 17, but the same index under type 0 gets the fallback
    // kind.
    EXPECT_EQ(GetQuorItemType(GetItemNum(0, 4)), QUOR_ITEM_TYPE::EQUIP_MTRL) << "only type 17 has kinds";

    EXPECT_EQ(ConsumeItemIndex(eConsumeItem::LifePotion), 4);
    EXPECT_EQ(ConsumeItemIndex(eConsumeItem::ManaPotion), 5);
    EXPECT_EQ(ConsumeItemIndex(eConsumeItem::PowerScroll), 2);
    EXPECT_EQ(ConsumeItemIndex(eConsumeItem::DefenseScroll), 3);
    // Values that name no consumable, ItemMax and an out-of-range 7, get the life potion's index 4
    // and not an error value.
    EXPECT_EQ(ConsumeItemIndex(eConsumeItem::ItemMax), 4);
    EXPECT_EQ(ConsumeItemIndex(static_cast<eConsumeItem>(7)), 4);
}

// The base class of an accepted byte is its value divided by 16: 50 / 16 is 3, and the low part,
// 2, selects full class 20. Only certain low parts are accepted for each base, so the list can't
// be replaced by the division alone.
TEST(ClassByte, ConvertsExactlyTheAcceptedCodes) {
    // code -> (base, full), every accepted server class byte.
    const std::map<int, std::pair<int, int>> accepted = {
        {0, {0, 0}},    {1, {0, 11}},   {3, {0, 17}},   {7, {0, 27}},   {16, {1, 1}},   {17, {1, 12}},
        {19, {1, 18}},  {23, {1, 28}},  {32, {2, 2}},   {33, {2, 13}},  {35, {2, 19}},  {39, {2, 29}},
        {48, {3, 3}},   {50, {3, 20}},  {54, {3, 30}},  {64, {4, 4}},   {66, {4, 21}},  {70, {4, 31}},
        {80, {5, 5}},   {81, {5, 14}},  {83, {5, 22}},  {87, {5, 32}},  {96, {6, 6}},   {98, {6, 23}},
        {102, {6, 33}}, {112, {7, 7}},  {114, {7, 24}}, {118, {7, 34}}, {128, {8, 8}},  {129, {8, 15}},
        {131, {8, 25}}, {135, {8, 35}}, {144, {9, 9}},  {145, {9, 16}}, {147, {9, 26}}, {151, {9, 36}},
    };
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        auto it = accepted.find(code);
        // A byte outside the list converts to 0 for both results, the same answer as the valid
        // code 0. Callers can't tell a rejected byte from a Sorcerer by the result.
        const auto want = it == accepted.end() ? std::pair{0, 0} : it->second;
        EXPECT_EQ(static_cast<int>(ZyrDataConvert::ClassConvertBase(static_cast<std::uint8_t>(code))),
                  want.first);
        EXPECT_EQ(static_cast<int>(ZyrDataConvert::ClassConvert(static_cast<std::uint8_t>(code))),
                  want.second);
    }
    EXPECT_EQ(ZyrDataConvert::ClassConvert(50), eCLASS_TYPE::CLASS_Spellmaster);
    // 51 differs from the accepted 50 by one, yet it drops to Sorcerer and doesn't keep base class
    // 3.
    EXPECT_EQ(ZyrDataConvert::ClassConvert(51), eCLASS_TYPE::CLASS_Sorcerer);
}

// Text ids are looked up per class and don't follow one offset: Lancer is 108 and Archmage 109,
// but Runecaster is 130. Markers such as NONE, BasicJobMax, Etc and All share the unknown text,
// 129.
TEST(ClassName, UsesTheClassTextOrTheUnknownText) {
    struct Case {
        eCLASS_TYPE cls;
        int text;
    };
    const Case cases[] = {
        {eCLASS_TYPE::CLASS_Sorcerer, 101},    {eCLASS_TYPE::CLASS_Lancer, 108},
        {eCLASS_TYPE::CLASS_Runecaster, 130},  {eCLASS_TYPE::CLASS_Reaver, 144},
        {eCLASS_TYPE::CLASS_Archmage, 109},    {eCLASS_TYPE::CLASS_Runelord, 131},
        {eCLASS_TYPE::CLASS_Executioner, 145}, {eCLASS_TYPE::CLASS_Ravager, 147},
        {eCLASS_TYPE::CLASS_Doombringer, 151}, {eCLASS_TYPE::CLASS_4th_Lancer, 128},
        {eCLASS_TYPE::CLASS_NONE, 129},        {eCLASS_TYPE::CLASS_BasicJobMax, 129},
        {eCLASS_TYPE::CLASS_Etc, 129},         {eCLASS_TYPE::CLASS_All, 129},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassSupport::GetClassNameTextId(c.cls), c.text) << static_cast<int>(c.cls);

    // Text 101 is left out on purpose, so that the Sorcerer lookup below meets a missing text.
    const std::map<int, std::string> texts = {{102, "전사"}, {129, "?"}};
    const ClassSupport::TextLookup lookup = [&](int id) -> std::optional<std::string> {
        auto it = texts.find(id);
        return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    EXPECT_EQ(ClassSupport::GetClassName(eCLASS_TYPE::CLASS_Warrior, lookup), "전사");
    EXPECT_EQ(ClassSupport::GetClassName(eCLASS_TYPE::CLASS_Etc, lookup), "?");
    // A known class whose text is missing gives nullopt; it isn't replaced by the unknown text
    // "?".
    EXPECT_EQ(ClassSupport::GetClassName(eCLASS_TYPE::CLASS_Sorcerer, lookup), std::nullopt);
    EXPECT_EQ(ClassSupport::GetBaseClass(eCLASS_TYPE::CLASS_Fistlord), eCLASS_TYPE::CLASS_Fistlord);
}

// Builds a row from ten class cells in the order assigned below, so position 6 is Brawler, 8 is
// Runecaster and 9 is Reaver. Columns not set here keep their defaults.
ZyrOnlineDataTable::Item::Param ItemWithClasses(int type, int index, std::array<int, 10> cls) {
    ZyrOnlineDataTable::Item::Param r;
    r.Type = type;
    r.ItemIndex = index;
    r.Sorcerer = cls[0], r.Warrior = cls[1], r.Archer = cls[2], r.Spellblade = cls[3], r.Warlord = cls[4];
    r.Conjurer = cls[5], r.Brawler = cls[6], r.Lancer = cls[7], r.Runecaster = cls[8], r.Reaver = cls[9];
    return r;
}

// The two questions read the cells differently. IsClassItem needs a positive cell for the asked
// class; IsClassOnlyItem needs a non-zero cell there and zero in the other nine. A cell of -1 is
// therefore class-only without being a class item. A promoted class such as Fistlord has no cell
// and gets false for both.
TEST(ItemSupport, ClassUsability) {
    using C = eCLASS_TYPE;
    struct Case {
        const char* name;
        std::array<int, 10> cls;
        C asked;
        bool classItem, classOnly;
    };
    const Case cases[] = {
        {"Brawler alone", {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, C::CLASS_Brawler, true, true},
        {"Brawler and Reaver", {0, 0, 0, 0, 0, 0, 1, 0, 0, 1}, C::CLASS_Brawler, true, false},
        {"negative counts as set", {0, 0, 0, 0, 0, 0, -1, 0, 0, 0}, C::CLASS_Brawler, false, true},
        {"negative elsewhere spoils", {0, 0, 0, 0, 0, 0, 1, 0, -1, 0}, C::CLASS_Brawler, true, false},
        {"another class alone", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, C::CLASS_Brawler, false, false},
        {"Runecaster positive", {0, 0, 0, 0, 0, 0, 0, 0, 2, 0}, C::CLASS_Runecaster, true, true},
        {"promoted class", {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, C::CLASS_Fistlord, false, false},
        {"no class", {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, C::CLASS_NONE, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = ItemWithClasses(0, 32, c.cls);
        EXPECT_EQ(ItemSupport::IsClassItem(c.asked, row), c.classItem);
        EXPECT_EQ(ItemSupport::IsClassOnlyItem(c.asked, row), c.classOnly);
    }
    ZyrOnlineDataTable table;
    table.Items.push_back(ItemWithClasses(0, 32, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    table.Items.push_back(
        ItemWithClasses(0, 32, {0, 1, 0, 0, 0, 0, 1, 0, 0, 0}));  // later duplicate: ignored
    // The second row also sets Warrior, so a lookup that took it would answer false here.
    EXPECT_TRUE(ItemSupport::IsClassOnlyItem(C::CLASS_Brawler, 0, 32, table));
    EXPECT_FALSE(ItemSupport::IsClassOnlyItem(C::CLASS_Brawler, 0, 33, table)) << "no row";

    // TableData points into table.Items, so no row may be added to the table while this record is
    // in use.
    ItemData described(1, 0, 32, 5, &table);
    ASSERT_EQ(described.TableData, &table.Items[0]);
    EXPECT_TRUE(described.IsClassItem(C::CLASS_Brawler));
    EXPECT_FALSE(ItemData(2, 32, 5).IsClassItem(C::CLASS_Brawler)) << "no row looked up";
    EXPECT_FALSE(described.IsMultEqui());
}

TEST(MobileItemData, TakesGradeFromTheFirstEquipmentRow) {
    auto game = datatest::LoadSystemTable<GameTable>("Game.asset");
    ASSERT_TRUE(game);
    GameTable table = *game;
    // The added row has the key of an existing sword but grade 9, so a lookup that took the last
    // match would show in rec.Grade.
    GameTable::MobileEquipmentInfo::Param later;
    later.Type = 0;
    later.ItemIndex = 13;
    later.Grade = 9;
    later.Itemlevel = 15;
    table.MobileEquipmentInfos.push_back(later);

    const int sword = GetItemNum(0, 13);
    // The arguments are inventory slot, item number, level, count, overlap count, use flag and
    // table; the potion below, with 50 and 99, tells the two counts apart.
    MobileItemData rec(4, sword, 7, 1, 0, 1, &table);
    ASSERT_NE(rec.refMobileEquipmentInfo, nullptr);
    EXPECT_EQ(rec.refMobileEquipmentInfo, FindEquipmentInfo(table, 0, 13));
    EXPECT_NE(rec.Grade, 9);
    EXPECT_EQ(rec.Grade, rec.refMobileEquipmentInfo->Grade);
    EXPECT_EQ(rec.ItemType(), 0);
    EXPECT_EQ(rec.ItemIndex(), 13);
    EXPECT_EQ(rec.InvenNum, 4);
    EXPECT_EQ(rec.ItemLevel, 7);
    EXPECT_EQ(rec.Use, 1);

    MobileItemData potion(0, GetItemNum(17, 4), 0, 50, 99, 0, &table);
    // Type 17 index 4 has no equipment row, so the pointer stays null and the grade stays 0.
    EXPECT_EQ(potion.refMobileEquipmentInfo, nullptr);
    EXPECT_EQ(potion.Grade, 0);
    EXPECT_EQ(potion.ItemOverLabCount, 99);
    EXPECT_EQ(potion.ItemCount, 50);

    BotItemCode code;
    code.SetItemCode(0, 13);
    // Compares addresses: both ways of looking up must reach the very same row of this table.
    EXPECT_EQ(code.GetMobileEquipmentInfo(table), rec.refMobileEquipmentInfo);
}

// An empty part is marked by -1 and not 0, because type 0 is a real type, used by the sword in
// these tests. Rest also drops the part's hold on its shared item record.
TEST(PartData, RestEmptiesButKeepsTheExtendedOption) {
    PartData p;
    EXPECT_EQ(p.ItemType, -1);
    EXPECT_EQ(p.ItemIndex, -1);
    p.ItemType = 0, p.ItemIndex = 13, p.ItemSlot = 1, p.Level = 14, p.ExtOption = 3;
    p.data = std::make_shared<MobileItemData>();
    p.Rest();
    EXPECT_EQ(p.ItemType, -1);
    EXPECT_EQ(p.ItemIndex, -1);
    EXPECT_EQ(p.ItemSlot, 0);
    EXPECT_EQ(p.Level, 0);
    EXPECT_EQ(p.data, nullptr);
    EXPECT_EQ(p.ExtOption, 3);
}

}  // namespace
}  // namespace quor
