/*
 * Collects the ID and password for the chosen account slot. Signing up closes the popup, puts both
 * values in the shared UIParameter bag and, when online, sends them through NetManager. Closing
 * the popup, or signing up offline, resets the selection to -1 and refreshes the account list.
 */
#include "title/accounts/ui_account_signup_popup.h"

#include <algorithm>
#include <string>

#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "engine/ui/input_field.h"
#include "net/net_manager.h"
#include "title/accounts/account_screens.h"

namespace quor {

namespace {
using P = UIParameter::EParamType;
}  // namespace

void UIAccountSignupPopup::OnCreate() {
    FComponent::OnCreate();
    if (auto* id = kIDInput.Get()) id->SetCharLimit(kMaxIdLength);
    if (auto* pwd = kPWDInput.Get()) {
        pwd->SetCharLimit(kMaxPasswordLength);
        pwd->SetPassword(true);
    }
}

void UIAccountSignupPopup::OnActivated() {
    FComponent::OnActivated();
    const std::string placeholder = UIText::GetOrEmpty(kPlaceholderTextId);
    for (auto* field : {kIDInput.Get(), kPWDInput.Get()}) {
        if (!field) continue;
        // Emptied on every showing, so an earlier entry does not reappear.
        field->SetValue("");
        field->SetDefaultText(placeholder);
    }
}

void UIAccountSignupPopup::OnClickSignup() {
    SetUIActive(false, 0.0f, true);
    UIParameter& params = UIParameter::Instance();
    // Without a chosen slot there is nothing to fill; the popup has already been closed and no
    // request is sent.
    if (!params.ContainsKey(P::Select_AccountSlot)) return;
    const std::string id = kIDInput.Get() ? kIDInput.Get()->Value() : std::string();
    std::string password = kPWDInput.Get() ? kPWDInput.Get()->Value() : std::string();
    if (auto* pwd = kPWDInput.Get()) pwd->SetValue("");
    // UIServerSlot::OnClick later requires the ID key and, for the KOREA nation, the password key.
    // It tests the password key only for presence, so the emptied value below does not stop it.
    params.SetParameter(P::Input_ID, id);
    params.SetParameter(P::Input_PWD, password);
    if (AccountScreens::Online()) {
        if (NetManager* net = NetManager::Instance()) net->Send_E_C_REQ_ID_PW(id, password);
    } else {
        AccountScreens::Select(-1);
        AccountScreens::RefreshAccountList();
    }
    // The typed password is kept nowhere once its request is on its way: the key stays for the
    // server list, its value does not.
    params.SetParameter(P::Input_PWD, std::string());
    std::fill(password.begin(), password.end(), '\0');
}

void UIAccountSignupPopup::OnClickClose() {
    FComponent::OnClickClose();
    AccountScreens::Select(-1);
    AccountScreens::RefreshAccountList();
}

}  // namespace quor
