/*
 * Checks how an item's numbers follow from its table row, its item level and its superior and set
 * flags. The damage, defence and durability tests each list cases as an ItemSpec with the expected
 * results, and a Model turns one spec into a one-row table and a fully calculated item. The last
 * two tests drive the item directly: one reads the raw row values and the state after a reset, the
 * other asks for states, options and number ranges. Item numbers are type * 512 + index, so type
 * 18 with index 0 is 9216, the last number that still counts as a classic item.
 */
#include <gtest/gtest.h>

#include "data/c_item.h"
#include "data/item_types.h"

namespace quor {
namespace {

using Row = ZyrOnlineDataTable::Item::Param;

// The defaults describe a plain weapon, so a case names only the fields it changes. Whatever is
// left at zero contributes nothing to the sums.
struct ItemSpec {
    int type = 0, index = 0;
    // The superior and set terms divide by this level, so changing the default shifts expected
    // values: 20*25/40+5 is 17, while at level 60 the same term is 20*25/60+5 = 13.
    int level = 40;  // the row's level (R)
    int damMin = 0, damMax = 0, magic = 0, dur = 0, magicDur = 0;
    int kindB = 1, category = 0;
};

// A one-item table and a model built on it at an item level.
struct Model {
    // The item keeps a pointer to this table, so the table is declared first and must live as long
    // as the item. A copied Model would hold an item that still points into the source's table.
    ZyrOnlineDataTable table;
    CItem item{&table};

    // The order matters. The row must be in the table before SetData looks it up, and the level
    // and flags must be set before SetItemInfo and CalcMaxDurability, which read them.
    Model(const ItemSpec& s, int itemLevel, bool superior = false, bool set = false) {
        Row r;
        r.Type = s.type, r.ItemIndex = s.index, r.level = s.level, r.DamMin = s.damMin, r.DamMax = s.damMax;
        r.MagicPW = s.magic, r.Dur = s.dur, r.MagicDur = s.magicDur, r.ItemKindB = s.kindB,
        r.ItemCategory = s.category;
        // SetItemInfo results carry this slot as the item's Part, which the damage test expects to
        // be 1.
        r.ItemSlot = 1;
        table.Items.push_back(r);
        // EXPECT rather than ASSERT, because the fatal googletest assertions return from the
        // function and cannot be used in a constructor.
        EXPECT_TRUE(item.SetData(s.type, s.index));
        // This comes after SetData because SetData fills Level from the row. Item level 9, for
        // example, is stored as 72.
        item.Level = itemLevel << 3;  // the item level lives in bits 3..6
        item.bSuperiorItem = superior;
        // Any bit of the mask 0x33 marks a set item, so 0x01 is enough.
        item.ExtOption = set ? 0x01 : 0;
        EXPECT_TRUE(item.SetItemInfo());
        EXPECT_TRUE(item.CalcMaxDurability());
    }
};

// Up to level 9 the bonus is 3 or 2 per level. Above that a further amount is added once instead
// of per level: 27 + 4 = 31 at level 10 and 27 + 9 = 36 at level 15. With factor 2, level 12 gives
// 18 + 6 = 24.
TEST(CItem, LevelBonuses) {
    EXPECT_EQ(CItem::LevelBonus3(0), 0);
    EXPECT_EQ(CItem::LevelBonus3(9), 27);
    EXPECT_EQ(CItem::LevelBonus3(10), 31);
    EXPECT_EQ(CItem::LevelBonus3(15), 36);
    EXPECT_EQ(CItem::LevelBonus2(12), 24);
}

// Both damage ends receive the same addition: at +9 the range 20 to 30 becomes 47 to 57. The
// weapon's defence starts from damMin, so it stays 20 at any tested level and rises only with the
// superior or set terms. The rift item swaps only the damage addition; its defence is still the
// usual 38.
TEST(CItem, DamageOfPlainSuperiorAndSetWeapons) {
    struct Case {
        const char* name;
        ItemSpec spec;
        int itemLevel;
        bool superior, set;
        int dmgMin, dmgMax, defense, magic;
    };
    const Case cases[] = {
        {"plain sword +9", {.damMin = 20, .damMax = 30}, 9, false, false, 47, 57, 20, 0},
        {"plain sword +10", {.damMin = 20, .damMax = 30}, 10, false, false, 51, 61, 20, 0},
        {"plain sword +15", {.damMin = 20, .damMax = 30}, 15, false, false, 56, 66, 20, 0},
        // superior: +20*25/40+5 = 17 on both; defence 20 + 240/40 + 40/5 + 4 = 38
        {"superior sword", {.damMin = 20, .damMax = 30}, 0, true, false, 37, 47, 38, 0},
        // set, R 60 (B 90): +13 (superior term) +7 (set term); magic (40+21+3)/2 = 32;
        // defence 20+4+12+4 = 40, then +90/30 +120/90 +2 = 46
        {"set weapon",
         {.level = 60, .damMin = 20, .damMax = 30, .magic = 40},
         0,
         false,
         true,
         40,
         50,
         46,
         32},
        // rift items take the fixed addition instead: 1030 adds 15
        {"superior rift item 1030",
         {.type = 2, .index = 6, .damMin = 20, .damMax = 30, .category = 7},
         0,
         true,
         false,
         35,
         45,
         38,
         0},
        // beyond 9216 the superior flag counts for nothing
        {"superior item past 9216",
         {.type = 18, .index = 1, .damMin = 20, .damMax = 30},
         0,
         true,
         false,
         20,
         30,
         20,
         0},
    };
    // The trace puts the case name in each failure message, since every case fails on the same
    // lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model m(c.spec, c.itemLevel, c.superior, c.set);
        EXPECT_EQ(m.item.DamageMin, c.dmgMin);
        EXPECT_EQ(m.item.DamageMax, c.dmgMax);
        EXPECT_EQ(m.item.Defense, c.defense);
        EXPECT_EQ(m.item.MagicPower, c.magic);
        EXPECT_EQ(m.item.Part, 1);
    }
}

// The item level counts differently by kind. A shield gains one point per level here (10 + 7 =
// 17), plain armour gains none, and wings and capes gain LevelBonus2, so 30 + 24 = 54 at +12.
// Magic defence starts from damMax and gains LevelBonus3, so 8 + 15 = 23 at +5. Item 6686 gets 15
// although its row holds no defence at all.
TEST(CItem, DefenceAndMagicOfShieldsArmourWingsAndStaffs) {
    struct Case {
        const char* name;
        ItemSpec spec;
        int itemLevel;
        bool set;
        int defense, magic, magicDefense;
    };
    const Case cases[] = {
        {"shield +7", {.type = 6, .damMin = 10, .kindB = 15}, 7, false, 17, 0, 0},
        {"set shield +7, R 30", {.type = 6, .level = 30, .damMin = 10, .kindB = 15}, 7, true, 24, 0, 0},
        {"plain armour +12", {.type = 8, .damMin = 30, .kindB = 20}, 12, false, 30, 0, 0},
        {"second wing +12", {.type = 12, .damMin = 30, .kindB = 24}, 12, false, 54, 0, 0},
        {"cape +12", {.type = 12, .damMin = 30, .kindB = 27}, 12, false, 54, 0, 0},
        // (50 + 15) / 2 = 32, + 2 x 5 = 42; magic defence 8 + 15
        {"staff +5", {.type = 5, .damMin = 5, .damMax = 8, .magic = 50, .kindB = 12}, 5, false, 5, 42, 23},
        {"sceptre +5 gets no 2L",
         {.type = 2, .damMin = 5, .damMax = 8, .magic = 50, .kindB = 6},
         5,
         false,
         5,
         32,
         23},
        {"helper 6686 has defence 15", {.type = 13, .index = 30, .kindB = 30}, 3, false, 15, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model m(c.spec, c.itemLevel, false, c.set);
        EXPECT_EQ(m.item.Defense, c.defense);
        EXPECT_EQ(m.item.MagicPower, c.magic);
        EXPECT_EQ(m.item.MagicDefense, c.magicDefense);
    }
}

// The gain per level grows with the level: +3 adds 3, +7 adds 10, +10 adds 17 and +15 adds 47.
// Superior then adds 15 and set adds 20, never both. The result is held to 255, so 240 with the
// set bonus alone would already pass it. The talisman ignores level and flags alike.
TEST(CItem, MaximumDurability) {
    struct Case {
        const char* name;
        ItemSpec spec;
        int itemLevel;
        bool superior, set;
        int max;
    };
    const Case cases[] = {
        {"level 3", {.dur = 50}, 3, false, false, 53},
        {"level 7", {.dur = 50}, 7, false, false, 60},
        {"level 10", {.dur = 50}, 10, false, false, 67},
        {"level 15", {.dur = 50}, 15, false, false, 97},
        {"staff uses its magic durability", {.dur = 10, .magicDur = 40, .kindB = 12}, 0, false, false, 40},
        {"talisman keeps its durability", {.dur = 20, .kindB = 43}, 15, true, true, 20},
        {"fortune item", {.dur = 10, .category = 4}, 0, false, false, 255},
        {"superior", {.dur = 100}, 0, true, false, 115},
        {"set wins over superior", {.dur = 100}, 0, true, true, 120},
        {"set 240 at +12 is capped", {.dur = 240}, 12, false, true, 255},
        {"item 6660 is 255", {.type = 13, .index = 4, .dur = 3}, 0, false, false, 255},
        {"superior past 9216 adds nothing", {.type = 18, .index = 1, .dur = 100}, 0, true, false, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model m(c.spec, c.itemLevel, c.superior, c.set);
        EXPECT_EQ(m.item.m_byMaxDurability, c.max);
    }
}

// SetData alone copies the row: DamMin becomes the defence, DamMax the magic defence and MagicDur
// the first maximum durability, until SetItemInfo and CalcMaxDurability replace them with
// calculated values.
TEST(CItem, BaseValuesAndReset) {
    ZyrOnlineDataTable table;
    Row r;
    r.Type = 0, r.ItemIndex = 13, r.level = 24, r.DamMin = 20, r.DamMax = 30, r.MagicPW = 70000, r.Dur = 45;
    r.MagicDur = 12, r.option = 2, r.NLvl = 80, r.Warrior = 1, r.Reaver = 1;
    table.Items.push_back(r);
    CItem item(&table);
    ASSERT_TRUE(item.SetData(0, 13));
    EXPECT_EQ(item.Type, 13);
    // The item refers to the row inside the table's vector, so adding rows after SetData could
    // leave this pointer dangling.
    EXPECT_EQ(item.GetScriptData(), &table.Items[0]);
    EXPECT_EQ(item.Level, 24);
    EXPECT_EQ(item.ItemLevel(), 3) << "bits 3..6 of the row level";
    EXPECT_EQ(item.Defense, 20);
    EXPECT_EQ(item.MagicDefense, 30);
    // Only the low 16 bits are kept: 70000 - 65536 = 4464.
    EXPECT_EQ(item.MagicPower, 70000 & 0xFFFF);
    EXPECT_EQ(item.Durability, 45);
    EXPECT_EQ(item.m_byMaxDurability, 12);
    EXPECT_EQ(item.Option1, 2);
    EXPECT_EQ(item.GetRequireLevel(), 80);
    EXPECT_EQ(item.m_byRequireClass[1], 1);
    EXPECT_EQ(item.m_byRequireClass[9], 1);
    EXPECT_EQ(item.m_byRequireClass[0], 0);

    item.bSuperiorItem = true;
    item.bySuperOption[2] = 4;
    item.Init();
    EXPECT_EQ(item.Type, -1);
    EXPECT_EQ(item.GetScriptData(), nullptr);
    EXPECT_FALSE(item.bSuperiorItem);
    EXPECT_EQ(item.bySuperOption[2], 255);
    EXPECT_EQ(item.m_iElementalAttribute, -1);
    EXPECT_EQ(item.m_byRequireClass[1], 1) << "Init keeps the class requirements";

    // A failed lookup still sets Type to the requested number, so a valid Type does not prove that
    // there is a row. The two calculations report false in that state.
    EXPECT_FALSE(item.SetData(0, 14)) << "no row";
    EXPECT_EQ(item.Type, 14);
    EXPECT_FALSE(item.SetItemInfo());
    EXPECT_FALSE(item.CalcMaxDurability());
}

// The two rows differ only in their index, so each predicate that turns false for 9217 does so
// because of the item number and not because of the row's kinds or category.
TEST(CItem, PredicatesOptionsGlyphsAndPrisms) {
    ZyrOnlineDataTable table;
    Row r;
    r.Type = 18, r.ItemIndex = 0, r.ItemKindA = 5, r.ItemKindB = 43, r.ItemCategory = 4;
    table.Items.push_back(r);
    r.ItemIndex = 1;
    table.Items.push_back(r);
    CItem item(&table);
    ASSERT_TRUE(item.SetData(18, 0));  // 9216: still a classic item
    item.bSuperiorItem = true;
    item.bPeriodItem = true;
    item.ExtOption = 0x20;
    EXPECT_TRUE(item.IsItemState(eITEM_STATE_SETITEM));
    EXPECT_TRUE(item.IsItemState(eITEM_STATE_SUPERIOR));
    EXPECT_TRUE(item.IsItemState(eITEM_STATE_PERIOD_ITEM));
    EXPECT_FALSE(item.IsItemState(static_cast<eITEM_STATE>(3)));
    EXPECT_TRUE(item.IsItemType(eITEM_TYPE_TALISMAN));
    EXPECT_TRUE(item.IsItemCategory(eITEM_CATEGORY_FORTUNE));
    EXPECT_TRUE(item.IsItemGroup(static_cast<eITEM_GROUP>(5)));
    item.ExtOption = 0x44;
    EXPECT_FALSE(item.IsItemState(eITEM_STATE_SETITEM)) << "only bits 0x33 mark a set item";

    ASSERT_TRUE(item.SetData(18, 1));  // 9217
    // Set again so that the false answer below comes from the number and not from a flag left
    // unset.
    item.bSuperiorItem = true;
    EXPECT_FALSE(item.IsItemState(eITEM_STATE_SUPERIOR));
    EXPECT_FALSE(item.IsItemType(eITEM_TYPE_TALISMAN));
    EXPECT_FALSE(item.IsItemCategory(eITEM_CATEGORY_FORTUNE));
    EXPECT_FALSE(item.IsItemGroup(static_cast<eITEM_GROUP>(5)));

    // Special and SpecialValue run in parallel, and a getter searches only the first SpecialNum
    // entries for its own kind. Kind 3 sits at entry 0 and kind 0 at entry 1, giving 7 and 9;
    // entries 2 and 3 are filled but not counted.
    item.SpecialNum = 2;
    item.Special = {3, 0, 1, 4, 0, 0, 0, 0};
    item.SpecialValue = {7, 9, 11, 13, 0, 0, 0, 0};
    EXPECT_EQ(item.GetOptionValueAddBlocking(), 7);
    EXPECT_EQ(item.GetOptionValueAddOffense(), 9);
    EXPECT_EQ(item.GetOptionValueAddMagic(), 0) << "beyond SpecialNum";
    EXPECT_EQ(item.GetOptionValueAddDefense(), 0);

    struct Case {
        int type, glyph, prism;
    };
    // Glyphs are 6204 to 6209 and prisms 6214 to 6218, each numbered from 1, so 6209 is glyph 6
    // and 6218 is prism grade 5. The neighbours on either side of both ranges must give -1.
    for (const Case c : {Case{6203, -1, -1}, Case{6204, 1, -1}, Case{6209, 6, -1}, Case{6210, -1, -1},
                         Case{6213, -1, -1}, Case{6214, -1, 1}, Case{6218, -1, 5}, Case{6219, -1, -1}}) {
        // Type is written directly because both lookups depend on the number alone and need no
        // row.
        item.Type = c.type;
        EXPECT_EQ(item.GetGlyphCategory(), c.glyph) << c.type;
        EXPECT_EQ(item.GetPrismGrade(), c.prism) << c.type;
    }
}

}  // namespace
}  // namespace quor
