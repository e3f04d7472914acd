#pragma once

#include <string>

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class Label;
}

namespace quor {

// The end of a failed or refused mix ("MixFailedResultPopup"): a result line and a description
// line written by the opener. Its confirm closes the mix popup as well.
class UIMixFailedResultPopup : public FComponent {
public:
    UIMixFailedResultPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Label> ResultLabel;
    engine::Ref<engine::ui::Label> DescLabel;

    void SetResult(const std::string& text);
    void SetDesc(const std::string& text);
    void OnClickConfirm();

    // The confirm of both mix result popups: this popup closes, the mix popup is hidden, and the
    // inventory, the lobby main panel and the item detail popup are refreshed.
    static void ConfirmMixResult(FComponent& popup);
};

}  // namespace quor
