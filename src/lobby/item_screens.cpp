/*
 * Connects the inventory screens to code that knows them only as FComponent. Install fills two
 * shared tables, DispatchScreenHooks and PopupServices, with lambdas that cast the given component
 * to the screen they need and do nothing, or return an empty list, when it is another kind. The
 * two Register methods pass the template registry and the scene manager on to
 * InventoryScreenTemplates.
 */
#include "lobby/item_screens.h"

#include "core/ui/popup_services.h"
#include "lobby/inventory_screen_templates.h"
#include "lobby/lobby_stage_seam.h"
#include "lobby/ui_delete_confirm_popup.h"
#include "lobby/ui_inventory_popup.h"
#include "lobby/ui_item_cell.h"
#include "lobby/ui_mix_failed_result_popup.h"
#include "lobby/ui_mixer_popup.h"
#include "lobby/ui_str_failed_result_popup.h"
#include "lobby/ui_str_popup.h"
#include "net/dispatch_screen_hooks.h"
#include "net/net_manager.h"

namespace quor {

// Apart from redressLobbyCharacter, each entry is overwritten, so a second call leaves the same
// wiring. The lambdas capture nothing and hold no screen alive.
void ItemScreens::Install() {
    DispatchScreenHooks& h = DispatchScreenHooks::Get();
    h.sortInventoryRefresh = [](FComponent* s) {
        if (auto* p = dynamic_cast<UIInventoryPopup*>(s))
            p->SortInventory(UIInventoryPopup::Inventory::Refresh, true);
    };
    h.onEquipment = [](FComponent* s, const DispatchScreenHooks::ItemPtr& record) {
        if (auto* p = dynamic_cast<UIInventoryPopup*>(s)) p->OnEquipment(record);
    };
    h.clearEnchantBackup = [] { UIItemCell::InvenEnchantBackup().clear(); };
    // The lambda returns a vector by value, so the caller gets a copy and clearing the popup's
    // list afterwards does not affect it.
    h.deleteList = [](FComponent* s) {
        auto* p = dynamic_cast<UIDeleteConfirmPopup*>(s);
        return p ? p->DEL_ITEM_LIST() : std::vector<DispatchScreenHooks::ItemPtr>{};
    };
    h.clearDeleteList = [](FComponent* s) {
        if (auto* p = dynamic_cast<UIDeleteConfirmPopup*>(s)) p->ClearDelList();
    };
    h.setStrItemLevel = [](FComponent* s, int32_t level) {
        if (auto* p = dynamic_cast<UIStrPopup*>(s)) p->ITEM_LEVEL(level);
    };
    h.setStrFailedDesc = [](FComponent* s, const std::string& text) {
        if (auto* p = dynamic_cast<UIStrFailedResultPopup*>(s)) p->SetDesc(text);
    };
    h.showMixSuccessResult = [](FComponent* s, float wait) {
        if (auto* p = dynamic_cast<UIMixerPopup*>(s)) p->ShowMixSuccessResultPopup(wait);
    };
    h.mixerCloseButtonEnable = [](FComponent* s, bool on) {
        if (auto* p = dynamic_cast<UIMixerPopup*>(s)) p->OnCloseButtonEnable(on);
    };
    h.setMixFailedTexts = [](FComponent* s, const std::string& result, const std::string& desc) {
        if (auto* p = dynamic_cast<UIMixFailedResultPopup*>(s)) {
            p->SetResult(result);
            p->SetDesc(desc);
        }
    };
    // Filled only when empty, so an entry set earlier, for instance by LobbyCharRT::Install, stays
    // in place.
    if (!h.redressLobbyCharacter) h.redressLobbyCharacter = [] { LobbyStageSeam::Redress(); };

    PopupServices& svc = PopupServices::Get();
    // Sends only when both the popup and the network manager exist. The request receives a pointer
    // to the popup's own list, not a copy as in deleteList.
    svc.sendItemDestroy = [](FComponent* s) {
        auto* p = dynamic_cast<UIDeleteConfirmPopup*>(s);
        NetManager* net = NetManager::InstanceIfExists();
        if (p && net) net->Send_E_C_REQ_MOBILE_ITEM_DESTROY(&p->DEL_ITEM_LIST());
    };
    svc.removeDeleteList = [](FComponent* s) {
        if (auto* p = dynamic_cast<UIDeleteConfirmPopup*>(s)) p->RemoveMarkedLocally();
    };
    svc.enchantItemAll = [](FComponent* s) {
        if (auto* p = dynamic_cast<UIInventoryPopup*>(s)) p->EnchantItemAll();
    };
}

void ItemScreens::RegisterTemplates(engine::TemplateRegistry& templates) {
    InventoryScreenTemplates::Register(templates);
}

void ItemScreens::RegisterScenes(engine::SceneManager& scenes) {
    InventoryScreenTemplates::RegisterScene(scenes);
}

}  // namespace quor
