/*
 * Runs the SDK's start sequence, draws the sample's main menu and gives the other pages a common
 * log and call handling. OnBegin initializes the SDK and, on success, tries a persistent login and
 * registers the deep link handler; after a failure the menu's button can start the initialization
 * again. CurrentScreen decides whether the menu is drawn, and LogText is copied to the ResultLog
 * object on each write. Utils::RequestedAPI is up from InFlight until the answer or a failed call
 * lowers it, so a callback passed through InFlight has to lower it.
 */
#include "platform/samples/main_screen.h"

#include <fmt/format.h>

#include "core/qlog.h"
#include "engine/object.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "platform/brixa_const.h"
#include "platform/brixa_device.h"
#include "platform/brixa_game_status.h"
#include "platform/brixa_json_result.h"
#include "platform/brixa_param_utils.h"
#include "platform/brixa_sdk.h"
#include "platform/brixa_secrets.h"
#include "platform/samples/sample_settings.h"
#include "platform/samples/ui_utils.h"
#include "platform/utils.h"

namespace quor {

namespace {

using Status = MainScreen::SampleScreenStatus;

// An error becomes an empty string, so PrintSDKInfo can still print the line.
std::string Or(const engine::Expected<std::string>& v) { return v.ok() ? *v : std::string(); }

}  // namespace

// Null when the world has no such object or the object has no MainScreen, so callers must test the
// result.
MainScreen* MainScreen::Find(engine::World& world) {
    engine::Object* obj = world.Find(kObjectName);
    return obj ? obj->GetComponent<MainScreen>() : nullptr;
}

void MainScreen::setCurrentScreen(SampleScreenStatus screenStatus) {
    CurrentScreen = screenStatus;
    // The empty text clears the log, so a page opens without the answers of the last one.
    WriteLog("");
}

void MainScreen::WriteLog(std::string_view logText, bool isAdded) {
    if (isAdded)
        LogText += logText;
    else
        LogText = std::string(logText);
    // The log object is looked up by name on each write; if it is missing, the text stays in this
    // LogText alone. It receives the whole text, while QLOG below gets just the new part.
    if (engine::Object* obj = world().Find(ResultLog::kObjectName))
        if (auto* log = obj->GetComponent<ResultLog>()) log->LogText = LogText;
    if (!logText.empty()) QLOG(Level3, "BrixaSample: {}", logText);
}

std::string MainScreen::AnswerText(const BrixaJSONResult& result) {
    const std::string text = result.ToJSONText();
    // Empty text is passed through, as MaskJsonText would turn it into "(not JSON, 0 characters)".
    return text.empty() ? text : BrixaSecrets::MaskJsonText(text);
}

void MainScreen::WriteAnswer(const BrixaJSONResult& result, bool isAdded) {
    WriteLog(AnswerText(result), isAdded);
}

// The result holds the client secret in clear: it is meant for the SDK and must be masked before
// it is logged.
nlohmann::ordered_json MainScreen::clientConfig() const {
    const SampleSettings s = SampleSettings::Read();
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["CLIENT_ID"] = s.clientId;
    j["CLIENT_SECRET"] = s.clientSecret;
    j["SERVICE_CODE"] = s.serviceCode;
    j["SERVER_MODE"] = "SERVER_ALPHA";
    j["BRIXA_REGION"] = s.region;
    return j;
}

void MainScreen::LogError(const engine::Status& status) {
    if (!status.ok()) WriteLog("SDK call failed: " + status.error());
}

void MainScreen::InFlight(const std::function<engine::Status()>& call) {
    // Raised before the call because the editor substitute answers inside it; raised afterwards,
    // the flag would undo the callback's false and stay up. On an error no callback comes, so the
    // flag is lowered here.
    Utils::RequestedAPI = true;
    engine::Status s = call();
    if (!s.ok()) {
        Utils::RequestedAPI = false;
        LogError(s);
    }
}

// The counterpart of InFlight for calls that need nothing but logging. The flag is lowered even
// when the page is gone, since it is not part of the page.
std::function<void(const BrixaJSONResult&)> MainScreen::LogAnswer() {
    engine::Ref<MainScreen> self = this;
    return [self](const BrixaJSONResult& r) {
        Utils::RequestedAPI = false;
        if (MainScreen* m = self.Get()) m->WriteAnswer(r);
    };
}

void MainScreen::Initialize(bool persistLogin) {
    engine::Ref<MainScreen> self = this;
    const std::string config = BrixaParamUtils::Dump(clientConfig());
    InFlight([&] {
        return BrixaSDK::Initialize(config, [self, persistLogin](const BrixaJSONResult& r) {
            // Must come before the nested InFlight, which raises the flag again for PersistLogin;
            // lowered later, it would take away the mark of the second call.
            Utils::RequestedAPI = false;
            MainScreen* m = self.Get();
            if (!m) return;
            if (!r.isSuccess()) {
                m->WriteLog("SDK Initialized Fail Error:" + r.getErrorDescription());
                return;
            }
            BrixaGameStatus::GetInstance().SDKInitialized = true;
            m->WriteLog("SDK Initialized Success!");
            // The menu's button passes false and ends here, with neither a persistent login nor a
            // deep link handler; OnBegin passes true.
            if (!persistLogin) return;
            m->InFlight([&] {
                return BrixaSDK::PersistLogin([self](const BrixaJSONResult& p) {
                    Utils::RequestedAPI = false;
                    MainScreen* mm = self.Get();
                    if (!mm || !p.isSuccess() || p.getReturnCode() != 1) return;
                    const auto no =
                        BrixaParamUtils::AsInt(BrixaParamUtils::Member(p.Response(), "game_account_no"));
                    if (!no) return;  // no usable account: no login
                    auto& status = BrixaGameStatus::GetInstance();
                    status.UpdateGameAccountNo(*no);
                    mm->WriteAnswer(p);
                    // The login answer gives the account number, but the provider has to be asked
                    // for separately. If that query fails, the provider becomes NONE and the login
                    // stands.
                    auto last = BrixaSDK::GetLastLoginProvider();
                    status.SelectLoginProvider(last.ok() ? *last : LoginProviderType::NONE);
                    mm->checkPlayGameService();
                });
            });
            // Runs once the PersistLogin call has returned, without waiting for its answer.
            m->registerDeepLinkHandler();
        });
    });
}

void MainScreen::OnBegin() { Initialize(true); }

void MainScreen::checkPlayGameService() {
    auto type = BrixaSDK::GetPlayGameService();
    // An error and a type other than Using both end here without a log entry.
    if (!type.ok() || *type != GetPlayGameServiceType::Using) return;
    LogError(BrixaSDK::ConnectPlayGameService(LogAnswer()));
}

// The handler is not started through InFlight, so its callback leaves RequestedAPI alone; by the
// time a link arrives, the flag may belong to another call.
void MainScreen::registerDeepLinkHandler() {
    engine::Ref<MainScreen> self = this;
    LogError(BrixaSDK::RegisterDeepLinkHandler([self](const BrixaJSONResult& r) {
        if (MainScreen* m = self.Get()) m->WriteAnswer(r);
    }));
}

// On a status change the current account is logged out first, and the rest waits for that answer,
// hence the nesting. With is_logout true the account number then becomes 0. With false, or a value
// AsBool cannot read, a login with APPLE_GAMECENTER follows, and its answer supplies the new
// number.
void MainScreen::registerGameCenterStatusChanceHandler() {
    engine::Ref<MainScreen> self = this;
    LogError(BrixaSDK::RegisterGameCenterUserStatusChangeHandler([self](const BrixaJSONResult& r) {
        MainScreen* m = self.Get();
        if (!m) return;
        m->WriteAnswer(r);
        const bool isLogout = BrixaParamUtils::AsBool(r.Item("is_logout")).value_or(false);
        auto& status = BrixaGameStatus::GetInstance();
        m->LogError(BrixaSDK::Logout(status.GameAccountNo, [self, isLogout](const BrixaJSONResult& out) {
            MainScreen* mm = self.Get();
            if (!mm) return;
            auto& st = BrixaGameStatus::GetInstance();
            if (isLogout) {
                st.UpdateGameAccountNo(0);
                mm->WriteAnswer(out);
                return;
            }
            mm->LogError(
                BrixaSDK::Login(LoginProviderType::APPLE_GAMECENTER, [self](const BrixaJSONResult& in) {
                    MainScreen* m3 = self.Get();
                    if (!m3 || !in.isSuccess() || in.getReturnCode() != 1) return;
                    const auto no =
                        BrixaParamUtils::AsInt(BrixaParamUtils::Member(in.Response(), "game_account_no"));
                    if (!no) return;
                    BrixaGameStatus::GetInstance().UpdateGameAccountNo(*no);
                    m3->WriteAnswer(in);
                }));
        }));
    }));
}

bool MainScreen::returnInitilize(const BrixaJSONResult&) { return true; }

// The lines are collected and written in one go, since a plain WriteLog replaces the text before
// it. A query that fails leaves its name with nothing behind the colon, as in "ADID:".
void MainScreen::PrintSDKInfo() {
    const SampleSettings s = SampleSettings::Read();
    std::string text;
    auto line = [&](const char* name, const std::string& value) {
        text += fmt::format("{}:{}\n", name, value);
    };
    line("Service Code", s.serviceCode);
    line("SDK Version", Or(BrixaDevice::GetSDKVersion()));
    line("App Version", Or(BrixaDevice::GetAppVersion()));
    line("OS Type", Or(BrixaDevice::GetOSType()));
    line("OS Version", Or(BrixaDevice::GetOSVersion()));
    line("UUID", Or(BrixaDevice::GetUUID()));
    line("ADID", Or(BrixaDevice::GetADID()));
    line("Country Code", Or(BrixaDevice::GetCountryCode()));
    line("Language Code", Or(BrixaDevice::GetLanguageCode()));
    line("Timezone", Or(BrixaDevice::GetTimezone()));
    line("LocalTime", Or(BrixaDevice::GetLocalTime()));
    line("Client IP", Or(BrixaDevice::GetClientIP()));
    line("Model Name", Or(BrixaDevice::GetModelName()));
    WriteLog(text);
}

void MainScreen::OnDebugDraw() {
    // Done before the page test, so it also happens while another page is current.
    UIUtils::SetScreenDefaultResoulution();
    if (CurrentScreen != Status::MainScreen) return;
    // Read once per draw: if the initialization is answered inside the button's call, the further
    // buttons appear on the next draw.
    const bool initialized = BrixaGameStatus::GetInstance().SDKInitialized;
    if (UIUtils::SettingButton("SDK Initialize", !initialized, 500, 60)) Initialize(false);
    if (initialized) {
        if (UIUtils::SettingButton("Push", true, 500, 60)) setCurrentScreen(Status::PushScreen);
        // A pressed button has changed the page, so the rest of the menu must not be drawn over
        // it. After "Push", for example, CurrentScreen is PushScreen and the drawing ends here;
        // the tests below do the same for their buttons.
        if (CurrentScreen != Status::MainScreen) return;
        if (UIUtils::SettingButton("User", true, 500, 60)) {
            // The user page shows this provider, so it is refreshed before the switch.
            auto last = BrixaSDK::GetLastLoginProvider();
            BrixaGameStatus::GetInstance().SelectLoginProvider(last.ok() ? *last : LoginProviderType::NONE);
            setCurrentScreen(Status::LoginScreen);
        }
        if (CurrentScreen != Status::MainScreen) return;
        if (UIUtils::SettingButton("Content", true, 500, 60)) setCurrentScreen(Status::ContentScreen);
        if (CurrentScreen != Status::MainScreen) return;
        if (UIUtils::SettingButton("LOG", true, 500, 60)) setCurrentScreen(Status::LogScreen);
        if (CurrentScreen != Status::MainScreen) return;
        if (UIUtils::SettingButton("PlayGameService", true, 500, 60))
            setCurrentScreen(Status::PlayGameServiceScreen);
        if (CurrentScreen != Status::MainScreen) return;
    }
    if (UIUtils::SettingButton("Device Info", true, 500, 60)) PrintSDKInfo();
    if (UIUtils::SettingButton("Change BRIXA Region", true, 500, 60))
        setCurrentScreen(Status::ChangeLocationScreen);
    if (CurrentScreen != Status::MainScreen) return;
    if (UIUtils::SettingButton("Change Service Code (Multi)", true, 500, 60))
        setCurrentScreen(Status::ServiceCodesScreen);
}

// There is no page test here, so the log is drawn whichever page is current, with the text
// WriteLog last stored.
void ResultLog::OnDebugDraw() {
    // The bottom strip (0, 824, 768 x 200), its left edge moved 5 in and its height cut by 5.
    UIUtils::ScrollText(5, 824, 763, 195, LogText);
}

}  // namespace quor
