/*
 * Collects the consents for a new account and passes them to the confirmation popup. Both start
 * buttons end in StartConfirm, which copies the toggle values into UIConfirmPopup and shows it;
 * the required consents are checked there, not here. The toggles are cleared on activation and on
 * deactivation, so no consent carries over to the next showing. Going back drops the account
 * selection and hides the popups of the signup flow.
 */
#include "title/accounts/ui_term_popup.h"

#include "core/ui/f_manager.h"
#include "engine/ui/toggle.h"
#include "title/accounts/account_screens.h"
#include "title/accounts/ui_confirm_popup.h"
#include "title/accounts/ui_term_view_popup.h"

namespace quor {

void UITermPopup::OnBegin() {
    // Handlers are added, not replaced, so a second run would make each toggle play its sound
    // twice.
    if (handlersBound_) return;
    handlersBound_ = true;
    // Each toggle's change only plays the click sound.
    for (auto* t : {mobileServiceTermCheck_.Get(), dayAgreeTermCheck_.Get(), privacyPolicyCheck_.Get(),
                    sixteenYearsCheck_.Get()})
        if (t) t->AddChangeHandler([](bool) { AccountScreens::PlayClickSound(); });
}

void UITermPopup::AllToggles(bool on) {
    for (auto* t : {mobileServiceTermCheck_.Get(), privacyPolicyCheck_.Get(), sixteenYearsCheck_.Get(),
                    dayAgreeTermCheck_.Get()})
        if (t) t->Set(on);
}

void UITermPopup::OnActivated() {
    AllToggles(false);
    isClicked_ = false;
    FComponent::OnActivated();
}

void UITermPopup::OnDeactivated() { AllToggles(false); }

void UITermPopup::OnClick_MobileServiceTermView() {
    FManager* lobby = AccountScreens::Lobby();
    // The view is shown first and its text chosen afterwards; if the lobby does not have the
    // popup, only the click sound plays.
    if (lobby && lobby->GetUI("TermViewPopup"))
        if (auto* view = dynamic_cast<UITermViewPopup*>(lobby->ShowUI("TermViewPopup", 0.0f, true)))
            view->TERM_VIEW(UITermViewPopup::eTermView::MobileService);
    AccountScreens::PlayClickSound();
}

void UITermPopup::OnClick_InformationTermView() {
    FManager* lobby = AccountScreens::Lobby();
    if (lobby && lobby->GetUI("TermViewPopup"))
        if (auto* view = dynamic_cast<UITermViewPopup*>(lobby->ShowUI("TermViewPopup", 0.0f, true)))
            view->TERM_VIEW(UITermViewPopup::eTermView::Information);
    AccountScreens::PlayClickSound();
}

void UITermPopup::StartConfirm(float wait) {
    FManager* lobby = AccountScreens::Lobby();
    if (!lobby) return;
    if (auto* confirm = lobby->GetUI<UIConfirmPopup>("ConfirmPopup")) {
        // A missing toggle counts as not agreed.
        auto value = [](const engine::Ref<engine::ui::Toggle>& t) { return t.Get() && t.Get()->Value(); };
        confirm->isMobileServiceTermCheck_ = value(mobileServiceTermCheck_);
        confirm->isDayAgreeTermCheck_ = value(dayAgreeTermCheck_);
        confirm->isPrivacyPolicyCheck_ = value(privacyPolicyCheck_);
        confirm->isSixteenYearsCheck_ = value(sixteenYearsCheck_);
        // State and consents are set before ShowUI, because the confirmation reads them when it is
        // activated.
        confirm->popupState_ = UIConfirmPopup::eTermConfirmPopupState::TermPopup;
    }
    lobby->ShowUI("ConfirmPopup", wait, true);
    AccountScreens::PlayClickSound();
}

void UITermPopup::OnClick_Start() { StartConfirm(0.0f); }

void UITermPopup::OnClick_AllAgreeStart() {
    // Ticked first, since StartConfirm reads the values from the toggles. The 0.5 second wait
    // leaves the ticks visible before the confirmation opens.
    AllToggles(true);
    StartConfirm(kAllAgreeWaitSeconds);
}

void UITermPopup::OnClick_Back() {
    OnClickClose();
    AccountScreens::Select(-1);
    AccountScreens::RefreshAccountList();
    // Closing and deselecting happen on every call; hiding the two popups happens once per
    // showing, as OnActivated clears the flag.
    if (isClicked_) return;
    isClicked_ = true;
    AccountScreens::HideScreen("AccountCharListPopup");
    AccountScreens::HideScreen("AccountSignupPopup");
    // No registration is removed here: a new account has none before its character is
    // registered, and the selection has just been cleared.
}

}  // namespace quor
