/*
 * Sorts item numbers into the kinds of type-17 items and maps battle consumables back to their
 * type-17 indexes.
 */
#include "data/item_types.h"

namespace quor {

QUOR_ITEM_TYPE GetQuorItemType(int itemnum) {
    constexpr int q = static_cast<int>(ITEM_TYPE::QUOR);
    // Type 17 starts at 17 x 512 = 8704, so the books are numbers 8730 to 8736.
    if (itemnum >= GetItemNum(q, kQuorMixBookFirstIndex) && itemnum <= GetItemNum(q, kQuorMixBookLastIndex))
        return QUOR_ITEM_TYPE::MIX_BOOK;
    if (itemnum == GetItemNum(q, kQuorDefenseScrollIndex)) return QUOR_ITEM_TYPE::DEFENSE_SCROLL;
    if (itemnum == GetItemNum(q, kQuorPowerScrollIndex)) return QUOR_ITEM_TYPE::POWER_SCROLL;
    if (itemnum == GetItemNum(q, kQuorManaPotionIndex)) return QUOR_ITEM_TYPE::MANA_POTION;
    if (itemnum == GetItemNum(q, kQuorLifePotionIndex)) return QUOR_ITEM_TYPE::LIFE_POTION;
    // Numbers of other types end here too, so callers should check the type first if it matters.
    return QUOR_ITEM_TYPE::EQUIP_MTRL;
}

int ConsumeItemIndex(eConsumeItem item) {
    switch (item) {
        case eConsumeItem::LifePotion:
            return kQuorLifePotionIndex;
        case eConsumeItem::ManaPotion:
            return kQuorManaPotionIndex;
        case eConsumeItem::PowerScroll:
            return kQuorPowerScrollIndex;
        case eConsumeItem::DefenseScroll:
            return kQuorDefenseScrollIndex;
        // Also catches ItemMax, so the result is a usable index for any input.
        default:
            return kQuorLifePotionIndex;
    }
}

}  // namespace quor
