/*
 * Forwards the item planner's two requests to the NetManager found at the moment of the call; when
 * there is none, the request is logged and dropped. InstallPlanner hooks in a factory whose
 * planners send through this class.
 */
#include "net/net_item_upgrade_requests.h"

#include "core/app_mgr.h"
#include "core/qlog.h"
#include "data/item_analysis.h"
#include "net/net_manager.h"

namespace quor {

void NetItemUpgradeRequests::Send_E_C_REQ_MOBILE_ITEM_ENCHANT(std::uint16_t wItemSlotIndex) {
    if (NetManager* net = NetManager::Instance()) {
        net->Send_E_C_REQ_MOBILE_ITEM_ENCHANT(wItemSlotIndex);
        return;
    }
    QLOG(Level2, "enhance request for slot {} not sent: no connection manager", wItemSlotIndex);
}

void NetItemUpgradeRequests::Send_E_C_REQ_MOBILE_ITEM_UPGRADE(std::uint16_t wMixerSlotIndex,
                                                              std::uint16_t wItemSlotIndex) {
    if (NetManager* net = NetManager::Instance()) {
        net->Send_E_C_REQ_MOBILE_ITEM_UPGRADE(wMixerSlotIndex, wItemSlotIndex);
        return;
    }
    QLOG(Level2, "mix request for slot {} with book {} not sent: no connection manager", wItemSlotIndex,
         wMixerSlotIndex);
}

void NetItemUpgradeRequests::InstallPlanner() {
    AppMgr::hooks().makeItemAnalysis = [] {
        // The static instance outlives the call, since each ItemAnalysis made here is given only a
        // bare pointer to it.
        static NetItemUpgradeRequests requests;
        return std::make_shared<ItemAnalysis>(&requests);
    };
}

}  // namespace quor
