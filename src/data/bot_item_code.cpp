/*
 * Finds a code's equipment row by splitting the code: 1030 becomes type 2 and index 6.
 */
#include "data/bot_item_code.h"

#include "data/mobile_item_data.h"

namespace quor {

const GameTable::MobileEquipmentInfo::Param* BotItemCode::GetMobileEquipmentInfo(
    const GameTable& table) const {
    return FindEquipmentInfo(table, ItemType(), ItemIndex());
}

}  // namespace quor
