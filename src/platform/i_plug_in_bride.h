/*
 * Declares the abstract calls through which the facade BrixaSDK reaches the native side. No call
 * takes a callback: the facade keeps one per operation and must store it before calling, because
 * the editor substitute answers before the call returns. Methods returning Status only tell
 * whether the call went out, and a result, where the operation has one, comes through the
 * receiver. Methods returning Expected hand their value back directly.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/expected.h"
#include "platform/brixa_const.h"

namespace quor {

// A text argument that may be missing.
using BrixaText = std::optional<std::string>;

// The plug-in bridge between the facade and the platform SDK's native side. Calls return at once;
// the answers arrive later through the receiver "BrixaCallbackHost" (the editor substitute
// answers inside the call). An error means the call did not reach the native side.
class IPlugInBride {
public:
    using Status = engine::Status;
    template <class T>
    using Expected = engine::Expected<T>;

    // Virtual, so that an implementation can be destroyed through a pointer to this interface.
    virtual ~IPlugInBride() = default;

    virtual Status InitPlugIn() = 0;
    // The sample passes a JSON object here that holds the client secret, so the text needs masking
    // before it is logged.
    virtual Status Initialize(const BrixaText& configJsonText) = 0;
    virtual Status RegistDevice() = 0;
    virtual Status DeleteDevice() = 0;
    virtual Status RegistTag(const BrixaText& tag) = 0;
    virtual Status DeleteTag(const BrixaText& tag) = 0;
    // Four flags of the same type in a row: the compiler does not notice two swapped ones, so the
    // order must match the facade's.
    virtual Status SetPushNotification(bool pushAllow, bool gamePushAllow, bool nightPushAllow,
                                       bool customPushAllow) = 0;
    virtual Status UpdatePushNotification(const BrixaText& identityKey) = 0;
    virtual Status GetPushNotification(const BrixaText& identityKey) = 0;
    virtual Status SetLocalPushNotification(const BrixaText& pushID, const BrixaText& title,
                                            const BrixaText& content, int32_t fireAfterSeconds,
                                            const BrixaText& soundName) = 0;
    virtual Status CancelLocalPushNotification(const BrixaText& pushID) = 0;
    virtual Status LocalPushIDList() = 0;

    virtual Status PersistLogin() = 0;
    // Providers travel as text from here on. The facade takes a LoginProviderType and rejects an
    // invalid one itself, so such a call does not get this far.
    virtual Status Login(const BrixaText& partnerCode) = 0;
    virtual Status Logout(int32_t gameAccountNo) = 0;
    // The sample uses this form to log out one provider, the newest added partner if there is one,
    // and the form without a code to end the whole login.
    virtual Status Logout(int32_t gameAccountNo, const BrixaText& partnerCode) = 0;
    virtual Status GetAccountInfo(int32_t gameAccountNo) = 0;
    virtual Status Disconnect(int32_t gameAccountNo) = 0;
    virtual Status ChangePartner(const BrixaText& partnerCodeName) = 0;
    virtual Status AddPartner(const BrixaText& partnerCodeName) = 0;
    virtual Status OverwritePartner() = 0;
    // The sample passes the account number that the answer to AddPartner carried, not the one
    // currently logged in.
    virtual Status LoadPartner(int32_t gameAccountNo) = 0;
    virtual Status CancelPartner() = 0;
    virtual Status RegisterGameCenterUserStatusChangeHandler() = 0;

    virtual Status ShowCoupon(int32_t nonce) = 0;
    virtual Status ShowCoupon(int32_t nonce, const BrixaText& propertyJsonText) = 0;
    // withResult is false for the facade's plain form, whose callback takes no argument, and true
    // for the form whose callback receives a result. The same holds for the other methods with
    // this flag.
    virtual Status ShowNotice(bool withResult) = 0;
    virtual Status ShowEventWithOpenOptions(bool showAlwaysCheckBox, bool showTodayCheckBox,
                                            bool withResult) = 0;
    virtual Status ShowCS(bool withResult) = 0;
    virtual Status ShowFAQ(bool withResult) = 0;
    virtual Status ShowBanner(bool withResult) = 0;
    virtual Status ShowPostBox(bool withResult) = 0;
    virtual Status ShowCommunity(const BrixaText& propertyJsonText) = 0;
    virtual Status ShowOverlayCommunity(const BrixaText& propertyJsonText) = 0;
    virtual Status ShowWebView(const BrixaText& resourceId, const BrixaText& propertyJsonText) = 0;
    virtual Status RegisterDeepLinkHandler() = 0;
    virtual Status CheckMaintenanceInfo() = 0;
    // The facade returns the links as a JSON object, while the bridge delivers them as text.
    virtual Expected<std::string> GetPolicyUrl(const BrixaText& languageCode) = 0;
    virtual Status WriteGameLog(const BrixaText& content, const BrixaText& primaryCode,
                                const BrixaText& seconaryCode) = 0;
    virtual Status UploadBinary(const BrixaText& fileName, const BrixaText& base64Binary) = 0;

    // From here to GetModelName the answer is the return value itself, not a message to the
    // receiver.
    virtual Expected<std::string> GetSDKVersion() = 0;
    virtual Expected<std::string> GetAppVersion() = 0;
    virtual Expected<std::string> GetOSType() = 0;
    virtual Expected<std::string> GetOSVersion() = 0;
    virtual Expected<std::string> GetUUID() = 0;
    virtual Expected<std::string> GetADID() = 0;
    virtual Expected<std::string> GetCountryCode() = 0;
    virtual Expected<std::string> GetLanguageCode() = 0;
    virtual Expected<std::string> GetTimezone() = 0;
    virtual Expected<std::string> GetLocalTime() = 0;
    virtual Expected<std::string> GetClientIP() = 0;
    virtual Expected<std::string> GetDeviceToken() = 0;
    // Text here; the facade turns it into a LoginProviderType.
    virtual Expected<std::string> GetLastLoginProvider() = 0;
    virtual Expected<std::string> GetModelName() = 0;

    virtual Status ConnectPlayGameService() = 0;
    virtual Status DisconnectPlayGameService() = 0;
    virtual Expected<bool> IsConnectedPlayGameService() = 0;
    // A plain number here; the facade gives it out as a GetPlayGameServiceType.
    virtual Expected<int32_t> GetPlayGameService() = 0;
    // The facade takes no callback for this call and the four after it, so its callers learn only
    // whether the call went out; LoadAchievements does have an answer.
    virtual Status DisplayLeaderboard(const BrixaText& leaderboardId) = 0;
    virtual Status DisplayAchievements() = 0;
    virtual Status UnlockAchievement(const BrixaText& achievementId) = 0;
    virtual Status IncrementAchievement(const BrixaText& achievementId, int32_t numSteps) = 0;
    virtual Status SubmitLeaderboardScore(const BrixaText& leaderboardId, int64_t score) = 0;
    virtual Status LoadAchievements() = 0;

    // Unlike most of the play-game calls above, the game center calls each have a callback in the
    // facade.
    virtual Status DisplayGameCenterLeaderboard(const BrixaText& leaderboardID, TimeScopeType scope) = 0;
    virtual Status SubmitGameCenterLeaderboardScore(const BrixaText& leaderboardID, int64_t score) = 0;
    virtual Status DisplayGameCenterAchievements() = 0;
    virtual Status SetGameCenterAchievementPercentage(const BrixaText& achievementID, float percent) = 0;
    virtual Status ResetGameCenterAchievements() = 0;
};

}  // namespace quor
