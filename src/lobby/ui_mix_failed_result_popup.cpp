/*
 * Fills in the two text lines of a failed mix and carries out the confirm step, which the success
 * popup calls too. The step is static and takes a base component reference, so both popups can
 * share it. It closes and hides first and refreshes afterwards, and copes with each of the three
 * UI managers being null.
 */
#include "lobby/ui_mix_failed_result_popup.h"

#include "engine/ui/label.h"
#include "lobby/inventory_effect_ui_manager.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/lobby_stage_seam.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/ui_inventory_popup.h"
#include "lobby/ui_item_detail_info_popup.h"

namespace quor {

void UIMixFailedResultPopup::SetResult(const std::string& text) {
    if (engine::ui::Label* l = ResultLabel.Get()) l->SetText(text);
}

void UIMixFailedResultPopup::SetDesc(const std::string& text) {
    if (engine::ui::Label* l = DescLabel.Get()) l->SetText(text);
}

void UIMixFailedResultPopup::OnClickConfirm() { ConfirmMixResult(*this); }

void UIMixFailedResultPopup::ConfirmMixResult(FComponent& popup) {
    // The qualified name calls the base close directly, bypassing any override in the popup passed
    // in.
    popup.FComponent::OnClickClose();
    if (InventoryEffectUIManager* fx = InventoryEffectUIManager::Instance()) fx->HideUI("MixerPopup");
    InventoryUIManager* inv = InventoryUIManager::Instance();
    if (auto* inventory = inv ? inv->GetUI<UIInventoryPopup>("InventoryPopup") : nullptr)
        inventory->SortInventory(UIInventoryPopup::Inventory::Refresh, true);
    LobbyUIManager* lobby = LobbyUIManager::Instance();
    FComponent* main = lobby ? lobby->GetActiveUI("LobbyMainPanel") : nullptr;
    // Without an active lobby panel the refresh ends here, so the inventory and detail popups
    // below are not renewed either.
    if (!main) return;
    if (LobbyStageSeam::Get().refreshRecommendedLable) LobbyStageSeam::Get().refreshRecommendedLable(main);
    main->Renewal(false);
    if (FComponent* inventory = inv ? inv->GetActiveUI("InventoryPopup") : nullptr) inventory->Renewal(false);
    if (auto* detail = inv ? inv->GetActiveUI<UIItemDetailInfoPopup>("ItemDetailInfoPopup") : nullptr)
        detail->ShowPopup();
}

}  // namespace quor
