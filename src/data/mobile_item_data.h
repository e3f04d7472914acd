#pragma once

#include "data/game_table.h"
#include "data/item_types.h"

namespace quor {

// One inventory record.
class MobileItemData {
public:
    int InvenNum = 0;          // inventory slot (the server's slot index for server records)
    int ItemNum = 0;           // item number
    int ItemLevel = 0;         // enhance level
    int ItemOverLabCount = 0;  // stack size the record was created with
    int ItemCount = 0;         // units held; -1 marks a record emptied by a removal
    int Grade = 0;             // grade of the item's equipment row; 0 without one
    int Use = 0;               // 1 = worn, 0 = in the bag
    const GameTable::MobileEquipmentInfo::Param* refMobileEquipmentInfo = nullptr;

    MobileItemData() = default;
    // Stores the six values and, when a game table is given, takes the first equipment row of
    // the item's type and index (any grade and level) and its grade.
    MobileItemData(int invennum, int itemnum, int itemlevel, int itemcount, int itemoverlab, int use,
                   const GameTable* table);

    int ItemType() const { return GetItemType(ItemNum); }
    int ItemIndex() const { return GetItemIndex(ItemNum); }
};

// The first equipment row of an item type and index, or none.
const GameTable::MobileEquipmentInfo::Param* FindEquipmentInfo(const GameTable& table, int type, int index);

}  // namespace quor
