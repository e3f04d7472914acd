// The title's start-up: the first-run notices, the touch to start online (against the loopback
// main server, up to the account list) and offline (the lobby), the build label and the sound
// switches, the popups and the developer gesture.

#include <gtest/gtest.h>

#include "core/app_mgr.h"
#include "core/asset_bundle_mgr.h"
#include "core/localize_string.h"
#include "data/game_info.h"
#include "engine/input/input.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/world.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "proto/net_util.h"
#include "title/access_authorization.h"
#include "title/title.h"
#include "title/title_auto_start.h"
#include "title/title_notice_popup.h"
#include "title/title_scene.h"
#include "title/title_texts.h"
#include "title_fixture.h"

namespace titletest {
namespace {

using quor::PacketType;
using quor::SCENETYPE;
using testsupport::Bytes;

const quor::TitleTexts kKor = quor::TitleTexts::For(quor::eNationType::KOREA);

constexpr int32_t C(PacketType t) { return static_cast<int32_t>(t); }

Bytes SlotsAnswer() {
    auto a = quor::NetUtil::NewMessage<quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER>();
    a.btResult = 1;
    std::array<quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA, 20> slots{};
    EXPECT_TRUE(slots[0].accountname.Set("acct"));
    EXPECT_TRUE(slots[0].charname.Set("hero"));
    EXPECT_TRUE(slots[0].szDNS.Set("127.0.0.1"));
    slots[0].btClass = 1;
    auto f = quor::NetUtil::BuildFrame(a, slots);
    EXPECT_TRUE(f.has_value());
    return f.value_or(Bytes{});
}

class TitleStart : public TitleFixture {
protected:
    TitleStart() {
        Publish({{"system", 1, "tables", {}}, {"ui", 1, "textures", {}}, {"sound", 1, "clips", {}}});
    }
    bool AtStart() { return Shown("BtnStart") && Shown("TouchtoStart"); }
    // A second or later run that reaches the touch-to-start prompt.
    void ReachStart() {
        settings().SetInt("FirstNotice", 1);
        Start();
        ASSERT_TRUE(Pump([&] { return PopupOpen("YesNoNoticePopup") || AtStart(); }));
        if (PopupOpen("YesNoNoticePopup")) {
            ASSERT_TRUE(Press("YesNoNoticePopup/BtnOK"));
        }
        ASSERT_TRUE(Pump([&] { return AtStart(); }));
    }
    quor::AppMgr& app() { return *quor::AppMgr::Instance(); }
};

// Online: start connects to the main server, logs in with the device key, and the login answer
// with the account slots brings the lobby with its account list.
TEST_F(TitleStart, TouchToStartReachesTheAccountListOnline) {
    peer.Answer(C(PacketType::E_C_MAIN_REQ_LOAD_REG_CHARACTER), {SlotsAnswer()});
    ReachStart();
    EXPECT_EQ(app().SceneType(), SCENETYPE::TITLE);
    ASSERT_TRUE(Press("BtnStart"));
    EXPECT_TRUE(Shown("LoadingBar"));
    EXPECT_FALSE(Shown("BtnStart"));
    EXPECT_FALSE(Shown("TouchtoStart"));
    ASSERT_TRUE(peer.WaitAccepted(1));
    ASSERT_TRUE(peer.WaitReceived(1));
    const auto login =
        quor::NetUtil::PtrToStructure<quor::MSG_E_C_MAIN_REQ_LOAD_REG_CHARACTER>(peer.Received()[0]);
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->FirstConnect, 1);
    EXPECT_FALSE(login->key.Empty());

    // Pressing start again does nothing.
    EXPECT_FALSE(Press("BtnStart"));
    ASSERT_TRUE(Pump([&] { return app().SceneType() == SCENETYPE::LOBBY; }));
    EXPECT_EQ(world().scenes().ActiveSceneName(), "Lobby");
    EXPECT_EQ(quor::GameInfo::Instance()->GetZyrAccountData(0)->AccountID, "acct");
    EXPECT_TRUE(LogHas("Lobby: account list reached, 1 of 20 slots filled"));
    EXPECT_EQ(peer.Accepted(), 1u);
}

// A failed connect shows the prompt again with the loading bar hidden; start stays taken.
TEST_F(TitleStart, AFailedConnectShowsThePromptAgain) {
    peer.Stop();  // nobody listens there any more
    ReachStart();
    ASSERT_TRUE(Press("BtnStart"));
    EXPECT_TRUE(Shown("TouchtoStart"));
    EXPECT_FALSE(Shown("LoadingBar"));
    EXPECT_FALSE(Shown("LoadingBarBG"));
    EXPECT_FALSE(Shown("BtnStart"));
    EXPECT_TRUE(title()->bPushStartButton);
    EXPECT_EQ(app().SceneType(), SCENETYPE::TITLE);
}

// The failed connect's way on: a notice offers the same connect again (its no quits); taken once
// the main server listens there, it reaches the account list.
TEST_F(TitleStart, AFailedConnectOffersTheSameConnectAgain) {
    const uint16_t port = peer.Port();
    peer.Stop();
    ReachStart();
    ASSERT_TRUE(Press("BtnStart"));
    ASSERT_TRUE(Pump([&] { return PopupOpen("YesNoNoticePopup"); }));
    EXPECT_EQ(Text("YesNoNoticePopup/Text"), kKor.strConnectionText + " " + kKor.strRetryText);
    EXPECT_FALSE(Shown("BtnStart"));

    // Still nobody there: the retry fails the same way and offers itself again.
    ASSERT_TRUE(Press("YesNoNoticePopup/BtnOK"));
    ASSERT_TRUE(Pump([&] { return PopupOpen("YesNoNoticePopup"); }));
    EXPECT_TRUE(Shown("TouchtoStart"));

    testsupport::FakeGamePeer again(port);
    again.Answer(C(PacketType::E_C_MAIN_REQ_LOAD_REG_CHARACTER), {SlotsAnswer()});
    ASSERT_TRUE(Press("YesNoNoticePopup/BtnOK"));
    EXPECT_TRUE(Shown("LoadingBar"));
    ASSERT_TRUE(again.WaitAccepted(1));
    ASSERT_TRUE(Pump([&] { return app().SceneType() == SCENETYPE::LOBBY; }));
    EXPECT_FALSE(platform.quit_requested());
}

// A main connection that goes after it was made (here cut in the middle of an answer) shows the
// notice of a lost connection on the title; its OK ends the application.
TEST_F(TitleStart, AConnectionCutMidAnswerShowsTheNoticeThatQuits) {
    peer.SetSilent(true);
    ReachStart();
    ASSERT_TRUE(Press("BtnStart"));
    ASSERT_TRUE(peer.WaitReceived(1));
    const Bytes whole = peer.Obfuscate(SlotsAnswer());
    peer.SendRaw(std::span<const std::uint8_t>(whole.data(), whole.size() / 2));
    ASSERT_TRUE(peer.Flush());
    peer.CloseClient();
    ASSERT_TRUE(Pump([&] { return PopupOpen("YesNoNoticePopup"); }));
    const std::string lost = quor::LocalizeString::Instance().GetText(5131).value_or(std::string());
    EXPECT_EQ(Text("YesNoNoticePopup/Text"), lost.empty() ? kKor.strConnectionText : lost);
    EXPECT_EQ(app().SceneType(), SCENETYPE::TITLE);
    ASSERT_TRUE(Press("YesNoNoticePopup/BtnOK"));
    EXPECT_TRUE(platform.quit_requested());
}

// Offline: no server contact; the lobby loads after at least 3.5 seconds. The status file and
// the patch step still run.
TEST_F(TitleStart, OfflineStartLoadsTheLobby) {
    config.ConnectServer = quor::eServerType::None;
    ReachStart();
    EXPECT_GE(Requests("/server_KOR.json"), 1);
    ASSERT_TRUE(Press("BtnStart"));
    RunSeconds(3.0);
    EXPECT_EQ(app().SceneType(), SCENETYPE::TITLE);
    ASSERT_TRUE(Pump([&] { return app().SceneType() == SCENETYPE::LOBBY; }));
    EXPECT_EQ(peer.Accepted(), 0u);
}

// First Android run: the permission notice, then the first notice, then the status check; both
// are remembered. Other platforms never show the permission notice.
TEST_F(TitleStart, FirstRunNoticesAreShownOnce) {
    platform.set_os(engine::OperatingSystem::Android);
    Start();
    ASSERT_TRUE(Pump([&] { return Shown("AccessAuthorization"); }));
    EXPECT_EQ(title()->state(), quor::Title::State::AccessAuthorization);
    EXPECT_FALSE(PopupOpen("YesNoNoticePopup"));
    ASSERT_TRUE(Press("AccessAuthorization/BtnAccess"));
    title()->OnClickAccessAuthorization();  // a second press does nothing
    EXPECT_FALSE(Shown("AccessAuthorization"));
    EXPECT_EQ(settings().GetInt("FirstAuthorization"), 1);
    EXPECT_EQ(title()->state(), quor::Title::State::NoticePopup);
    RunSeconds(0.1);
    EXPECT_EQ(platform.requested_permissions(),
              (std::vector<std::string>{"android.permission.READ_PHONE_STATE",
                                        "android.permission.READ_EXTERNAL_STORAGE"}));
    ASSERT_TRUE(Pump([&] { return PopupShows("YesNoNoticePopup", kKor.strFirstNoticeText); }));
    ASSERT_TRUE(Press("YesNoNoticePopup/BtnOK"));
    EXPECT_EQ(title()->state(), quor::Title::State::CheckPatchServer);
    ASSERT_TRUE(Pump([&] { return PopupOpen("YesNoNoticePopup"); }));  // the download question

    // The next run goes straight to the status check.
    Start();
    EXPECT_EQ(title()->state(), quor::Title::State::CheckPatchServer);
    EXPECT_FALSE(Shown("AccessAuthorization"));
    RunSeconds(0.5);
    EXPECT_FALSE(PopupShows("YesNoNoticePopup", kKor.strFirstNoticeText));

    // Linux, nothing stored: only the first notice; declining it quits.
    settings().DeleteAll();
    platform = engine::Platform();
    Start();
    EXPECT_EQ(title()->state(), quor::Title::State::NoticePopup);
    ASSERT_TRUE(Pump([&] { return PopupOpen("YesNoNoticePopup"); }));
    EXPECT_FALSE(Shown("AccessAuthorization"));
    ASSERT_TRUE(Press("YesNoNoticePopup/BtnNo"));
    EXPECT_TRUE(platform.quit_requested());
    EXPECT_FALSE(settings().Has("FirstNotice"));
}

// The permission notice left alone asks for the permissions by itself after 1000 s.
TEST_F(TitleStart, PermissionRequestComesByItself) {
    platform.set_os(engine::OperatingSystem::Android);
    Start();
    Skip(999.0);
    EXPECT_TRUE(platform.requested_permissions().empty());
    Skip(1.5);
    EXPECT_EQ(platform.requested_permissions().size(), 2u);
    EXPECT_EQ(title()->state(), quor::Title::State::AccessAuthorization);
}

// In the editor with both first-run keys stored the start goes to the bundle state at once and,
// without the encryption switch, straight to the prompt (no status check).
TEST_F(TitleStart, EditorSkipsTheChecks) {
    platform.set_editor(true);
    settings().SetInt("FirstAuthorization", 1);
    settings().SetInt("FirstNotice", 1);
    Start();
    EXPECT_EQ(title()->state(), quor::Title::State::BasicAssetBundleLoad);
    ASSERT_TRUE(Pump([&] { return AtStart(); }));
    EXPECT_EQ(Requests("/server_KOR.json"), 0);
}

// The build label and the stored sound switches.
TEST_F(TitleStart, BuildLabelAndSoundSwitches) {
    settings().SetInt("FirstNotice", 1);
    settings().SetInt("BGSound", 0);
    Start();
    EXPECT_EQ(Text("BuildLabel"), " build:t1 first");
    EXPECT_FALSE(quor::AppMgr::Instance()->ConfigData()->BGSound);
    EXPECT_TRUE(quor::AppMgr::Instance()->ConfigData()->EffectSound);
    EXPECT_EQ(title()->strServerJsonUrl, server.BaseUrl() + "/server_KOR.json");

    settings().SetInt("PATCHVERSION", 12);
    config.ConnectServer = quor::eServerType::LiveMOPIServer;
    config.ConnectRealServer = true;
    config.RealPatchServerAddr = server.BaseUrl();
    Start();
    EXPECT_EQ(Text("BuildLabel"), " build:t1 bundle:12 client:3 real");
    settings().SetInt("PATCHNOTICEVERSION", 2);
    config.Nation = quor::eNationType::GLOBAL;
    config.ConnectServer = quor::eServerType::AlphaMOPIServer;
    config.AlphaVersion = 5;
    Start();
    EXPECT_EQ(Text("BuildLabel"), " build:t1 bundle:12 client:5 real notice:2");
    EXPECT_EQ(title()->strServerJsonUrl, server.BaseUrl() + "/server_ENG.json");
    EXPECT_EQ(title()->strConnectionTitle, "Notice");
}

// The title's popup: the format value, the order of callback and hiding, and the quit on close.
TEST_F(TitleStart, NoticePopupBehaviour) {
    Start();
    quor::TitleNoticePopup* p = title()->NoticePopup.Get();
    ASSERT_NE(p, nullptr);
    p->InitNoticePopup("t", kKor.strDataCheckText, "y", "n", nullptr, true, false, 5);
    EXPECT_EQ(Text("NoticePopup/Text").rfind("5MB를 다운로드", 0), 0u);
    p->InitNoticePopup("t", "{0}MB New", "y", "n", nullptr, true, false, -1);
    EXPECT_EQ(Text("NoticePopup/Text"), "{0}MB New");
    EXPECT_EQ(Text("NoticePopup/BtnNo/Label"), "n");

    // OK runs the callback first, A hides first.
    bool openInCallback = false;
    p->InitNoticePopup(
        "t", "x", "y", "n", [&] { openInCallback = p->IsPreActive; }, true, false, -1);
    ASSERT_TRUE(Press("NoticePopup/BtnOK"));
    EXPECT_TRUE(openInCallback);
    EXPECT_FALSE(p->IsPreActive);
    p->InitButtonsPopup(
        "t", "x", [&] { openInCallback = p->IsPreActive; }, nullptr, nullptr, nullptr, nullptr, nullptr,
        true);
    p->OnClickA();
    EXPECT_FALSE(openInCallback);

    // Closing a popup opened with no-quits quits; refilled without it, closing only hides.
    p->InitNoticePopup("t", "x", "y", "n", nullptr, true, false, -1);
    ASSERT_TRUE(Press("NoticePopup/BtnNo"));
    EXPECT_FALSE(platform.quit_requested());
    p->InitNoticePopup("t", "x", "y", "n", nullptr, true, true, -1);
    ASSERT_TRUE(Press("NoticePopup/BtnNo"));
    EXPECT_TRUE(platform.quit_requested());
}

// The developer gesture: three fingers with the first and third more than 800 pixels apart, ten
// times, each within a second of the one before. With the start button shown it opens the
// chooser, whose buttons switch the configuration for this run.
TEST_F(TitleStart, DeveloperGestureOpensTheChooser) {
    ReachStart();  // the window of the first second has run out
    // Three fingers down (seen in the next frame), then up again.
    auto gesture = [&](float apart) {
        engine::Input& input = world().AddSystem<engine::Input>();
        const glm::vec2 at[] = {{0.0f, 0.0f}, {10.0f, 0.0f}, {apart, 0.0f}};
        for (int f = 0; f < 3; ++f) input.TouchBegan(f, at[f]);
        Frame();
        for (int f = 0; f < 3; ++f) input.TouchEnded(f, at[f]);
    };
    for (int i = 0; i < 12; ++i) {
        gesture(700.0f);
        RunSeconds(0.5);
    }
    EXPECT_FALSE(PopupOpen("ServerChoicePopup"));
    for (int i = 0; i < 10; ++i) {
        gesture(900.0f);
        EXPECT_FALSE(PopupOpen("ServerChoicePopup")) << i;  // the first only reopens the window
        RunSeconds(0.5);
    }
    gesture(900.0f);
    ASSERT_TRUE(PopupOpen("ServerChoicePopup"));
    EXPECT_EQ(Text("ServerChoicePopup/Title"), "Select");
    EXPECT_EQ(Text("ServerChoicePopup/Text"), "Select Server");
    EXPECT_TRUE(title()->isServerChoice());

    quor::Config& c = *quor::AppMgr::Instance()->ConfigData();
    ASSERT_TRUE(Press("ServerChoicePopup/BtnB"));
    EXPECT_EQ(c.ConnectServer, quor::eServerType::AlphaMOPIServer);
    EXPECT_TRUE(PopupOpen("ServerChoicePopup"));  // its buttons do not hide it
    EXPECT_FALSE(title()->isServerChoice());
    const bool push = c.PushLog, none = c.NoneServer, cheat = c.CheatButton;
    ASSERT_TRUE(Press("ServerChoicePopup/BtnD"));
    ASSERT_TRUE(Press("ServerChoicePopup/BtnE"));
    ASSERT_TRUE(Press("ServerChoicePopup/BtnF"));
    EXPECT_NE(c.PushLog, push);
    EXPECT_NE(c.NoneServer, none);
    EXPECT_NE(c.CheatButton, cheat);
    ASSERT_TRUE(Press("ServerChoicePopup/BtnA"));
    EXPECT_EQ(c.ConnectServer, quor::eServerType::SocketServer);

    // With the connection off, A to C change nothing.
    c.ConnectServer = quor::eServerType::None;
    ASSERT_TRUE(Press("ServerChoicePopup/BtnC"));
    EXPECT_EQ(c.ConnectServer, quor::eServerType::None);
    EXPECT_FALSE(settings().Has("ConnectServer"));
}

// With a closed service the gesture skips the gate: the popup closes and the patch step runs.
TEST_F(TitleStart, DeveloperGestureSkipsAClosedService) {
    SetStatus(R"({"server": false, "servermessage": "닫힘"})");
    settings().SetInt("FirstNotice", 1);
    Start();
    ASSERT_TRUE(Pump([&] { return PopupShows("NoticePopup", "닫힘"); }));
    engine::Input& input = world().AddSystem<engine::Input>();
    const glm::vec2 at[] = {{0.0f, 0.0f}, {10.0f, 0.0f}, {1000.0f, 0.0f}};
    for (int i = 0; i < 11; ++i) {
        for (int f = 0; f < 3; ++f) input.TouchBegan(f, at[f]);
        Frame();
        for (int f = 0; f < 3; ++f) input.TouchEnded(f, at[f]);
        RunSeconds(0.3);
    }
    EXPECT_TRUE(title()->isCheatIn());
    EXPECT_FALSE(title()->bServerFalse);
    ASSERT_TRUE(Pump([&] { return PopupOpen("YesNoNoticePopup"); }));  // the download question
    ASSERT_TRUE(Press("YesNoNoticePopup/BtnOK"));
    ASSERT_TRUE(Pump([&] { return AtStart(); }));
}

}  // namespace
}  // namespace titletest

namespace titletest {
namespace {

// The permission panel's global look: each sprite takes its global name when the atlas holds it;
// the Korean edition keeps the scene's names.
TEST_F(TitleStart, PermissionPanelLooks) {
    for (auto nation : {quor::eNationType::GLOBAL, quor::eNationType::KOREA}) {
        SCOPED_TRACE(static_cast<int>(nation));
        config.Nation = nation;
        settings().SetInt("FirstNotice", 1);
        Start();
        engine::Object* panel = world().CreateObject("Panel");
        panel->SetActive(false);
        auto* look = panel->AddComponent<quor::AccessAuthorization>();
        auto sprite = [&](const char* name) {
            engine::Object* o = world().CreateObject(name, panel);
            o->AddComponent<engine::ui::Sprite>()->SetSpriteName("old");
            return o;
        };
        look->TitleSprite = sprite("T");
        look->DescSprite1 = sprite("D1");
        look->DescSprite2 = sprite("D2");
        look->ButtonSprite = sprite("B");
        look->atlasSprites = {"bg_gl", "07_gl", "bt_gl"};  // no "19_gl"
        panel->SetActive(true);
        Frame();
        auto name = [&](const engine::Ref<engine::Object>& o) {
            return o.Get()->GetComponent<engine::ui::Sprite>()->SpriteName();
        };
        const bool global = nation == quor::eNationType::GLOBAL;
        EXPECT_EQ(name(look->TitleSprite), global ? "bg_gl" : "old");
        EXPECT_EQ(name(look->DescSprite1), global ? "07_gl" : "old");
        EXPECT_EQ(name(look->DescSprite2), "old");
        EXPECT_EQ(name(look->ButtonSprite), global ? "bt_gl" : "old");
    }
}

}  // namespace
}  // namespace titletest

namespace titletest {
namespace {

// A run without a player: the questions are answered and start is pressed; a download that keeps
// failing is retried a few times only.
TEST_F(TitleStart, AutoStartAnswersAndPresses) {
    peer.Answer(C(PacketType::E_C_MAIN_REQ_LOAD_REG_CHARACTER), {SlotsAnswer()});
    Start();
    quor::TitleAutoStart* autoStart = quor::TitleAutoStart::Install(world());
    ASSERT_TRUE(Pump([&] { return app().SceneType() == SCENETYPE::LOBBY; }));
    EXPECT_EQ(autoStart->presses(), 3);  // first notice, download question, start

    Stop();
    settings().DeleteAll();
    Publish({{"system", 1, "tables", {}}, {"ui", 2, "textures v2", {}}, {"sound", 1, "clips", {}}});
    server.SetFault("/Android/ui", PatchFault::NotFound);
    const int before = Requests("/Android/ui");
    Start();
    autoStart = quor::TitleAutoStart::Install(world());
    ASSERT_TRUE(Pump([&] { return autoStart->presses() == quor::TitleAutoStart::kMaxAnswers; }));
    ASSERT_TRUE(Pump([&] { return PopupOpen("YesNoNoticePopup"); }));
    RunSeconds(3.0);  // no further answer
    EXPECT_EQ(autoStart->presses(), quor::TitleAutoStart::kMaxAnswers);
    EXPECT_EQ(Requests("/Android/ui") - before, quor::TitleAutoStart::kMaxAnswers - 1);
    EXPECT_TRUE(PopupOpen("YesNoNoticePopup"));
}

}  // namespace
}  // namespace titletest
