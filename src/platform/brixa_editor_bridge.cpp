/*
 * Stands in for the platform SDK by answering operations with test data. An operation typically
 * builds a JSON object, and Answer hands it to the BrixaCallbackHost before the operation returns,
 * so callbacks must be set beforehand and run nested inside the caller. Getters return their value
 * directly, and several operations, such as push registration, just report success. The list of
 * local push ids carries over between calls.
 */
#include "platform/brixa_editor_bridge.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/brixa_callback_host.h"
#include "platform/brixa_param_utils.h"
#include "platform/brixa_sdk.h"

namespace quor {

namespace {

using nlohmann::ordered_json;
using Status = engine::Status;

constexpr const char* kTestEmail = "test@example.com";

// Common start of the success answers. ordered_json keeps members in insertion order, so
// ResultCode and ErrorDescription come first in the text and Response after them.
ordered_json SuccessHead() {
    ordered_json j = ordered_json::object();
    j["ResultCode"] = 1;
    j["ErrorDescription"] = "";
    return j;
}

ordered_json WithResponse(ordered_json response) {
    ordered_json j = SuccessHead();
    j["Response"] = std::move(response);
    return j;
}

ordered_json MemoOk() {
    ordered_json r = ordered_json::object();
    r["return_code"] = 1;
    r["memo"] = "memo ok";
    return r;
}

ordered_json AccountResponse() {
    ordered_json r = ordered_json::object();
    r["return_code"] = 1;
    r["pin_id"] = "123456";
    r["game_account_no"] = 12345;
    r["user_type"] = "UST001";
    r["auth_block"] = false;
    r["memo"] = "memo ok";
    return r;
}

// The user id and e-mail appear twice, inside Response under thirdparty_user_info and again at the
// top level; keep both pairs equal. PersistLogin, Login and ChangePartner all give this answer.
ordered_json LoginAnswer() {
    ordered_json r = AccountResponse();
    ordered_json info = ordered_json::object();
    info["user_id"] = "38283838332323";
    info["email"] = kTestEmail;
    info["display_name"] = "testdisplayname";
    r["thirdparty_user_info"] = std::move(info);
    ordered_json j = WithResponse(std::move(r));
    j["thirdpartyUserId"] = "38283838332323";
    j["thirdpartyEmail"] = kTestEmail;
    return j;
}

ordered_json GameCenterResponse() {
    ordered_json r = ordered_json::object();
    r["return_code"] = 1;
    r["user_id"] = "test gamecenter user id";
    r["display_name"] = "test gamecenter display name";
    return r;
}

// A missing text becomes JSON null while an empty text stays an empty string, so the answer keeps
// the two apart.
ordered_json TextOrNull(const BrixaText& t) { return t ? ordered_json(*t) : ordered_json(); }

// Hands the answer to the receive method "ReceivedCallBack" + suffix, inside the call.
Status Answer(const char* suffix, const std::string& text) {
    auto host = BrixaSDK::GetCallBackObject();
    // Without a host the operation itself fails and no callback runs. Once there is one, Ok is
    // returned whatever Receive says, so the suffix must complete a name in the host's table.
    if (!host) return host.status();
    (*host)->Receive(std::string("ReceivedCallBack") + suffix, text);
    return Status::Ok();
}

Status Answer(const char* suffix, const ordered_json& answer) {
    // Writes compact text. The replace handler substitutes invalid UTF-8, which an id passed in by
    // a caller may hold, where the default handler would throw. dump returns a std::string, so
    // this calls the text overload and not itself.
    return Answer(suffix, answer.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

// Decides which slot the host will use. Without a result the text is empty and the host runs the
// plain slot; with one it is a JSON object and goes to the result slot. ShowNotice(false) thus
// ends in CallBackShowNotice, ShowNotice(true) in CallBackShowNoticeWithResult.
Status ShowAnswer(const char* suffix, bool withResult) {
    // The explicit std::string picks the text overload; an empty JSON string would be dumped as
    // two quotes and no longer count as empty.
    if (!withResult) return Answer(suffix, std::string());
    ordered_json r = ordered_json::object();
    r["return_code"] = 1;
    return Answer(suffix, WithResponse(std::move(r)));
}

}  // namespace

// There is nothing to prepare, so BrixaBridge::GetInstance gets no initialisation error from this
// bridge.
Status BrixaEditorBridge::InitPlugIn() { return Status::Ok(); }

// Builds its own head because the description is not empty here. is_open and message sit at the
// top level beside Response, whereas CheckMaintenanceInfo puts them inside it.
Status BrixaEditorBridge::Initialize(const BrixaText&) {
    ordered_json j = ordered_json::object();
    j["ResultCode"] = 1;
    j["ErrorDescription"] = "no error";
    j["is_open"] = true;
    j["message"] = "12~17 is scheduled";
    ordered_json r = ordered_json::object();
    r["return_code"] = 1;
    r["memo"] = "success";
    j["Response"] = std::move(r);
    return Answer("Initialize", j);
}

// The push operations answer nothing here.
Status BrixaEditorBridge::RegistDevice() { return Status::Ok(); }
// Ok means only that the call was accepted: no callback is run for these operations, so a caller
// must not wait for one on this bridge.
Status BrixaEditorBridge::DeleteDevice() { return Status::Ok(); }
Status BrixaEditorBridge::RegistTag(const BrixaText&) { return Status::Ok(); }
Status BrixaEditorBridge::DeleteTag(const BrixaText&) { return Status::Ok(); }
Status BrixaEditorBridge::SetPushNotification(bool, bool, bool, bool) { return Status::Ok(); }
Status BrixaEditorBridge::UpdatePushNotification(const BrixaText&) { return Status::Ok(); }
Status BrixaEditorBridge::GetPushNotification(const BrixaText&) { return Status::Ok(); }

Status BrixaEditorBridge::SetLocalPushNotification(const BrixaText&, const BrixaText&, const BrixaText&,
                                                   int32_t, const BrixaText&) {
    const std::string id = "test local push id " + std::to_string(localPushIDList_.size() + 1);
    // Stored before the answer goes out, so a callback that asks for LocalPushIDList already finds
    // the new id.
    localPushIDList_.push_back(id);
    ordered_json j = ordered_json::object();
    j["ReturnCode"] = 1;
    j["ErrorDescription"] = "";
    j["PushID"] = id;
    return Answer("SetLocalPushNotification", j);
}

// While ids are held, the oldest is cancelled and reported whatever id is passed; the passed id
// counts only when the list is empty. With ids 1 and 2 held, a call naming 2 answers with 1 and
// leaves 2.
Status BrixaEditorBridge::CancelLocalPushNotification(const BrixaText& pushID) {
    BrixaText id = pushID;
    if (!localPushIDList_.empty()) {
        // Copied out before erase destroys the element. The list also changes before the answer,
        // so a callback sees the shortened one.
        id = localPushIDList_.front();
        localPushIDList_.erase(localPushIDList_.begin());
    }
    ordered_json j = ordered_json::object();
    if (!id || id->empty()) {
        j["ReturnCode"] = 100503;
        j["ErrorDescription"] = "There is no push id.";
    } else {
        j["ReturnCode"] = 1;
        j["ErrorDescription"] = "";
    }
    j["PushID"] = TextOrNull(id);
    return Answer("CancelLocalPushNotification", j);
}

Status BrixaEditorBridge::LocalPushIDList() {
    ordered_json r = ordered_json::object();
    r["push_ids"] = localPushIDList_;
    return Answer("LocalPushIDList", WithResponse(std::move(r)));
}

Status BrixaEditorBridge::PersistLogin() { return Answer("PersistLogin", LoginAnswer()); }
Status BrixaEditorBridge::Login(const BrixaText&) { return Answer("Login", LoginAnswer()); }
Status BrixaEditorBridge::Logout(int32_t) { return Answer("Logout", WithResponse(MemoOk())); }
// This overload answers to the LogoutType slot and the other one to Logout, so the caller must set
// the slot that matches the overload it calls.
Status BrixaEditorBridge::Logout(int32_t, const BrixaText&) {
    return Answer("LogoutType", WithResponse(MemoOk()));
}
Status BrixaEditorBridge::GetAccountInfo(int32_t) {
    return Answer("GetAccountInfo", WithResponse(AccountResponse()));
}
Status BrixaEditorBridge::Disconnect(int32_t) { return Answer("Disconnect", WithResponse(MemoOk())); }
Status BrixaEditorBridge::ChangePartner(const BrixaText&) { return Answer("ChangePartner", LoginAnswer()); }
Status BrixaEditorBridge::AddPartner(const BrixaText&) {
    ordered_json r = ordered_json::object();
    r["return_code"] = 1;
    r["game_account_no"] = 12345;
    r["memo"] = "memo ok";
    return Answer("AddPartner", WithResponse(std::move(r)));
}
Status BrixaEditorBridge::OverwritePartner() { return Answer("OverwritePartner", WithResponse(MemoOk())); }
Status BrixaEditorBridge::LoadPartner(int32_t) { return Answer("LoadPartner", WithResponse(MemoOk())); }
Status BrixaEditorBridge::CancelPartner() { return Answer("CancelPartner", WithResponse(MemoOk())); }
// Registering delivers one status change at once, so the callback must be in its slot before this
// call. The answer has no ResultCode or Response; its members sit at the top level.
Status BrixaEditorBridge::RegisterGameCenterUserStatusChangeHandler() {
    ordered_json j = ordered_json::object();
    j["is_logout"] = false;
    j["previousGameCenterID"] = "G:123456789";
    j["currentGameCenterID"] = "G:987654321";
    return Answer("GameCenterUserStatusChange", j);
}

Status BrixaEditorBridge::ShowCoupon(int32_t nonce) {
    ordered_json r = ordered_json::object();
    r["gameAccountNo"] = 12345;
    r["nonce"] = nonce;
    r["result"] = "ok";
    return Answer("ShowCoupon", WithResponse(std::move(r)));
}
Status BrixaEditorBridge::ShowCoupon(int32_t nonce, const BrixaText&) {
    ordered_json r = ordered_json::object();
    r["gameAccountNo"] = 12345;
    r["nonce"] = nonce;
    r["result"] = "ok";
    return Answer("ShowCouponProperty", WithResponse(std::move(r)));
}
Status BrixaEditorBridge::ShowNotice(bool r) { return ShowAnswer("ShowNotice", r); }
// Shares its slots with ShowEvent, so a callback set for one also receives the answers of the
// other.
Status BrixaEditorBridge::ShowEventWithOpenOptions(bool, bool, bool r) { return ShowAnswer("ShowEvent", r); }
Status BrixaEditorBridge::ShowEvent(bool r) { return ShowAnswer("ShowEvent", r); }
Status BrixaEditorBridge::ShowCS(bool r) { return ShowAnswer("ShowCS", r); }
Status BrixaEditorBridge::ShowFAQ(bool r) { return ShowAnswer("ShowFAQ", r); }
Status BrixaEditorBridge::ShowBanner(bool r) { return ShowAnswer("ShowBanner", r); }
Status BrixaEditorBridge::ShowPostBox(bool r) { return ShowAnswer("ShowPostBox", r); }
// The community and web view operations have no plain slot, so they always send a JSON object: an
// empty text would go through Deliver instead of a plain callback.
Status BrixaEditorBridge::ShowCommunity(const BrixaText&) { return ShowAnswer("ShowCommunity", true); }
Status BrixaEditorBridge::ShowOverlayCommunity(const BrixaText&) {
    return ShowAnswer("ShowOverlayCommunity", true);
}
Status BrixaEditorBridge::ShowWebView(const BrixaText&, const BrixaText&) {
    return ShowAnswer("ShowWebView", true);
}
Status BrixaEditorBridge::RegisterDeepLinkHandler() {
    ordered_json j = ordered_json::object();
    j["target_game_account_no"] = 0;
    j["path"] = "test/testmenu";
    return Answer("DeepLink", j);
}
Status BrixaEditorBridge::CheckMaintenanceInfo() {
    ordered_json r = MemoOk();
    r["is_open"] = true;
    r["message"] = "GetMaintenanceInfo Test Message";
    return Answer("CheckMaintenance", WithResponse(std::move(r)));
}
// Returns the JSON text to the caller instead of sending it through the host. The member names
// must match servicePolicy and privacyPolicy in BrixaConstKey.
engine::Expected<std::string> BrixaEditorBridge::GetPolicyUrl(const BrixaText&) {
    ordered_json j = ordered_json::object();
    j["servicePolicy"] = "test service policy url";
    j["privacyPolicy"] = "test privacy policy url";
    return j.dump();
}
Status BrixaEditorBridge::WriteGameLog(const BrixaText&, const BrixaText&, const BrixaText&) {
    return Status::Ok();
}
Status BrixaEditorBridge::UploadBinary(const BrixaText&, const BrixaText&) {
    ordered_json r = MemoOk();
    r["url"] = "uploaded file url address";
    r["name"] = "uploadfilename";
    return Answer("UploadBinary", WithResponse(std::move(r)));
}

engine::Expected<std::string> BrixaEditorBridge::GetSDKVersion() { return std::string("99.99.99"); }
engine::Expected<std::string> BrixaEditorBridge::GetAppVersion() { return std::string("11.11.11"); }
engine::Expected<std::string> BrixaEditorBridge::GetOSType() {
    char host[256] = {};
    // One byte is held back so that the zeroed buffer keeps its terminator even when a long host
    // name is cut.
    if (gethostname(host, sizeof(host) - 1) != 0) return std::string("localhost");
    return std::string(host);
}
engine::Expected<std::string> BrixaEditorBridge::GetOSVersion() {
    struct utsname u {};
    if (uname(&u) != 0) return std::string();
    return std::string(u.sysname) + " " + u.release;
}
engine::Expected<std::string> BrixaEditorBridge::GetUUID() {
    return std::string("00000000FFFFFFFF00000000FFFFFFFF");
}
engine::Expected<std::string> BrixaEditorBridge::GetADID() { return std::string("Test ADID"); }
engine::Expected<std::string> BrixaEditorBridge::GetCountryCode() { return std::string("kr"); }
engine::Expected<std::string> BrixaEditorBridge::GetLanguageCode() { return std::string("ko"); }
engine::Expected<std::string> BrixaEditorBridge::GetTimezone() { return std::string("+0900"); }
engine::Expected<std::string> BrixaEditorBridge::GetLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, so no static buffer is shared between threads.
    // The resulting text is 24-hour time in the host's zone, such as 09:05:07.
    localtime_r(&now, &local);
    char text[64] = {};
    std::strftime(text, sizeof(text), "%H:%M:%S", &local);
    return std::string(text);
}
engine::Expected<std::string> BrixaEditorBridge::GetClientIP() { return std::string("0.0.0.0"); }
engine::Expected<std::string> BrixaEditorBridge::GetDeviceToken() { return std::string("test device token"); }
// The word NULL, not a null value: ParseLoginProviderType finds no such login name and gives NONE.
engine::Expected<std::string> BrixaEditorBridge::GetLastLoginProvider() { return std::string("NULL"); }
engine::Expected<std::string> BrixaEditorBridge::GetModelName() { return std::string("Emulator"); }

// The play-game-service calls answer nothing here.
Status BrixaEditorBridge::ConnectPlayGameService() { return Status::Ok(); }
Status BrixaEditorBridge::DisconnectPlayGameService() { return Status::Ok(); }
engine::Expected<bool> BrixaEditorBridge::IsConnectedPlayGameService() { return false; }
// Parses to GetPlayGameServiceType::Null, in keeping with the false from
// IsConnectedPlayGameService.
engine::Expected<int32_t> BrixaEditorBridge::GetPlayGameService() { return int32_t{-1}; }
Status BrixaEditorBridge::DisplayLeaderboard(const BrixaText&) { return Status::Ok(); }
Status BrixaEditorBridge::DisplayAchievements() { return Status::Ok(); }
Status BrixaEditorBridge::UnlockAchievement(const BrixaText&) { return Status::Ok(); }
Status BrixaEditorBridge::IncrementAchievement(const BrixaText&, int32_t) { return Status::Ok(); }
Status BrixaEditorBridge::SubmitLeaderboardScore(const BrixaText&, int64_t) { return Status::Ok(); }
Status BrixaEditorBridge::LoadAchievements() { return Status::Ok(); }

Status BrixaEditorBridge::DisplayGameCenterLeaderboard(const BrixaText& id, TimeScopeType) {
    ordered_json r = GameCenterResponse();
    r["leaderboard_id"] = TextOrNull(id);
    return Answer("DisplayGameCenterLeaderboard", WithResponse(std::move(r)));
}
Status BrixaEditorBridge::SubmitGameCenterLeaderboardScore(const BrixaText& id, int64_t) {
    ordered_json r = GameCenterResponse();
    r["leaderboard_id"] = TextOrNull(id);
    return Answer("SubmitGameCenterLeaderboardScore", WithResponse(std::move(r)));
}
Status BrixaEditorBridge::DisplayGameCenterAchievements() {
    return Answer("DisplayGameCenterAchievements", WithResponse(GameCenterResponse()));
}
Status BrixaEditorBridge::SetGameCenterAchievementPercentage(const BrixaText& id, float) {
    ordered_json r = GameCenterResponse();
    r["achievement_id"] = TextOrNull(id);
    return Answer("SetGameCenterAchievementPercentage", WithResponse(std::move(r)));
}
Status BrixaEditorBridge::ResetGameCenterAchievements() {
    return Answer("ResetGameCenterAchievements", WithResponse(GameCenterResponse()));
}

// Returns no status and delivers no answer, so a callback in the CallBackUpdateDevice slot is not
// run by this call.
void BrixaEditorBridge::UpdateDevice(int32_t) {}
std::string BrixaEditorBridge::GetServiceCode() { return "TestServiceCode"; }

}  // namespace quor
