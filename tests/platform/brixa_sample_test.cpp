/*
 * Drives the sample scene as a user would, by drawing its pages and pressing buttons, and compares
 * the native calls that the plugin recorded, the log text and the shared login status. Open builds
 * the scene and runs the first frame, Press draws and clicks, and Frame lets an Android answer
 * arrive, which the page's callback writes to LogText. While quor::Utils::RequestedAPI is set, the
 * buttons are drawn disabled. The login tests add a fixture that starts on the user page.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "engine/ui/immediate_gui.h"
#include "platform/brixa_game_status.h"
#include "platform/samples/brixa_sample_scene.h"
#include "platform/samples/login_screen.h"
#include "platform/samples/main_screen.h"
#include "platform/samples/sample_pages.h"
#include "platform/utils.h"
#include "sdk_fixture.h"
#include "support/ui_driver.h"

namespace {

using engine::NativeArgs;
using engine::NativeValue;
using Kind = engine::ui::ImmediateGui::Kind;
using Page = quor::MainScreen::SampleScreenStatus;
using Script = engine::NativePlugin::Script;

// Holds the text as a std::string, so that expected and recorded arguments compare by content, not
// by pointer.
NativeValue Str(const char* s) { return NativeValue{std::string(s)}; }

// Does not open the scene by itself: a test or a derived fixture calls Open with the bridge it
// needs, so that it can script the plugin before the SDK starts. Draw, Press, KindOf and Enabled
// work on the drawn controls, LastCall on the recorded native calls.
class SampleTest : public sdktest::SdkFixture {
protected:
    void Open(quor::eSdkBridge kind, const std::function<void()>& beforeStart = {}) {
        // Region and service code choices are kept in these settings and go into the next start's
        // configuration, so leftovers would change what initialize sends.
        engine::CurrentSettings().DeleteAll();
        config.BrixaSampleClientId = "sample-client-id-0000";
        config.BrixaSampleClientSecret = "sample-client-secret-9999";
        config.BrixaSampleLeaderboardId = "LB1";
        config.BrixaSampleAchievementId1 = "ACH1";
        config.BrixaSampleAchievementId2 = "ACH2";
        config.BrixaSampleGameCenterLeaderboardId = "GCLB";
        config.BrixaSampleGameCenterAchievementId = "GCACH";
        UseBridge(kind, false);
        quor::BrixaSampleScene::Build(world());
        main = quor::MainScreen::Find(world());
        // The last moment to script the plugin: the scene and main exist, but the initialize call
        // goes out in the frame below.
        if (beforeStart) beforeStart();
        Frame();  // first frame: the SDK starts
    }
    // Frames until no marked call waits.
    void Settle() {
        // Bounded to ten frames, so a call that gets no answer cannot hang the test.
        for (int i = 0; i < 10 && quor::Utils::RequestedAPI; ++i) Frame();
        Frame();
    }
    void TearDown() override { engine::CurrentSettings().DeleteAll(); }

    void Draw() { drv.DrawGui(); }
    void Press(const char* caption) {
        Draw();
        // ASSERT inside a helper only leaves the helper: the failure is recorded, but the calling
        // test goes on.
        ASSERT_TRUE(drv.PressGui(caption)) << caption;
    }
    // The kind of the drawn control of that caption (Box for a disabled button).
    std::optional<Kind> KindOf(const char* caption) {
        const auto* c = Gui().Find(caption);
        if (!c) return std::nullopt;
        return c->kind;
    }
    std::vector<std::string> Enabled() {
        // Captions in drawing order, so a test can compare the whole page. Disabled buttons are
        // drawn as Box and drop out, and so do text fields.
        std::vector<std::string> out;
        for (const auto& c : Gui().LastPass())
            if (c.kind == Kind::Button) out.push_back(c.caption);
        return out;
    }
    engine::ui::ImmediateGui& Gui() { return engine::ui::ImmediateGui::Of(world()); }
    // Needs at least one recorded call, as back() on an empty list is undefined.
    const engine::NativePlugin::Call& LastCall() { return plugin->calls().back(); }
    std::string ResultLogText() {
        return world().Find("ResultLog")->GetComponent<quor::ResultLog>()->LogText;
    }

    testsupport::UiDriver drv{world()};
    quor::MainScreen* main = nullptr;
    // Stands before scoped, which takes it at construction: members are destroyed in reverse
    // order, so scoped goes first.
    engine::Platform platform;
    engine::ScopedPlatform scoped{platform};
};

// Follows a failed start and the retry: the scripted failure holds for one call, so the second
// initialize gets the plugin's normal answer and succeeds.
TEST_F(SampleTest, BeforeTheSdkIsInitialisedTheMainPageOffersFourButtons) {
    Open(quor::eSdkBridge::Android, [&] {
        plugin->ScriptOnce("initialize", Script{.result_code = 100101, .error_description = "bad config"});
    });
    const std::string sent = std::get<std::string>(plugin->CallsOf("initialize").at(0).args.at(0));
    // The text is compared whole, so the member order counts as well as the values. The last three
    // members are what goes out when the settings hold no choice.
    EXPECT_EQ(sent, R"({"CLIENT_ID":"sample-client-id-0000","CLIENT_SECRET":"sample-client-secret-9999",)"
                    R"("SERVICE_CODE":"QAZ139","SERVER_MODE":"SERVER_ALPHA","BRIXA_REGION":"KR"})");
    Draw();
    EXPECT_EQ(KindOf("SDK Initialize"), Kind::Box);  // in flight
    Frame();
    EXPECT_EQ(main->LogText, "SDK Initialized Fail Error:bad config");
    EXPECT_EQ(ResultLogText(), main->LogText);
    Draw();
    EXPECT_EQ(Enabled(), (std::vector<std::string>{"SDK Initialize", "Device Info", "Change BRIXA Region",
                                                   "Change Service Code (Multi)"}));
    Press("SDK Initialize");
    Frame();
    EXPECT_EQ(main->LogText, "SDK Initialized Success!");
    EXPECT_TRUE(quor::BrixaGameStatus::GetInstance().SDKInitialized);
    Draw();
    EXPECT_EQ(KindOf("SDK Initialize"), Kind::Box);
    for (const char* b : {"Push", "User", "Content", "LOG", "PlayGameService"})
        EXPECT_EQ(KindOf(b), Kind::Button) << b;
    // The retry does not persist-login again.
    EXPECT_EQ(plugin->CallCount("persistLogin"), 0);
    // The secret does go to the plugin in clear text, as checked above, but must not turn up in a
    // log line.
    for (const auto& l : lines)
        EXPECT_EQ(l.text.find("sample-client-secret-9999"), std::string::npos) << l.text;
}

// The editor bridge answers without a further frame, so the single frame in Open is enough for the
// whole start sequence, and LogText shows just the last answer of it.
TEST_F(SampleTest, EditorStartLogsTheAnswersAndLeavesUnansweredCallsDisabled) {
    Open(quor::eSdkBridge::Editor);
    // Initialise, persist-login (account 12345), then the deep-link registration answers last.
    EXPECT_EQ(quor::BrixaGameStatus::GetInstance().GameAccountNo, 12345);
    EXPECT_EQ(main->LogText, R"({"target_game_account_no":0,"path":"test/testmenu"})");
    Press("Push");
    EXPECT_EQ(main->LogText, "");
    Press("Regist Device");
    Draw();
    // The editor substitute never answers a push call: the page stays disabled for the run.
    EXPECT_TRUE(Enabled().empty());
    EXPECT_EQ(KindOf("Return Main"), Kind::Box);
    Frame();
    Draw();
    EXPECT_TRUE(Enabled().empty());
}

// Each row runs one full round: press, check the call, see the page locked, let a frame bring the
// answer, see the button open again.
TEST_F(SampleTest, PushPageCallsEachOperationWithItsArgumentsAndLogsTheAnswer) {
    Open(quor::eSdkBridge::Android);
    Settle();
    Press("Push");
    const NativeValue uuid = Str("5f0c2a9e7b1d4c3a8e6f0a1b2c3d4e5f");
    struct Case {
        const char* button;
        const char* native;
        NativeArgs args;
    };
    const std::vector<Case> cases = {
        {"Regist Device", "registDevice", {}},
        {"Delete Device", "deleteDevice", {}},
        {"Regist Tag", "registTag", {uuid}},
        {"Delete Tag", "deleteTag", {uuid}},
        {"SetPushNotification", "setPushNotification", {true, true, true, true}},
        {"UpdatePushNotification", "updatePushNotification", {uuid}},
        {"GetPushNotification", "getPushNotification", {uuid}},
        {"SetLocalPushNotification",
         "setLocalPushNotification",
         {Str("test01"), Str("Test notification"), Str("Test1234"), 30, Str("")}},
        {"LocalPushIDList", "localPushIDList", {}},
        {"CancelLocalPushNotification", "cancelLocalPushNotification", {Str("test01")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Clears the former answer, so that the log check below cannot pass on old text.
        main->WriteLog("");
        Press(c.button);
        EXPECT_EQ(LastCall().method, c.native);
        EXPECT_EQ(LastCall().args, c.args);
        Draw();
        EXPECT_TRUE(Enabled().empty());  // every button waits for the answer
        Frame();
        ASSERT_EQ(plugin->answers().back().receive_method.find("ReceivedCallBack"), 0u);
        EXPECT_EQ(main->LogText, plugin->answers().back().text);  // the answer as it came
        EXPECT_NE(main->LogText.find("\"ResultCode\":1"), std::string::npos) << main->LogText;
        Draw();
        EXPECT_EQ(KindOf(c.button), Kind::Button);
    }
    Press("Return Main");
    EXPECT_EQ(main->CurrentScreen, Page::MainScreen);
}

TEST_F(SampleTest, ContentPageShowsPrefixedAnswersAndHandlesCoupons) {
    Open(quor::eSdkBridge::Android);
    Settle();
    Press("Content");
    // Expected as literal text, so the member order and the bytes of the Korean names must match
    // too.
    const std::string setA =
        R"({"game_server_no":10000,"game_server_name":"서버명칭","character_no":100000,"character_name":"캐릭터명칭"})";
    const std::string setB =
        R"({"game_server_no":20000,"game_server_name":"서버명칭2","character_no":200000,"character_name":"캐릭터명칭2"})";
    struct Case {
        const char* button;
        const char* native;
        NativeArgs args;
        const char* prefix;
    };
    // The web view shares its prefix with the overlay community, so a prefix does not single out
    // the button. Maintenance logs the bare answer, which starts with a brace.
    const std::vector<Case> cases = {
        {"Show Notice", "showNoticeWithResult", {}, "Close Notice : "},
        {"Show Event", "showEventWithOpenOptionsWithResult", {true, false}, "Close Event : "},
        {"Show CS", "showCSWithResult", {}, "Close CS : "},
        {"Show FAQ", "showFAQWithResult", {}, "Close FAQ : "},
        {"Show Banner", "showBannerWithResult", {}, "Close Banner : "},
        {"Show PostBox", "showPostBoxWithResult", {}, "Close PostBox : "},
        {"Show Community", "showCommunity", {NativeValue{setA}}, "Close Community : "},
        {"Show Overlay Community", "showOverlayCommunity", {NativeValue{setA}}, "Close Overlay Community : "},
        {"Show WebView (community)",
         "showWebView",
         {Str("community"), NativeValue{setB}},
         "Close Overlay Community : "},
        {"Check Maintenance", "checkMaintenance", {}, "{"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Press(c.button);
        EXPECT_EQ(LastCall().method, c.native);
        EXPECT_EQ(LastCall().args, c.args);
        Frame();
        // rfind with position 0 is a starts-with test: a prefix further on in the log does not
        // count.
        EXPECT_EQ(main->LogText.rfind(c.prefix, 0), 0u) << main->LogText;
        EXPECT_NE(main->LogText.find("\"return_code\":1"), std::string::npos);
    }

    // Coupons: "closed" false appends the answer, true logs nothing, unreadable logs "Close Coupon".
    main->WriteLog("old");
    Press("Show Coupon");
    EXPECT_EQ(main->LogText, "");  // the nonce clears the log
    const auto& coupon = LastCall();
    EXPECT_EQ(coupon.method, "showCoupon");
    const int32_t nonce = std::get<int32_t>(coupon.args.at(0));
    // Only the range is checked: the nonce has to fit 16 bits without a sign, 0 to 65535.
    EXPECT_GE(nonce, 0);
    EXPECT_LE(nonce, 65535);
    EXPECT_EQ(coupon.args.at(1), NativeValue{setA});
    Frame();
    EXPECT_NE(main->LogText.find("\"closed\":false"), std::string::npos);
    plugin->ScriptOnce("showCoupon", Script{.patch = nlohmann::json{{"closed", true}}});
    Press("Show Coupon (Property)");
    EXPECT_EQ(LastCall().args.at(1), Str(R"({"property1":"value1","property2":"value2"})"));
    Frame();
    EXPECT_EQ(main->LogText, "");
    // Null is neither true nor false, so closed counts as unreadable and the fixed text is logged
    // in place of the answer.
    plugin->ScriptOnce("showCoupon", Script{.patch = nlohmann::json{{"closed", nullptr}}});
    Press("Show Coupon");
    Frame();
    EXPECT_EQ(main->LogText, "Close Coupon");

    Press("Get Policy Url");
    EXPECT_EQ(LastCall().method, "getPolicyUrl");
    EXPECT_EQ(LastCall().args, NativeArgs{Str("ko")});
    // No frame runs before this check: the policy answer is there as soon as the call returns.
    EXPECT_NE(main->LogText.find("servicePolicy"), std::string::npos);
}

TEST_F(SampleTest, LogPageSendsTheTypedTextAsAGameLog) {
    Open(quor::eSdkBridge::Android);
    Settle();
    Press("LOG");
    // Draws once so that the text area exists before text is typed into it; the Draw after the
    // typing lets the page take the text over.
    Draw();
    Gui().TypeInto("TextArea", "hello log");
    Draw();
    Press("Game Log API");
    EXPECT_EQ(LastCall().method, "writeGameLog");
    EXPECT_EQ(LastCall().args, (NativeArgs{Str("hello log"), Str("PrimaryKey"), Str("SecondaryKey")}));
    Frame();
    EXPECT_EQ(main->LogText, "");  // no answer, nothing logged
    // While a marked call waits, the text area stays editable.
    quor::Utils::RequestedAPI = true;
    Draw();
    EXPECT_EQ(KindOf("TextArea"), Kind::TextField);
    EXPECT_EQ(KindOf("Game Log API"), Kind::Box);
}

// The connection state decides which buttons are live: two before connecting, and after the answer
// connect is locked while the service operations open up.
TEST_F(SampleTest, PlayGameServicePageFollowsTheConnection) {
    Open(quor::eSdkBridge::Android);
    Settle();
    Press("PlayGameService");
    Draw();
    EXPECT_EQ(Enabled(), (std::vector<std::string>{"Connect PlayGameService", "Return Main"}));
    Press("Connect PlayGameService");
    Frame();
    Draw();
    EXPECT_EQ(KindOf("Connect PlayGameService"), Kind::Box);
    for (const char* b :
         {"Disconnect PlayGameService", "Display Leaderboard", "SubmitLeaderboardScore",
          "Display Achievements", "Unlock Achievement", "Increment Achievement", "Load Achievements"})
        EXPECT_EQ(KindOf(b), Kind::Button) << b;
    Press("SubmitLeaderboardScore");
    // The score travels as a 64-bit integer and the step count further down as an int. A variant
    // compares its type as well as its value, so a plain 8 would not match.
    EXPECT_EQ(LastCall().args, (NativeArgs{Str("LB1"), NativeValue{int64_t{8}}}));
    EXPECT_EQ(main->LogText, "SubmitLeaderboardScore:LB1 Score:8");
    Press("Unlock Achievement");
    EXPECT_EQ(LastCall().args, NativeArgs{Str("ACH1")});
    EXPECT_EQ(main->LogText, "UnlockAchievement:ACH1");
    Press("Increment Achievement");
    EXPECT_EQ(LastCall().args, (NativeArgs{Str("ACH2"), NativeValue{5}}));
    EXPECT_EQ(main->LogText, "IncrementAchievement:ACH2 numSteps:5");
    Press("Display Leaderboard");
    EXPECT_EQ(LastCall().method, "displayLeaderboard");
    Press("Display Achievements");
    EXPECT_EQ(LastCall().method, "displayAchievements");
    Press("Load Achievements");
    Frame();
    EXPECT_NE(main->LogText.find("achievements"), std::string::npos);
    // Returning from this page keeps the log.
    Press("Return Main");
    EXPECT_EQ(main->CurrentScreen, Page::MainScreen);
    EXPECT_NE(main->LogText.find("achievements"), std::string::npos);
    // Switching to a page through the main page clears it.
    Press("Content");
    EXPECT_EQ(main->LogText, "");
}

// The editor bridge answers within the press, so the log can be checked without a frame in
// between.
TEST_F(SampleTest, GameCenterPageLogsEachCallThenItsAnswer) {
    Open(quor::eSdkBridge::Editor);
    main->CurrentScreen = Page::GameCenterScreen;  // no page switch leads here
    Press("Display Leaderboard");
    EXPECT_NE(main->LogText.find("\"leaderboard_id\":\"GCLB\""), std::string::npos);
    Press("Set Achievement Percentage");
    EXPECT_NE(main->LogText.find("\"achievement_id\":\"GCACH\""), std::string::npos);
    Press("Reset Achievements");
    EXPECT_NE(main->LogText.find("test gamecenter display name"), std::string::npos);
    Press("Return Main");
    EXPECT_EQ(main->CurrentScreen, Page::MainScreen);
}

// A call the bridge refuses brings no answer that could clear RequestedAPI. The failure path has
// to clear it at once, or the page would stay disabled like the unanswered push call in the
// editor.
TEST_F(SampleTest, ACallThatCannotGoOutReleasesTheButtons) {
    Open(quor::eSdkBridge::Android);
    Settle();
    main->CurrentScreen = Page::GameCenterScreen;
    Press("Reset Achievements");
    EXPECT_FALSE(quor::Utils::RequestedAPI);
    EXPECT_EQ(main->LogText, "SDK call failed: ResetGameCenterAchievements is not implemented on Android");
    Draw();
    EXPECT_EQ(KindOf("Reset Achievements"), Kind::Button);
}

TEST_F(SampleTest, DeviceInfoListsThirteenLines) {
    Open(quor::eSdkBridge::Android);
    Settle();
    Press("Device Info");
    // Compared as one text: the order of the lines and the line break after the last one count
    // too.
    EXPECT_EQ(main->LogText,
              "Service Code:QAZ139\nSDK Version:3.2.1\nApp Version:1.0.0\nOS Type:Android\nOS Version:13\n"
              "UUID:5f0c2a9e7b1d4c3a8e6f0a1b2c3d4e5f\nADID:00000000-0000-0000-0000-000000000000\n"
              "Country Code:kr\nLanguage Code:ko\nTimezone:+0900\nLocalTime:2026-01-01 09:00:00\n"
              "Client IP:127.0.0.1\nModel Name:Headless Device\n");
}

TEST_F(SampleTest, RegionAndServiceCodeChoicesAreStoredAndQuit) {
    Open(quor::eSdkBridge::Editor);
    Press("Change BRIXA Region");
    Draw();
    EXPECT_TRUE(drv.GuiShows("BRIXA Region:KR"));
    Press("GLOBAL");
    EXPECT_EQ(engine::CurrentSettings().GetString("BRIXA_REGION"), "GLOBAL");
    // The platform object records the request and the test goes on, so the stored value can be
    // checked as the next start would read it.
    EXPECT_TRUE(platform.quit_requested());
    // The next start's configuration carries the choice.
    EXPECT_EQ(main->clientConfig()["BRIXA_REGION"], "GLOBAL");

    main->setCurrentScreen(Page::MainScreen);
    Press("Change Service Code (Multi)");
    Draw();
    // This page hides the log; Return Main below has to bring it back.
    EXPECT_FALSE(main->VisibleLog);
    Press("SVC999 (Multi)");
    EXPECT_EQ(engine::CurrentSettings().GetString("SERVICE_CODE"), "SVC999");
    EXPECT_EQ(platform.quit_requests(), 2);
    EXPECT_EQ(main->clientConfig()["SERVICE_CODE"], "SVC999");
    Press("Return Main");
    EXPECT_TRUE(main->VisibleLog);
}

// Starts each test on the user page of the Android bridge, with the start-up calls settled first,
// since buttons stay disabled while one waits.
class SampleLoginTest : public SampleTest {
protected:
    void SetUp() override {
        Open(quor::eSdkBridge::Android);
        Settle();
        Press("User");
    }
    quor::LoginScreen* screen() { return world().Find("Login")->GetComponent<quor::LoginScreen>(); }
    // The first press opens the provider list, the second sends the call, and the frame delivers
    // the answer.
    void Choose(const char* action, const char* provider) {
        Press(action);
        Press(provider);
        Frame();
    }
};

TEST_F(SampleLoginTest, SignsInAndOutWithEveryProvider) {
    auto& status = quor::BrixaGameStatus::GetInstance();
    Draw();
    EXPECT_EQ(Enabled(), (std::vector<std::string>{"Login", "Return to Main"}));
    EXPECT_TRUE(drv.GuiShows("Status : Not logged in, Account No : 0"));
    EXPECT_TRUE(drv.GuiShows("3rd Party Info : {  }"));
    const std::pair<const char*, const char*> providers[] = {
        {"Tolvar", "PTN001"},
        {"Facebook", "PTN002"},
        {"Google", "PTN004"},
        {"Naver", "PTN003"},
        {"Tolvar Global", "PTN008"},
        {"Guest", "PTN007"},
        {"Play Game Service", "PTN010"},
        {"Twitter", "PTN005"},
        {"Line", "PTN011"},
        {"Tolvar JP", "PTN012"},
        {"Nintendo (dev)", "PTN013"},
        {"Nintendo", "PTN014"},
        {"Apple", "PTN015"},
        {"Kakao", "PTN006"},
    };
    // A round must end signed out, because Login is disabled while an account is signed in and the
    // next provider could not be chosen.
    for (const auto& [caption, code] : providers) {
        SCOPED_TRACE(caption);
        Choose("Login", caption);
        EXPECT_EQ(plugin->CallsOf("login").back().args, NativeArgs{Str(code)});
        EXPECT_TRUE(status.IsLogon());
        // The login token is shown masked.
        EXPECT_EQ(main->LogText.find(plugin->LoginToken()), std::string::npos);
        EXPECT_NE(main->LogText.find("\"login_token\":\"****\""), std::string::npos);
        Draw();
        EXPECT_TRUE(drv.GuiShows("Status : Logged in, Account No : 12345"));
        EXPECT_EQ(KindOf("Login"), Kind::Box);
        Press("Logout");
        Frame();
        EXPECT_FALSE(status.IsLogon());
        EXPECT_EQ(status.CurLoginProviderType, quor::LoginProviderType::NONE);
    }
    // A failed sign-in is shown and leaves the status.
    plugin->ScriptOnce("login", Script{.result_code = 100202, .error_description = "cancelled"});
    Choose("Login", "Google");
    EXPECT_FALSE(status.IsLogon());
    EXPECT_NE(main->LogText.find("100202"), std::string::npos);
    // An account number that is no number is no login either.
    plugin->ScriptOnce("login",
                       Script{.patch = nlohmann::json{{"Response", {{"game_account_no", "12345"}}}}});
    // Result code 1 is not enough: the number comes as the string "12345", which is not converted,
    // so the account stays signed out.
    Choose("Login", "Google");
    EXPECT_FALSE(status.IsLogon());
}

// Walks partners through both ways in. Return code 1 settles one at once; 90130 and 90131 leave it
// pending in addPartners until it is overwritten, cancelled or loaded.
TEST_F(SampleLoginTest, PartnersAreAddedSettledListedAndRemoved) {
    auto& status = quor::BrixaGameStatus::GetInstance();
    Choose("Login", "Tolvar");
    ASSERT_TRUE(status.IsLogon());

    // A merge-available answer leaves a pending partner.
    plugin->ScriptOnce("addPartner", Script{.return_code = 90130});
    Choose("Add Partner", "Google");
    ASSERT_EQ(screen()->addPartners.size(), 1u);
    EXPECT_FALSE(screen()->addPartners[0].isEnd);
    Draw();
    // While a partner is pending, only settling it or leaving the page is offered.
    EXPECT_EQ(Enabled(), (std::vector<std::string>{"Overwrite Partner", "Load Partner", "Cancel Partner",
                                                   "Return to Main"}));
    Press("Overwrite Partner");
    Frame();
    EXPECT_TRUE(screen()->addPartners[0].isEnd);
    Draw();
    // The signed-in provider comes first, then the settled partners in the order they were added.
    EXPECT_TRUE(drv.GuiShows("3rd Party Info : { TOLVAR,GOOGLE }"));

    // Return code 1 settles at once.
    Choose("Add Partner", "Line");
    ASSERT_EQ(screen()->addPartners.size(), 2u);
    EXPECT_TRUE(screen()->addPartners[1].isEnd);
    Draw();
    EXPECT_TRUE(drv.GuiShows("3rd Party Info : { TOLVAR,GOOGLE,LINE }"));

    // "Logout (Last type)" removes only the newest partner, with its provider.
    Press("Logout (Last type)");
    EXPECT_EQ(LastCall().args, (NativeArgs{NativeValue{12345}, Str("PTN011")}));
    Frame();
    ASSERT_EQ(screen()->addPartners.size(), 1u);
    EXPECT_TRUE(status.IsLogon());

    // A pending partner cancelled, then one loaded.
    plugin->ScriptOnce("addPartner", Script{.return_code = 90131});
    Choose("Add Partner", "Apple");
    Press("Cancel Partner");
    Frame();
    // Back to one entry, Google; the cancelled Apple is dropped rather than settled.
    EXPECT_EQ(screen()->addPartners.size(), 1u);
    plugin->ScriptOnce("addPartner", Script{.return_code = 90131});
    Choose("Add Partner", "Kakao");
    Press("Load Partner");
    EXPECT_EQ(LastCall().method, "loadPartner");
    Frame();
    // Loading makes the pending partner the current provider and empties the whole list, so the
    // settled Google goes with it.
    EXPECT_TRUE(screen()->addPartners.empty());
    EXPECT_EQ(status.CurLoginProviderType, quor::LoginProviderType::KAKAO);

    Press("Me");
    EXPECT_EQ(LastCall().method, "getAccountInfo");
    Frame();
    EXPECT_NE(main->LogText.find("game_account_no"), std::string::npos);
    Choose("Change Partner", "Naver");
    EXPECT_EQ(status.CurLoginProviderType, quor::LoginProviderType::NAVER);
    Press("Disconnect");
    Frame();
    EXPECT_FALSE(status.IsLogon());
    Press("Return to Main");
    EXPECT_EQ(main->CurrentScreen, Page::MainScreen);
}

}  // namespace
