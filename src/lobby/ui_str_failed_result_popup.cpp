/*
 * Writes the notice's two texts; a label whose reference yields null is passed over without an
 * error.
 */
#include "lobby/ui_str_failed_result_popup.h"

#include "engine/ui/label.h"

namespace quor {

void UIStrFailedResultPopup::SetTitle(const std::string& text) {
    if (engine::ui::Label* l = TitleLabel.Get()) l->SetText(text);
}

void UIStrFailedResultPopup::SetDesc(const std::string& text) {
    if (engine::ui::Label* l = DescLabel.Get()) l->SetText(text);
}

}  // namespace quor
