/*
 * Forwards bridge operations to static methods of the native SDK class and turns the outcome into
 * a Status or an Expected. InitPlugIn has to run first: it fills the process-wide handle that
 * CallStatic checks before each call. Operations go down through Call, which keeps the status
 * alone, or CallText, which wants a text back; two queries read a bool and an integer from
 * CallStatic directly. Game-center operations do not reach the native side: registering the
 * handler succeeds at once and the others fail as not implemented.
 */
#include "platform/brixa_android_bridge.h"

#include <fmt/format.h>

namespace quor {

namespace {

using engine::NativeArgs;
using engine::NativeValue;

// The process-wide handle to the native class: made by the first InitPlugIn. It resolves the
// class by name at each call, as a global reference of the native interface would.
struct ClassHandle {
    bool made = false;   // InitPlugIn ran
    bool found = false;  // the class was there when the handle was made
};

// A function-local static, built on first use and shared by every bridge object. It is returned by
// reference so that InitPlugIn and ResetProcessHandle change the one copy.
ClassHandle& Handle() {
    static ClassHandle handle;
    return handle;
}

// A missing text goes as a default-made NativeValue and not as an empty string, so the two arrive
// as different values. Choosing between this and TextOrEmpty therefore changes what the native
// method receives.
NativeValue Text(const BrixaText& t) { return t ? NativeValue{*t} : NativeValue{}; }
// A missing text sent as an empty one.
NativeValue TextOrEmpty(const BrixaText& t) { return NativeValue{t ? *t : std::string()}; }

// Builds a failure that names the operation, for example "ResetGameCenterAchievements is not
// implemented on Android".
engine::Status NotImplemented(const char* op) {
    return engine::Status::Fail(fmt::format("{} is not implemented on Android", op));
}

}  // namespace

// Clears both flags: InitPlugIn can run again, and native calls fail until it has.
void BrixaAndroidBridge::ResetProcessHandle() { Handle() = ClassHandle{}; }
bool BrixaAndroidBridge::HasProcessHandle() { return Handle().made && Handle().found; }

// The one way to the native class. It refuses when InitPlugIn has not run or did not find the
// class, then looks the class up by name once more, since the handle holds two flags and no
// pointer. The messages tell the cases apart: "no handle" points to the initialization, "is gone"
// means the class was found then and is not there now.
engine::Expected<NativeValue> BrixaAndroidBridge::CallStatic(const char* method, const NativeArgs& args) {
    const ClassHandle& h = Handle();
    if (!h.made || !h.found)
        return Expected<NativeValue>::Fail(fmt::format("no handle to the native class {}", kNativeClassName));
    engine::NativeClass* cls = engine::NativeRuntime::FindClass(kNativeClassName);
    if (!cls) return Expected<NativeValue>::Fail(fmt::format("native class {} is gone", kNativeClassName));
    return cls->CallStatic(method, args);
}

// Drops whatever value the native method returned; the caller learns only whether the call failed.
engine::Status BrixaAndroidBridge::Call(const char* method, const NativeArgs& args) {
    return CallStatic(method, args).status();
}

// A failed call passes its own error on. After a call that went through, a text is returned as it
// is, while a value of another type, say a number, becomes a failure that names the method.
engine::Expected<std::string> BrixaAndroidBridge::CallText(const char* method, const NativeArgs& args) {
    auto r = CallStatic(method, args);
    if (!r) return Expected<std::string>::Fail(r.error());
    if (const auto* s = std::get_if<std::string>(&*r)) return *s;
    // No value counts as success, so a caller cannot tell it from an empty text.
    if (std::holds_alternative<std::monostate>(*r)) return std::string();
    return Expected<std::string>::Fail(fmt::format("{} did not return a text", method));
}

engine::Status BrixaAndroidBridge::InitPlugIn() {
    ClassHandle& h = Handle();
    // A second call fails and leaves the handle as it was, also when the first one did not find
    // the class.
    if (h.made) return Status::Fail("Android Plugin already initialized!");
    // Set before the lookup, so a run that finds no class counts as made too; after it,
    // ResetProcessHandle is what allows another try.
    h.made = true;
    h.found = engine::NativeRuntime::FindClass(kNativeClassName) != nullptr;
    if (!h.found) return Status::Fail(fmt::format("native class not found: {}", kNativeClassName));
    return Status::Ok();
}

engine::Status BrixaAndroidBridge::Initialize(const BrixaText& c) { return Call("initialize", {Text(c)}); }
engine::Status BrixaAndroidBridge::RegistDevice() { return Call("registDevice"); }
engine::Status BrixaAndroidBridge::DeleteDevice() { return Call("deleteDevice"); }
engine::Status BrixaAndroidBridge::RegistTag(const BrixaText& tag) { return Call("registTag", {Text(tag)}); }
engine::Status BrixaAndroidBridge::DeleteTag(const BrixaText& tag) { return Call("deleteTag", {Text(tag)}); }
engine::Status BrixaAndroidBridge::SetPushNotification(bool a, bool b, bool c, bool d) {
    // The flags travel by position, in the declared order: pushAllow, gamePushAllow,
    // nightPushAllow, customPushAllow. Swapping two of them would still compile, so the order has
    // to be kept by hand.
    return Call("setPushNotification", {a, b, c, d});
}
engine::Status BrixaAndroidBridge::UpdatePushNotification(const BrixaText& k) {
    return Call("updatePushNotification", {Text(k)});
}
engine::Status BrixaAndroidBridge::GetPushNotification(const BrixaText& k) {
    return Call("getPushNotification", {Text(k)});
}
engine::Status BrixaAndroidBridge::SetLocalPushNotification(const BrixaText& id, const BrixaText& title,
                                                            const BrixaText& content, int32_t after,
                                                            const BrixaText& sound) {
    // after is the fourth argument, an integer between the content and the sound name; it is the
    // declaration's fireAfterSeconds, so it counts in seconds.
    return Call("setLocalPushNotification", {Text(id), Text(title), Text(content), after, Text(sound)});
}
engine::Status BrixaAndroidBridge::CancelLocalPushNotification(const BrixaText& id) {
    return Call("cancelLocalPushNotification", {Text(id)});
}
engine::Status BrixaAndroidBridge::LocalPushIDList() { return Call("localPushIDList"); }

engine::Status BrixaAndroidBridge::PersistLogin() { return Call("persistLogin"); }
engine::Status BrixaAndroidBridge::Login(const BrixaText& p) { return Call("login", {Text(p)}); }
engine::Status BrixaAndroidBridge::Logout(int32_t no) { return Call("logout", {no}); }
engine::Status BrixaAndroidBridge::Logout(int32_t no, const BrixaText& p) {
    return Call("logoutType", {no, Text(p)});
}
engine::Status BrixaAndroidBridge::GetAccountInfo(int32_t no) { return Call("getAccountInfo", {no}); }
engine::Status BrixaAndroidBridge::Disconnect(int32_t no) { return Call("disconnect", {no}); }
engine::Status BrixaAndroidBridge::ChangePartner(const BrixaText& p) {
    return Call("changePartner", {Text(p)});
}
engine::Status BrixaAndroidBridge::AddPartner(const BrixaText& p) { return Call("addPartner", {Text(p)}); }
engine::Status BrixaAndroidBridge::OverwritePartner() { return Call("overwritePartner"); }
engine::Status BrixaAndroidBridge::LoadPartner(int32_t no) { return Call("loadPartner", {no}); }
engine::Status BrixaAndroidBridge::CancelPartner() { return Call("cancelPartner"); }
// The game-center status exists on other devices only: nothing to call.
engine::Status BrixaAndroidBridge::RegisterGameCenterUserStatusChangeHandler() { return Status::Ok(); }

engine::Status BrixaAndroidBridge::ShowCoupon(int32_t nonce) { return Call("showCoupon", {nonce}); }
engine::Status BrixaAndroidBridge::ShowCoupon(int32_t nonce, const BrixaText& props) {
    // Both overloads call showCoupon and differ in the number of arguments. Missing props are sent
    // as an empty text, so this form hands over two arguments even then, where the other hands
    // over one.
    return Call("showCoupon", {nonce, TextOrEmpty(props)});
}
engine::Status BrixaAndroidBridge::ShowNotice(bool r) {
    // r picks one of two native methods and is not itself sent as an argument.
    return Call(r ? "showNoticeWithResult" : "showNotice");
}
engine::Status BrixaAndroidBridge::ShowEventWithOpenOptions(bool always, bool today, bool r) {
    // Both native methods get the same two check box flags, always first and today second; r
    // changes only the name.
    return Call(r ? "showEventWithOpenOptionsWithResult" : "showEventWithOpenOptions", {always, today});
}
engine::Status BrixaAndroidBridge::ShowCS(bool r) { return Call(r ? "showCSWithResult" : "showCS"); }
engine::Status BrixaAndroidBridge::ShowFAQ(bool r) { return Call(r ? "showFAQWithResult" : "showFAQ"); }
engine::Status BrixaAndroidBridge::ShowBanner(bool r) {
    return Call(r ? "showBannerWithResult" : "showBanner");
}
engine::Status BrixaAndroidBridge::ShowPostBox(bool r) {
    return Call(r ? "showPostBoxWithResult" : "showPostBox");
}
engine::Status BrixaAndroidBridge::ShowCommunity(const BrixaText& props) {
    return Call("showCommunity", {TextOrEmpty(props)});
}
engine::Status BrixaAndroidBridge::ShowOverlayCommunity(const BrixaText& props) {
    return Call("showOverlayCommunity", {TextOrEmpty(props)});
}
engine::Status BrixaAndroidBridge::ShowWebView(const BrixaText& id, const BrixaText& props) {
    // Both values go through TextOrEmpty, so the native side gets two texts even when id and props
    // are missing.
    return Call("showWebView", {TextOrEmpty(id), TextOrEmpty(props)});
}
engine::Status BrixaAndroidBridge::RegisterDeepLinkHandler() { return Call("registerDeepLinkHandler"); }
engine::Status BrixaAndroidBridge::CheckMaintenanceInfo() { return Call("checkMaintenance"); }
engine::Expected<std::string> BrixaAndroidBridge::GetPolicyUrl(const BrixaText& lang) {
    // A missing language goes on as no value and is not replaced by a default here. A successful
    // result can still be empty, so test the text before opening it.
    return CallText("getPolicyUrl", {Text(lang)});
}
engine::Status BrixaAndroidBridge::WriteGameLog(const BrixaText& content, const BrixaText& primary,
                                                const BrixaText& secondary) {
    return Call("writeGameLog", {Text(content), Text(primary), Text(secondary)});
}
engine::Status BrixaAndroidBridge::UploadBinary(const BrixaText& name, const BrixaText& data) {
    // The data goes on as the text it came in: nothing is encoded here, so the caller has to pass
    // it in base64 already, as the declaration's parameter name says.
    return Call("uploadBinary", {Text(name), Text(data)});
}

// The getters from here to GetModelName take no arguments and share CallText's rules. Nothing is
// cached: each call asks the native class again.
engine::Expected<std::string> BrixaAndroidBridge::GetSDKVersion() { return CallText("getSDKVersion"); }
engine::Expected<std::string> BrixaAndroidBridge::GetAppVersion() { return CallText("getAppVersion"); }
engine::Expected<std::string> BrixaAndroidBridge::GetOSType() { return CallText("getOSType"); }
engine::Expected<std::string> BrixaAndroidBridge::GetOSVersion() { return CallText("getOSVersion"); }
engine::Expected<std::string> BrixaAndroidBridge::GetUUID() { return CallText("getUUID"); }
engine::Expected<std::string> BrixaAndroidBridge::GetADID() { return CallText("getADID"); }
engine::Expected<std::string> BrixaAndroidBridge::GetCountryCode() { return CallText("getCountryCode"); }
engine::Expected<std::string> BrixaAndroidBridge::GetLanguageCode() { return CallText("getLanguageCode"); }
engine::Expected<std::string> BrixaAndroidBridge::GetTimezone() { return CallText("getTimezone"); }
engine::Expected<std::string> BrixaAndroidBridge::GetLocalTime() { return CallText("getLocalTime"); }
engine::Expected<std::string> BrixaAndroidBridge::GetClientIP() { return CallText("getClientIP"); }
engine::Expected<std::string> BrixaAndroidBridge::GetDeviceToken() { return CallText("getDeviceToken"); }
engine::Expected<std::string> BrixaAndroidBridge::GetLastLoginProvider() {
    return CallText("getLastLoginProvider");
}
engine::Expected<std::string> BrixaAndroidBridge::GetModelName() { return CallText("getModelName"); }

engine::Status BrixaAndroidBridge::ConnectPlayGameService() { return Call("connectPlayGameService"); }
engine::Status BrixaAndroidBridge::DisconnectPlayGameService() { return Call("disconnectPlayGameService"); }
engine::Expected<bool> BrixaAndroidBridge::IsConnectedPlayGameService() {
    auto r = CallStatic("isConnectedPlayGameService", {});
    if (!r) return Expected<bool>::Fail(r.error());
    // Only a value held as bool is accepted. An integer 1 or no value falls through to the
    // failure, so a missing answer is not mistaken for "not connected".
    if (const bool* b = std::get_if<bool>(&*r)) return *b;
    return Expected<bool>::Fail("isConnectedPlayGameService did not return a boolean");
}
engine::Expected<int32_t> BrixaAndroidBridge::GetPlayGameService() {
    auto r = CallStatic("getPlayGameService", {});
    if (!r) return Expected<int32_t>::Fail(r.error());
    // The same strictness for int32_t: a value held as another type is refused and not converted.
    if (const int32_t* i = std::get_if<int32_t>(&*r)) return *i;
    return Expected<int32_t>::Fail("getPlayGameService did not return an integer");
}
engine::Status BrixaAndroidBridge::DisplayLeaderboard(const BrixaText& id) {
    return Call("displayLeaderboard", {Text(id)});
}
engine::Status BrixaAndroidBridge::DisplayAchievements() { return Call("displayAchievements"); }
engine::Status BrixaAndroidBridge::UnlockAchievement(const BrixaText& id) {
    return Call("unlockAchievement", {Text(id)});
}
engine::Status BrixaAndroidBridge::IncrementAchievement(const BrixaText& id, int32_t steps) {
    return Call("incrementAchievement", {Text(id), steps});
}
engine::Status BrixaAndroidBridge::SubmitLeaderboardScore(const BrixaText& id, int64_t score) {
    // The score is handed over as int64_t, so a score above 2147483647 is not cut on this side.
    return Call("submitLeaderboardScore", {Text(id), score});
}
engine::Status BrixaAndroidBridge::LoadAchievements() { return Call("loadAchievements"); }

// The parameters from here on are unnamed because they are not used: the failure is returned at
// once, whatever InitPlugIn did before.
engine::Status BrixaAndroidBridge::DisplayGameCenterLeaderboard(const BrixaText&, TimeScopeType) {
    return NotImplemented("DisplayGameCenterLeaderboard");
}
engine::Status BrixaAndroidBridge::SubmitGameCenterLeaderboardScore(const BrixaText&, int64_t) {
    return NotImplemented("SubmitGameCenterLeaderboardScore");
}
engine::Status BrixaAndroidBridge::DisplayGameCenterAchievements() {
    return NotImplemented("DisplayGameCenterAchievements");
}
engine::Status BrixaAndroidBridge::SetGameCenterAchievementPercentage(const BrixaText&, float) {
    return NotImplemented("SetGameCenterAchievementPercentage");
}
engine::Status BrixaAndroidBridge::ResetGameCenterAchievements() {
    return NotImplemented("ResetGameCenterAchievements");
}

}  // namespace quor
