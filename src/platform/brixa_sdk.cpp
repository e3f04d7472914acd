/*
 * Passes platform operations to the IPlugInBride object that BrixaBridge supplies. Operations with
 * a callback go through Answered, or through WithPartner when a login provider must first become a
 * partner code; both put the callback into the scene's BrixaCallbackHost before they call the
 * bridge. Operations without a callback leave the host alone. The first step that fails ends the
 * operation and its error goes back to the caller. The returned status covers only this path, not
 * the result that a callback receives. The functions here keep no state of their own between
 * calls.
 */
#include "platform/brixa_sdk.h"

#include "core/game_world.h"
#include "engine/object.h"
#include "engine/world.h"
#include "platform/brixa_bridge.h"
#include "platform/brixa_callback_host.h"
#include "platform/brixa_const_extension.h"
#include "platform/brixa_json_result.h"

namespace quor {

namespace {

using Status = engine::Status;
using Slot = BrixaCallbackHost::Slot;
using PlainSlot = BrixaCallbackHost::PlainSlot;
using Call = std::function<Status(IPlugInBride&)>;
using PartnerCall = std::function<Status(IPlugInBride&, const std::string&)>;

// The steps of an answered operation: receiver, slot, bridge, call.
template <class SlotT, class Callback>
Status Answered(SlotT slot, Callback callback, const Call& call) {
    // One template serves both kinds of slot: the callers pair Slot with a ResultCallback and
    // PlainSlot with a PlainCallback. Without a host the operation stops here, before the bridge
    // is asked for, so a missing game world fails every operation that takes a callback.
    auto host = BrixaSDK::GetCallBackObject();
    if (!host) return host.status();
    (*host)->Set(slot, std::move(callback));
    // The callback is already in its slot, so an answer that comes while the call below is still
    // running can find it. A failure from here on returns with the callback still set.
    auto bridge = BrixaBridge::GetInstance();
    if (!bridge) return bridge.status();
    // The first star opens the Expected, the second follows the pointer inside it. The call runs
    // before this function returns and is not stored here, which is why the callers' lambdas can
    // capture their text arguments by reference.
    return call(**bridge);
}

// As Answered, with the provider turned into its partner code after the bridge was obtained.
Status WithPartner(Slot slot, BrixaSDK::ResultCallback callback, LoginProviderType type,
                   const PartnerCall& call) {
    // Same order as in Answered: host, callback, bridge. A missing host is therefore reported
    // before a provider that has no partner code.
    auto host = BrixaSDK::GetCallBackObject();
    if (!host) return host.status();
    (*host)->Set(slot, std::move(callback));
    auto bridge = BrixaBridge::GetInstance();
    if (!bridge) return bridge.status();
    // A provider that cannot be converted ends the operation with the converter's own status, and
    // the bridge operation is not called.
    auto code = BrixaConstExtension::ToPartnerId(type);
    if (!code) return code.status();
    return call(**bridge, *code);
}

// An operation without a callback.
Status Plain(const Call& call) {
    // No host is looked up, so these operations do not depend on the scene object that the ones
    // with a callback need.
    auto bridge = BrixaBridge::GetInstance();
    if (!bridge) return bridge.status();
    return call(**bridge);
}

// The compiler cannot deduce T from a lambda, because the parameter is a std::function. Callers
// therefore name it, as in Returning<bool>.
template <class T>
engine::Expected<T> Returning(const std::function<engine::Expected<T>(IPlugInBride&)>& call) {
    auto bridge = BrixaBridge::GetInstance();
    // The bridge's error is carried over into an Expected of the caller's type, since the two hold
    // different values.
    if (!bridge) return engine::Expected<T>::Fail(bridge.error());
    return call(**bridge);
}

// Takes a pointer to a member getter without arguments, so each text query needs only the getter's
// name. A getter with parameters, such as GetPolicyUrl, does not fit this signature.
engine::Expected<std::string> Text(engine::Expected<std::string> (IPlugInBride::*getter)()) {
    auto bridge = BrixaBridge::GetInstance();
    if (!bridge) return engine::Expected<std::string>::Fail(bridge.error());
    // The outer parentheses are needed: a call binds tighter than .*, so without them the compiler
    // would try to call getter itself.
    return ((**bridge).*getter)();
}

}  // namespace

engine::Expected<BrixaCallbackHost*> BrixaSDK::GetCallBackObject() {
    // World, object and component are looked up anew on each call and nothing is cached, so the
    // host comes from the world that exists at that moment. Each missing stage has its own error
    // text, which tells a missing world from a badly set up scene.
    engine::World* world = GameWorld::Get();
    if (!world) return engine::Expected<BrixaCallbackHost*>::Fail("no game world for BrixaCallbackHost");
    // The lookup goes by name alone, so a receiver on an object with another name is not found.
    engine::Object* obj = world->Find(BrixaCallbackHost::kObjectName);
    if (!obj) return engine::Expected<BrixaCallbackHost*>::Fail("no scene object named BrixaCallbackHost");
    auto* host = obj->GetComponent<BrixaCallbackHost>();
    if (!host) return engine::Expected<BrixaCallbackHost*>::Fail("BrixaCallbackHost has no receiver");
    return host;
}

// --- account and login ---

Status BrixaSDK::Initialize(const BrixaText& text, ResultCallback cb) {
    // Capturing text by reference is enough, because Answered runs the lambda before Initialize
    // returns.
    return Answered(Slot::CallBackInitilize, std::move(cb),
                    [&](IPlugInBride& b) { return b.Initialize(text); });
}
Status BrixaSDK::PersistLogin(ResultCallback cb) {
    return Answered(Slot::CallBackPersistLogin, std::move(cb),
                    [](IPlugInBride& b) { return b.PersistLogin(); });
}
Status BrixaSDK::Login(LoginProviderType type, ResultCallback cb) {
    // The lambda receives the partner code, not the enum value; WithPartner has converted it by
    // then.
    return WithPartner(Slot::CallBackLogin, std::move(cb), type,
                       [](IPlugInBride& b, const std::string& code) { return b.Login(code); });
}
Status BrixaSDK::Logout(int32_t no, ResultCallback cb) {
    return Answered(Slot::CallBackLogout, std::move(cb), [no](IPlugInBride& b) { return b.Logout(no); });
}
Status BrixaSDK::Logout(int32_t no, LoginProviderType type, ResultCallback cb) {
    // This overload has a slot of its own, CallBackLogoutType, so its callback is kept apart from
    // that of the logout without a provider.
    return WithPartner(Slot::CallBackLogoutType, std::move(cb), type,
                       [no](IPlugInBride& b, const std::string& code) { return b.Logout(no, code); });
}
Status BrixaSDK::GetAccountInfo(int32_t no, ResultCallback cb) {
    return Answered(Slot::CallBackGetAccountInfo, std::move(cb),
                    [no](IPlugInBride& b) { return b.GetAccountInfo(no); });
}
Status BrixaSDK::Disconnect(int32_t no, ResultCallback cb) {
    return Answered(Slot::CallBackDisconnect, std::move(cb),
                    [no](IPlugInBride& b) { return b.Disconnect(no); });
}
Status BrixaSDK::ChangePartner(LoginProviderType type, ResultCallback cb) {
    return WithPartner(Slot::CallBackChangePartner, std::move(cb), type,
                       [](IPlugInBride& b, const std::string& code) { return b.ChangePartner(code); });
}
Status BrixaSDK::AddPartner(LoginProviderType type, ResultCallback cb) {
    return WithPartner(Slot::CallBackAddPartner, std::move(cb), type,
                       [](IPlugInBride& b, const std::string& code) { return b.AddPartner(code); });
}
Status BrixaSDK::OverwritePartner(ResultCallback cb) {
    return Answered(Slot::CallBackOverwritePartner, std::move(cb),
                    [](IPlugInBride& b) { return b.OverwritePartner(); });
}
Status BrixaSDK::LoadPartner(int32_t no, ResultCallback cb) {
    return Answered(Slot::CallBackLoadPartner, std::move(cb),
                    [no](IPlugInBride& b) { return b.LoadPartner(no); });
}
Status BrixaSDK::CancelPartner(ResultCallback cb) {
    return Answered(Slot::CallBackCancelPartner, std::move(cb),
                    [](IPlugInBride& b) { return b.CancelPartner(); });
}
Status BrixaSDK::RegisterGameCenterUserStatusChangeHandler(ResultCallback cb) {
    return Answered(Slot::CallBackGameCenterUserStatusChange, std::move(cb),
                    [](IPlugInBride& b) { return b.RegisterGameCenterUserStatusChangeHandler(); });
}
engine::Expected<LoginProviderType> BrixaSDK::GetLastLoginProvider() {
    // The answer comes back directly, so no callback host is involved. A getter error is passed on
    // unchanged, and only a text that was really obtained reaches the parser, whose own result is
    // then returned.
    auto text = Text(&IPlugInBride::GetLastLoginProvider);
    if (!text) return engine::Expected<LoginProviderType>::Fail(text.error());
    return BrixaConstExtension::ParseLoginProviderType(*text);
}

// --- push ---

Status BrixaSDK::RegistDevice(ResultCallback cb) {
    return Answered(Slot::CallBackRegistDevice, std::move(cb),
                    [](IPlugInBride& b) { return b.RegistDevice(); });
}
Status BrixaSDK::DeleteDevice(ResultCallback cb) {
    return Answered(Slot::CallBackDeleteDevice, std::move(cb),
                    [](IPlugInBride& b) { return b.DeleteDevice(); });
}
Status BrixaSDK::RegistTag(const BrixaText& tag, ResultCallback cb) {
    // The tag is captured by reference and must stay alive only until Answered returns.
    return Answered(Slot::CallBackRegistTag, std::move(cb),
                    [&](IPlugInBride& b) { return b.RegistTag(tag); });
}
Status BrixaSDK::DeleteTag(const BrixaText& tag, ResultCallback cb) {
    return Answered(Slot::CallBackDeleteTag, std::move(cb),
                    [&](IPlugInBride& b) { return b.DeleteTag(tag); });
}
Status BrixaSDK::SetPushNotification(bool push, bool game, bool night, bool custom, ResultCallback cb) {
    // The four flags are all bool, so the compiler would not notice a swapped pair. Keep the order
    // push, game, night, custom here and in the bridge call.
    return Answered(Slot::CallBackSetPushNotification, std::move(cb),
                    [=](IPlugInBride& b) { return b.SetPushNotification(push, game, night, custom); });
}
Status BrixaSDK::UpdatePushNotification(const BrixaText& key, ResultCallback cb) {
    return Answered(Slot::CallBackUpdatePushNotification, std::move(cb),
                    [&](IPlugInBride& b) { return b.UpdatePushNotification(key); });
}
Status BrixaSDK::GetPushNotification(const BrixaText& key, ResultCallback cb) {
    return Answered(Slot::CallBackGetPushNotification, std::move(cb),
                    [&](IPlugInBride& b) { return b.GetPushNotification(key); });
}
Status BrixaSDK::SetLocalPushNotification(const BrixaText& id, const BrixaText& title,
                                          const BrixaText& content, int32_t after, const BrixaText& sound,
                                          ResultCallback cb) {
    // Three of the four texts stand next to each other and share one type, so a mix-up of id,
    // title and content would still compile. The delay argument is handed on as given, without a
    // range check here.
    return Answered(Slot::CallBackSetLocalPushNotification, std::move(cb), [&](IPlugInBride& b) {
        return b.SetLocalPushNotification(id, title, content, after, sound);
    });
}
Status BrixaSDK::CancelLocalPushNotification(const BrixaText& id, ResultCallback cb) {
    return Answered(Slot::CallBackCancelLocalPushNotification, std::move(cb),
                    [&](IPlugInBride& b) { return b.CancelLocalPushNotification(id); });
}
Status BrixaSDK::LocalPushIDList(ResultCallback cb) {
    return Answered(Slot::CallBackLocalPushIDList, std::move(cb),
                    [](IPlugInBride& b) { return b.LocalPushIDList(); });
}

// --- contents ---

Status BrixaSDK::ShowCoupon(int32_t nonce, ResultCallback cb) {
    // The nonce is copied into the lambda. The overload below also passes properties and uses
    // another slot, so the two forms do not share a callback.
    return Answered(Slot::CallBackShowCoupon, std::move(cb),
                    [=](IPlugInBride& b) { return b.ShowCoupon(nonce); });
}
Status BrixaSDK::ShowCoupon(int32_t nonce, const BrixaText& props, ResultCallback cb) {
    return Answered(Slot::CallBackShowCouponProperty, std::move(cb),
                    [&](IPlugInBride& b) { return b.ShowCoupon(nonce, props); });
}
Status BrixaSDK::ShowNotice(PlainCallback cb) {
    // The plain form passes false and the form with a result passes true. Flag and slot belong
    // together: a change to one of them must be matched in the other, or the callback would sit in
    // a slot that does not fit the request. The same pairing holds for the event, CS, FAQ, banner
    // and post box calls below.
    return Answered(PlainSlot::CallBackShowNotice, std::move(cb),
                    [](IPlugInBride& b) { return b.ShowNotice(false); });
}
Status BrixaSDK::ShowNotice(ResultCallback cb) {
    return Answered(Slot::CallBackShowNoticeWithResult, std::move(cb),
                    [](IPlugInBride& b) { return b.ShowNotice(true); });
}
Status BrixaSDK::ShowEventWithOpenOptions(bool always, bool today, PlainCallback cb) {
    // The third argument is the result flag described at ShowNotice; the first two are the
    // caller's own options, passed in the same order.
    return Answered(PlainSlot::CallBackShowEvent, std::move(cb),
                    [=](IPlugInBride& b) { return b.ShowEventWithOpenOptions(always, today, false); });
}
Status BrixaSDK::ShowEventWithOpenOptions(bool always, bool today, ResultCallback cb) {
    // Same options as the plain form, but with the result flag true and the slot for a
    // ResultCallback.
    return Answered(Slot::CallBackShowEventWithResult, std::move(cb),
                    [=](IPlugInBride& b) { return b.ShowEventWithOpenOptions(always, today, true); });
}
Status BrixaSDK::ShowCS(PlainCallback cb) {
    return Answered(PlainSlot::CallBackShowCS, std::move(cb),
                    [](IPlugInBride& b) { return b.ShowCS(false); });
}
Status BrixaSDK::ShowCS(ResultCallback cb) {
    return Answered(Slot::CallBackShowCSWithResult, std::move(cb),
                    [](IPlugInBride& b) { return b.ShowCS(true); });
}
Status BrixaSDK::ShowFAQ(PlainCallback cb) {
    return Answered(PlainSlot::CallBackShowFAQ, std::move(cb),
                    [](IPlugInBride& b) { return b.ShowFAQ(false); });
}
Status BrixaSDK::ShowFAQ(ResultCallback cb) {
    return Answered(Slot::CallBackShowFAQWithResult, std::move(cb),
                    [](IPlugInBride& b) { return b.ShowFAQ(true); });
}
Status BrixaSDK::ShowBanner(PlainCallback cb) {
    return Answered(PlainSlot::CallBackShowBanner, std::move(cb),
                    [](IPlugInBride& b) { return b.ShowBanner(false); });
}
Status BrixaSDK::ShowBanner(ResultCallback cb) {
    return Answered(Slot::CallBackShowBannerWithResult, std::move(cb),
                    [](IPlugInBride& b) { return b.ShowBanner(true); });
}
Status BrixaSDK::ShowPostBox(PlainCallback cb) {
    return Answered(PlainSlot::CallBackShowPostBox, std::move(cb),
                    [](IPlugInBride& b) { return b.ShowPostBox(false); });
}
Status BrixaSDK::ShowPostBox(ResultCallback cb) {
    return Answered(Slot::CallBackShowPostBoxWithResult, std::move(cb),
                    [](IPlugInBride& b) { return b.ShowPostBox(true); });
}
Status BrixaSDK::ShowCommunity(const BrixaText& props, ResultCallback cb) {
    // The properties go to the bridge as received; nothing here checks or parses them.
    return Answered(Slot::CallBackShowCommunity, std::move(cb),
                    [&](IPlugInBride& b) { return b.ShowCommunity(props); });
}
Status BrixaSDK::ShowOverlayCommunity(const BrixaText& props, ResultCallback cb) {
    return Answered(Slot::CallBackShowOverlayCommunity, std::move(cb),
                    [&](IPlugInBride& b) { return b.ShowOverlayCommunity(props); });
}
Status BrixaSDK::ShowWebView(const BrixaText& id, const BrixaText& props, ResultCallback cb) {
    return Answered(Slot::CallBackShowWebView, std::move(cb),
                    [&](IPlugInBride& b) { return b.ShowWebView(id, props); });
}
Status BrixaSDK::RegisterDeepLinkHandler(ResultCallback cb) {
    // Registration takes the same path as a single request: the handler is put into its slot
    // first, then the bridge is told to register.
    return Answered(Slot::CallBackDeepLink, std::move(cb),
                    [](IPlugInBride& b) { return b.RegisterDeepLinkHandler(); });
}
Status BrixaSDK::CheckMaintenanceInfo(ResultCallback cb) {
    return Answered(Slot::CallBackCheckMaintenance, std::move(cb),
                    [](IPlugInBride& b) { return b.CheckMaintenanceInfo(); });
}
engine::Expected<nlohmann::ordered_json> BrixaSDK::GetPolicyUrl(const BrixaText& lang) {
    using R = engine::Expected<nlohmann::ordered_json>;
    // The links come back directly as text, so the bridge is used without a callback. Three things
    // can fail in turn: obtaining the bridge, the query itself, and reading its text as JSON.
    auto bridge = BrixaBridge::GetInstance();
    if (!bridge) return R::Fail(bridge.error());
    auto text = (*bridge)->GetPolicyUrl(lang);
    if (!text) return R::Fail(text.error());
    // With exceptions switched off, a syntax error gives a discarded value, which the next line
    // turns into an ordinary failure.
    auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
    // Valid JSON is not enough: "[]" parses but is refused, while "{}" is accepted. A caller that
    // gets a value can therefore look up members, but must still expect each link to be absent.
    if (parsed.is_discarded() || !parsed.is_object())
        return R::Fail("the policy links are not a JSON object");
    return parsed;
}
Status BrixaSDK::WriteGameLog(const BrixaText& content, const BrixaText& primary,
                              const BrixaText& secondary) {
    // There is no callback, so the bridge's status is all that the caller learns about the log
    // entry.
    return Plain([&](IPlugInBride& b) { return b.WriteGameLog(content, primary, secondary); });
}
Status BrixaSDK::UploadBinary(const BrixaText& name, const BrixaText& data, ResultCallback cb) {
    // The data is captured by reference, so no copy of a possibly large content is made in this
    // function.
    return Answered(Slot::CallBackUploadBinary, std::move(cb),
                    [&](IPlugInBride& b) { return b.UploadBinary(name, data); });
}

// --- device, play-game services, game center ---

engine::Expected<std::string> BrixaSDK::GetUUID() { return Text(&IPlugInBride::GetUUID); }
// These getters differ only in the member function they name; a failed bridge and a failed getter
// both arrive as the error of the returned Expected.
engine::Expected<std::string> BrixaSDK::GetADID() { return Text(&IPlugInBride::GetADID); }
engine::Expected<std::string> BrixaSDK::GetCountryCode() { return Text(&IPlugInBride::GetCountryCode); }
engine::Expected<std::string> BrixaSDK::GetLanguageCode() { return Text(&IPlugInBride::GetLanguageCode); }
Status BrixaSDK::ConnectPlayGameService(ResultCallback cb) {
    return Answered(Slot::CallBackConnectPlayGameService, std::move(cb),
                    [](IPlugInBride& b) { return b.ConnectPlayGameService(); });
}
Status BrixaSDK::DisconnectPlayGameService(ResultCallback cb) {
    return Answered(Slot::CallBackDisconnectPlayGameService, std::move(cb),
                    [](IPlugInBride& b) { return b.DisconnectPlayGameService(); });
}
engine::Expected<bool> BrixaSDK::IsConnectedPlayGameService() {
    // An Expected that holds false means "not connected", while a failed one means that the
    // question could not be answered. Callers must test the Expected before they read the bool.
    return Returning<bool>([](IPlugInBride& b) { return b.IsConnectedPlayGameService(); });
}
engine::Expected<GetPlayGameServiceType> BrixaSDK::GetPlayGameService() {
    // The bridge reports a plain integer, which is fetched first and converted afterwards, so a
    // failed query never reaches the parser.
    auto v = Returning<int32_t>([](IPlugInBride& b) { return b.GetPlayGameService(); });
    if (!v) return engine::Expected<GetPlayGameServiceType>::Fail(v.error());
    // The parser decides what becomes of a number that matches no enum value; its result is
    // returned as it is.
    return BrixaConstExtension::ParseGetPlayGameServiceType(*v);
}
Status BrixaSDK::DisplayLeaderboard(const BrixaText& id) {
    // This and the next four operations go through Plain, so they work without a callback host and
    // return only the bridge's status.
    return Plain([&](IPlugInBride& b) { return b.DisplayLeaderboard(id); });
}
Status BrixaSDK::DisplayAchievements() {
    return Plain([](IPlugInBride& b) { return b.DisplayAchievements(); });
}
Status BrixaSDK::UnlockAchievement(const BrixaText& id) {
    return Plain([&](IPlugInBride& b) { return b.UnlockAchievement(id); });
}
Status BrixaSDK::IncrementAchievement(const BrixaText& id, int32_t steps) {
    return Plain([&](IPlugInBride& b) { return b.IncrementAchievement(id, steps); });
}
Status BrixaSDK::SubmitLeaderboardScore(const BrixaText& id, int64_t score) {
    // The score stays 64 bits wide all the way to the bridge; a narrower type on the way would cut
    // large scores.
    return Plain([&](IPlugInBride& b) { return b.SubmitLeaderboardScore(id, score); });
}
Status BrixaSDK::LoadAchievements(ResultCallback cb) {
    return Answered(Slot::CallBackLoadAchievements, std::move(cb),
                    [](IPlugInBride& b) { return b.LoadAchievements(); });
}
Status BrixaSDK::DisplayGameCenterLeaderboard(const BrixaText& id, TimeScopeType scope, ResultCallback cb) {
    // Unlike a login provider, the scope is handed over as the enum value, so Answered is enough
    // and no conversion can fail.
    return Answered(Slot::CallBackDisplayGameCenterLeaderboard, std::move(cb),
                    [&](IPlugInBride& b) { return b.DisplayGameCenterLeaderboard(id, scope); });
}
Status BrixaSDK::SubmitGameCenterLeaderboardScore(const BrixaText& id, int64_t score, ResultCallback cb) {
    return Answered(Slot::CallBackSubmitGameCenterLeaderboardScore, std::move(cb),
                    [&](IPlugInBride& b) { return b.SubmitGameCenterLeaderboardScore(id, score); });
}
Status BrixaSDK::DisplayGameCenterAchievements(ResultCallback cb) {
    return Answered(Slot::CallBackDisplayGameCenterAchievements, std::move(cb),
                    [](IPlugInBride& b) { return b.DisplayGameCenterAchievements(); });
}
Status BrixaSDK::SetGameCenterAchievementPercentage(const BrixaText& id, float percent, ResultCallback cb) {
    // The percentage is passed on unchanged; no range is enforced at this point.
    return Answered(Slot::CallBackSetGameCenterAchievementPercentage, std::move(cb),
                    [&](IPlugInBride& b) { return b.SetGameCenterAchievementPercentage(id, percent); });
}
Status BrixaSDK::ResetGameCenterAchievements(ResultCallback cb) {
    // The bridge call takes no id, so the request cannot be limited to a single achievement.
    return Answered(Slot::CallBackResetGameCenterAchievements, std::move(cb),
                    [](IPlugInBride& b) { return b.ResetGameCenterAchievements(); });
}

}  // namespace quor
