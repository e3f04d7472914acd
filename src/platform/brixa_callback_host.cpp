/*
 * Routes each answer, named by its receive method, to the callback set for that operation. One
 * static table ties method names to slots; the constructor registers a message handler for every
 * row, and Receive looks the name up in the same table, so messages and direct calls take one
 * path. Deliver then wraps the text in a BrixaJSONResult and runs the callback before returning.
 * Callbacks must be Set before the answer arrives, because an answer that finds an empty slot is
 * dropped, not queued.
 */
#include "platform/brixa_callback_host.h"

#include <optional>
#include <vector>

#include "core/qlog.h"
#include "engine/object.h"
#include "engine/world.h"
#include "platform/brixa_error.h"
#include "platform/brixa_json_result.h"

namespace quor {

namespace {

using Slot = BrixaCallbackHost::Slot;
using PlainSlot = BrixaCallbackHost::PlainSlot;

// One row of the routing table. Without a plain slot even an empty text goes through Deliver; with
// one, the text decides: an empty text for ReceivedCallBackShowNotice runs CallBackShowNotice, a
// JSON text runs CallBackShowNoticeWithResult.
struct Receiver {
    const char* method;
    Slot slot;
    std::optional<PlainSlot> plain;  // show operations: an empty text goes to this slot
};

// Built on first use and constant afterwards. The rows follow the order of the Slot enumeration,
// which ReceiveMethods promises to its callers. A new operation needs an enumerator before Count,
// which sizes the callback array, and a row here, or Receive returns false for its name.
const std::vector<Receiver>& Receivers() {
    static const std::vector<Receiver> table = {
        {"ReceivedCallBackInitialize", Slot::CallBackInitilize, {}},
        {"ReceivedCallBackRegistDevice", Slot::CallBackRegistDevice, {}},
        {"ReceivedCallBackUpdateDevice", Slot::CallBackUpdateDevice, {}},
        {"ReceivedCallBackPersistLogin", Slot::CallBackPersistLogin, {}},
        {"ReceivedCallBackLogin", Slot::CallBackLogin, {}},
        {"ReceivedCallBackLogout", Slot::CallBackLogout, {}},
        {"ReceivedCallBackLogoutType", Slot::CallBackLogoutType, {}},
        {"ReceivedCallBackGetAccountInfo", Slot::CallBackGetAccountInfo, {}},
        {"ReceivedCallBackDisconnect", Slot::CallBackDisconnect, {}},
        {"ReceivedCallBackChangePartner", Slot::CallBackChangePartner, {}},
        {"ReceivedCallBackAddPartner", Slot::CallBackAddPartner, {}},
        {"ReceivedCallBackOverwritePartner", Slot::CallBackOverwritePartner, {}},
        {"ReceivedCallBackLoadPartner", Slot::CallBackLoadPartner, {}},
        {"ReceivedCallBackCancelPartner", Slot::CallBackCancelPartner, {}},
        {"ReceivedCallBackGameCenterUserStatusChange", Slot::CallBackGameCenterUserStatusChange, {}},
        {"ReceivedCallBackShowCoupon", Slot::CallBackShowCoupon, {}},
        {"ReceivedCallBackShowCouponProperty", Slot::CallBackShowCouponProperty, {}},
        {"ReceivedCallBackShowNotice", Slot::CallBackShowNoticeWithResult, PlainSlot::CallBackShowNotice},
        {"ReceivedCallBackShowEvent", Slot::CallBackShowEventWithResult, PlainSlot::CallBackShowEvent},
        {"ReceivedCallBackShowCS", Slot::CallBackShowCSWithResult, PlainSlot::CallBackShowCS},
        {"ReceivedCallBackShowFAQ", Slot::CallBackShowFAQWithResult, PlainSlot::CallBackShowFAQ},
        {"ReceivedCallBackShowBanner", Slot::CallBackShowBannerWithResult, PlainSlot::CallBackShowBanner},
        {"ReceivedCallBackShowPostBox", Slot::CallBackShowPostBoxWithResult, PlainSlot::CallBackShowPostBox},
        {"ReceivedCallBackShowCommunity", Slot::CallBackShowCommunity, {}},
        {"ReceivedCallBackShowOverlayCommunity", Slot::CallBackShowOverlayCommunity, {}},
        {"ReceivedCallBackShowWebView", Slot::CallBackShowWebView, {}},
        {"ReceivedCallBackDeepLink", Slot::CallBackDeepLink, {}},
        {"ReceivedCallBackCheckMaintenance", Slot::CallBackCheckMaintenance, {}},
        {"ReceivedCallBackUploadBinary", Slot::CallBackUploadBinary, {}},
        {"ReceivedCallBackDeleteDevice", Slot::CallBackDeleteDevice, {}},
        {"ReceivedCallBackRegistTag", Slot::CallBackRegistTag, {}},
        {"ReceivedCallBackDeleteTag", Slot::CallBackDeleteTag, {}},
        {"ReceivedCallBackSetPushNotification", Slot::CallBackSetPushNotification, {}},
        {"ReceivedCallBackUpdatePushNotification", Slot::CallBackUpdatePushNotification, {}},
        {"ReceivedCallBackGetPushNotification", Slot::CallBackGetPushNotification, {}},
        {"ReceivedCallBackSetLocalPushNotification", Slot::CallBackSetLocalPushNotification, {}},
        {"ReceivedCallBackCancelLocalPushNotification", Slot::CallBackCancelLocalPushNotification, {}},
        {"ReceivedCallBackLocalPushIDList", Slot::CallBackLocalPushIDList, {}},
        {"ReceivedCallBackConnectPlayGameService", Slot::CallBackConnectPlayGameService, {}},
        {"ReceivedCallBackDisconnectPlayGameService", Slot::CallBackDisconnectPlayGameService, {}},
        {"ReceivedCallBackLoadAchievements", Slot::CallBackLoadAchievements, {}},
        {"ReceivedCallBackDisplayGameCenterLeaderboard", Slot::CallBackDisplayGameCenterLeaderboard, {}},
        {"ReceivedCallBackSubmitGameCenterLeaderboardScore",
         Slot::CallBackSubmitGameCenterLeaderboardScore,
         {}},
        {"ReceivedCallBackDisplayGameCenterAchievements", Slot::CallBackDisplayGameCenterAchievements, {}},
        {"ReceivedCallBackSetGameCenterAchievementPercentage",
         Slot::CallBackSetGameCenterAchievementPercentage,
         {}},
        {"ReceivedCallBackResetGameCenterAchievements", Slot::CallBackResetGameCenterAchievements, {}},
    };
    return table;
}

}  // namespace

BrixaCallbackHost::BrixaCallbackHost() {
    for (const Receiver& r : Receivers()) {
        const std::string method = r.method;
        // The handler captures the name by value because it outlives this loop, and it takes the
        // host from self instead of capturing this.
        OnMessage(method, [method](engine::Component& self, const engine::MessageArg& arg) {
            auto& host = static_cast<BrixaCallbackHost&>(self);
            // The argument may be a std::string or a C string. A null pointer or any other type
            // counts as an empty text, which for the show operations selects the plain slot.
            if (const auto* text = std::any_cast<std::string>(&arg))
                host.Receive(method, *text);
            else if (const auto* ctext = std::any_cast<const char*>(&arg))
                host.Receive(method, *ctext ? std::string_view(*ctext) : std::string_view());
            else
                host.Receive(method, {});
        });
    }
}

BrixaCallbackHost* BrixaCallbackHost::Create(engine::World& world, engine::Object* parent) {
    return world.CreateObject(kObjectName, parent)->AddComponent<BrixaCallbackHost>();
}

// Derived from the table, so a new row appears here without further change.
const std::vector<std::string>& BrixaCallbackHost::ReceiveMethods() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Receiver& r : Receivers()) out.emplace_back(r.method);
        return out;
    }();
    return names;
}

// True means that the name is known, not that a callback ran: an empty slot also gives true.
bool BrixaCallbackHost::Receive(std::string_view receiveMethod, std::string_view text) {
    for (const Receiver& r : Receivers()) {
        if (receiveMethod != r.method) continue;
        if (r.plain && text.empty()) {
            // Copied first: the callback may replace its own slot.
            PlainCallback cb = plain_[Index(*r.plain)];
            if (cb) cb();
            return true;
        }
        Deliver(r.slot, receiveMethod, text);
        return true;
    }
    return false;
}

void BrixaCallbackHost::Deliver(Slot slot, std::string_view method, std::string_view text) {
    BrixaJSONResult result(text);
    // Valid JSON is not enough: an array such as [1] parses but has no named members to read, so
    // it is replaced by the error answer as well.
    if (result.ParseFailed() || !result.GetJSONObject().is_object()) {
        // The text itself is not written: it may carry a token.
        QLOG(Level1, "BrixaCallbackHost: malformed answer to {} ({} characters), delivered as an error",
             method, text.size());
        result = BrixaJSONResult::Error(BrixaError::SDK_PARSE_ERROR, "malformed answer");
    }
    // Running the slot's own function object would let a callback that Sets its successor destroy
    // the function it is still executing.
    ResultCallback cb = slots_[Index(slot)];
    // Checked only after parsing, so a malformed answer is logged even when nobody waits for it.
    if (!cb) {
        QLOG(Level3, "BrixaCallbackHost: no callback waits for {}", method);
        return;
    }
    cb(result);
}

}  // namespace quor
