#pragma once

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class Toggle;
}

namespace quor {

// "TermPopup": the three required consents (mobile service terms, privacy policy, 16 or older)
// and the optional daytime push consent of a new account; start opens the confirmation.
class UITermPopup : public FComponent {
public:
    static constexpr float kAllAgreeWaitSeconds = 0.5f;

    UITermPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Toggle> mobileServiceTermCheck_;
    engine::Ref<engine::ui::Toggle> privacyPolicyCheck_;
    engine::Ref<engine::ui::Toggle> sixteenYearsCheck_;
    engine::Ref<engine::ui::Toggle> dayAgreeTermCheck_;
    bool isClicked_ = false;

    void OnBegin() override;
    void OnActivated() override;
    void OnDeactivated() override;

    void OnClick_Start();
    void OnClick_AllAgreeStart();
    void OnClick_Back();
    void OnClick_MobileServiceTermView();
    void OnClick_InformationTermView();
    void ShowResultPopup() {}

private:
    void AllToggles(bool on);
    void StartConfirm(float wait);
    bool handlersBound_ = false;
};

}  // namespace quor
