#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {
class World;
class Object;
}  // namespace engine

namespace quor {

class BrixaJSONResult;

// The scene object that receives every answer of the platform SDK. It holds one pending callback
// per operation; the native side (or the editor substitute) delivers each answer as a JSON text
// to a receive method by name ("ReceivedCallBackLogin"), which hands it, wrapped in a
// BrixaJSONResult, to the operation's callback. A slot keeps its callback until it is replaced.
//
// An answer that is not a JSON object is logged at level 1 (without its text) and handed to the
// callback as an error answer (ResultCode SDK_PARSE_ERROR), so that a caller waiting for it is
// released.
class BrixaCallbackHost : public engine::Component {
public:
    static constexpr const char* kObjectName = "BrixaCallbackHost";

    using ResultCallback = std::function<void(const BrixaJSONResult&)>;
    using PlainCallback = std::function<void()>;

    enum class Slot : std::size_t {
        CallBackInitilize,
        CallBackRegistDevice,
        CallBackUpdateDevice,
        CallBackPersistLogin,
        CallBackLogin,
        CallBackLogout,
        CallBackLogoutType,
        CallBackGetAccountInfo,
        CallBackDisconnect,
        CallBackChangePartner,
        CallBackAddPartner,
        CallBackOverwritePartner,
        CallBackLoadPartner,
        CallBackCancelPartner,
        CallBackGameCenterUserStatusChange,
        CallBackShowCoupon,
        CallBackShowCouponProperty,
        CallBackShowNoticeWithResult,
        CallBackShowEventWithResult,
        CallBackShowCSWithResult,
        CallBackShowFAQWithResult,
        CallBackShowBannerWithResult,
        CallBackShowPostBoxWithResult,
        CallBackShowCommunity,
        CallBackShowOverlayCommunity,
        CallBackShowWebView,
        CallBackDeepLink,
        CallBackCheckMaintenance,
        CallBackUploadBinary,
        CallBackDeleteDevice,
        CallBackRegistTag,
        CallBackDeleteTag,
        CallBackSetPushNotification,
        CallBackUpdatePushNotification,
        CallBackGetPushNotification,
        CallBackSetLocalPushNotification,
        CallBackCancelLocalPushNotification,
        CallBackLocalPushIDList,
        CallBackConnectPlayGameService,
        CallBackDisconnectPlayGameService,
        CallBackLoadAchievements,
        CallBackDisplayGameCenterLeaderboard,
        CallBackSubmitGameCenterLeaderboardScore,
        CallBackDisplayGameCenterAchievements,
        CallBackSetGameCenterAchievementPercentage,
        CallBackResetGameCenterAchievements,
        Count,
    };
    enum class PlainSlot : std::size_t {
        CallBackShowNotice,
        CallBackShowEvent,
        CallBackShowCS,
        CallBackShowFAQ,
        CallBackShowBanner,
        CallBackShowPostBox,
        Count,
    };

    BrixaCallbackHost();

    // Makes the scene object "BrixaCallbackHost" with its receiver in the scene being built.
    static BrixaCallbackHost* Create(engine::World& world, engine::Object* parent = nullptr);

    void Set(Slot slot, ResultCallback callback) { slots_[Index(slot)] = std::move(callback); }
    void Set(PlainSlot slot, PlainCallback callback) { plain_[Index(slot)] = std::move(callback); }
    bool Holds(Slot slot) const { return static_cast<bool>(slots_[Index(slot)]); }
    bool Holds(PlainSlot slot) const { return static_cast<bool>(plain_[Index(slot)]); }

    // Delivers one answer to the receive method of that name; false for a name that is no receive
    // method. The receive methods are also registered as the object's messages (the text as a
    // std::string argument).
    bool Receive(std::string_view receiveMethod, std::string_view text);

    // The receive method names, in slot order.
    static const std::vector<std::string>& ReceiveMethods();

private:
    template <class E>
    static constexpr std::size_t Index(E e) {
        return static_cast<std::size_t>(e);
    }
    void Deliver(Slot slot, std::string_view method, std::string_view text);

    std::array<ResultCallback, static_cast<std::size_t>(Slot::Count)> slots_;
    std::array<PlainCallback, static_cast<std::size_t>(PlainSlot::Count)> plain_;
};

}  // namespace quor
