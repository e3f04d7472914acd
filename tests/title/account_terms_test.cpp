// The terms screen, its term views and the confirmation popup, with the platform's push calls on
// the native stand-in; and the server list.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "account_fixture.h"
#include "engine/date_time.h"
#include "engine/ui/toggle.h"
#include "platform/utils.h"
#include "title/accounts/ui_confirm_popup.h"
#include "title/accounts/ui_text_list.h"

namespace accounttest {
namespace {

std::string TextArg(const engine::NativeArgs& args, std::size_t i) {
    const auto* s = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return s ? *s : std::string("<none>");
}

class Terms : public AccountFixture {
protected:
    // Puts the screen in the state the signup flow leaves behind: slot 4 chosen, account number 55
    // known, and TermPopup shown over AccountSignupPopup. The tests about closing rely on both
    // popups being up. With the default server type the tests follow the offline path;
    // SocketServer selects the online one.
    void Open(quor::eServerType server = quor::eServerType::None) {
        Start(server);
        if (net) ConnectMain();
        // The confirmation text ends in the current local time, so the clock is pinned before
        // anything is shown. 14:05 on 15 March 2026 appears as "(2026.03.15  02:05PM)", on a
        // 12-hour clock and with two spaces after the date.
        engine::SetLocalNowSource([] { return engine::DateTime{2026, 3, 15, 14, 5, 0}; });
        ShowAccountList();
        params().SetParameter(P::Select_AccountSlot, int32_t{4});
        params().SetParameter(P::UUID, int32_t{55});
        lobby->ShowUI("AccountSignupPopup", 0.0f, false);
        lobby->ShowUI("TermPopup", 0.0f, false);
        Frame();
    }
    // The time source is set through a free function and outlives the fixture, so it is put back
    // here; otherwise later tests would still see the pinned date.
    ~Terms() override { engine::SetLocalNowSource(nullptr); }
    void Toggle(const char* name) { ASSERT_TRUE(Press(std::string("UI Root/TermPopup/") + name)); }
    std::string ConfirmText() { return ui.Text("UI Root/ConfirmPopup/Text").value_or("<none>"); }
};

// Two of the three required consents are given. BtnStart still opens the confirmation, but with
// message 5067, and confirming that message only closes it: the terms stay up for another try and
// no push call goes out.
TEST_F(Terms, MissingConsentOnlyClosesTheConfirmation) {
    Open();
    Toggle("MobileServiceToggle");
    Toggle("PrivacyToggle");  // 16 or older is missing
    ASSERT_TRUE(Press("UI Root/TermPopup/BtnStart"));
    ASSERT_TRUE(Active("ConfirmPopup"));
    EXPECT_EQ(ConfirmText(), TextOf(5067));
    ASSERT_TRUE(Press("UI Root/ConfirmPopup/BtnConfirm"));
    RunSeconds(0.3);
    EXPECT_FALSE(Active("ConfirmPopup"));
    EXPECT_TRUE(Active("TermPopup"));
    EXPECT_EQ(plugin->CallCount("setPushNotification"), 0);
}

// The three required toggles are on and DayPushToggle stays off, so signing up succeeds while the
// daytime consent is recorded as false, both in the configuration and in the first push argument.
TEST_F(Terms, RequiredConsentsWithoutPushRegisterAndCloseOffline) {
    Open();
    Toggle("MobileServiceToggle");
    Toggle("PrivacyToggle");
    Toggle("SixteenToggle");
    ASSERT_TRUE(Press("UI Root/TermPopup/BtnStart"));
    ASSERT_TRUE(Active("ConfirmPopup"));
    EXPECT_EQ(ConfirmText(), TextOf(5053) + "\n(2026.03.15  02:05PM)");
    // From this press to the RequestedAPI check the test calls neither Frame nor RunSeconds,
    // because the answers arrive on a later frame and would clear the flag. The counts of exactly
    // one below also show that the second click repeated none of the plugin calls.
    ASSERT_TRUE(ui.Press("UI Root/ConfirmPopup/BtnConfirm"));
    // A second click on the same showing does nothing.
    EXPECT_TRUE(ui.Press("UI Root/ConfirmPopup/BtnConfirm"));
    EXPECT_FALSE(app().ConfigData()->Push);
    ASSERT_EQ(plugin->CallCount("setPushNotification"), 1);
    const auto push = plugin->CallsOf("setPushNotification")[0].args;
    ASSERT_EQ(push.size(), 4u);
    // The first argument follows the daytime toggle: false here, true in the agree-all test. The
    // third is true although no toggle was pressed for it.
    EXPECT_EQ(push[0], engine::NativeValue{false});  // daytime push not allowed
    EXPECT_EQ(push[2], engine::NativeValue{true});   // night push
    ASSERT_EQ(plugin->CallCount("updatePushNotification"), 1);
    // The account number is stored as the integer 55 but leaves as text, plain for the push
    // identity and with the prefix "account" for the tag.
    EXPECT_EQ(TextArg(plugin->CallsOf("updatePushNotification")[0].args, 0), "55");
    ASSERT_EQ(plugin->CallCount("registTag"), 1);
    EXPECT_EQ(TextArg(plugin->CallsOf("registTag")[0].args, 0), "account55");
    EXPECT_TRUE(quor::Utils::RequestedAPI);  // until the answers come, on a later frame
    RunSeconds(0.3);
    // Offline the chain ends here: back to the account list.
    EXPECT_FALSE(Active("TermPopup"));
    EXPECT_FALSE(Active("AccountSignupPopup"));
    EXPECT_TRUE(Active("AccountListPopup"));
    EXPECT_FALSE(quor::Utils::RequestedAPI);  // the answers came back
}

// One button sets all four toggles and then opens the confirmation by itself, without BtnStart.
// Being online changes the end of the chain: it leads to the server list, where the offline test
// returns to the account list.
TEST_F(Terms, AgreeAllOpensTheConfirmationLaterAndOnlineTheServerList) {
    Open(quor::eServerType::SocketServer);
    ASSERT_TRUE(Press("UI Root/TermPopup/BtnAllAgree"));
    EXPECT_FALSE(Active("ConfirmPopup"));
    for (const char* t : {"MobileServiceToggle", "PrivacyToggle", "SixteenToggle", "DayPushToggle"})
        EXPECT_TRUE(
            ui.Find(std::string("UI Root/TermPopup/") + t)->GetComponent<engine::ui::Toggle>()->Value());
    // The confirmation was not up right after the press; 0.6 seconds is enough for its delay to
    // pass.
    RunSeconds(0.6);
    ASSERT_TRUE(Active("ConfirmPopup"));
    EXPECT_EQ(ConfirmText(), TextOf(5053) + "\n" + TextOf(5158) + "\n(2026.03.15  02:05PM)");
    ASSERT_TRUE(Press("UI Root/ConfirmPopup/BtnConfirm"));
    EXPECT_TRUE(app().ConfigData()->Push);
    EXPECT_EQ(plugin->CallsOf("setPushNotification").at(0).args.at(0), engine::NativeValue{true});
    RunSeconds(0.3);
    EXPECT_FALSE(Active("TermPopup"));
    EXPECT_TRUE(Active("ServerListPopup"));
    // The toggles are reset when the screen goes.
    EXPECT_FALSE(ui.Find("UI Root/TermPopup/DayPushToggle")->GetComponent<engine::ui::Toggle>()->Value());
}

// The account number is removed after Open has set it. The consent itself does not need it, so
// setPushNotification still goes out once, while the two calls that would carry the number are
// skipped.
TEST_F(Terms, WithoutAccountNumberNoPushIdentityOrTag) {
    Open();
    params().RemoveParameter(P::UUID);
    ASSERT_TRUE(Press("UI Root/TermPopup/BtnAllAgree"));
    RunSeconds(0.6);
    ASSERT_TRUE(Press("UI Root/ConfirmPopup/BtnConfirm"));
    EXPECT_EQ(plugin->CallCount("setPushNotification"), 1);
    EXPECT_EQ(plugin->CallCount("updatePushNotification"), 0);
    EXPECT_EQ(plugin->CallCount("registTag"), 0);
}

// Both buttons use the same TermViewPopup. The second pass therefore also checks that text, key
// and scroll position are set anew on each showing and not left over from the first term.
TEST_F(Terms, TermViewsShowTheirTextFromTheStart) {
    Open();
    const std::pair<const char*, int32_t> cases[] = {{"BtnMobileServiceView", 30000},
                                                     {"BtnInformationView", 30001}};
    for (const auto& [button, text] : cases) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(Press(std::string("UI Root/TermPopup/") + button));
        ASSERT_TRUE(Active("TermViewPopup"));
        EXPECT_EQ(ui.Text("UI Root/TermViewPopup/TextList"), TextOf(text));
        auto* list = ui.Find("UI Root/TermViewPopup/TextList")->GetComponent<quor::UITextList>();
        EXPECT_EQ(list->LocalKey(), text);
        EXPECT_EQ(list->ScrollValue(), 0.0f);
        EXPECT_EQ(list->Paragraphs().size(), 1u);
        ASSERT_TRUE(Press("UI Root/TermViewPopup/BtnClose"));
        // Time for the popup to finish closing; the next pass must open it from the closed state.
        RunSeconds(0.3);
        EXPECT_FALSE(Active("TermViewPopup"));
    }
}

// Open chose slot 4, so the -1 shows that going back drops the choice. Both stacked popups close
// in one step and leave the account list.
TEST_F(Terms, BackClearsTheSelectionAndClosesTheChain) {
    Open();
    ASSERT_TRUE(Press("UI Root/TermPopup/BtnBack"));
    RunSeconds(0.3);
    EXPECT_EQ(Selected(), -1);
    EXPECT_FALSE(Active("TermPopup"));
    EXPECT_FALSE(Active("AccountSignupPopup"));
    EXPECT_TRUE(Active("AccountListPopup"));
}

// The popup is a single shared object whose fields are filled by the caller before ShowUI. The
// custom text is emptied once it has been shown and the action once it has run, so neither can
// leak into the next question.
TEST_F(Terms, CustomQuestionRunsItsActionOnceAndKeepsItsTextForOneShowing) {
    Open();
    auto* confirm = lobby->GetUI<quor::UIConfirmPopup>("ConfirmPopup");
    ASSERT_NE(confirm, nullptr);
    int ran = 0;
    confirm->popupState_ = quor::UIConfirmPopup::eTermConfirmPopupState::Custom;
    confirm->customText = "clear it?";
    confirm->onCustomConfirm = [&] { ++ran; };
    lobby->ShowUI("ConfirmPopup", 0.0f, true);
    Frame();
    EXPECT_EQ(ConfirmText(), "clear it?");
    EXPECT_TRUE(confirm->customText.empty());
    ASSERT_TRUE(Press("UI Root/ConfirmPopup/BtnConfirm"));
    EXPECT_EQ(ran, 1);
    // The action captures the local counter by reference, so it must not stay stored in the popup
    // after it has run.
    EXPECT_FALSE(confirm->onCustomConfirm);
    // The options popup's states open and close while the game stands still.
    RunSeconds(0.3);
    confirm->popupState_ = quor::UIConfirmPopup::eTermConfirmPopupState::PushOptionPopup;
    confirm->isDayAgreeTermCheck_ = false;
    // With the time scale at 0, game time stands still. The 0.5 second opening delay and the
    // closing must still elapse, which they can do only if they are counted in unscaled time.
    world().clock().SetTimeScale(0.0f);
    lobby->ShowUI("ConfirmPopup", 0.5f, true);
    RunSeconds(0.6);
    ASSERT_TRUE(Active("ConfirmPopup"));
    // In this state an unset isDayAgreeTermCheck_ selects message 5127, followed by the same date
    // line as on the terms screen.
    EXPECT_EQ(ConfirmText(), TextOf(5127) + "\n(2026.03.15  02:05PM)");
    ASSERT_TRUE(Press("UI Root/ConfirmPopup/BtnConfirm"));
    RunSeconds(0.5);
    EXPECT_FALSE(Active("ConfirmPopup"));
    world().clock().SetTimeScale(1.0f);
}

// --- server list ---

class ServerList : public AccountFixture {
protected:
    // The two switches are written before Start so that the application comes up with them.
    // Input_PWD is stored even though it has no characters, because the tap depends on the key
    // being present.
    void Open(bool noneServer, bool worldServer, quor::eServerType server = quor::eServerType::SocketServer) {
        config.NoneServer = noneServer;
        config.ConnectWorldServer = worldServer;
        Start(server);
        if (net) ConnectMain();
        params().SetParameter(P::Select_AccountSlot, int32_t{4});
        params().SetParameter(P::Input_ID, std::string("newid"));
        params().SetParameter(P::Input_PWD, std::string());
        lobby->ShowUI("ServerListPopup", 0.0f, true);
        Frame();
    }
    // Counts active rows from index 0 and stops at the first inactive one, so the result is the
    // length of the unbroken run at the top of the list.
    int Rows() {
        int n = 0;
        while (ui.IsActive(Row("ServerListPopup", n))) ++n;
        return n;
    }
};

// The fourth world has no colour and is left out, so the fifth moves up: row index 3 carries name
// 2005, and four of the five worlds remain.
TEST_F(ServerList, NoneColouredWorldsOnlyWhenAsked) {
    Open(false, false);
    EXPECT_EQ(Rows(), 4);  // the data set's worlds: red, blue, blue, none, red
    EXPECT_EQ(ui.Text(Row("ServerListPopup", 3, "kServerName")), TextOf(2005));
    EXPECT_TRUE(ui.IsActive(Row("ServerListPopup", 0, "kRedSprite")));
    EXPECT_FALSE(ui.IsActive(Row("ServerListPopup", 0, "kBlueSprite")));
    EXPECT_TRUE(ui.IsActive(Row("ServerListPopup", 1, "kBlueSprite")));
}

// With NoneServer on, nothing is skipped: row index 3 is the fourth world again, name 2004, and it
// borrows the blue sprite.
TEST_F(ServerList, NoneColouredWorldsLookBlue) {
    Open(true, false);
    ASSERT_EQ(Rows(), 5);
    EXPECT_EQ(ui.Text(Row("ServerListPopup", 3, "kServerName")), TextOf(2004));
    EXPECT_TRUE(ui.IsActive(Row("ServerListPopup", 3, "kBlueSprite")));
    EXPECT_FALSE(ui.IsActive(Row("ServerListPopup", 3, "kRedSprite")));
}

// With ConnectWorldServer off the request carries world 1 whichever row is tapped; here it is the
// third row.
TEST_F(ServerList, TapAsksForTheCharactersOfTheTestWorldOnce) {
    Open(false, false);
    ASSERT_TRUE(Press(Row("ServerListPopup", 2)));
    ASSERT_TRUE(Press(Row("ServerListPopup", 2)));  // the same showing: nothing more
    ASSERT_TRUE(PumpUntilReceived(main, PacketType::E_C_MAIN_REQ_LOAD_CHARACTERLIST));
    // Leaves time for a second request to arrive, so that the count of one below means something.
    RunSeconds(0.3);
    const auto sent = ReceivedOf(main, PacketType::E_C_MAIN_REQ_LOAD_CHARACTERLIST);
    ASSERT_EQ(sent.size(), 1u);
    const auto req = Read<quor::MSG_E_C_MAIN_REQ_LOAD_CHARACTERLIST>(sent[0]);
    EXPECT_EQ(req.accountid.DisplayUtf8(), "newid");
    EXPECT_EQ(req.worldidx, 1);
    EXPECT_FALSE(Active("ServerListPopup"));
}

// Row indexes start at 0 and world numbers at 1, so tapping row 2 sends world 3.
TEST_F(ServerList, WorldServerSendsTheChosenWorld) {
    Open(false, true);
    ASSERT_TRUE(Press(Row("ServerListPopup", 2)));
    ASSERT_TRUE(PumpUntilReceived(main, PacketType::E_C_MAIN_REQ_LOAD_CHARACTERLIST));
    EXPECT_EQ(Read<quor::MSG_E_C_MAIN_REQ_LOAD_CHARACTERLIST>(
                  ReceivedOf(main, PacketType::E_C_MAIN_REQ_LOAD_CHARACTERLIST)[0])
                  .worldidx,
              3);
}

// Here the key is removed, not emptied. The tap still closes the list but sends no request. The
// second half shows that the guard against repeated taps lasts for one showing only.
TEST_F(ServerList, WithoutThePasswordKeyNothingIsSentInTheKoreanEdition) {
    Open(false, false);
    params().RemoveParameter(P::Input_PWD);
    ASSERT_TRUE(Press(Row("ServerListPopup", 0)));
    RunSeconds(0.3);
    EXPECT_FALSE(Active("ServerListPopup"));
    EXPECT_TRUE(ReceivedOf(main, PacketType::E_C_MAIN_REQ_LOAD_CHARACTERLIST).empty());
    // Shown again, the rows are fresh and take a tap.
    params().SetParameter(P::Input_PWD, std::string());
    lobby->ShowUI("ServerListPopup", 0.0f, true);
    Frame();
    ASSERT_TRUE(Press(Row("ServerListPopup", 0)));
    ASSERT_TRUE(PumpUntilReceived(main, PacketType::E_C_MAIN_REQ_LOAD_CHARACTERLIST));
}

// Without a connection there is nobody to ask, yet the list must not stay open after a tap.
TEST_F(ServerList, OfflineATapOnlyClosesTheList) {
    Open(false, false, quor::eServerType::None);
    ASSERT_TRUE(Press(Row("ServerListPopup", 0)));
    RunSeconds(0.3);
    EXPECT_FALSE(Active("ServerListPopup"));
}

TEST_F(ServerList, BackClearsTheSelection) {
    Open(false, false);
    ASSERT_TRUE(Press("UI Root/ServerListPopup/BtnBack"));
    RunSeconds(0.3);
    EXPECT_EQ(Selected(), -1);
    EXPECT_FALSE(Active("ServerListPopup"));
}

}  // namespace
}  // namespace accounttest
