/*
 * Adds an account to a slot, either through the sign-up popup or through a platform login. The
 * login runs as a chain of callbacks: its answer is passed to the main server, the platform
 * session is logged out, and the logout answer ends the chain. The BrixaLogin parameter is 1 for
 * that whole time and blocks a second login, so each way out of the chain has to set it back to 0.
 */
#include "title/accounts/account_sign_in.h"

#include <fmt/format.h>

#include "core/config.h"
#include "core/qlog.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_parameter.h"
#include "engine/ui/label.h"
#include "net/net_manager.h"
#include "platform/brixa_game_status.h"
#include "platform/brixa_json_result.h"
#include "platform/brixa_login_answer.h"
#include "platform/brixa_sdk.h"
#include "title/accounts/account_screens.h"

namespace quor {

namespace {
using P = UIParameter::EParamType;
UIParameter& Params() { return UIParameter::Instance(); }
}  // namespace

void AccountSignIn::AddAccount(int index) {
    const Config* c = AccountScreens::Cfg();
    // A missing configuration also leads to the sign-up popup. The server type alone is enough:
    // another nation with SocketServer still gets ID and password.
    const bool idAndPassword =
        !c || c->Nation == eNationType::KOREA || c->ConnectServer == eServerType::SocketServer;
    if (idAndPassword) {
        AccountScreens::Select(index);
        AccountScreens::ShowScreen("AccountSignupPopup");
        AccountScreens::RefreshAccountList();
        AccountScreens::PlayClickSound();
        return;
    }
    // An absent flag counts as 0, so the first login is let through.
    if (Params().Get<int32_t>(P::BrixaLogin).value_or(0) == 1) return;
    // Set before the call, so that an answer arriving during Login could still clear it; set
    // afterwards, it would stay at 1.
    Params().SetParameter(P::BrixaLogin, int32_t{1});
    const auto status = BrixaSDK::Login(LoginProviderType::TOLVAR_GLOBAL,
                                        [index](const BrixaJSONResult& r) { OnLoginAnswer(index, r); });
    if (!status) {
        // The call did not go out: no answer will come to release the flag.
        QLOG(Level1, "platform login not started: {}", status.error());
        Params().SetParameter(P::BrixaLogin, int32_t{0});
    }
    AccountScreens::PlayClickSound();
}

void AccountSignIn::OnLoginAnswer(int index, const BrixaJSONResult& result) {
    // The slot comes from the index captured at the click, because the selection may have changed
    // while the login was running.
    AccountScreens::Select(index);
    if (auto login = BrixaLoginAnswer::Read(result)) {
        if (NetManager* net = NetManager::Instance())
            net->Send_E_C_REQ_GLOBAL_ID_PW(login->gameAccountNo, login->loginToken, login->idText,
                                           login->userId);
        Params().SetParameter(P::Input_ID, login->idText);
        Params().SetParameter(P::UUID, login->userId);
        // The main-server login uses the token already sent; the platform session ends here.
        const auto status =
            BrixaSDK::Logout(login->gameAccountNo, [](const BrixaJSONResult& r) { OnLogoutAnswer(r); });
        // Without a started logout there is no OnLogoutAnswer to release the flag, so it is
        // released here.
        if (!status) {
            QLOG(Level1, "platform logout not started: {}", status.error());
            Params().SetParameter(P::BrixaLogin, int32_t{0});
        }
        // On the normal path the flag is still 1 here; OnLogoutAnswer clears it.
        return;
    }
    Params().SetParameter(P::BrixaLogin, int32_t{0});
    // A cancelled login ends without a popup, but only after the flag has been released.
    if (result.getResultCode() == kLoginCancelled) return;
    // A failed login, or a success whose user id, account number or token cannot be read.
    UIInformationPopup* popup = AccountScreens::ShowInformation(kLoginFailedTextId, BackState::None);
    // ShowInformation has already set the message, so the codes are appended to it: return code 2
    // and result code 5 add the line "(returnCode : 2, resultCode: 5)".
    if (auto* label = popup ? popup->kText.Get() : nullptr)
        label->SetText(label->Text() + fmt::format("\n(returnCode : {0}, resultCode: {1})",
                                                   result.getReturnCode(), result.getResultCode()));
}

void AccountSignIn::OnLogoutAnswer(const BrixaJSONResult& result) {
    // Released whether or not the logout succeeded, or no further login could start. The game
    // account number is reset only on success with return code 1.
    Params().SetParameter(P::BrixaLogin, int32_t{0});
    if (result.isSuccess() && result.getReturnCode() == 1)
        BrixaGameStatus::GetInstance().UpdateGameAccountNo(0);
}

}  // namespace quor
