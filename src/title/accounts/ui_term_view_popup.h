#pragma once

#include <cstdint>

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace quor {

class UITextList;

// "TermViewPopup": the full text of the mobile service terms or of the privacy terms.
class UITermViewPopup : public FComponent {
public:
    enum class eTermView : int { MobileService = 0, Information = 1 };

    UITermViewPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<UITextList> uiTextList_;
    int32_t mobileServiceLocalKey_ = 30000;
    int32_t informationLocalKey_ = 30001;

    void TERM_VIEW(eTermView view);
    void OnClickClose() override { FComponent::OnClickClose(); }
};

}  // namespace quor
