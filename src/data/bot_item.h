#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "data/bot_item_code.h"
#include "data/game_table.h"

namespace quor {

class MobileItemData;

// One worn item under analysis by the item upgrade planner.
class BotItem {
public:
    using RecipeList = std::vector<const GameTable::MobileMix::Param*>;

    BotItemCode m_itemCode;
    int m_iSlotIndex = 0;  // position of the record in the analysed list, not its inventory slot
    int m_priority = 0;
    std::shared_ptr<MobileItemData> m_refMobileItemData;
    std::optional<RecipeList> m_recipeItems;  // the mix recipes that name the item; none without

    int SlotIndex() const { return m_iSlotIndex; }
    const std::optional<RecipeList>& RecipeItems() const { return m_recipeItems; }
    int ItemCode() const { return m_itemCode.ItemCode(); }
    int ItemType() const { return m_itemCode.ItemType(); }
    int ItemIndex() const { return m_itemCode.ItemIndex(); }
};

}  // namespace quor
