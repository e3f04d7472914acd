/*
 * Runs the SDK's calls against its two bridges and checks what the caller gets back. With the
 * editor bridge an answer arrives inside the call; with the Android bridge the call is recorded by
 * the test plug-in and the answer reaches the callback when a later Frame() runs. One table of
 * operations drives both, and a Collector keeps the answers so that their number is checked as
 * well as their content. Android tests use ScriptOnce to turn a native answer into a failure, a
 * delay or broken text. The last tests cover how the configuration picks a bridge.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/config.h"
#include "platform/brixa_device.h"
#include "platform/brixa_editor_bridge.h"
#include "platform/brixa_error.h"
#include "platform/brixa_json_result.h"
#include "platform/brixa_login_answer.h"
#include "platform/brixa_param_utils.h"
#include "platform/brixa_sdk.h"
#include "sdk_fixture.h"

namespace {

using engine::NativeArgs;
using engine::NativeValue;
using quor::BrixaJSONResult;
using quor::BrixaSDK;
using quor::LoginProviderType;
using Callback = BrixaSDK::ResultCallback;

// One answered operation: how to call it, what the native side receives, and whether the
// editor substitute answers it.
struct Op {
    // Shown in the failure trace, but also compared by the test loops to pick out special cases
    // such as "PersistLogin" or the prefix "ShowCoupon". Renaming an entry therefore changes which
    // checks apply to it.
    const char* name;
    std::function<engine::Status(Callback)> call;
    // Method name the plug-in must record. It is left empty where android_answers is false,
    // because the Android loop moves on before comparing it.
    const char* native;
    NativeArgs args;
    // False means that the editor accepts the call with an ok status and never runs the callback,
    // so the loop expects 0 answers instead of 1.
    bool editor_answers = true;
    bool android_answers = true;  // false: the Android bridge refuses it (game center)
};

// The order matters, because the Android test runs the whole list against one plug-in.
// PersistLogin has to come before the first Login, since its expected answer is that nobody has
// logged in yet. An entry that gives no flags is answered by both bridges.
std::vector<Op> Operations() {
    using S = BrixaSDK;
    // Builds the expected argument as text explicitly, so that it is compared with the recorded
    // argument as a std::string.
    const auto str = [](const char* s) { return NativeValue{std::string(s)}; };
    return {
        {"PersistLogin", [](Callback cb) { return S::PersistLogin(cb); }, "persistLogin", {}},
        {"Login",
         [](Callback cb) { return S::Login(LoginProviderType::TOLVAR_GLOBAL, cb); },
         "login",
         {str("PTN008")}},
        {"GetAccountInfo",
         [](Callback cb) { return S::GetAccountInfo(12345, cb); },
         "getAccountInfo",
         {12345}},
        {"ChangePartner",
         [](Callback cb) { return S::ChangePartner(LoginProviderType::APPLE, cb); },
         "changePartner",
         {str("PTN015")}},
        {"AddPartner",
         [](Callback cb) { return S::AddPartner(LoginProviderType::GUEST, cb); },
         "addPartner",
         {str("PTN007")}},
        {"OverwritePartner", [](Callback cb) { return S::OverwritePartner(cb); }, "overwritePartner", {}},
        {"LoadPartner", [](Callback cb) { return S::LoadPartner(12345, cb); }, "loadPartner", {12345}},
        {"CancelPartner", [](Callback cb) { return S::CancelPartner(cb); }, "cancelPartner", {}},
        {"RegistDevice", [](Callback cb) { return S::RegistDevice(cb); }, "registDevice", {}, false},
        {"DeleteDevice", [](Callback cb) { return S::DeleteDevice(cb); }, "deleteDevice", {}, false},
        {"RegistTag",
         [](Callback cb) { return S::RegistTag("account7", cb); },
         "registTag",
         {str("account7")},
         false},
        {"DeleteTag",
         [](Callback cb) { return S::DeleteTag("account7", cb); },
         "deleteTag",
         {str("account7")},
         false},
        {"SetPushNotification",
         [](Callback cb) { return S::SetPushNotification(true, false, true, false, cb); },
         "setPushNotification",
         {true, false, true, false},
         false},
        {"UpdatePushNotification",
         [](Callback cb) { return S::UpdatePushNotification("77", cb); },
         "updatePushNotification",
         {str("77")},
         false},
        {"GetPushNotification",
         [](Callback cb) { return S::GetPushNotification("77", cb); },
         "getPushNotification",
         {str("77")},
         false},
        {"SetLocalPushNotification",
         [](Callback cb) { return S::SetLocalPushNotification("test01", "title", "12345678", 30, "", cb); },
         "setLocalPushNotification",
         {str("test01"), str("title"), str("12345678"), 30, str("")}},
        {"LocalPushIDList", [](Callback cb) { return S::LocalPushIDList(cb); }, "localPushIDList", {}},
        {"ShowCoupon", [](Callback cb) { return S::ShowCoupon(77, cb); }, "showCoupon", {77}},
        {"ShowCouponProperty",
         [](Callback cb) { return S::ShowCoupon(78, std::string("{}"), cb); },
         "showCoupon",
         {78, str("{}")}},
        {"ShowNotice", [](Callback cb) { return S::ShowNotice(cb); }, "showNoticeWithResult", {}},
        {"ShowEvent",
         [](Callback cb) { return S::ShowEventWithOpenOptions(true, false, cb); },
         "showEventWithOpenOptionsWithResult",
         {true, false}},
        {"ShowCS", [](Callback cb) { return S::ShowCS(cb); }, "showCSWithResult", {}},
        {"ShowFAQ", [](Callback cb) { return S::ShowFAQ(cb); }, "showFAQWithResult", {}},
        {"ShowBanner", [](Callback cb) { return S::ShowBanner(cb); }, "showBannerWithResult", {}},
        {"ShowPostBox", [](Callback cb) { return S::ShowPostBox(cb); }, "showPostBoxWithResult", {}},
        {"ShowCommunity",
         [](Callback cb) { return S::ShowCommunity("{\"a\":1}", cb); },
         "showCommunity",
         {str("{\"a\":1}")}},
        {"ShowOverlayCommunity",
         [](Callback cb) { return S::ShowOverlayCommunity(std::nullopt, cb); },
         "showOverlayCommunity",
         {str("")}},
        {"ShowWebView",
         [](Callback cb) { return S::ShowWebView("community", "{}", cb); },
         "showWebView",
         {str("community"), str("{}")}},
        {"RegisterDeepLinkHandler",
         [](Callback cb) { return S::RegisterDeepLinkHandler(cb); },
         "registerDeepLinkHandler",
         {}},
        {"CheckMaintenanceInfo",
         [](Callback cb) { return S::CheckMaintenanceInfo(cb); },
         "checkMaintenance",
         {}},
        {"UploadBinary",
         [](Callback cb) { return S::UploadBinary("a.png", "AAAA", cb); },
         "uploadBinary",
         {str("a.png"), str("AAAA")}},
        {"ConnectPlayGameService",
         [](Callback cb) { return S::ConnectPlayGameService(cb); },
         "connectPlayGameService",
         {},
         false},
        {"LoadAchievements",
         [](Callback cb) { return S::LoadAchievements(cb); },
         "loadAchievements",
         {},
         false},
        {"DisconnectPlayGameService",
         [](Callback cb) { return S::DisconnectPlayGameService(cb); },
         "disconnectPlayGameService",
         {},
         false},
        {"DisplayGameCenterLeaderboard",
         [](Callback cb) {
             // This entry and the four after it pass an empty native name, no arguments,
             // editor_answers true and android_answers false. The true has to be written out, as
             // the flags are positional.
             return S::DisplayGameCenterLeaderboard("lb", quor::TimeScopeType::TimeScopeDay, cb);
         },
         "",
         {},
         true,
         false},
        {"SubmitGameCenterLeaderboardScore",
         [](Callback cb) { return S::SubmitGameCenterLeaderboardScore("lb", 8, cb); },
         "",
         {},
         true,
         false},
        {"DisplayGameCenterAchievements",
         [](Callback cb) { return S::DisplayGameCenterAchievements(cb); },
         "",
         {},
         true,
         false},
        {"SetGameCenterAchievementPercentage",
         [](Callback cb) { return S::SetGameCenterAchievementPercentage("ach", 22.22f, cb); },
         "",
         {},
         true,
         false},
        {"ResetGameCenterAchievements",
         [](Callback cb) { return S::ResetGameCenterAchievements(cb); },
         "",
         {},
         true,
         false},
        // The account is left last: these end the login.
        {"Logout(type)",
         [](Callback cb) { return S::Logout(12345, LoginProviderType::TOLVAR_GLOBAL, cb); },
         "logoutType",
         {12345, str("PTN008")}},
        {"Login again",
         [](Callback cb) { return S::Login(LoginProviderType::GOOGLE, cb); },
         "login",
         {str("PTN004")}},
        {"Disconnect", [](Callback cb) { return S::Disconnect(12345, cb); }, "disconnect", {12345}},
        {"Login once more",
         [](Callback cb) { return S::Login(LoginProviderType::KAKAO, cb); },
         "login",
         {str("PTN006")}},
        {"Logout", [](Callback cb) { return S::Logout(12345, cb); }, "logout", {12345}},
    };
}

// Answers collected by a callback.
struct Collector {
    // Answers in order of arrival. Tests compare the size too, which shows a missing answer or one
    // delivered twice.
    std::vector<BrixaJSONResult> got;
    // The callback holds a pointer to this Collector, so the Collector must stay in place and
    // outlive every frame in which the answer may still arrive.
    Callback cb() {
        return [this](const BrixaJSONResult& r) { got.push_back(r); };
    }
};

// Tests on the editor bridge. Nothing here runs a frame, because the answers are there when the
// call returns. SetUp does not initialise the SDK; the one test that needs this does it itself.
class EditorSdkTest : public sdktest::SdkFixture {
protected:
    void SetUp() override { UseBridge(quor::eSdkBridge::Editor); }
};

// Tests on the Android bridge, started with an SDK that is already initialised.
class AndroidSdkTest : public sdktest::SdkFixture {
protected:
    void SetUp() override {
        UseBridge(quor::eSdkBridge::Android);
        Collector init;
        ASSERT_TRUE(
            BrixaSDK::Initialize(R"({"CLIENT_ID":"cid","CLIENT_SECRET":"csecret-42"})", init.cb()).ok());
        // The answer to Initialize is delivered by this frame. Without it the size check below
        // would find 0 answers.
        Frame();
        ASSERT_EQ(init.got.size(), 1u);
        ASSERT_TRUE(init.got[0].isSuccess());
        // Drops the calls recorded during initialisation, so that a test's own first call is
        // calls()[0].
        plugin->ClearCalls();
    }
};

TEST_F(EditorSdkTest, EveryOperationIsAnsweredInsideTheCallAsItsModelSays) {
    Collector init;
    ASSERT_TRUE(BrixaSDK::Initialize("{}", init.cb()).ok());
    ASSERT_EQ(init.got.size(), 1u);
    // Compares the whole text, so a changed field order fails here just as a changed value does.
    EXPECT_EQ(
        init.got[0].ToJSONText(),
        R"({"ResultCode":1,"ErrorDescription":"no error","is_open":true,"message":"12~17 is scheduled",)"
        R"("Response":{"return_code":1,"memo":"success"}})");
    for (const Op& op : Operations()) {
        SCOPED_TRACE(op.name);
        Collector c;
        ASSERT_TRUE(op.call(c.cb()).ok());
        // Checked straight after the call with no frame between, which is what proves that the
        // editor answers inside the call.
        ASSERT_EQ(c.got.size(), op.editor_answers ? 1u : 0u);
        // Two answered operations are left out of the success check as well. The push answer has
        // "ReturnCode" where isSuccess() needs "ResultCode", and the deep link answer has neither;
        // CannedAnswersCarryTheModelsFields pins both texts.
        if (!op.editor_answers || std::string(op.name) == "SetLocalPushNotification" ||
            std::string(op.name) == "RegisterDeepLinkHandler")
            continue;
        EXPECT_TRUE(c.got[0].isSuccess());
        const std::string name = op.name;
        // The list and coupon models carry no return code.
        if (name != "LocalPushIDList" && name.rfind("ShowCoupon", 0) != 0) {
            // The search for "ShowCoupon" starts at position 0 and so matches only a prefix. That
            // leaves out ShowCouponProperty along with ShowCoupon.
            EXPECT_EQ(c.got[0].getReturnCode(), 1);
        }
    }
    EXPECT_EQ(plugin->calls().size(), 0u);  // the native side is never involved
}

TEST_F(EditorSdkTest, CannedAnswersCarryTheModelsFields) {
    Collector login, push1, push2, list, cancel, cancelEmpty, link;
    // The returned status is ignored here; the size check on the next line already fails if no
    // answer came.
    BrixaSDK::Login(LoginProviderType::TOLVAR_GLOBAL, login.cb());
    ASSERT_EQ(login.got.size(), 1u);
    const auto& r = login.got[0];
    EXPECT_EQ(quor::BrixaParamUtils::AsInt(quor::BrixaParamUtils::Member(r.Response(), "game_account_no")),
              12345);
    EXPECT_EQ(quor::BrixaParamUtils::AsString(r.Item("thirdpartyUserId")), "38283838332323");
    // The user id does not fit 32 bits and there is no token: the game's login cannot complete.
    EXPECT_FALSE(quor::BrixaLoginAnswer::Read(r).has_value());

    // The ids are numbered in order of the calls, starting at 1 on the fresh bridge that UseBridge
    // provides. The first argument, "a" or "b", does not appear in them.
    BrixaSDK::SetLocalPushNotification("a", "t", "c", 30, "", push1.cb());
    BrixaSDK::SetLocalPushNotification("b", "t", "c", 30, "", push2.cb());
    EXPECT_EQ(quor::BrixaParamUtils::AsString(push1.got.at(0).Item("PushID")), "test local push id 1");
    EXPECT_EQ(quor::BrixaParamUtils::AsString(push2.got.at(0).Item("PushID")), "test local push id 2");
    EXPECT_FALSE(push1.got[0].isSuccess());  // "ReturnCode" in place of "ResultCode"
    BrixaSDK::LocalPushIDList(list.cb());
    EXPECT_EQ(
        list.got.at(0).ToJSONText(),
        R"({"ResultCode":1,"ErrorDescription":"","Response":{"push_ids":["test local push id 1","test local push id 2"]}})");
    // "zzz" matches neither id, yet the answer names id 1 and id 2 is what remains. The editor
    // drops the oldest entry whatever id is asked for.
    BrixaSDK::CancelLocalPushNotification("zzz", cancel.cb());
    EXPECT_EQ(quor::BrixaParamUtils::AsString(cancel.got.at(0).Item("PushID")), "test local push id 1");
    // The cast checks that the held bridge is the editor one and also gives access to its list of
    // pending ids.
    auto* editor = dynamic_cast<quor::BrixaEditorBridge*>(quor::BrixaBridge::Held());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->localPushIDList(), std::vector<std::string>{"test local push id 2"});
    // Two ids were set and this is the second cancel, so none is left when the third call is made.
    // That one is answered with ReturnCode 100503 and an empty PushID.
    BrixaSDK::CancelLocalPushNotification("x", cancel.cb());
    BrixaSDK::CancelLocalPushNotification("", cancelEmpty.cb());
    EXPECT_EQ(cancelEmpty.got.at(0).ToJSONText(),
              R"({"ReturnCode":100503,"ErrorDescription":"There is no push id.","PushID":""})");

    BrixaSDK::RegisterDeepLinkHandler(link.cb());
    EXPECT_EQ(link.got.at(0).ToJSONText(), R"({"target_game_account_no":0,"path":"test/testmenu"})");

    int plain = 0;
    // The form whose callback takes no argument. It too must run exactly once inside the call.
    BrixaSDK::ShowNotice([&] { ++plain; });
    EXPECT_EQ(plain, 1);
    auto policy = BrixaSDK::GetPolicyUrl("ko");
    ASSERT_TRUE(policy.ok());
    EXPECT_EQ((*policy)["servicePolicy"], "test service policy url");
    // Still NONE although this test logged in with TOLVAR_GLOBAL above: a login on the editor
    // bridge does not change the last provider it reports.
    EXPECT_EQ(*BrixaSDK::GetLastLoginProvider(), LoginProviderType::NONE);
    EXPECT_EQ(*BrixaSDK::GetPlayGameService(), quor::GetPlayGameServiceType::Null);
    EXPECT_EQ(*quor::BrixaDevice::GetUUID(), "00000000FFFFFFFF00000000FFFFFFFF");
    EXPECT_EQ(*quor::BrixaDevice::GetModelName(), "Emulator");
}

// Takes each operation through the same steps: one native call with the expected name and
// arguments, no answer yet, then exactly one answer after a frame.
TEST_F(AndroidSdkTest, EveryOperationBecomesItsNativeCallAndIsAnsweredOnTheNextFrame) {
    for (const Op& op : Operations()) {
        SCOPED_TRACE(op.name);
        // Cleared on each pass, so that a size of 1 and calls()[0] refer to this operation alone.
        plugin->ClearCalls();
        Collector c;
        engine::Status s = op.call(c.cb());
        // A refused operation reports the error in its status and must leave the native side
        // untouched. Its name and arguments in the table are empty, so the loop has to move on
        // before they are compared.
        if (!op.android_answers) {
            EXPECT_FALSE(s.ok());
            EXPECT_NE(s.error().find("not implemented"), std::string::npos);
            EXPECT_TRUE(plugin->calls().empty());
            continue;
        }
        ASSERT_TRUE(s.ok()) << s.error();
        ASSERT_EQ(plugin->calls().size(), 1u);
        EXPECT_EQ(plugin->calls()[0].method, op.native);
        EXPECT_EQ(plugin->calls()[0].args, op.args);
        // The native call has been made by now, but the callback may not run until the next frame.
        EXPECT_TRUE(c.got.empty());
        Frame();
        ASSERT_EQ(c.got.size(), 1u);
        // A second frame with no new call shows that the answer is not delivered again.
        Frame();
        EXPECT_EQ(c.got.size(), 1u);
        // For this one only the call and the number of answers are checked, not success.
        if (std::string(op.name) == "RegisterDeepLinkHandler") continue;
        if (std::string(op.name) == "PersistLogin") {
            // Nobody has logged in on this device yet.
            EXPECT_EQ(c.got[0].getResultCode(), quor::BrixaError::SDK_3RDPARTY_AUTH_NO_AUTOLOGIN);
            continue;
        }
        EXPECT_TRUE(c.got[0].isSuccess()) << c.got[0].ToJSONText();
    }
}

TEST_F(AndroidSdkTest, PushSettingsAndTagsGoThroughTheNativeSide) {
    Collector set, get, tag;
    // Two different operations are started in the same frame. Each keeps its own callback, so the
    // single Frame() below answers both.
    ASSERT_TRUE(BrixaSDK::SetPushNotification(false, false, true, false, set.cb()).ok());
    ASSERT_TRUE(BrixaSDK::RegistTag("account1234", tag.cb()).ok());
    Frame();
    ASSERT_EQ(set.got.size(), 1u);
    EXPECT_EQ(set.got[0].getReturnCode(), 1);
    EXPECT_EQ(quor::BrixaParamUtils::AsString(quor::BrixaParamUtils::Member(set.got[0].Response(), "memo")),
              "memo ok");
    ASSERT_EQ(tag.got.size(), 1u);
    EXPECT_TRUE(tag.got[0].isSuccess());
    ASSERT_TRUE(BrixaSDK::GetPushNotification("1234", get.cb()).ok());
    Frame();
    ASSERT_EQ(get.got.size(), 1u);
    const auto* resp = get.got[0].Response();
    EXPECT_EQ(quor::BrixaParamUtils::AsBool(quor::BrixaParamUtils::Member(resp, "push_allow")), false);
    // Only the third of the four settings sent above was true, and it comes back as
    // night_push_allow. This shows that the arguments keep their order and that the plug-in
    // remembers them between calls.
    EXPECT_EQ(quor::BrixaParamUtils::AsBool(quor::BrixaParamUtils::Member(resp, "night_push_allow")), true);
    // Plain show forms: the native side answers with an empty text.
    int plain = 0;
    // The plain form calls "showBanner", while the form with a result in Operations() calls
    // "showBannerWithResult". They are separate native methods.
    BrixaSDK::ShowBanner([&] { ++plain; });
    EXPECT_EQ(plugin->calls().back().method, "showBanner");
    Frame();
    EXPECT_EQ(plain, 1);
}

TEST_F(AndroidSdkTest, ASecondCallReplacesTheFirstCallback) {
    Collector first, second;
    // Delays the answer to the first call only; the second call is answered as usual.
    plugin->ScriptOnce("getPushNotification", {.delay_frames = 2});
    ASSERT_TRUE(BrixaSDK::GetPushNotification("1", first.cb()).ok());
    ASSERT_TRUE(BrixaSDK::GetPushNotification("1", second.cb()).ok());
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_TRUE(first.got.empty());
    // An operation stores one callback, not one per call. Both native answers therefore go to the
    // second callback, which gets 2, and the first gets none. Four frames leave room for the
    // delayed answer as well.
    EXPECT_EQ(second.got.size(), 2u);
}

TEST_F(AndroidSdkTest, ErrorsAndMalformedAnswersReachTheCallerAsErrors) {
    Collector failed, malformed, raised;
    // A script applies to the method it names, so this one and the next can both be pending and be
    // answered in the same frame.
    plugin->ScriptOnce("checkMaintenance", {.result_code = 100801, .error_description = "io"});
    BrixaSDK::CheckMaintenanceInfo(failed.cb());
    // The text breaks off after the colon and is not valid JSON. The caller must still get an
    // answer, carrying SDK_PARSE_ERROR, rather than be left waiting.
    plugin->ScriptOnce("getAccountInfo", {.raw_answer = std::string("{\"ResultCode\":")});
    BrixaSDK::GetAccountInfo(12345, malformed.cb());
    Frame();
    ASSERT_EQ(failed.got.size(), 1u);
    EXPECT_EQ(failed.got[0].getResultCode(), 100801);
    EXPECT_EQ(failed.got[0].getErrorDescription(), "io");
    ASSERT_EQ(malformed.got.size(), 1u);
    EXPECT_EQ(malformed.got[0].getResultCode(), quor::BrixaError::SDK_PARSE_ERROR);
    EXPECT_TRUE(LogHas("malformed answer to ReceivedCallBackGetAccountInfo"));

    // An error raised by the native method passes to the caller; the callback stays stored.
    plugin->ScriptOnce("loadPartner", {.fail = std::string("native failure")});
    engine::Status s = BrixaSDK::LoadPartner(1, raised.cb());
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.error(), "native failure");
    EXPECT_TRUE(host->Holds(quor::BrixaCallbackHost::Slot::CallBackLoadPartner));
    // The caller has already learned of the failure from the status, so no answer may follow
    // although the callback is still stored.
    Frame();
    EXPECT_TRUE(raised.got.empty());
}

TEST_F(AndroidSdkTest, InvalidProvidersAndAMissingReceiverStopBeforeTheNativeSide) {
    Collector c;
    // The callback is stored before the provider is looked up. That is why the slot below is held
    // even though Login fails and makes no native call.
    engine::Status s = BrixaSDK::Login(LoginProviderType::NONE, c.cb());
    EXPECT_EQ(s.error(), "Invalid LoginProviderType");
    EXPECT_TRUE(host->Holds(quor::BrixaCallbackHost::Slot::CallBackLogin));
    // A number cast to the enum is refused in the same way as NONE, with the same error text.
    EXPECT_TRUE(BrixaSDK::AddPartner(static_cast<LoginProviderType>(17), c.cb()).error() ==
                "Invalid LoginProviderType");
    EXPECT_TRUE(plugin->calls().empty());

    // Two providers with the code each must send. Operations() covers the codes of several others.
    for (auto [type, code] : {std::pair{LoginProviderType::TOLVAR_CBT, "PTN000"},
                              std::pair{LoginProviderType::APPLE_GAMECENTER, "PTN009"}}) {
        BrixaSDK::Login(type, c.cb());
        EXPECT_EQ(plugin->calls().back().args, NativeArgs{NativeValue{std::string(code)}});
    }

    // Removes the object that receives native answers. Nothing below uses host any more.
    world().Destroy(&host->object());
    Frame();
    // Forgets the two logins recorded above, so that the empty list below speaks for this one
    // call.
    plugin->ClearCalls();
    Collector none;
    s = BrixaSDK::GetPushNotification("1", none.cb());
    // With nobody to receive the answer, the call must fail at once and never reach the native
    // side.
    EXPECT_FALSE(s.ok());
    EXPECT_TRUE(plugin->calls().empty());
    Frame();
    EXPECT_TRUE(none.got.empty());
}

TEST_F(AndroidSdkTest, ReturningOperationsReadTheNativeResults) {
    // The native spelling has no underscore. Text spelled like the enumerator, as in the next
    // script, is not recognised and gives NONE instead of an error.
    plugin->ScriptOnce("getLastLoginProvider", {.returns = NativeValue{std::string("APPLEGAMECENTER")}});
    EXPECT_EQ(*BrixaSDK::GetLastLoginProvider(), LoginProviderType::APPLE_GAMECENTER);
    plugin->ScriptOnce("getLastLoginProvider", {.returns = NativeValue{std::string("APPLE_GAMECENTER")}});
    EXPECT_EQ(*BrixaSDK::GetLastLoginProvider(), LoginProviderType::NONE);
    // Neither number stands for a known service, and both become Null. The result itself still
    // holds a value, so the caller sees no error.
    for (int32_t raw : {3, -5}) {
        plugin->ScriptOnce("getPlayGameService", {.returns = NativeValue{raw}});
        EXPECT_EQ(*BrixaSDK::GetPlayGameService(), quor::GetPlayGameServiceType::Null);
    }
    auto policy = BrixaSDK::GetPolicyUrl("ko");
    ASSERT_TRUE(policy.ok());
    EXPECT_TRUE(policy->contains("privacyPolicy"));
    // Text that cannot be parsed gives a failed result, not an empty set of addresses, so callers
    // must test ok() before reading it.
    plugin->ScriptOnce("getPolicyUrl", {.returns = NativeValue{std::string("not json")}});
    EXPECT_FALSE(BrixaSDK::GetPolicyUrl("ko").ok());

    // Texts: a missing text passes as missing, except where the bridge sends an empty one.
    BrixaSDK::WriteGameLog(std::nullopt, "PrimaryKey", "SecondaryKey");
    // The missing first text arrives as an empty NativeValue, which is different from a
    // NativeValue holding an empty string.
    EXPECT_EQ(plugin->calls().back().args, (NativeArgs{NativeValue{}, NativeValue{std::string("PrimaryKey")},
                                                       NativeValue{std::string("SecondaryKey")}}));
    Collector c;
    // Here both missing texts are sent as empty strings, as ShowOverlayCommunity does in
    // Operations().
    BrixaSDK::ShowWebView(std::nullopt, std::nullopt, c.cb());
    EXPECT_EQ(plugin->calls().back().args,
              (NativeArgs{NativeValue{std::string()}, NativeValue{std::string()}}));
    BrixaSDK::SubmitLeaderboardScore("lb", 8);
    // The score is expected as a 64-bit number, although the caller passed a plain 8.
    EXPECT_EQ(plugin->calls().back().args,
              (NativeArgs{NativeValue{std::string("lb")}, NativeValue{int64_t{8}}}));
    // The game-center status handler makes no native call.
    plugin->ClearCalls();
    EXPECT_TRUE(BrixaSDK::RegisterGameCenterUserStatusChangeHandler(c.cb()).ok());
    EXPECT_TRUE(plugin->calls().empty());
}

TEST_F(AndroidSdkTest, SignInSignOutAndAFailedSignInLeaveTheStatusRight) {
    auto& status = quor::BrixaGameStatus::GetInstance();
    // Signs in the way a game would. The account number and provider are set only if the answer
    // can be read as a login, and this happens before `after` runs, so `after` sees the final
    // status. The frame at the end delivers the answer before signIn returns.
    auto signIn = [&](const Callback& after) {
        BrixaSDK::Login(LoginProviderType::TOLVAR_GLOBAL, [&, after](const BrixaJSONResult& r) {
            if (auto a = quor::BrixaLoginAnswer::Read(r)) {
                status.UpdateGameAccountNo(a->gameAccountNo);
                status.SelectLoginProvider(LoginProviderType::TOLVAR_GLOBAL);
            }
            after(r);
        });
        Frame();
    };
    std::optional<quor::BrixaLoginAnswer> read;
    signIn([&](const BrixaJSONResult& r) { read = quor::BrixaLoginAnswer::Read(r); });
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(status.IsLogon());
    EXPECT_EQ(read->userId, 383);
    // The id is padded with zeros to ten characters: 383 has three digits, so seven zeros go in
    // front.
    EXPECT_EQ(read->idText, "0000000383");
    EXPECT_EQ(read->loginToken, plugin->LoginToken());

    // Setting the account number to 0 is what makes IsLogon() false. It is done only if the answer
    // reports success and its return code is 1.
    BrixaSDK::Logout(status.GameAccountNo, [&](const BrixaJSONResult& r) {
        if (r.isSuccess() && r.getReturnCode() == 1) status.UpdateGameAccountNo(0);
    });
    Frame();
    EXPECT_FALSE(status.IsLogon());

    // Cancelled, refused, and answers whose user id is not a plain 32-bit number.
    const std::vector<engine::NativePlugin::Script> failures = {
        {.result_code = quor::BrixaError::SDK_3RDPARTY_AUTH_CANCEL},
        {.return_code = 0},
        {.patch = nlohmann::json{{"thirdpartyUserId", "-5"}}},
        {.patch = nlohmann::json{{"thirdpartyUserId", "+5"}}},
        {.patch = nlohmann::json{{"thirdpartyUserId", " 5"}}},
        {.patch = nlohmann::json{{"thirdpartyUserId", "5x"}}},
        {.patch = nlohmann::json{{"thirdpartyUserId", ""}}},
        {.patch = nlohmann::json{{"thirdpartyUserId", "2147483648"}}},
        {.patch = nlohmann::json{{"thirdpartyUserId", -383}}},
        {.patch = nlohmann::json{{"thirdpartyUserId", 3.5}}},
        {.patch = nlohmann::json{{"thirdpartyUserId", nullptr}}},
        {.patch = nlohmann::json{{"Response", {{"login_token", nullptr}}}}},
        {.patch = nlohmann::json{{"Response", {{"game_account_no", "12345"}}}}},
    };
    // Each script must give an answer that cannot be read as a login. "2147483648" is one more
    // than a signed 32-bit number can hold; the other ids have a sign, a space, a letter or a
    // fraction, or are empty or null. The last two spoil the token and send the account number as
    // text. The status starts logged out and must stay so on every pass.
    for (const auto& f : failures) {
        plugin->ScriptOnce("login", f);
        // The check inside the callback would pass unnoticed if the callback never ran, so this
        // flag proves that it did.
        bool answered = false;
        signIn([&](const BrixaJSONResult& r) {
            answered = true;
            EXPECT_FALSE(quor::BrixaLoginAnswer::Read(r).has_value()) << r.ToJSONText();
        });
        EXPECT_TRUE(answered);
        EXPECT_FALSE(status.IsLogon());
    }

    // The id may also come as a JSON number. 42 is read like the text "42" and padded to
    // "0000000042".
    plugin->ScriptOnce("login", {.patch = nlohmann::json{{"thirdpartyUserId", 42}}});
    signIn([&](const BrixaJSONResult& r) { read = quor::BrixaLoginAnswer::Read(r); });
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->idText, "0000000042");
    // Logs out whatever the answer says, so that the next sign-in starts from a clear status.
    BrixaSDK::Logout(status.GameAccountNo, [&](const BrixaJSONResult&) { status.UpdateGameAccountNo(0); });
    Frame();

    // Ten digits: an empty ID text, the number still read.
    plugin->ScriptOnce("login", {.patch = nlohmann::json{{"thirdpartyUserId", "2147483647"}}});
    signIn([&](const BrixaJSONResult& r) { read = quor::BrixaLoginAnswer::Read(r); });
    ASSERT_TRUE(read.has_value());
    // The largest signed 32-bit number is still accepted. The login counts as readable although
    // its idText is empty, so code that uses idText must be ready for that.
    EXPECT_EQ(read->userId, 2147483647);
    EXPECT_EQ(read->idText, "");
}

TEST_F(AndroidSdkTest, NoSecretReachesTheDebugLog) {
    // Raises the configured log level for this test. The lines checked below have been collected
    // since UseBridge, so those written during SetUp are among them.
    config.LogLevel = quor::eLogLevel::Level3;
    Collector c;
    BrixaSDK::Login(LoginProviderType::TOLVAR_GLOBAL, c.cb());
    // The JSON is never closed, so this answer takes the malformed path, which writes a log line
    // of its own. The token inside it must not be quoted there.
    plugin->ScriptOnce("getAccountInfo", {.raw_answer = "{\"login_token\":\"" + plugin->LoginToken()});
    BrixaSDK::GetAccountInfo(12345, c.cb());
    Frame();
    // These two checks give the loop its meaning. An empty token would be found in every line, and
    // with no lines the loop would check nothing.
    ASSERT_FALSE(plugin->LoginToken().empty());
    ASSERT_FALSE(lines.empty());
    for (const auto& l : lines) {
        EXPECT_EQ(l.text.find(plugin->LoginToken()), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find("csecret-42"), std::string::npos) << l.text;
    }
}

// Has no SetUp, because each test picks its own kind of bridge with UseBridge.
class BridgeChoiceTest : public sdktest::SdkFixture {};

TEST_F(BridgeChoiceTest, TheConfigurationChoosesTheBridge) {
    // Auto depends on the platform: it gives the editor bridge here and the Android one while the
    // scoped platform below is in force.
    UseBridge(quor::eSdkBridge::Auto);
    EXPECT_EQ(quor::BrixaBridge::ConfiguredKind(), quor::eSdkBridge::Editor);
    engine::Platform android;
    android.set_os(engine::OperatingSystem::Android);
    {
        engine::ScopedPlatform scoped(android);
        EXPECT_EQ(quor::BrixaBridge::ConfiguredKind(), quor::eSdkBridge::Android);
    }
    // The scope has ended, so Auto means the editor again when the bridge is created.
    ASSERT_TRUE(quor::BrixaBridge::GetInstance().ok());
    EXPECT_NE(dynamic_cast<quor::BrixaEditorBridge*>(quor::BrixaBridge::Held()), nullptr);

    // Drops the held bridge, since GetInstance() would otherwise go on returning it whatever the
    // configuration says.
    quor::BrixaBridge::SetInstance(nullptr);
    // Changes the kind directly instead of calling UseBridge again, which would add a second
    // plug-in and a second log listener.
    quor::AppMgr::Instance()->ConfigData()->PlatformBridge = quor::eSdkBridge::Android;
    ASSERT_TRUE(quor::BrixaBridge::GetInstance().ok());
    auto* bridge = quor::BrixaBridge::Held();
    EXPECT_NE(dynamic_cast<quor::BrixaAndroidBridge*>(bridge), nullptr);
    // Later calls reuse the bridge and its handle; a second initialisation is refused.
    EXPECT_EQ(*quor::BrixaBridge::GetInstance(), bridge);
    EXPECT_EQ(bridge->InitPlugIn().error(), "Android Plugin already initialized!");
}

TEST(BridgeConfigTest, TheConfigurationNamesTheBridge) {
    for (auto [text, kind] :
         {std::pair{"Auto", quor::eSdkBridge::Auto}, std::pair{"Editor", quor::eSdkBridge::Editor},
          std::pair{"Android", quor::eSdkBridge::Android}}) {
        // Puts the name into a one-field configuration, for example {"PlatformBridge":"Auto"}.
        auto c = quor::Config::FromJson(std::string(R"({"PlatformBridge":")") + text + "\"}");
        ASSERT_TRUE(c.has_value()) << text;
        EXPECT_EQ(c->PlatformBridge, kind);
    }
    // A configuration that does not mention the bridge uses Auto.
    EXPECT_EQ(quor::Config{}.PlatformBridge, quor::eSdkBridge::Auto);
    std::string error;
    // An unknown name makes the whole configuration fail instead of falling back to Auto, and the
    // error names the field at fault.
    EXPECT_FALSE(quor::Config::FromJson(R"({"PlatformBridge":"iOS"})", &error).has_value());
    EXPECT_NE(error.find("PlatformBridge"), std::string::npos);
}

TEST_F(BridgeChoiceTest, WithoutTheNativeClassEveryCallFails) {
    UseBridge(quor::eSdkBridge::Android);
    quor::AppMgr::Instance()->ConfigData()->PlatformBridge = quor::eSdkBridge::Android;
    engine::NativeRuntime::UnregisterClass(plugin);  // a device without the library
    Collector c;
    auto first = BrixaSDK::PersistLogin(c.cb());
    EXPECT_FALSE(first.ok());
    EXPECT_NE(first.error().find("not found"), std::string::npos);
    EXPECT_NE(quor::BrixaBridge::Held(), nullptr);  // held without a handle
    // The bridge created by the first call is still held, but having one is not enough: later
    // calls must fail too, and so must the device queries.
    EXPECT_FALSE(BrixaSDK::PersistLogin(c.cb()).ok());
    EXPECT_FALSE(quor::BrixaDevice::GetUUID().ok());
    Frame();
    EXPECT_TRUE(c.got.empty());
    // Puts back the registration removed above. The checks before it are all EXPECT, which do not
    // end the test on failure, so this line is reached even if one of them fails.
    engine::NativeRuntime::RegisterClass(engine::NativePlugin::kClassName, plugin);
}

}  // namespace
