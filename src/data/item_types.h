#pragma once

// Item numbers and the enumerations of items and equipment places.
//
// An item number is item type x 512 + item index (index 0..511, type 0..127), so every valid item
// number fits in 16 bits. Decoding truncates toward zero (-1 gives type 0, index -1).

#include <cstdint>

namespace quor {

// Item types: the high part of an item number. 0..16 are the PC game's types, 17 the phone game's own.
enum class ITEM_TYPE : int {
    SWORD = 0,
    AXE = 1,
    MACE = 2,
    SPEAR = 3,
    BOW = 4,
    STAFF = 5,
    SHIELD = 6,
    HELM = 7,
    ARMOR = 8,
    PANTS = 9,
    GLOVES = 10,
    BOOTS = 11,
    WING = 12,
    HELPER = 13,
    POSTION = 14,
    ETC = 15,
    FAMILIAR = 16,
    QUOR = 17,
};

// Kinds of type-17 items, as the inventory screens classify them.
enum class QUOR_ITEM_TYPE : int {
    MIX_BOOK = 0,
    EQUIP_MTRL = 1,
    DEFENSE_SCROLL = 2,
    POWER_SCROLL = 3,
    MANA_POTION = 4,
    LIFE_POTION = 5,
    TYPE_END = 6,
};

// Consumables of the battle.
enum class eConsumeItem : int {
    LifePotion = 0,
    ManaPotion = 1,
    PowerScroll = 2,
    DefenseScroll = 3,
    ItemMax = 4,
};

// Body parts of a character (armour item types 7..11 go to body part type - 6).
enum class eBODYPART : int { HEAD = 0, HELM = 1, ARMOR = 2, PANTS = 3, GLOVES = 4, BOOTS = 5, MAX = 6 };

// Attached parts: hands, wing, helper, the bow's place, shield and the Brawler's weapon places.
enum class eATTACHPART : int {
    WEAPON_L = 0,
    WEAPON_R = 1,
    WING = 2,
    HELPER = 3,
    TEMP01 = 4,
    SHIELD = 5,
    BR_WEAPON_L = 6,
    BR_WEAPON_R = 7,
    MAX = 8,
};

inline constexpr int kItemIndexCount = 512;

// Type-17 indexes with a fixed meaning; every other type-17 index is an equipment material.
inline constexpr int kQuorPowerScrollIndex = 2;
inline constexpr int kQuorDefenseScrollIndex = 3;
inline constexpr int kQuorLifePotionIndex = 4;
inline constexpr int kQuorManaPotionIndex = 5;
inline constexpr int kQuorMixBookFirstIndex = 26;
inline constexpr int kQuorMixBookLastIndex = 32;

// The wire value of an empty equipment slot; never type 127 index 511.
inline constexpr std::uint16_t kEmptyEquipItemNum = 0xFFFF;

// type x 512 + (index % 512).
constexpr int GetItemNum(int type, int index) { return type * kItemIndexCount + (index % kItemIndexCount); }
constexpr int GetItemType(int itemnum) { return itemnum / kItemIndexCount; }
constexpr int GetItemIndex(int itemnum) { return itemnum % kItemIndexCount; }
constexpr int GetItemNum(ITEM_TYPE type, int index) { return GetItemNum(static_cast<int>(type), index); }

// Whether a 16-bit item number of an equipment record marks an empty slot.
constexpr bool IsEmptyEquipItemNum(std::uint16_t wire) { return wire == kEmptyEquipItemNum; }

// The kind of an item number: mix book (type 17 index 26..32), defence scroll, power scroll, mana
// potion, life potion, tested in this order; anything else is an equipment material.
QUOR_ITEM_TYPE GetQuorItemType(int itemnum);

// The type-17 index of a consumable: life potion 4, mana potion 5, power scroll 2, defence scroll
// 3; any other value the life potion (4).
int ConsumeItemIndex(eConsumeItem item);

}  // namespace quor
