/*
 * Draws the sample's user page and keeps its login state in step with the SDK's answers. In NORMAL
 * mode the buttons start SDK calls, while login, change and add first switch to a provider list
 * whose pick goes to Choose. The answers update two places: the shared BrixaGameStatus, with
 * account number and current provider, and addPartners, the partners added to that account. An
 * entry with isEnd false is pending and blocks the other account buttons until it is overwritten,
 * loaded or cancelled. Callbacks hold Ref handles and test them, as an answer may come after the
 * page is gone.
 */
#include "platform/samples/login_screen.h"

#include <algorithm>

#include "engine/ref.h"
#include "platform/brixa_const_extension.h"
#include "platform/brixa_error.h"
#include "platform/brixa_game_status.h"
#include "platform/brixa_json_result.h"
#include "platform/brixa_param_utils.h"
#include "platform/brixa_sdk.h"
#include "platform/samples/ui_utils.h"
#include "platform/utils.h"

namespace quor {

namespace {

using Page = MainScreen::SampleScreenStatus;
using Result = BrixaJSONResult;

// Both tests are needed: a successful call can carry another return code, such as the two
// MULTI_LOGIN_AVAILABLE codes that Choose accepts for an added partner.
bool Succeeded(const Result& r) { return r.isSuccess() && r.getReturnCode() == 1; }

// Empty when the response has no game_account_no that AsInt can read; the callers then leave the
// login state as it was.
std::optional<int32_t> AccountNo(const Result& r) {
    return BrixaParamUtils::AsInt(BrixaParamUtils::Member(r.Response(), "game_account_no"));
}

bool Button(const char* caption, bool enable) { return UIUtils::SettingButton(caption, enable, 500, 60); }

}  // namespace

// The order here is the order of the buttons in OnGUISelect. The entries fill the array's fourteen
// places exactly; a place left out would show up as a button with an empty caption.
LoginScreen::LoginScreen()
    : types{{{LoginProviderType::TOLVAR, "Tolvar"},
             {LoginProviderType::FACEBOOK, "Facebook"},
             {LoginProviderType::GOOGLE, "Google"},
             {LoginProviderType::NAVER, "Naver"},
             {LoginProviderType::TOLVAR_GLOBAL, "Tolvar Global"},
             {LoginProviderType::GUEST, "Guest"},
             {LoginProviderType::GOOGLE_PLAY_GAME_SERVICES, "Play Game Service"},
             {LoginProviderType::TWITTER, "Twitter"},
             {LoginProviderType::LINE, "Line"},
             {LoginProviderType::TOLVAR_JP, "Tolvar JP"},
             {LoginProviderType::NINTENDO_DEV, "Nintendo (dev)"},
             {LoginProviderType::NINTENDO, "Nintendo"},
             {LoginProviderType::APPLE, "Apple"},
             {LoginProviderType::KAKAO, "Kakao"}}} {}

// The callback copies before and a Ref, since it may run long after this method has returned. The
// action is captured by reference, which holds because InFlight calls it at once. Without a main
// page nothing is sent.
void LoginScreen::RequestToSDK(const Action& action, std::function<void(const Result&)> before) {
    MainScreen* main = Main();
    if (!main) return;
    engine::Ref<MainScreen> m = main;
    main->InFlight([&] {
        return action([m, before](const Result& r) {
            if (before) before(r);
            Utils::RequestedAPI = false;
            if (MainScreen* mm = m.Get()) mm->WriteAnswer(r);
        });
    });
}

void LoginScreen::OnDebugDraw() {
    MainScreen* m = Showing(Page::LoginScreen);
    if (!m) return;
    if (mode == UIMode::NORMAL)
        OnGUINormal(*m);
    else
        OnGUISelect(*m);
}

void LoginScreen::OnGUINormal(MainScreen& main) {
    auto& status = BrixaGameStatus::GetInstance();
    const bool L = status.GameAccountNo != 0;
    // P is true while a partner is pending. An add answered with return code 1 stores isEnd true
    // and P stays false; one answered with a MULTI_LOGIN_AVAILABLE code makes P true, which leaves
    // overwrite, load, cancel and the return button enabled.
    const bool P =
        std::any_of(addPartners.begin(), addPartners.end(), [](const AddPartner& a) { return !a.isEnd; });

    UIUtils::SettingLabel("Status : " + std::string(L ? "Logged in" : "Not logged in") +
                              ", Account No : " + std::to_string(status.GameAccountNo),
                          500, 50, 20);
    std::string providers = "{ ";
    if (L) providers += BrixaConstExtension::Name(status.CurLoginProviderType);
    // Pending partners are left out; the list shows those whose add is finished.
    for (const AddPartner& a : addPartners)
        if (a.isEnd) providers += "," + BrixaConstExtension::Name(a.type);
    providers += " }";
    UIUtils::SettingLabel("3rd Party Info : " + providers, 500, 50, 20);

    engine::Ref<LoginScreen> self = this;
    const int32_t no = status.GameAccountNo;

    if (Button("Login", !L && !P)) mode = UIMode::LOGIN;
    if (Button("Logout", L && !P))
        RequestToSDK([no](auto cb) { return BrixaSDK::Logout(no, cb); },
                     [self](const Result& r) {
                         if (!Succeeded(r)) return;
                         // The partners belong to the account that was logged out, so they go with
                         // it. The shared status is reset even if the page no longer exists.
                         if (LoginScreen* s = self.Get()) s->addPartners.clear();
                         BrixaGameStatus::GetInstance().reset();
                     });
    if (Button("Logout (Last type)", L && !P)) {
        // Takes back the newest login only. With partners A and B added, B's type is sent and B is
        // removed, and the account stays logged in; with none added, the current provider is sent
        // and the whole status is reset.
        const LoginProviderType type =
            addPartners.empty() ? status.CurLoginProviderType : addPartners.back().type;
        RequestToSDK([no, type](auto cb) { return BrixaSDK::Logout(no, type, cb); },
                     [self](const Result& r) {
                         if (!r.isSuccess()) return;
                         LoginScreen* s = self.Get();
                         if (s && !s->addPartners.empty())
                             s->addPartners.pop_back();
                         else
                             BrixaGameStatus::GetInstance().reset();
                     });
    }
    if (Button("Disconnect", L && !P))
        RequestToSDK([no](auto cb) { return BrixaSDK::Disconnect(no, cb); },
                     [self](const Result& r) {
                         if (!Succeeded(r)) return;
                         if (LoginScreen* s = self.Get()) s->addPartners.clear();
                         BrixaGameStatus::GetInstance().reset();
                     });
    if (Button("Change Partner", L && !P)) mode = UIMode::CHANGE;
    if (Button("Add Partner", L && !P)) mode = UIMode::ADD;
    if (Button("Overwrite Partner", L && P))
        RequestToSDK(
            [](auto cb) { return BrixaSDK::OverwritePartner(cb); },
            [self](const Result& r) {
                LoginScreen* s = self.Get();
                if (!s || s->addPartners.empty()) return;
                if (Succeeded(r)) {
                    // The login moves to the partner's account number and keeps its provider.
                    // Setting isEnd ends the pending state, which enables the other buttons again;
                    // on failure the entry is dropped instead, with the same effect.
                    BrixaGameStatus::GetInstance().UpdateGameAccountNo(s->addPartners.back().gameAccountNo);
                    s->addPartners.back().isEnd = true;
                } else {
                    s->addPartners.pop_back();
                }
            });
    if (Button("Load Partner", L && P)) {
        if (addPartners.empty()) {
            RequestToSDK([](auto cb) {
                cb(Result::Error(BrixaError::SDK_3RDPARTY_AUTH_FAILED, "No add partner"));
                return engine::Status::Ok();
            });
        } else {
            const int32_t partnerNo = addPartners.back().gameAccountNo;
            RequestToSDK([partnerNo](auto cb) { return BrixaSDK::LoadPartner(partnerNo, cb); },
                         [self](const Result& r) {
                             LoginScreen* s = self.Get();
                             if (!s || s->addPartners.empty()) return;
                             if (Succeeded(r)) {
                                 // This reference points into the vector, so type and number must
                                 // be read before clear() destroys the entry. Unlike overwriting,
                                 // loading also switches the provider and drops the partners added
                                 // earlier.
                                 AddPartner& newest = s->addPartners.back();
                                 newest.isEnd = true;
                                 auto& st = BrixaGameStatus::GetInstance();
                                 st.SelectLoginProvider(newest.type);
                                 st.UpdateGameAccountNo(newest.gameAccountNo);
                                 s->addPartners.clear();
                             } else {
                                 s->addPartners.pop_back();
                             }
                         });
        }
    }
    if (Button("Cancel Partner", L && P))
        RequestToSDK([](auto cb) { return BrixaSDK::CancelPartner(cb); },
                     [self](const Result&) {
                         LoginScreen* s = self.Get();
                         if (s && !s->addPartners.empty()) s->addPartners.pop_back();
                     });
    if (Button("Me", L && !P)) RequestToSDK([no](auto cb) { return BrixaSDK::GetAccountInfo(no, cb); });
    if (Button("Return to Main", true)) main.setCurrentScreen(Page::MainScreen);
}

void LoginScreen::OnGUISelect(MainScreen& main) {
    for (const Type& entry : types) {
        if (!Button(entry.name.c_str(), true)) continue;
        // Choose reads mode to tell login, change and add apart, so it must run before mode goes
        // back to NORMAL.
        Choose(main, entry);
        mode = UIMode::NORMAL;
        return;
    }
    if (Button("Cancel", true)) mode = UIMode::NORMAL;
}

void LoginScreen::Choose(MainScreen& main, const Type& entry) {
    engine::Ref<LoginScreen> self = this;
    engine::Ref<MainScreen> m = &main;
    const UIMode chosen = mode;
    // Used for both login and change. The answer is logged before it is tested, so a refused login
    // is visible too; provider and account number are then taken over together or not at all.
    auto signedIn = [m, entry](const Result& r) {
        if (MainScreen* mm = m.Get()) mm->WriteAnswer(r);
        if (!Succeeded(r)) return;
        // An answer without a usable account number is no login.
        const auto no = AccountNo(r);
        if (!no || *no == 0) return;
        auto& status = BrixaGameStatus::GetInstance();
        status.SelectLoginProvider(entry.type);
        status.UpdateGameAccountNo(*no);
    };
    engine::Status s;
    if (chosen == UIMode::ADD) {
        // Return code 1 completes the add at once. The two MULTI_LOGIN_AVAILABLE codes store the
        // partner as pending, with the account number that Load Partner sends later. Other codes,
        // or an answer without a readable number, add nothing.
        s = BrixaSDK::AddPartner(entry.type, [m, self, entry](const Result& r) {
            if (MainScreen* mm = m.Get()) mm->WriteAnswer(r);
            const int32_t rc = r.getReturnCode();
            if (!r.isSuccess() || (rc != 1 && rc != BrixaError::MULTI_LOGIN_AVAILABLE_LOAD &&
                                   rc != BrixaError::MULTI_LOGIN_AVAILABLE_MERGE))
                return;
            const auto no = AccountNo(r);
            LoginScreen* screen = self.Get();
            if (!no || !screen) return;
            AddPartner a;
            a.type = entry.type;
            a.name = entry.name;
            a.gameAccountNo = *no;
            a.isEnd = rc == 1;
            screen->addPartners.push_back(std::move(a));
        });
    } else if (chosen == UIMode::CHANGE) {
        s = BrixaSDK::ChangePartner(entry.type, signedIn);
    } else {
        s = BrixaSDK::Login(entry.type, signedIn);
    }
    // An ok status writes nothing, so an answer that was already logged inside the call stays on
    // the screen.
    main.LogError(s);
}

}  // namespace quor
