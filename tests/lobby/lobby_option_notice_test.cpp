/*
 * Drives the options popup and the company notice popup by pressing their buttons in a built
 * lobby, then reads back the config data, the settings store and the calls recorded by the
 * platform plugin. A press changes the config at once; sound choices also go to the settings
 * store, while push choices go to the plugin and open a confirmation popup. The two fixtures
 * differ in whether the notice may appear: one sets isNoticeView_ before the main panel opens, the
 * other leaves it to the test. The notice tests also depend on the fixture's clock, because "read"
 * is stored as a day number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/ui/f_toggle.h"
#include "engine/clock.h"
#include "engine/ui/texture.h"
#include "lobby/ui_company_notice_popup.h"
#include "lobby/ui_option_popup.h"
#include "lobby_fixture.h"
#include "support/test_paths.h"
#include "title/accounts/account_screen_templates.h"
#include "title/accounts/ui_confirm_popup.h"

namespace lobbytest {
namespace {

using quor::UICompanyNoticePopup;
using quor::UIOptionPopup;

class OptionTest : public LobbyFixture {
protected:
    void SetUp() override {
        Character();
        Build();
        // Has to be set before OpenPanel, because the company notice is offered on the panel's
        // first redraw and would open over the buttons these tests press.
        App().isNoticeView_ = true;
        RunSeconds(0.2);  // the platform SDK's start is answered
        OpenPanel();
    }
    // The current settings are a raw pointer into store, so they are cleared before the store is
    // destroyed.
    void TearDown() override {
        engine::SetCurrentSettings(nullptr);
        store.reset();
    }
    // The state part names the child for the state now shown, not the one wanted: with sound on,
    // the "On" child is active, and pressing it turns sound off. Switch("BG", "Off") gives kCC
    // followed by "/OptionPopup/Main/BG/Off".
    std::string Switch(const std::string& name, const char* state) {
        return std::string(kCC) + "/OptionPopup/Main/" + name + "/" + state;
    }
    // Sets option, so a test calls this before it uses that pointer. A failed ASSERT here leaves
    // only this helper, not the test that called it.
    void OpenOptions() {
        ASSERT_TRUE(ui.Press(std::string(kPanel) + "/RB/Root/OptionBtn"));
        RunSeconds(0.6);
        option = lobby->GetUI<UIOptionPopup>("OptionPopup");
        ASSERT_TRUE(Active(std::string(kCC) + "/OptionPopup"));
    }
    // Assigning store destroys the one held before, so a test that reopens a folder first clears
    // the current settings that point to it.
    void OpenStore(const std::filesystem::path& dir) {
        store = engine::Settings::Open(dir);
        engine::SetCurrentSettings(store.get());
    }
    std::unique_ptr<engine::Settings> store;
    // Not owned, and null until OpenOptions has run.
    UIOptionPopup* option = nullptr;
};

TEST_F(OptionTest, OpeningShowsTheSwitchesAndWritesNothing) {
    App().ConfigData()->BGSound = false;
    OpenOptions();
    // The switch index is 0 for on and 1 for off: BGSound was set to false and gives 1, while
    // EffectSound is still on and gives 0.
    EXPECT_EQ(option->kBG.Get()->kSelect, 1);
    EXPECT_EQ(option->kSound.Get()->kSelect, 0);
    EXPECT_TRUE(Active(Switch("BG", "Off")));
    // Setting the switches to match the config must not count as a click, or opening the popup
    // would already store both keys.
    EXPECT_FALSE(engine::CurrentSettings().Has("BGSound"));
    EXPECT_FALSE(engine::CurrentSettings().Has("EffectSound"));
    EXPECT_FALSE(App().ConfigData()->BGSound);
}

TEST_F(OptionTest, SoundSwitchesPersistAcrossARestartAndPushIsNotStored) {
    const auto dir = testsupport::FreshDir("lobby_options");
    OpenStore(dir);
    OpenOptions();
    ASSERT_TRUE(ui.Press(Switch("Sound", "On")));
    EXPECT_FALSE(App().ConfigData()->EffectSound);
    // The default of -1 tells a missing key from a stored 0, so this proves that "off" was really
    // written.
    EXPECT_EQ(engine::CurrentSettings().GetInt("EffectSound", -1), 0);
    ASSERT_TRUE(ui.Press(Switch("Sound", "Off")));
    EXPECT_EQ(engine::CurrentSettings().GetInt("EffectSound", -1), 1);
    // Turns sound off once more, so that the value read after the restart is 0 and differs from
    // the default, which is on.
    ASSERT_TRUE(ui.Press(Switch("Sound", "On")));
    ASSERT_TRUE(ui.Press(Switch("BG", "On")));
    EXPECT_FALSE(App().ConfigData()->BGSound);
    ASSERT_TRUE(ui.Press(Switch("Push", "On")));
    EXPECT_FALSE(App().ConfigData()->Push);
    RunSeconds(0.2);

    // The push choice went to the platform, with the night flag always on.
    ASSERT_EQ(plugin->CallCount("setPushNotification"), 1);
    const auto args = plugin->CallsOf("setPushNotification").at(0).args;
    // The third argument is the night flag, the one that stays true although push was just turned
    // off.
    EXPECT_EQ(args, (engine::NativeArgs{false, false, true, false}));
    EXPECT_TRUE(LogHas("OptionPopup brixa push notification:"));
    // The lambda runs only if the check fails, and then prints the whole log to show what was
    // written instead.
    EXPECT_TRUE(LogHas(" allowPush : False")) << [] {
        std::string all;
        for (const auto& l : quor::LogSink::Instance().Lines()) all += l.log + "\n";
        return all;
    }();
    EXPECT_TRUE(Active(std::string(kManager) + "/ConfirmPopup"));

    // A restart reads the store again.
    engine::SetCurrentSettings(nullptr);
    // The store is gone before the same folder is opened again, so the values checked next come
    // from what was saved and not from memory.
    store.reset();
    OpenStore(dir);
    EXPECT_EQ(store->GetInt("EffectSound", -1), 0);
    EXPECT_EQ(store->GetInt("BGSound", -1), 0);
    // The push choices live in the config data and with the platform; neither key may appear in
    // the store, even after the switch was used.
    EXPECT_FALSE(store->Has("Push"));
    EXPECT_FALSE(store->Has("NightPush"));
}

TEST_F(OptionTest, PushSwitchTellsTheConfirmationWhatToShow) {
    struct Seen {
        bool mobile, day, night;
        int state;
    };
    std::vector<Seen> seen;
    // The hook captures seen by reference, so it must not be called after this test body has
    // ended.
    quor::LobbyScreenHooks::Get().setConfirmPushState = [&](quor::FComponent*, bool m, bool d, bool n,
                                                            int s) {
        seen.push_back({m, d, n, s});
    };
    // Starts with night push off, so that index 0 (on) in the direct callback below is a real
    // change.
    App().ConfigData()->NightPush = false;
    OpenOptions();
    ASSERT_TRUE(ui.Press(Switch("Push", "On")));
    // The first press created the confirmation popup. It is hidden so that the night switch can
    // show it again, this time with the popup registered and the hook reached.
    lobby->HideUI("ConfirmPopup");
    RunSeconds(0.3);
    option->OnCallbackTogglekNightPush(0, quor::SelectEvent::Click);
    ASSERT_EQ(seen.size(), 1u);  // the confirmation is made on first use: not registered yet the first time
    // Mobile and day are false because the press above turned push off; night is true because the
    // callback has just turned it on.
    EXPECT_FALSE(seen[0].mobile);
    EXPECT_FALSE(seen[0].day);
    EXPECT_TRUE(seen[0].night);
    EXPECT_EQ(seen[0].state, UIOptionPopup::kNightPushOptionPopup);
    EXPECT_TRUE(App().ConfigData()->NightPush);
    RunSeconds(0.2);
    // One call for the push switch and one for the night switch.
    EXPECT_EQ(plugin->CallCount("setPushNotification"), 2);
    // Only clicks act.
    option->OnCallbackToggleSound(1, quor::SelectEvent::Code);
    // Index 1 would have turned sound off had the event been a click. The Code event leaves the
    // value alone, which is what lets the popup set its own switches.
    EXPECT_TRUE(App().ConfigData()->EffectSound);
}

TEST_F(OptionTest, ClosingRestoresTheTimeScale) {
    OpenOptions();
    // Stopped after opening, and no time is run after the press, so the scale of 1 can come only
    // from the close button's own handler.
    world().clock().SetTimeScale(0.0f);
    ASSERT_TRUE(ui.Press(std::string(kCC) + "/OptionPopup/Main/CloseBtn"));
    EXPECT_EQ(world().clock().TimeScale(), 1.0f);
}

// Neither opens the panel nor sets isNoticeView_, so each test decides whether the notice is
// offered by the panel or shown directly.
class NoticeTest : public LobbyFixture {
protected:
    void SetUp() override {
        Character();
        Build();
    }
    // Without an argument this is the popup itself; Notice("BG") adds "/BG" for a child.
    std::string Notice(const std::string& child = "") {
        return std::string(kCC) + "/CompanyNoticePopup" + (child.empty() ? "" : "/" + child);
    }
    // Identifies the page by the texture on the background image, which is the part that changes
    // from page to page.
    std::string Page() {
        return lobby->GetUI<UICompanyNoticePopup>("CompanyNoticePopup")->kBG.Get()->TextureName();
    }
};

TEST_F(NoticeTest, OfferedOnTheFirstRedrawAndPagedByTaps) {
    OpenPanel();
    ASSERT_TRUE(Active(Notice()));
    EXPECT_EQ(Page(), "Notice/notice01_bg.png");
    ASSERT_TRUE(ui.Press(Notice("BG")));
    EXPECT_EQ(Page(), "Notice/notice02_bg.png");
    // The second page is the last, so this tap closes the popup instead of turning a page; the
    // time run next lets it finish closing.
    ASSERT_TRUE(ui.Press(Notice("BG")));
    RunSeconds(0.3);
    EXPECT_FALSE(Active(Notice()));
    EXPECT_TRUE(Active(kPanel));
    // Once per run.
    lobby->HideUI("LobbyMainPanel");
    RunSeconds(0.3);
    OpenPanel();
    EXPECT_FALSE(Active(Notice()));
}

TEST_F(NoticeTest, HiddenForTheDayAndShownAgainTheNextDay) {
    OpenPanel();
    ASSERT_TRUE(Active(Notice()));
    ASSERT_TRUE(ui.Press(Notice("Main/SetReadBtn")));
    // The stored value is the number of days since 1 January 1970: 19723 up to 1 January 2024,
    // plus 31 for January, 29 for February and 14 in March makes 19797.
    EXPECT_EQ(engine::CurrentSettings().GetInt(UICompanyNoticePopup::kReadKey), 19797);  // 15 March 2024
    RunSeconds(0.3);
    EXPECT_FALSE(Active(Notice()));

    // A minute before midnight is still day 19797, so the time of day must not matter.
    now.hour = 23;
    now.minute = 59;
    lobby->ShowUI("CompanyNoticePopup", 0.0f);
    RunSeconds(0.3);
    EXPECT_FALSE(Active(Notice()));  // closed at once, the same day

    // Just after midnight the day number is 19798, which no longer equals the stored 19797.
    now = {2024, 3, 16, 0, 0, 1, 0};
    lobby->ShowUI("CompanyNoticePopup", 0.0f);
    RunSeconds(0.3);
    EXPECT_TRUE(Active(Notice()));
    EXPECT_TRUE(lobby->GetUI<UICompanyNoticePopup>("CompanyNoticePopup")->CanRead());
}

TEST_F(NoticeTest, ResetMakesItReadableTheSameDay) {
    auto* notice = lobby->GetUI<UICompanyNoticePopup>("CompanyNoticePopup");
    notice->SetRead();
    EXPECT_FALSE(notice->CanRead());
    notice->ResetRead();
    EXPECT_TRUE(notice->CanRead());
    // Day 19796 is 14 March, the day before the fixture's date. A stored day other than today does
    // not block the notice.
    engine::CurrentSettings().SetInt(UICompanyNoticePopup::kReadKey, 19796);
    EXPECT_TRUE(notice->CanRead());
}

TEST_F(NoticeTest, PagesByGameTypeAndNationAndAMissingImageCloses) {
    App().ConfigData()->GameType = quor::eGameType::DivazudeDevud;
    EXPECT_EQ(UICompanyNoticePopup::Pages(), std::vector<std::string>{"notice03_bg.png"});
    App().ConfigData()->Nation = quor::eNationType::GLOBAL;
    EXPECT_EQ(UICompanyNoticePopup::Pages(), std::vector<std::string>{"notice03_bg_gl.png"});
    // Every texture is reported as missing, so the popup has no page to show and must close itself
    // without taking the main panel with it.
    quor::lobbyscreens::SetTextureProbe([](const std::string&, const std::string&) { return false; });
    // Keeps the panel from offering the notice, so that the explicit ShowUI below is the one under
    // test.
    App().isNoticeView_ = true;
    OpenPanel();
    lobby->ShowUI("CompanyNoticePopup", 0.0f);
    RunSeconds(0.3);
    EXPECT_FALSE(Active(Notice()));
    EXPECT_TRUE(Active(kPanel));
}

// Every page the notice can show is an image of the data set's "notice" bundle.
TEST_F(NoticeTest, EveryPageOfEveryEditionIsInTheNoticeBundle) {
    // Looks at the source assets directly; no popup is opened, since Pages() is static and reads
    // only the config.
    const auto folder =
        testsupport::SourceDir() / "assets" / "bundles" / UICompanyNoticePopup::kBundle / "Notice";
    std::vector<std::string> pages;
    for (auto type : {quor::eGameType::ZyrQira2, quor::eGameType::DivazudeDevud})
        for (auto nation : {quor::eNationType::KOREA, quor::eNationType::GLOBAL}) {
            App().ConfigData()->GameType = type;
            App().ConfigData()->Nation = nation;
            for (const std::string& page : UICompanyNoticePopup::Pages()) pages.push_back(page);
        }
    // Editions can share pages, and std::unique removes only neighbouring duplicates, so the list
    // is sorted first.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    EXPECT_EQ(pages, (std::vector<std::string>{"notice01_bg.png", "notice02_bg.png", "notice03_bg.png",
                                               "notice03_bg_gl.png"}));
    for (const std::string& page : pages) EXPECT_TRUE(std::filesystem::exists(folder / page)) << page;
}

}  // namespace
}  // namespace lobbytest

namespace lobbytest {
namespace {

// With the account screens' confirmation popup, the push switch sets its state before it shows.
TEST_F(OptionTest, PushSwitchSetsTheAccountConfirmationPopup) {
    // Both sets of templates are in place before the first press, because the confirmation popup
    // is made when it is first used.
    quor::AccountScreenTemplates::Register(world().templates());
    quor::LobbyScreenTemplates::Install();
    OpenOptions();
    ASSERT_TRUE(ui.Press(Switch("Push", "On")));  // made from its template on this first use
    lobby->HideUI("ConfirmPopup");
    RunSeconds(0.3);
    // The "Off" child is the one shown after the first press, so this turns push on, and the
    // mobile and day checks below come out true.
    ASSERT_TRUE(ui.Press(Switch("Push", "Off")));
    auto* confirm = lobby->GetUI<quor::UIConfirmPopup>("ConfirmPopup");
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->isMobileServiceTermCheck_);
    EXPECT_TRUE(confirm->isDayAgreeTermCheck_);
    EXPECT_EQ(confirm->popupState_, quor::UIConfirmPopup::eTermConfirmPopupState::PushOptionPopup);
    EXPECT_TRUE(Active(std::string(kManager) + "/ConfirmPopup"));
}

}  // namespace
}  // namespace lobbytest
