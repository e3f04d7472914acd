#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/expected.h"
#include "platform/brixa_const.h"
#include "platform/i_plug_in_bride.h"

namespace quor {

class BrixaCallbackHost;
class BrixaJSONResult;

// The static facade of the platform SDK. An answered operation stores its callback in the
// operation's slot of the receiver "BrixaCallbackHost" (replacing the one there), then calls the
// bridge; the answer reaches the callback later, on the main thread (inside the call with the
// editor substitute). A second call before the answer replaces the first callback.
//
// An error means the call did not go out: no receiver in the scene (nothing is stored), an
// invalid login provider ("Invalid LoginProviderType", after the callback was stored), or an
// error of the bridge. The callback is not called for it.
class BrixaSDK {
public:
    using ResultCallback = std::function<void(const BrixaJSONResult&)>;
    using PlainCallback = std::function<void()>;
    using Status = engine::Status;

    // The receiver of the game world's scene, looked up by name on every call.
    static engine::Expected<BrixaCallbackHost*> GetCallBackObject();

    // --- account and login ---
    static Status Initialize(const BrixaText& jsonConfigText, ResultCallback callback);
    static Status PersistLogin(ResultCallback callback);
    static Status Login(LoginProviderType loginProviderType, ResultCallback callback);
    static Status Logout(int32_t gameAccountNo, ResultCallback callback);
    static Status Logout(int32_t gameAccountNo, LoginProviderType loginProviderType, ResultCallback callback);
    static Status GetAccountInfo(int32_t gameAccountNo, ResultCallback callback);
    static Status Disconnect(int32_t gameAccountNo, ResultCallback callback);
    static Status ChangePartner(LoginProviderType loginProviderType, ResultCallback callback);
    static Status AddPartner(LoginProviderType loginProviderType, ResultCallback callback);
    static Status OverwritePartner(ResultCallback callback);
    static Status LoadPartner(int32_t gameAccountNo, ResultCallback callback);
    static Status CancelPartner(ResultCallback callback);
    static Status RegisterGameCenterUserStatusChangeHandler(ResultCallback callback);
    static engine::Expected<LoginProviderType> GetLastLoginProvider();

    // --- push ---
    static Status RegistDevice(ResultCallback callback);
    static Status DeleteDevice(ResultCallback callback);
    static Status RegistTag(const BrixaText& tag, ResultCallback callback);
    static Status DeleteTag(const BrixaText& tag, ResultCallback callback);
    static Status SetPushNotification(bool pushAllow, bool gamePushAllow, bool nightPushAllow,
                                      bool customPushAllow, ResultCallback callback);
    static Status UpdatePushNotification(const BrixaText& identityKey, ResultCallback callback);
    static Status GetPushNotification(const BrixaText& identityKey, ResultCallback callback);
    static Status SetLocalPushNotification(const BrixaText& pushID, const BrixaText& title,
                                           const BrixaText& content, int32_t fireAfterSeconds,
                                           const BrixaText& soundName, ResultCallback callback);
    static Status CancelLocalPushNotification(const BrixaText& pushID, ResultCallback callback);
    static Status LocalPushIDList(ResultCallback callback);

    // --- contents, maintenance, policy, log and upload ---
    static Status ShowCoupon(int32_t nonce, ResultCallback callback);
    static Status ShowCoupon(int32_t nonce, const BrixaText& propertyJsonText, ResultCallback callback);
    // The plain forms ask for no result: their callback takes no argument.
    static Status ShowNotice(PlainCallback callback);
    static Status ShowNotice(ResultCallback callback);
    static Status ShowEventWithOpenOptions(bool showAlwaysCheckBox, bool showTodayCheckBox,
                                           PlainCallback callback);
    static Status ShowEventWithOpenOptions(bool showAlwaysCheckBox, bool showTodayCheckBox,
                                           ResultCallback callback);
    static Status ShowCS(PlainCallback callback);
    static Status ShowCS(ResultCallback callback);
    static Status ShowFAQ(PlainCallback callback);
    static Status ShowFAQ(ResultCallback callback);
    static Status ShowBanner(PlainCallback callback);
    static Status ShowBanner(ResultCallback callback);
    static Status ShowPostBox(PlainCallback callback);
    static Status ShowPostBox(ResultCallback callback);
    static Status ShowCommunity(const BrixaText& propertyJsonText, ResultCallback callback);
    static Status ShowOverlayCommunity(const BrixaText& propertyJsonText, ResultCallback callback);
    static Status ShowWebView(const BrixaText& resourceId, const BrixaText& propertyJsonText,
                              ResultCallback callback);
    static Status RegisterDeepLinkHandler(ResultCallback callback);
    static Status CheckMaintenanceInfo(ResultCallback callback);
    // The policy links: an object with "servicePolicy" and "privacyPolicy".
    static engine::Expected<nlohmann::ordered_json> GetPolicyUrl(const BrixaText& languageCode);
    static Status WriteGameLog(const BrixaText& content, const BrixaText& primaryCode,
                               const BrixaText& seconaryCode);
    static Status UploadBinary(const BrixaText& uploadFileName, const BrixaText& base64Data,
                               ResultCallback callback);

    // --- device, play-game services and game center ---
    static engine::Expected<std::string> GetUUID();
    static engine::Expected<std::string> GetADID();
    static engine::Expected<std::string> GetCountryCode();
    static engine::Expected<std::string> GetLanguageCode();
    static Status ConnectPlayGameService(ResultCallback callback);
    static Status DisconnectPlayGameService(ResultCallback callback);
    static engine::Expected<bool> IsConnectedPlayGameService();
    static engine::Expected<GetPlayGameServiceType> GetPlayGameService();
    static Status DisplayLeaderboard(const BrixaText& leaderboardId);
    static Status DisplayAchievements();
    static Status UnlockAchievement(const BrixaText& achievementId);
    static Status IncrementAchievement(const BrixaText& achievementId, int32_t numSteps);
    static Status SubmitLeaderboardScore(const BrixaText& leaderboardId, int64_t score);
    static Status LoadAchievements(ResultCallback callback);
    static Status DisplayGameCenterLeaderboard(const BrixaText& leaderboardID, TimeScopeType scope,
                                               ResultCallback callback);
    static Status SubmitGameCenterLeaderboardScore(const BrixaText& leaderboardID, int64_t score,
                                                   ResultCallback callback);
    static Status DisplayGameCenterAchievements(ResultCallback callback);
    static Status SetGameCenterAchievementPercentage(const BrixaText& achievementID, float percent,
                                                     ResultCallback callback);
    static Status ResetGameCenterAchievements(ResultCallback callback);
};

}  // namespace quor
