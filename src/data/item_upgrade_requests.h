#pragma once

// The two requests the item upgrade planner sends. The connection manager implements them; the
// planner knows only this.

#include <cstdint>

namespace quor {

class ItemUpgradeRequests {
public:
    virtual ~ItemUpgradeRequests() = default;
    // Enhance the item in an inventory slot.
    virtual void Send_E_C_REQ_MOBILE_ITEM_ENCHANT(std::uint16_t wItemSlotIndex) = 0;
    // Mix the item in wItemSlotIndex with the mix book in wMixerSlotIndex.
    virtual void Send_E_C_REQ_MOBILE_ITEM_UPGRADE(std::uint16_t wMixerSlotIndex,
                                                  std::uint16_t wItemSlotIndex) = 0;
};

}  // namespace quor
