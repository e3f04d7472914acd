/*
 * Shows a confirmation whose text and effect depend on popupState_. The caller sets the state and
 * its fields before showing the popup, because OnActivated builds the label from them. Outside the
 * TermPopup state, SetUIActive does its own opening and closing, with a delayed open that a later
 * call can cancel. OnClick_Confirm closes the popup first and then runs the custom action or, once
 * the required consents are given, ConfirmTerms, which stores the push choice, informs the
 * platform SDK and moves on to the next screen.
 */
#include "title/accounts/ui_confirm_popup.h"

#include <string>

#include "core/config.h"
#include "core/qlog.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "engine/date_time.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "platform/brixa_json_result.h"
#include "platform/brixa_sdk.h"
#include "platform/utils.h"
#include "title/accounts/account_screens.h"

namespace quor {

namespace {
using P = UIParameter::EParamType;

std::string Timestamp() {
    return "(" + engine::FormatDateTime(engine::LocalNow(), UIConfirmPopup::kTimestampPattern) + ")";
}

// Success has two levels here: the call itself, then its return code. Code 1 logs the memo, while
// a successful call with code 3 logs "success return_code:3". A response without a string memo
// leaves the memo empty.
void LogAnswer(const char* what, const BrixaJSONResult& r) {
    if (r.isSuccess()) {
        const auto* response = r.getServerResponse();
        std::string memo;
        if (response && response->is_object() && response->contains("memo") &&
            (*response)["memo"].is_string())
            memo = (*response)["memo"].get<std::string>();
        if (r.getReturnCode() == 1)
            QLOG(Level2, "{} success memo:{}", what, memo);
        else
            QLOG(Level2, "{} success return_code:{}", what, r.getReturnCode());
    } else {
        QLOG(Level1, "{} failed: {} ({})", what, r.getErrorDescription(), r.getResultCode());
    }
}
}  // namespace

void UIConfirmPopup::OnActivated() {
    // Each showing accepts one confirmation.
    isPushConfirm_ = false;
    FComponent::OnActivated();
    engine::ui::Label* label = text_.Get();
    if (!label) return;
    switch (popupState_) {
        case eTermConfirmPopupState::TermPopup:
            if (!AllRequired()) {
                label->SetText(UIText::GetOrEmpty(kMissingConsentTextId));
            } else {
                std::string text = UIText::GetOrEmpty(kAgreedTextId);
                // The push line is added only with the daytime consent, so the label holds the
                // agreed text, optionally the push text, and the time last.
                if (isDayAgreeTermCheck_) text += "\n" + UIText::GetOrEmpty(kPushOnTextId);
                label->SetText(text + "\n" + Timestamp());
            }
            break;
        case eTermConfirmPopupState::PushOptionPopup:
            label->SetText(UIText::GetOrEmpty(isDayAgreeTermCheck_ ? kPushOnTextId : kPushOffTextId) + "\n" +
                           Timestamp());
            break;
        case eTermConfirmPopupState::NightPushOptionPopup:
            break;
        case eTermConfirmPopupState::Custom:
            if (!customText.empty()) {
                label->SetText(customText);
                // The text serves one showing; if the next caller sets none, the label keeps what
                // it has.
                customText.clear();
            }
            break;
    }
}

engine::Routine UIConfirmPopup::OpenAfter(float realSeconds) {
    co_await engine::WaitRealSeconds(realSeconds);
    // The wait is over, so a later SetUIActive must not try to stop this routine any more.
    openRoutine_ = 0;
    // The popup may have been closed during the wait; IsPreActive holds the latest request.
    if (!IsPreActive) co_return;
    StopCloseClip();
    object().SetActive(true);
    if (bAniOpen) PlayRealtime(0, {});
}

void UIConfirmPopup::SetUIActive(bool active, float waitTime, bool animate) {
    // The terms state uses the base behaviour and is always animated, whatever the caller passed.
    if (popupState_ == eTermConfirmPopupState::TermPopup) {
        FComponent::SetUIActive(active, waitTime, true);
        return;
    }
    // The newest call wins: pending invokes and a delayed open from an earlier call are dropped,
    // otherwise an old close could hide a popup that was just reopened.
    CancelInvoke("OnClose");
    CancelInvoke("OnWaitActive");
    if (engine::Component* host = openHost_.Get(); host && openRoutine_) host->StopRoutine(openRoutine_);
    openRoutine_ = 0;
    IsPreActive = active;
    if (active) {
        Renewal(false);
        if (waitTime != 0.0f) {
            // The delayed open runs on the screen manager's object (this one is not active yet).
            engine::Object* parent = object().Parent();
            engine::Component* host = nullptr;
            if (parent && parent->ActiveInHierarchy())
                for (const auto& c : parent->Components()) {
                    host = c.get();
                    break;
                }
            // The routine needs a component on an active parent. Without one the delay is dropped
            // and the popup opens at once below.
            if (host) {
                // Remembered because the routine has to be stopped on the component that started
                // it.
                openHost_ = host;
                openRoutine_ = host->StartRoutine(OpenAfter(waitTime));
                return;
            }
        }
        StopCloseClip();
        object().SetActive(true);
        if (bAniOpen) PlayRealtime(0, {});
        return;
    }
    if (!bAniClose || !animate) {
        OnClose();
        return;
    }
    engine::Ref<UIConfirmPopup> self = this;
    PlayRealtime(1, [self] {
        // The popup can be reopened while the closing clip runs; IsPreActive is true again then,
        // and the late callback must not close it.
        if (UIConfirmPopup* p = self.Get(); p && !p->IsPreActive) p->OnClose();
    });
}

void UIConfirmPopup::OnClick_Confirm() {
    if (isPushConfirm_) return;
    isPushConfirm_ = true;
    // Closed before the action runs, so an action that shows this popup again is not undone by
    // this close.
    SetUIActive(false, 0.0f, true);
    if (world().clock().TimeScale() != 0.0f) AccountScreens::PlayClickSound();
    switch (popupState_) {
        case eTermConfirmPopupState::Custom:
            if (onCustomConfirm) {
                // Moved out and emptied before the call, so the action can install a new
                // onCustomConfirm without having it wiped afterwards.
                auto action = std::move(onCustomConfirm);
                onCustomConfirm = nullptr;
                action();
            }
            return;
        case eTermConfirmPopupState::PushOptionPopup:
        case eTermConfirmPopupState::NightPushOptionPopup:
            return;
        case eTermConfirmPopupState::TermPopup:
            // With a consent missing, confirming only closes the popup.
            if (AllRequired()) ConfirmTerms();
            return;
    }
}

void UIConfirmPopup::ConfirmTerms() {
    if (Config* c = AccountScreens::Cfg()) c->Push = isDayAgreeTermCheck_;
    BrixaSDK::SetPushNotification(isDayAgreeTermCheck_, false, true, false,
                                  [](const BrixaJSONResult& r) { LogAnswer("SetPushNotification", r); });
    Utils::RequestedAPI = true;
    // Both calls identify the player by this number and are skipped without it: 42 gives the
    // identity "42" and the tag "account42".
    if (auto uuid = UIParameter::Instance().Get<int32_t>(P::UUID)) {
        const std::string identity = std::to_string(*uuid);
        BrixaSDK::UpdatePushNotification(identity, [](const BrixaJSONResult& r) {
            Utils::RequestedAPI = false;
            LogAnswer("UpdatePushNotification", r);
        });
        Utils::RequestedAPI = true;
        BrixaSDK::RegistTag("account" + identity, [](const BrixaJSONResult& r) {
            Utils::RequestedAPI = false;
            LogAnswer("RegistTag", r);
        });
    }
    AccountScreens::HideScreen("TermPopup");
    // Online, the new account still needs a world, so the server list follows; offline the flow
    // ends back at the account list.
    if (AccountScreens::Online()) {
        AccountScreens::ShowScreen("ServerListPopup");
    } else {
        AccountScreens::HideScreen("AccountCharListPopup");
        AccountScreens::HideScreen("AccountSignupPopup");
        AccountScreens::RefreshAccountList();
    }
}

}  // namespace quor
