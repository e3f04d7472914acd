/*
 * Draws the sample's pages anew each frame and turns button presses into SDK calls. Each
 * OnDebugDraw first asks Showing for the main page and leaves on nullptr, so a single page draws
 * at a time and its layout starts at the top. Calls whose completion clears Utils::RequestedAPI go
 * out through MainScreen::InFlight, and the buttons stay disabled until that completion runs; the
 * others hand their status to LogError. The completions built here can run after a page is gone,
 * so they hold engine::Ref handles and check them on arrival.
 */
#include "platform/samples/sample_pages.h"

#include <openssl/rand.h>

#include <nlohmann/json.hpp>

#include "engine/platform.h"
#include "engine/settings.h"
#include "platform/brixa_device.h"
#include "platform/brixa_json_result.h"
#include "platform/brixa_param_utils.h"
#include "platform/brixa_sdk.h"
#include "platform/samples/sample_settings.h"
#include "platform/samples/ui_utils.h"
#include "platform/utils.h"

namespace quor {

namespace {

using Page = MainScreen::SampleScreenStatus;
using json = nlohmann::ordered_json;

// Drops the error of a failed lookup, so the pages carry on with an empty string.
std::string Or(const engine::Expected<std::string>& v) { return v.ok() ? *v : std::string(); }

// Draws and tests the button in one call, so it must run each frame even when nothing is pressed.
// Heights add up on the 1024-high canvas: the content page's 14 buttons of 60 take 840, and the
// push page's ten of 70 plus one of 60 take 760.
bool Button(const char* caption, bool enable = true, float height = 60) {
    return UIUtils::SettingButton(caption, enable, 500, height);
}

std::string CommunityProperties(int serverNo, const char* serverName, int characterNo,
                                const char* characterName) {
    json j = json::object();
    j["game_server_no"] = serverNo;
    j["game_server_name"] = serverName;
    j["character_no"] = characterNo;
    j["character_name"] = characterName;
    return BrixaParamUtils::Dump(j);
}

// A completion that logs prefix + the answer (no in-flight flag to clear).
BrixaSDK::ResultCallback Closing(MainScreen* main, const char* prefix) {
    // The view may close long after this frame, so the completion looks the main page up again
    // through the Ref and logs nothing if it is gone. The prefix is copied into a string so that
    // the closure does not depend on the caller's pointer.
    engine::Ref<MainScreen> self = main;
    std::string p = prefix;
    return [self, p](const BrixaJSONResult& r) {
        if (MainScreen* m = self.Get()) m->WriteLog(p + MainScreen::AnswerText(r));
    };
}

// The coupon completion: "closed" false appends the answer, true logs nothing, anything else
// appends "Close Coupon".
BrixaSDK::ResultCallback CouponDone(MainScreen* main) {
    engine::Ref<MainScreen> self = main;
    return [self](const BrixaJSONResult& r) {
        // Cleared before the null check: the buttons must come back even when the main page no
        // longer exists.
        Utils::RequestedAPI = false;
        MainScreen* m = self.Get();
        if (!m) return;
        const auto closed = BrixaParamUtils::AsBool(r.Item("closed"));
        // This asks whether a boolean could be read at all, the next test whether it was false.
        // The order matters because the second one dereferences the value.
        if (!closed)
            m->WriteLog("Close Coupon", true);
        else if (!*closed)
            m->WriteAnswer(r, true);
    };
}

}  // namespace

// --- push ---

void PushScreen::OnBegin() {
    // A token already in the field is kept. If the lookup fails the field stays empty, and the
    // empty text is what gets logged.
    if (mDeviceToken.empty()) mDeviceToken = Or(BrixaDevice::GetDeviceToken());
    if (MainScreen* m = Main()) m->WriteLog(mDeviceToken);
}

void PushScreen::OnDebugDraw() {
    MainScreen* m = Showing(Page::PushScreen);
    if (!m) return;
    // The lambdas below capture this string and m by reference, so InFlight has to run the call
    // before it returns and must not store it for later.
    const std::string uuid = Or(BrixaDevice::GetUUID());
    // A press sets the in-flight flag at once, so while the answer is pending the buttons drawn
    // further down in this same frame already come out disabled.
    if (Button("Regist Device", true, 70))
        m->InFlight([&] { return BrixaSDK::RegistDevice(m->LogAnswer()); });
    if (Button("Delete Device", true, 70))
        m->InFlight([&] { return BrixaSDK::DeleteDevice(m->LogAnswer()); });
    if (Button("Regist Tag", true, 70))
        m->InFlight([&] { return BrixaSDK::RegistTag(uuid, m->LogAnswer()); });
    if (Button("Delete Tag", true, 70))
        m->InFlight([&] { return BrixaSDK::DeleteTag(uuid, m->LogAnswer()); });
    if (Button("SetPushNotification", true, 70))
        m->InFlight([&] { return BrixaSDK::SetPushNotification(true, true, true, true, m->LogAnswer()); });
    if (Button("UpdatePushNotification", true, 70))
        m->InFlight([&] { return BrixaSDK::UpdatePushNotification(uuid, m->LogAnswer()); });
    if (Button("GetPushNotification", true, 70))
        m->InFlight([&] { return BrixaSDK::GetPushNotification(uuid, m->LogAnswer()); });
    if (Button("SetLocalPushNotification", true, 70))
        m->InFlight([&] {
            return BrixaSDK::SetLocalPushNotification("test01", "Test notification", "Test1234", 30, "",
                                                      m->LogAnswer());
        });
    // Passes the same id, "test01", as the button above, so both work on one notification; change
    // the two together.
    if (Button("CancelLocalPushNotification", true, 70))
        m->InFlight([&] { return BrixaSDK::CancelLocalPushNotification("test01", m->LogAnswer()); });
    if (Button("LocalPushIDList", true, 70))
        m->InFlight([&] { return BrixaSDK::LocalPushIDList(m->LogAnswer()); });
    // Goes through the same helper as the rest, so it too is disabled while an answer is pending.
    if (Button("Return Main")) m->setCurrentScreen(Page::MainScreen);
}

// --- contents ---

int32_t ContentsScreen::MakeNonce() {
    unsigned char bytes[2] = {0, 0};
    // RAND_bytes reports success as 1. Any other result gives 0, which is also a value that can be
    // drawn, so a caller cannot tell the two apart.
    if (RAND_bytes(bytes, sizeof(bytes)) != 1) return 0;
    // The first byte is the low one: 0x34, 0x12 gives 0x1234, or 4660. The result lies between 0
    // and 65535 and is never negative.
    return static_cast<int32_t>(bytes[0] | (bytes[1] << 8));
}

void ContentsScreen::OnDebugDraw() {
    MainScreen* m = Showing(Page::ContentScreen);
    if (!m) return;
    // Both property sets are rebuilt each frame, pressed or not. The community, overlay and first
    // coupon buttons send setA; the web view sends setB.
    const std::string setA = CommunityProperties(10000, "서버명칭", 100000, "캐릭터명칭");
    const std::string setB = CommunityProperties(20000, "서버명칭2", 200000, "캐릭터명칭2");
    // The view calls go out without InFlight because Closing never clears the flag; marking them
    // would leave the buttons disabled after the view closes. Every status is passed on, successes
    // included.
    auto check = [&](const engine::Status& s) { m->LogError(s); };
    if (Button("Show Notice")) check(BrixaSDK::ShowNotice(Closing(m, "Close Notice : ")));
    if (Button("Show Event"))
        check(BrixaSDK::ShowEventWithOpenOptions(m_showAlwaysCheckBox, m_showTodayCheckBox,
                                                 Closing(m, "Close Event : ")));
    if (Button("Show CS")) check(BrixaSDK::ShowCS(Closing(m, "Close CS : ")));
    if (Button("Show FAQ")) check(BrixaSDK::ShowFAQ(Closing(m, "Close FAQ : ")));
    if (Button("Show Banner")) check(BrixaSDK::ShowBanner(Closing(m, "Close Banner : ")));
    if (Button("Show PostBox")) check(BrixaSDK::ShowPostBox(Closing(m, "Close PostBox : ")));
    if (Button("Show Community")) check(BrixaSDK::ShowCommunity(setA, Closing(m, "Close Community : ")));
    if (Button("Show Overlay Community"))
        check(BrixaSDK::ShowOverlayCommunity(setA, Closing(m, "Close Overlay Community : ")));
    if (Button("Show WebView (community)"))
        check(BrixaSDK::ShowWebView("community", setB, Closing(m, "Close Overlay Community : ")));
    if (Button("Check Maintenance"))
        m->InFlight([&] { return BrixaSDK::CheckMaintenanceInfo(m->LogAnswer()); });
    if (Button("Show Coupon")) {
        const int32_t nonce = MakeNonce();
        // CouponDone appends its text, so the log is emptied first to keep the output of an
        // earlier press out of it.
        m->WriteLog("");
        // Needs InFlight, unlike the views above, since CouponDone is a completion that clears the
        // flag.
        m->InFlight([&] { return BrixaSDK::ShowCoupon(nonce, setA, CouponDone(m)); });
    }
    if (Button("Show Coupon (Property)")) {
        const int32_t nonce = MakeNonce();
        m->WriteLog("");
        // Same flow as the button above, with free key and value pairs in place of the server and
        // character.
        json props = json::object();
        props["property1"] = "value1";
        props["property2"] = "value2";
        const std::string text = BrixaParamUtils::Dump(props);
        m->InFlight([&] { return BrixaSDK::ShowCoupon(nonce, text, CouponDone(m)); });
    }
    if (Button("Get Policy Url")) {
        // The answer is the return value itself, so there is no completion and no flag. If the
        // language code cannot be read, an empty string is passed.
        auto policy = BrixaSDK::GetPolicyUrl(Or(BrixaDevice::GetLanguageCode()));
        if (policy.ok())
            m->WriteLog(BrixaParamUtils::Dump(*policy));
        else
            m->LogError(policy.status());
    }
    if (Button("Return Main")) m->setCurrentScreen(Page::MainScreen);
}

// --- game log ---

void LogScreen::OnDebugDraw() {
    MainScreen* m = Showing(Page::LogScreen);
    if (!m) return;
    UIUtils::SettingLabel("Send Log Input:", 500, 50);
    // The edited text comes back as the return value and is fed in again next frame; without the
    // assignment the typing would be lost. Drawn before the button, so a press sends the text as
    // it stands in this frame.
    strSendLog = UIUtils::SettingTextArea(strSendLog, true, 500, 100, 30);
    if (Button("Game Log API")) m->LogError(BrixaSDK::WriteGameLog(strSendLog, "PrimaryKey", "SecondaryKey"));
    if (Button("Return Main")) m->setCurrentScreen(Page::MainScreen);
}

// --- play-game services ---

void PlayGameServiceScreen::UpdateStatus() {
    // Failures count as "not using" and "not connected". If both reads fail, the page offers
    // Connect and disables the buttons that need the service. The results are kept in the fields,
    // so they change only when this runs: at the start and after a connect or disconnect answer.
    auto type = BrixaSDK::GetPlayGameService();
    serviceTypeResult = type.ok() ? *type : GetPlayGameServiceType::Null;
    auto connected = BrixaSDK::IsConnectedPlayGameService();
    isConnected = connected.ok() && *connected;
}

void PlayGameServiceScreen::OnBegin() { UpdateStatus(); }

void PlayGameServiceScreen::OnDebugDraw() {
    MainScreen* m = Showing(Page::PlayGameServiceScreen);
    if (!m) return;
    const SampleSettings ids = SampleSettings::Read();
    const bool used = serviceTypeResult == GetPlayGameServiceType::Using;
    engine::Ref<PlayGameServiceScreen> self = this;
    engine::Ref<MainScreen> main = m;
    // Stands in for LogAnswer because the connection state must be read again after the answer.
    // The flag is cleared first, whatever has become of the two pages, and each Ref is checked on
    // its own.
    auto reread = [self, main](const BrixaJSONResult& r) {
        Utils::RequestedAPI = false;
        if (MainScreen* mm = main.Get()) mm->WriteAnswer(r);
        if (PlayGameServiceScreen* s = self.Get()) s->UpdateStatus();
    };
    // Not quite the opposite of the Disconnect condition: when the service is connected but its
    // type is not Using, both buttons are disabled.
    if (Button("Connect PlayGameService", !used && !isConnected))
        m->InFlight([&] { return BrixaSDK::ConnectPlayGameService(reread); });
    if (Button("Disconnect PlayGameService", used))
        m->InFlight([&] { return BrixaSDK::DisconnectPlayGameService(reread); });
    // Takes no completion, so it must not be marked in flight: nothing would clear the flag again.
    // The same holds for the score, unlock and increment calls below.
    if (Button("Display Leaderboard", used)) m->LogError(BrixaSDK::DisplayLeaderboard(ids.leaderboardId));
    if (Button("SubmitLeaderboardScore", used)) {
        m->LogError(BrixaSDK::SubmitLeaderboardScore(ids.leaderboardId, 8));
        m->WriteLog("SubmitLeaderboardScore:" + ids.leaderboardId + " Score:" + "8");
    }
    if (Button("Display Achievements", used)) m->LogError(BrixaSDK::DisplayAchievements());
    if (Button("Unlock Achievement", used)) {
        m->LogError(BrixaSDK::UnlockAchievement(ids.achievementId1));
        m->WriteLog("UnlockAchievement:" + ids.achievementId1);
    }
    if (Button("Increment Achievement", used)) {
        m->LogError(BrixaSDK::IncrementAchievement(ids.achievementId2, 5));
        m->WriteLog("IncrementAchievement:" + ids.achievementId2 + " numSteps:" + "5");
    }
    if (Button("Load Achievements", used))
        m->InFlight([&] { return BrixaSDK::LoadAchievements(m->LogAnswer()); });
    if (Button("Return Main")) m->CurrentScreen = Page::MainScreen;  // the log stays
}

// --- game center ---

void GameCenterScreen::OnDebugDraw() {
    MainScreen* m = Showing(Page::GameCenterScreen);
    if (!m) return;
    const SampleSettings ids = SampleSettings::Read();
    if (Button("Display Leaderboard")) {
        // The request line is written before the call, here and for the other buttons of this
        // page, so that it cannot overwrite an error or an answer logged by the call.
        m->WriteLog("DisplayLeaderboard:" + ids.gameCenterLeaderboardId + " Scope:" + "TimeScopeDay");
        m->InFlight([&] {
            return BrixaSDK::DisplayGameCenterLeaderboard(ids.gameCenterLeaderboardId,
                                                          TimeScopeType::TimeScopeDay, m->LogAnswer());
        });
    }
    if (Button("SubmitLeaderboardScore")) {
        m->WriteLog("SubmitLeaderboardScore:" + ids.gameCenterLeaderboardId + " Score:" + "8");
        m->InFlight([&] {
            return BrixaSDK::SubmitGameCenterLeaderboardScore(ids.gameCenterLeaderboardId, 8, m->LogAnswer());
        });
    }
    if (Button("Display Achievements")) {
        m->WriteLog("Display Achievements");
        m->InFlight([&] { return BrixaSDK::DisplayGameCenterAchievements(m->LogAnswer()); });
    }
    if (Button("Set Achievement Percentage")) {
        // The logged "22.22" is separate text from the number passed below, as is the "8" of the
        // score button; change each pair together.
        m->WriteLog("SetAchievementPercentage:" + ids.gameCenterAchievementId + " percent:" + "22.22");
        m->InFlight([&] {
            return BrixaSDK::SetGameCenterAchievementPercentage(ids.gameCenterAchievementId, 22.22f,
                                                                m->LogAnswer());
        });
    }
    if (Button("Reset Achievements")) {
        m->WriteLog("ResetAchievements");
        m->InFlight([&] { return BrixaSDK::ResetGameCenterAchievements(m->LogAnswer()); });
    }
    if (Button("Return Main")) m->CurrentScreen = Page::MainScreen;  // the log stays
}

// --- region and service code ---

void ChangeLocationScreen::OnBegin() {
    // Read once, so the label keeps showing the region loaded at the start even after a button
    // stores another. The "KR" fallback has to match the one in SampleSettings::Read.
    m_selectedLocation = engine::CurrentSettings().GetString(SampleSettings::kRegionKey, "KR");
}

void ChangeLocationScreen::OnDebugDraw() {
    MainScreen* m = Showing(Page::ChangeLocationScreen);
    if (!m) return;
    UIUtils::SettingLabel("BRIXA Region:" + m_selectedLocation, 500, 50);
    for (const char* region : {"KR", "GLOBAL"}) {
        if (!Button(region)) continue;
        // The new region takes effect at the next start.
        engine::CurrentSettings().SetString(SampleSettings::kRegionKey, region);
        // Saved before quitting, so that the next start finds the new region. Pressing the region
        // already in use also ends the application.
        engine::CurrentSettings().Save();
        engine::CurrentPlatform().Quit();
    }
    if (Button("Return Main")) m->setCurrentScreen(Page::MainScreen);
}

void ChangeServiceScreen::OnDebugDraw() {
    MainScreen* m = Showing(Page::ServiceCodesScreen);
    if (!m) return;
    // Set again on each frame the page is shown, so the log cannot reappear while the page is
    // open.
    m->VisibleLog = false;
    // The first text of each pair is the caption, the second the value stored. "QAZ139" is also
    // the fallback in SampleSettings::Read.
    const std::pair<const char*, const char*> codes[] = {{"QAZ139 (Single)", "QAZ139"},
                                                         {"SVC999 (Multi)", "SVC999"}};
    for (const auto& [caption, code] : codes) {
        if (!Button(caption)) continue;
        engine::CurrentSettings().SetString(SampleSettings::kServiceCodeKey, code);
        engine::CurrentSettings().Save();
        engine::CurrentPlatform().Quit();
    }
    if (Button("Return Main")) {
        // Restored here because nothing else in this class turns the log back on; another way off
        // this page would have to do the same.
        m->VisibleLog = true;
        m->setCurrentScreen(Page::MainScreen);
    }
}

}  // namespace quor
