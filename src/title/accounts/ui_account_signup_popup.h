#pragma once

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class InputField;
}

namespace quor {

// "AccountSignupPopup": the PC-game account's ID and password for the slot being filled. The
// password leaves the parameter bag's value as soon as its request is sent (the key stays, with
// an empty value) and is never written to the log.
class UIAccountSignupPopup : public FComponent {
public:
    static constexpr int32_t kPlaceholderTextId = 1089;
    // The request's field sizes: 10 characters of ID, 20 of password.
    static constexpr int kMaxIdLength = 10;
    static constexpr int kMaxPasswordLength = 20;

    UIAccountSignupPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::InputField> kIDInput;
    engine::Ref<engine::ui::InputField> kPWDInput;

    void OnCreate() override;
    void OnActivated() override;
    void Renewal(bool) override {}
    void OnClickClose() override;

    void OnClickSignup();
};

}  // namespace quor
