// The account list offline, on the built-in accounts: rows, selection, clearing, the start with a
// slot, free mode and the quit question.

#include <gtest/gtest.h>

#include "account_fixture.h"
#include "core/ui/ui_yes_no_popup.h"
#include "engine/camera.h"
#include "engine/input/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "lobby/lobby_char_rt.h"
#include "title/accounts/ui_account_list_popup.h"
#include "title/accounts/ui_confirm_popup.h"

namespace accounttest {
namespace {

// The list with no server behind it: Start() runs with its default server type None, so net stays
// null and what a click changes can be checked without waiting for an answer.
class AccountListOffline : public AccountFixture {
protected:
    void SetUp() override {
        // Start() has to come first: it sets info and gives it the data tables, and until then
        // info is null.
        Start();
        info->SetupOffline();
    }
    quor::UIAccountListPopup* List() { return lobby->GetUI<quor::UIAccountListPopup>("AccountListPopup"); }
};

TEST_F(AccountListOffline, ShowingListsTheSlotsAndClearsTheSelection) {
    // Values left from an earlier visit, chosen to differ from the expected ones, so the checks
    // below see a real reset: slot 4 becomes -1 and the login flag 1 becomes 0.
    params().SetParameter(P::Select_AccountSlot, int32_t{4});
    params().SetParameter(P::BrixaLogin, int32_t{1});
    ShowAccountList();
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(params().Get<int32_t>(P::BrixaLogin), 0);
    EXPECT_EQ(params().Get<int32_t>(P::Before_Select_StageLevel), -1);

    // An occupied slot shows its account, character and server; an empty one its add button.
    const auto& slot0 = info->ZyrAccountList[0];
    EXPECT_EQ(ui.Text(Row("AccountListPopup", 0, "kAccountID")), slot0.AccountID);
    EXPECT_EQ(ui.Text(Row("AccountListPopup", 0, "kName")), slot0.MainCharName);
    EXPECT_EQ(ui.Text(Row("AccountListPopup", 0, "kServer")), "Quor 1");
    EXPECT_TRUE(ui.IsActive(Row("AccountListPopup", 0, "kName")));
    EXPECT_FALSE(ui.IsActive(Row("AccountListPopup", 0, "kClass")));  // filled, kept hidden
    EXPECT_FALSE(ui.IsActive(Row("AccountListPopup", 0, "kAccountBtn")));
    EXPECT_TRUE(ui.IsActive(Row("AccountListPopup", 15, "kAccountBtn")));
    EXPECT_FALSE(ui.IsActive(Row("AccountListPopup", 15, "kAccountID")));
    // Row 19 has to exist, whether active or not; together with row 0 it spans a list of 20 slots.
    EXPECT_TRUE(ui.Exists(Row("AccountListPopup", 19)));
    // The trial entry is for a list without accounts, and here the built-in ones fill several
    // slots.
    EXPECT_FALSE(ui.IsActive("UI Root/AccountListPopup/TrialMode"));
    // ZyrQira2: the screen's clear and select buttons only while a slot is selected.
    EXPECT_FALSE(ui.IsActive("UI Root/AccountListPopup/kClearCharBtn"));
}

TEST_F(AccountListOffline, SelectingAndClearingASlot) {
    ShowAccountList();
    ASSERT_TRUE(Press(Row("AccountListPopup", 2)));
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(ui.IsActive(Row("AccountListPopup", 2, "kSel")));
    EXPECT_FALSE(ui.IsActive(Row("AccountListPopup", 1, "kSel")));
    EXPECT_TRUE(ui.IsActive("UI Root/AccountListPopup/kClearCharBtn"));

    // Clear: the confirmation opens half a second later with its question.
    ASSERT_TRUE(Press("UI Root/AccountListPopup/kClearCharBtn"));
    // The press has already run one frame, so this shows that the question waits; the 0.6 seconds
    // that follow carry the clock past its half second.
    EXPECT_FALSE(Active("ConfirmPopup"));
    RunSeconds(0.6);
    ASSERT_TRUE(Active("ConfirmPopup"));
    EXPECT_EQ(ui.Text("UI Root/ConfirmPopup/Text"), TextOf(5160));
    // Read before the confirmation, because offline the slot is emptied and the count lowered
    // within the press itself, with no answer to wait for.
    const int before = info->EnableAccountCount;
    ASSERT_TRUE(Press("UI Root/ConfirmPopup/BtnConfirm"));
    EXPECT_FALSE(info->GetZyrAccountData(2)->Occupied());
    EXPECT_EQ(info->EnableAccountCount, before - 1);
    EXPECT_EQ(Selected(), -1);
    RunSeconds(0.3);
    EXPECT_TRUE(ui.IsActive(Row("AccountListPopup", 2, "kAccountBtn")));
    EXPECT_FALSE(Active("ConfirmPopup"));

    // Cancelling the question clears nothing.
    ASSERT_TRUE(Press(Row("AccountListPopup", 3)));
    ASSERT_TRUE(Press("UI Root/AccountListPopup/kClearCharBtn"));
    RunSeconds(0.6);
    ASSERT_TRUE(Press("UI Root/ConfirmPopup/BtnCancel"));
    RunSeconds(0.3);
    EXPECT_TRUE(info->GetZyrAccountData(3)->Occupied());
    EXPECT_FALSE(Active("ConfirmPopup"));
}

TEST_F(AccountListOffline, TheTowerGameTypeUsesTheSelectedRowsOwnButtons) {
    // Replaces the game type the fixture's constructor chose. It is set before the list is shown,
    // so the rows are laid out for this type from the start.
    app().ConfigData()->GameType = quor::eGameType::DivazudeDevud;
    ShowAccountList();
    EXPECT_FALSE(ui.IsActive(Row("AccountListPopup", 3, "kSelectCharBtn")));
    ASSERT_TRUE(Press(Row("AccountListPopup", 3)));
    EXPECT_TRUE(ui.IsActive(Row("AccountListPopup", 3, "kSelectCharBtn")));
    EXPECT_TRUE(ui.IsActive(Row("AccountListPopup", 3, "kClearCharBtn")));
    // Two different reasons for no button: row 2 is occupied but not selected, while row 15 is an
    // empty slot with nothing to clear.
    EXPECT_FALSE(ui.IsActive(Row("AccountListPopup", 2, "kClearCharBtn")));
    EXPECT_FALSE(ui.IsActive(Row("AccountListPopup", 15, "kClearCharBtn")));
    EXPECT_FALSE(ui.IsActive("UI Root/AccountListPopup/kClearCharBtn"));
    // The row's button runs the screen's select: offline the character list opens.
    ASSERT_TRUE(Press(Row("AccountListPopup", 3, "kSelectCharBtn")));
    EXPECT_TRUE(Active("AccountCharListPopup"));
    EXPECT_EQ(Selected(), 3);
}

TEST_F(AccountListOffline, StartWithASlotReachesTheLobby) {
    // The stage is built before the list so that the start has a camera to switch on. It is off at
    // first, which makes the enabled check at the end a change caused by the start.
    quor::LobbyCharRT* stage = quor::LobbyCharRT::BuildStage(world());
    Frame();
    ASSERT_NE(stage->_camera.Get(), nullptr);
    EXPECT_FALSE(stage->_camera.Get()->enabled());
    ShowAccountList();
    ASSERT_TRUE(Press(Row("AccountListPopup", 1)));
    ASSERT_TRUE(Press("UI Root/AccountListPopup/BtnStart"));
    RunSeconds(0.3);
    EXPECT_TRUE(Active("LobbyMainPanel"));
    EXPECT_FALSE(Active("AccountListPopup"));
    EXPECT_EQ(info->ZyrAccountIndex, 1);
    ASSERT_TRUE(info->CharData);
    // The slot stores its class as a plain number, so the enum is cast for the comparison; a match
    // shows that the player data came from slot 1.
    EXPECT_EQ(static_cast<int>(info->CharData->Class), info->ZyrAccountList[1].MainCharBaseClass);
    EXPECT_TRUE(stage->_camera.Get()->enabled());  // the character stage is drawn
    EXPECT_FALSE(app().FreeMode);
}

TEST_F(AccountListOffline, StartWithoutSelectionAsksForOne) {
    ShowAccountList();
    // A popup left with another OK action before: this one sets its own.
    lobby->ShowUI("InformationPopup", 0.0f, false);
    // The quit action is planted on purpose: reading None after the press proves that the list
    // replaced it, where an untouched popup would still end the application on OK.
    lobby->GetUI<quor::UIInformationPopup>("InformationPopup")
        ->OKBUTTON_BACKSTATE(quor::BackState::ApplicationQuit);
    ASSERT_TRUE(Press("UI Root/AccountListPopup/BtnStart"));
    ASSERT_NE(Info(), nullptr);
    EXPECT_EQ(InfoText(), TextOf(1080));
    EXPECT_EQ(Info()->OKBUTTON_BACKSTATE(), quor::BackState::None);
    EXPECT_FALSE(Active("LobbyMainPanel"));
    EXPECT_FALSE(List()->bRoutine);  // the screen stays usable
}

TEST_F(AccountListOffline, FreeModeWithoutAnyAccount) {
    // Free mode is reached by pressing start with no occupied slot left; with accounts present the
    // same press asks for a selection instead.
    info->AllDelZyrAccontData();
    ShowAccountList();
    EXPECT_TRUE(ui.IsActive("UI Root/AccountListPopup/TrialMode"));
    ASSERT_TRUE(Press("UI Root/AccountListPopup/BtnStart"));
    EXPECT_TRUE(app().FreeMode);
    EXPECT_TRUE(Active("StageLevelSelectPopup"));
    // Showing the list had set this to -1, so the 1 comes from the free-mode start.
    EXPECT_EQ(params().Get<int32_t>(P::Before_Select_StageLevel), 1);
    ASSERT_TRUE(info->CharData);
    EXPECT_EQ(info->CharData->Class, quor::eCLASS_TYPE::CLASS_Warrior);
    RunSeconds(0.3);
    EXPECT_FALSE(Active("AccountListPopup"));

    // Shown again, the list leaves free mode and empties the trial slot.
    lobby->HideUI("StageLevelSelectPopup");
    ShowAccountList();
    EXPECT_FALSE(app().FreeMode);
    // Slot 0 is where the trial character was kept. If it stayed occupied, the list would count as
    // having an account and the trial entry would not be offered again.
    EXPECT_FALSE(info->GetZyrAccountData(0)->Occupied());
    EXPECT_TRUE(info->GetZyrAccountData(0)->MainCharName.empty());
}

TEST_F(AccountListOffline, FreeModeInTheTowerGameTypeLoadsATowerScene) {
    app().ConfigData()->GameType = quor::eGameType::DivazudeDevud;
    info->AllDelZyrAccontData();
    ShowAccountList();
    ASSERT_TRUE(Press("UI Root/AccountListPopup/BtnStart"));
    EXPECT_TRUE(app().FreeMode);
    // The press only begins the load, so the scene type being loaded is checked, not the current
    // one. The fixture registers three tower scenes with empty builders, and the test does not pin
    // which of them is chosen.
    EXPECT_EQ(app().LoadingSceneType(), quor::SCENETYPE::GAME);
    EXPECT_EQ(params().Get<int32_t>(P::Select_StageLevel), 0);
    EXPECT_EQ(params().Get<int32_t>(P::LoopIndex), 0);
    // The expected monster values are read from the same table the game uses, so a change in the
    // data set does not break the test. The null check guards the two reads below.
    const auto* stat = info->ZyrOnlineData()->FindMonsterStat(3);
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(info->DungeonMonData.nMonHP, stat->HP);
    EXPECT_EQ(info->DungeonMonData.nDefense, stat->defence);
}

TEST_F(AccountListOffline, BackKeyAsksToQuitOnce) {
    ShowAccountList();
    // The handler without the key held does nothing.
    List()->OnClick_Back();
    EXPECT_FALSE(Active("YesNoPopup"));
    // The key goes down before the frame, so the list's own update sees it in that frame and opens
    // the question.
    world().AddSystem<engine::Input>().KeyDown("escape");
    Frame();
    ASSERT_TRUE(Active("YesNoPopup"));
    auto* yesNo = lobby->GetUI<quor::UIYesNoPopup>("YesNoPopup");
    EXPECT_EQ(yesNo->OKBUTTON_BACKSTATE(), quor::BackState::ApplicationQuit);
    EXPECT_EQ(ui.Text("UI Root/YesNoPopup/Text"), TextOf(1911));
    // Installed just before OK is pressed, so the quit request lands in this local object, where
    // it can be read. It is declared before its scope guard and therefore outlives it.
    engine::Platform platform;
    engine::ScopedPlatform scoped(platform);
    ASSERT_TRUE(Press("UI Root/YesNoPopup/BtnOK"));
    EXPECT_TRUE(platform.quit_requested());
}

}  // namespace
}  // namespace accounttest

namespace accounttest {
namespace {

// Offline there is no sign-in; characters are registered to a slot at once.
class AccountsOffline : public AccountFixture {
protected:
    void SetUp() override {
        Start();
        info->SetupOffline();
        // The built-in characters are replaced by two known ones, since the tests address rows by
        // index: row 0 is "low" at level 399, row 1 is "high" at 400, one on each side of the
        // level limit. The last argument is the world, 2 and 3. The list is shown last, when the
        // data is complete.
        info->ZyrAccountCharList.clear();
        info->AddZyrAccontCharData("test05", std::string("low"), 399, 16, 0, 2);
        info->AddZyrAccontCharData("test05", std::string("high"), 400, 32, 1, 3);
        ShowAccountList();
    }
};

TEST_F(AccountsOffline, SignUpSendsNothingAndClearsTheSelection) {
    ASSERT_TRUE(Press(Row("AccountListPopup", 12, "kAccountBtn")));
    ASSERT_TRUE(Active("AccountSignupPopup"));
    EXPECT_EQ(Selected(), 12);
    EXPECT_EQ(ui.Text("UI Root/AccountSignupPopup/kIDInput/Label"), TextOf(1089));  // the placeholder
    ui.Find("UI Root/AccountSignupPopup/kPWDInput")
        ->GetComponent<engine::ui::InputField>()
        ->SetValue("secret");
    ASSERT_TRUE(Press("UI Root/AccountSignupPopup/BtnSignup"));
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(params().Get<std::string>(P::Input_PWD), std::string());
    RunSeconds(0.3);
    EXPECT_FALSE(Active("AccountSignupPopup"));
    // Without a selection key the sign-up stores nothing.
    params().RemoveParameter(P::Select_AccountSlot);
    params().RemoveParameter(P::Input_ID);
    lobby->ShowUI("AccountSignupPopup", 0.0f, true);
    Frame();
    ASSERT_TRUE(Press("UI Root/AccountSignupPopup/BtnSignup"));
    EXPECT_FALSE(params().ContainsKey(P::Input_ID));
}

TEST_F(AccountsOffline, SelectOpensTheCharactersAndRegistersAtOnce) {
    ASSERT_TRUE(Press(Row("AccountListPopup", 4)));
    // This is the screen's own select button, which acts on the selected slot 4; the row buttons
    // of the tower game type have a different name.
    ASSERT_TRUE(Press("UI Root/AccountListPopup/kSelectCharBtnBtn"));
    ASSERT_TRUE(Active("AccountCharListPopup"));
    EXPECT_EQ(ui.Text(Row("AccountCharListPopup", 1, "kLevel")), "Lv.400");
    ASSERT_TRUE(Press(Row("AccountCharListPopup", 0)));
    // Level 399 is one short, so the click ends in a popup and the character list stays open for
    // the next row.
    EXPECT_EQ(InfoText(), TextOf(1963));
    EXPECT_EQ(info->GetZyrAccountData(4)->MainCharName, info->ZyrAccountList[4].MainCharName);
    ASSERT_TRUE(Press("UI Root/InformationPopup/BtnOK"));
    ASSERT_TRUE(Press(Row("AccountCharListPopup", 1)));
    const auto* slot = info->GetZyrAccountData(4);
    EXPECT_EQ(slot->MainCharName, "high");
    EXPECT_EQ(slot->MainCharLevel, 400);
    // World 3 is the last value given to "high" in SetUp, and the list turns it into the server
    // text "Quor 3" checked below.
    EXPECT_EQ(slot->MainCharWorldIdx, 3);
    RunSeconds(0.3);
    EXPECT_FALSE(Active("AccountCharListPopup"));
    EXPECT_EQ(ui.Text(Row("AccountListPopup", 4, "kName")), "high");
    EXPECT_EQ(ui.Text(Row("AccountListPopup", 4, "kServer")), "Quor 3");
}

TEST_F(AccountsOffline, RegisteringIntoAnEmptySlotCountsIt) {
    info->AllDelZyrAccontData();
    ShowAccountList();
    // Set after the list is shown, because showing it puts the selection back to -1. Going through
    // the parameter skips the row click, which on an empty slot would lead to the sign-up.
    params().SetParameter(P::Select_AccountSlot, int32_t{6});
    lobby->ShowUI("AccountCharListPopup", 0.0f, true);
    Frame();
    ASSERT_TRUE(Press(Row("AccountCharListPopup", 1)));
    EXPECT_TRUE(info->GetZyrAccountData(6)->Occupied());
    // The count goes from 0 to 1 because the slot was empty; the trial entry disappears with it
    // once the list is refreshed.
    EXPECT_EQ(info->EnableAccountCount, 1);
    RunSeconds(0.3);
    EXPECT_FALSE(ui.IsActive("UI Root/AccountListPopup/TrialMode"));
}

}  // namespace
}  // namespace accounttest
