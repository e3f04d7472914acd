#pragma once

#include <functional>
#include <string>

#include "core/ui/f_component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine::ui {
class Label;
}

namespace quor {

// "ConfirmPopup": states what was agreed with the date and time (the terms of a new account, a
// change of the push settings) or asks a caller's own question (Custom). The caller sets the
// state and its fields, then shows it by name.
class UIConfirmPopup : public FComponent {
public:
    enum class eTermConfirmPopupState : int {
        TermPopup = 0,
        PushOptionPopup = 1,
        NightPushOptionPopup = 2,
        Custom = 3
    };

    static constexpr int32_t kMissingConsentTextId = 5067;
    static constexpr int32_t kAgreedTextId = 5053;
    static constexpr int32_t kPushOnTextId = 5158;
    static constexpr int32_t kPushOffTextId = 5127;
    static constexpr const char* kTimestampPattern = "yyyy.MM.dd  hh:mmtt";

    UIConfirmPopup() : FComponent(TYPE::Popup) {}

    eTermConfirmPopupState popupState_ = eTermConfirmPopupState::TermPopup;
    bool isMobileServiceTermCheck_ = false;
    bool isPrivacyPolicyCheck_ = false;
    bool isSixteenYearsCheck_ = false;
    bool isDayAgreeTermCheck_ = false;
    bool isNightAgreeTermCheck_ = true;
    engine::Ref<engine::ui::Label> text_;
    std::string customText;
    std::function<void()> onCustomConfirm;
    bool isPushConfirm_ = false;

    void OnActivated() override;
    // Outside the terms state the popup opens and closes on unscaled time (it moves while the
    // game stands still).
    void SetUIActive(bool active, float waitTime, bool animate) override;
    void OnClose() override { FComponent::OnClose(); }

    void OnClick_Confirm();
    // The three required consents.
    bool AllRequired() const {
        return isMobileServiceTermCheck_ && isPrivacyPolicyCheck_ && isSixteenYearsCheck_;
    }

private:
    void ConfirmTerms();
    engine::Routine OpenAfter(float realSeconds);
    engine::RoutineId openRoutine_ = 0;
    engine::Ref<engine::Component> openHost_;
};

}  // namespace quor
