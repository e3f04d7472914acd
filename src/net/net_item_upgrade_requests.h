#pragma once

#include "data/item_upgrade_requests.h"

namespace quor {

// The planner's two requests, sent through the connection manager of the running game. A request
// that cannot be sent (no connection manager, no connection) is logged by the builder.
class NetItemUpgradeRequests final : public ItemUpgradeRequests {
public:
    void Send_E_C_REQ_MOBILE_ITEM_ENCHANT(std::uint16_t wItemSlotIndex) override;
    void Send_E_C_REQ_MOBILE_ITEM_UPGRADE(std::uint16_t wMixerSlotIndex,
                                          std::uint16_t wItemSlotIndex) override;

    // The app manager's planner sends through these (AppMgr::Hooks::makeItemAnalysis).
    static void InstallPlanner();
};

}  // namespace quor
