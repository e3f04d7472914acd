#pragma once

#include <string>

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class Label;
}

namespace quor {

// The notice of an enhancement or mix action that cannot be done or was refused
// ("StrFailedResultPopup"): a title and a description written by the opener; a label the opener
// does not write keeps its last text.
class UIStrFailedResultPopup : public FComponent {
public:
    UIStrFailedResultPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Label> TitleLabel;
    engine::Ref<engine::ui::Label> DescLabel;

    void SetTitle(const std::string& text);
    void SetDesc(const std::string& text);
    void OnClickConfirm() {}
};

}  // namespace quor
