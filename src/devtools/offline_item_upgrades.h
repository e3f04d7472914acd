#pragma once

// The item upgrade planner's requests with the server connection off: they change the current
// character's inventory at once, as the enhancement and mix popups do offline. An enhancement
// raises the item by 1 or 2 levels and takes its materials; a mix takes the book and draws its
// success, which takes the recipe's materials and adds the result, else the target's count of
// each material. Each uses material, so a bot that sends while it can comes to an end.

#include "data/item_upgrade_requests.h"

namespace quor {

class OfflineItemUpgrades final : public ItemUpgradeRequests {
public:
    void Send_E_C_REQ_MOBILE_ITEM_ENCHANT(std::uint16_t wItemSlotIndex) override;
    void Send_E_C_REQ_MOBILE_ITEM_UPGRADE(std::uint16_t wMixerSlotIndex,
                                          std::uint16_t wItemSlotIndex) override;
};

}  // namespace quor
