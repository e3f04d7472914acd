/*
 * Builds inventory records and ties each to its equipment row, looked up by the type and index
 * that the item number yields.
 */
#include "data/mobile_item_data.h"

namespace quor {

const GameTable::MobileEquipmentInfo::Param* FindEquipmentInfo(const GameTable& table, int type, int index) {
    return table.FindMobileEquipmentInfo([&](const GameTable::MobileEquipmentInfo::Param& r) {
        return r.Type == type && r.ItemIndex == index;
    });
}

MobileItemData::MobileItemData(int invennum, int itemnum, int itemlevel, int itemcount, int itemoverlab,
                               int use, const GameTable* table)
    : InvenNum(invennum),
      ItemNum(itemnum),
      ItemLevel(itemlevel),
      ItemOverLabCount(itemoverlab),
      ItemCount(itemcount),
      Use(use) {
    if (!table) return;
    // The record keeps a pointer to the row, not a copy, so the row must outlive it.
    refMobileEquipmentInfo = FindEquipmentInfo(*table, ItemType(), ItemIndex());
    if (refMobileEquipmentInfo) Grade = refMobileEquipmentInfo->Grade;
}

}  // namespace quor
