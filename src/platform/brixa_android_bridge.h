/*
 * Declares the Android implementation of the plug-in interface. The objects hold no state of their
 * own: the operations are thin wrappers over three private static helpers, and the handle those
 * depend on belongs to the process, so all instances share it. InitPlugIn comes before any
 * operation that reaches the native class. A Status tells whether the call went through, while an
 * Expected also carries the value the native method returned.
 */
#pragma once

#include "engine/native_class.h"
#include "platform/i_plug_in_bride.h"

namespace quor {

// The bridge of a device: every operation is one static call on the platform SDK's native class,
// named like the operation with its first letter in lower case, with the arguments as native
// values. The handle to the class is made once per process by InitPlugIn.
class BrixaAndroidBridge : public IPlugInBride {
public:
    // The native class of the platform SDK.
    static constexpr const char* kNativeClassName = "com.brixa.sdk.unity.BrixaPlugin";

    // Forgets the process-wide class handle (a new process, for tests).
    static void ResetProcessHandle();
    // False both before InitPlugIn and after one that did not find the class. It reads the
    // recorded flags and does not look the class up again.
    static bool HasProcessHandle();

    // Works once per process, not once per object: a second call fails on another instance too,
    // until ResetProcessHandle.
    Status InitPlugIn() override;
    // A missing configuration is passed on as no value and is not refused here.
    Status Initialize(const BrixaText& configJsonText) override;
    Status RegistDevice() override;
    Status DeleteDevice() override;
    Status RegistTag(const BrixaText& tag) override;
    Status DeleteTag(const BrixaText& tag) override;
    Status SetPushNotification(bool pushAllow, bool gamePushAllow, bool nightPushAllow,
                               bool customPushAllow) override;
    Status UpdatePushNotification(const BrixaText& identityKey) override;
    Status GetPushNotification(const BrixaText& identityKey) override;
    // fireAfterSeconds goes to the native method unchanged, zero and negative values included.
    Status SetLocalPushNotification(const BrixaText& pushID, const BrixaText& title, const BrixaText& content,
                                    int32_t fireAfterSeconds, const BrixaText& soundName) override;
    Status CancelLocalPushNotification(const BrixaText& pushID) override;
    Status LocalPushIDList() override;

    Status PersistLogin() override;
    Status Login(const BrixaText& partnerCode) override;
    Status Logout(int32_t gameAccountNo) override;
    // Calls logoutType, an exception to the naming rule above; the overload without a partner code
    // calls logout.
    Status Logout(int32_t gameAccountNo, const BrixaText& partnerCode) override;
    Status GetAccountInfo(int32_t gameAccountNo) override;
    Status Disconnect(int32_t gameAccountNo) override;
    Status ChangePartner(const BrixaText& partnerCodeName) override;
    Status AddPartner(const BrixaText& partnerCodeName) override;
    Status OverwritePartner() override;
    Status LoadPartner(int32_t gameAccountNo) override;
    Status CancelPartner() override;
    // Returns success without a native call, and so does the same before InitPlugIn.
    Status RegisterGameCenterUserStatusChangeHandler() override;

    Status ShowCoupon(int32_t nonce) override;
    Status ShowCoupon(int32_t nonce, const BrixaText& propertyJsonText) override;
    // With withResult the native name gains an ending: showNotice becomes showNoticeWithResult.
    // The other operations that take withResult follow the same rule.
    Status ShowNotice(bool withResult) override;
    Status ShowEventWithOpenOptions(bool showAlwaysCheckBox, bool showTodayCheckBox,
                                    bool withResult) override;
    Status ShowCS(bool withResult) override;
    Status ShowFAQ(bool withResult) override;
    Status ShowBanner(bool withResult) override;
    Status ShowPostBox(bool withResult) override;
    Status ShowCommunity(const BrixaText& propertyJsonText) override;
    Status ShowOverlayCommunity(const BrixaText& propertyJsonText) override;
    Status ShowWebView(const BrixaText& resourceId, const BrixaText& propertyJsonText) override;
    Status RegisterDeepLinkHandler() override;
    // Another exception to the naming rule: the native method is checkMaintenance, without the
    // ending Info.
    Status CheckMaintenanceInfo() override;
    Expected<std::string> GetPolicyUrl(const BrixaText& languageCode) override;
    Status WriteGameLog(const BrixaText& content, const BrixaText& primaryCode,
                        const BrixaText& seconaryCode) override;
    Status UploadBinary(const BrixaText& fileName, const BrixaText& base64Binary) override;

    Expected<std::string> GetSDKVersion() override;
    Expected<std::string> GetAppVersion() override;
    Expected<std::string> GetOSType() override;
    Expected<std::string> GetOSVersion() override;
    Expected<std::string> GetUUID() override;
    Expected<std::string> GetADID() override;
    Expected<std::string> GetCountryCode() override;
    Expected<std::string> GetLanguageCode() override;
    Expected<std::string> GetTimezone() override;
    Expected<std::string> GetLocalTime() override;
    Expected<std::string> GetClientIP() override;
    Expected<std::string> GetDeviceToken() override;
    Expected<std::string> GetLastLoginProvider() override;
    Expected<std::string> GetModelName() override;

    Status ConnectPlayGameService() override;
    Status DisconnectPlayGameService() override;
    // A failure is not the same as false: test the Expected before reading the bool, since a
    // missing handle ends up as a failure here.
    Expected<bool> IsConnectedPlayGameService() override;
    Expected<int32_t> GetPlayGameService() override;
    Status DisplayLeaderboard(const BrixaText& leaderboardId) override;
    Status DisplayAchievements() override;
    Status UnlockAchievement(const BrixaText& achievementId) override;
    Status IncrementAchievement(const BrixaText& achievementId, int32_t numSteps) override;
    Status SubmitLeaderboardScore(const BrixaText& leaderboardId, int64_t score) override;
    Status LoadAchievements() override;

    // This and the four operations below fail without a native call, with or without a handle.
    Status DisplayGameCenterLeaderboard(const BrixaText& leaderboardID, TimeScopeType scope) override;
    Status SubmitGameCenterLeaderboardScore(const BrixaText& leaderboardID, int64_t score) override;
    Status DisplayGameCenterAchievements() override;
    Status SetGameCenterAchievementPercentage(const BrixaText& achievementID, float percent) override;
    Status ResetGameCenterAchievements() override;

private:
    // Used by the two helpers below and by the two typed Play Game queries. The method is resolved
    // by name at run time, so a misspelled name still compiles and shows only when the call is
    // made.
    static Expected<engine::NativeValue> CallStatic(const char* method, const engine::NativeArgs& args);
    // For operations whose native return value does not matter; args defaults to an empty list for
    // methods without parameters.
    static Status Call(const char* method, const engine::NativeArgs& args = {});
    // For native methods that return a text. Where another type is expected, go through CallStatic
    // and test the type, as IsConnectedPlayGameService does.
    static Expected<std::string> CallText(const char* method, const engine::NativeArgs& args = {});
};

}  // namespace quor
