// The account screens against loopback fake main and game servers: a new account from the
// sign-in to the registration of its character, a refused sign-in, the platform login on the
// native stand-in, the start of the game with a slot, and the loss of the main server.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <variant>

#include "account_fixture.h"
#include "data/item_types.h"
#include "engine/ui/input_field.h"
#include "platform/brixa_sdk.h"

namespace accounttest {
namespace {

// One slot as the main server sends it. An empty name stands for an account that has no main
// character, and the port tells the client where the slot's game server listens. World 2 is the
// value that later character list requests are checked against. The results of Set are checked, so
// a text the record refuses fails the test at its source.
quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA SlotRecord(const std::string& account, const std::string& name,
                                                          uint16_t port = 0) {
    quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA slot;
    EXPECT_TRUE(slot.accountname.Set(account));
    EXPECT_TRUE(slot.charname.Set(name));
    EXPECT_TRUE(slot.szDNS.Set("127.0.0.1"));
    slot.prot = port;
    slot.btClass = 16;
    slot.worldidx = 2;
    return slot;
}

// The list of 20 slots that fills the screen at the start. Slot 0 is complete and points to the
// fake game server, slot 1 has only an account, and the other 18 are value-initialised and show as
// empty, which is why the tests can press the add buttons of slots 3 to 6.
Bytes SlotsAnswer(uint16_t gamePort) {
    auto a = Msg<quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER>();
    a.btResult = 1;
    std::array<quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA, 20> slots{};
    slots[0] = SlotRecord("acct", "hero", gamePort);
    slots[1] = SlotRecord("solo", "");  // an account without a main character yet
    return FrameOf(a, slots);
}

// Result 1 accepts the sign-in and 0 refuses it. The number passed as uuid should turn up in the
// UUID parameter after an accepted one.
Bytes LoginAnswer(uint8_t result, int32_t uuid = 55) {
    auto a = Msg<quor::MSG_E_S_ANS_ID_PW>();
    a.btResult = result;
    a.nUUID = uuid;
    return FrameOf(a);
}

// What varies between the rows of a character list. The ticket decides whether the row shows its
// key mark, and it is sent back in the registration.
struct Char {
    const char* name;
    uint16_t level;
    uint8_t ticket;
};
// The record carries the row count and the rows follow as a run, so both are taken from the same
// vector. The count is a single byte, which limits a list to 255 characters; an empty vector gives
// count 0 and no rows.
Bytes CharacterList(const std::string& account, const std::vector<Char>& chars) {
    auto list = Msg<quor::MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST>();
    list.btResult = 1;
    EXPECT_TRUE(list.accountname.Set(account));
    list.btCharacterCount = static_cast<uint8_t>(chars.size());
    std::vector<quor::CharacterListBaseInfo> rows(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        EXPECT_TRUE(rows[i].charname.Set(chars[i].name));
        rows[i].uslevel = chars[i].level;
        rows[i].btclass = 16;
        rows[i].btHaveTicket = chars[i].ticket;
    }
    return FrameOf(list, rows);
}

class AccountsOnline : public AccountFixture {
protected:
    void SetUp() override { Online(quor::eServerType::SocketServer); }
    // Brings the lobby up to the point where the slots from the main server are on screen. Start()
    // comes first because it supplies info and the connection manager. The answer is scripted
    // before connecting, so the slot request finds it ready, and the wait for "acct" in slot 0
    // shows that it has been taken in. The last frame lets the rows follow the data.
    void Online(quor::eServerType server) {
        Start(server);
        // Connected before the connection manager's first check.
        main.Answer(C(PacketType::E_C_MAIN_REQ_LOAD_REG_CHARACTER), {SlotsAnswer(game.Port())});
        ConnectMain();
        ShowAccountList();
        ASSERT_TRUE(Pump([&] { return info->GetZyrAccountData(0)->AccountID == "acct"; }));
        Frame();
    }
    // Writes the value straight into the field, with no key events. The sign-up screen has to be
    // there already, since the field is looked up by its path and used at once.
    void Type(const char* field, const std::string& text) {
        ui.Find(std::string("UI Root/AccountSignupPopup/") + field)
            ->GetComponent<engine::ui::InputField>()
            ->SetValue(text);
    }
    // Slot `slot`: the add button, the ID and password, the sign-up.
    void SignUp(int slot, const std::string& id, const std::string& password) {
        // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap it
        // in ASSERT_NO_FATAL_FAILURE to stop there too.
        ASSERT_TRUE(Press(Row("AccountListPopup", slot, "kAccountBtn")));
        ASSERT_TRUE(Active("AccountSignupPopup"));
        Type("kIDInput", id);
        Type("kPWDInput", password);
        ASSERT_TRUE(Press("UI Root/AccountSignupPopup/BtnSignup"));
    }
};

TEST_F(AccountsOnline, NewAccountFromSignInToRegistration) {
    // Answers are scripted ahead of the click that causes the request, here and below; the fake
    // server replies as soon as the packet arrives.
    main.Answer(C(PacketType::E_C_REQ_ID_PW), {LoginAnswer(1, 55)});
    ASSERT_TRUE(Press(Row("AccountListPopup", 3, "kAccountBtn")));
    EXPECT_EQ(Selected(), 3);
    EXPECT_TRUE(ui.IsActive(Row("AccountListPopup", 3, "kSel")));
    ASSERT_NO_FATAL_FAILURE(SignUp(3, "newid", "pw-1234"));
    // The typed password is sent and then kept nowhere: the key stays, its value is empty.
    EXPECT_EQ(params().Get<std::string>(P::Input_PWD), std::string());
    EXPECT_EQ(params().Get<std::string>(P::Input_ID), "newid");
    EXPECT_EQ(
        ui.Find("UI Root/AccountSignupPopup/kPWDInput")->GetComponent<engine::ui::InputField>()->Value(), "");
    ASSERT_TRUE(Pump([&] { return Active("TermPopup"); }));
    // The password was already wiped from the parameters and the field, so the sent frame is the
    // one place left to show that it went out unchanged.
    const auto login = Read<quor::MSG_E_C_REQ_ID_PW>(ReceivedOf(main, PacketType::E_C_REQ_ID_PW).at(0));
    EXPECT_EQ(login.szId.DisplayUtf8(), "newid");
    EXPECT_EQ(login.szPassword.DisplayUtf8(), "pw-1234");
    EXPECT_EQ(params().Get<int32_t>(P::UUID), 55);

    // Terms and consent, then the server list.
    ASSERT_TRUE(Press("UI Root/TermPopup/BtnAllAgree"));
    // The consent question opens with a delay, like the one before clearing a slot, so the clock
    // is moved on before its button is pressed.
    RunSeconds(0.6);
    ASSERT_TRUE(Press("UI Root/ConfirmPopup/BtnConfirm"));
    ASSERT_TRUE(Active("ServerListPopup"));
    // Giving consent registers the push tag with the platform, once, before any character has been
    // chosen.
    EXPECT_EQ(plugin->CallCount("registTag"), 1);

    // A world: the account's characters.
    main.Answer(C(PacketType::E_C_MAIN_REQ_LOAD_CHARACTERLIST),
                {CharacterList("newid", {{"low", 399, 0}, {"high", 400, 1}})});
    ASSERT_TRUE(Press(Row("ServerListPopup", 1)));
    ASSERT_TRUE(Pump([&] { return Active("AccountCharListPopup"); }));
    EXPECT_EQ(ui.Text(Row("AccountCharListPopup", 0, "kLevel")), "Lv.399");
    EXPECT_EQ(ui.Text(Row("AccountCharListPopup", 1, "kName")), "high");
    // The key mark follows the ticket in the list: "low" has 0 and shows none, "high" has 1.
    EXPECT_FALSE(ui.IsActive(Row("AccountCharListPopup", 0, "kKey")));
    EXPECT_TRUE(ui.IsActive(Row("AccountCharListPopup", 1, "kKey")));
    EXPECT_FALSE(ui.IsActive(Row("AccountCharListPopup", 1, "kSel")));

    // Level 399 is refused here, nothing is sent; the row stays clickable.
    ASSERT_TRUE(Press(Row("AccountCharListPopup", 0)));
    ASSERT_NE(Info(), nullptr);
    EXPECT_EQ(InfoText(), TextOf(1963));
    EXPECT_EQ(Info()->OKBUTTON_BACKSTATE(), quor::BackState::None);
    // A press fails on a disabled target, so the success of this second click is itself the proof
    // that the refusal left the row enabled.
    ASSERT_TRUE(Press(Row("AccountCharListPopup", 0)));
    EXPECT_TRUE(Info() != nullptr);
    ASSERT_TRUE(Press("UI Root/InformationPopup/BtnOK"));

    // Level 400: one registration (a second click does nothing), then the consent registration.
    auto reg = Msg<quor::MSG_E_S_MAIN_ANS_REG_CHARACTER>();
    reg.btResult = 1;
    reg.btSlotIndex = 3;
    // The answer repeats the slot number and carries the slot's new contents behind it; that is
    // where the name "high" in slot 3 comes from at the end.
    main.Answer(C(PacketType::E_C_MAIN_REQ_REG_CHARACTER), {FrameOf(reg, SlotRecord("newid", "high"))});
    auto agree = Msg<quor::MSG_E_S_MAIN_ANS_REG_AGREE>();
    agree.btResult = 1;
    agree.btSlotIndex = 3;
    main.Answer(C(PacketType::E_C_MAIN_REQ_REG_AGREE), {FrameOf(agree)});
    // The driver is called directly because the fixture's Press would run a frame after the click.
    // This way both clicks come before the next frame, and the count of one sent request below
    // shows that the second was dropped.
    ASSERT_TRUE(ui.Press(Row("AccountCharListPopup", 1)));
    ASSERT_TRUE(ui.Press(Row("AccountCharListPopup", 1)));
    // The consent registration follows the answer to the character registration, so once it has
    // arrived the first exchange is over and the count below is final.
    ASSERT_TRUE(PumpUntilReceived(main, PacketType::E_C_MAIN_REQ_REG_AGREE));
    ASSERT_TRUE(Pump([&] { return !Active("AccountCharListPopup"); }));
    const auto sent = ReceivedOf(main, PacketType::E_C_MAIN_REQ_REG_CHARACTER);
    ASSERT_EQ(sent.size(), 1u);
    const auto regReq = Read<quor::MSG_E_C_MAIN_REQ_REG_CHARACTER>(sent[0]);
    EXPECT_EQ(regReq.slotindex, 3);
    EXPECT_EQ(regReq.charname.DisplayUtf8(), "high");
    EXPECT_EQ(regReq.accountname.DisplayUtf8(), "newid");
    // The ticket 1 of "high" comes back in the request, so the row's own data was used and not
    // that of the refused row, which had 0.
    EXPECT_EQ(regReq.btTicketState, 1);
    const auto agreeReq =
        Read<quor::MSG_E_C_MAIN_REQ_REG_AGREE>(ReceivedOf(main, PacketType::E_C_MAIN_REQ_REG_AGREE).at(0));
    EXPECT_EQ(agreeReq.szAccountName.DisplayUtf8(), "newid");
    EXPECT_EQ(agreeReq.btSlotIndex, 3);
    EXPECT_EQ(info->GetZyrAccountData(3)->MainCharName, "high");
    RunSeconds(0.3);
    EXPECT_TRUE(Active("AccountListPopup"));
    EXPECT_EQ(ui.Text(Row("AccountListPopup", 3, "kName")), "high");
}

TEST_F(AccountsOnline, RefusedSignInEndsInItsPopupWithTheScreenUsable) {
    // Result 0 is a refusal by the server, as opposed to a lost connection: the popup's OK has no
    // action and the player can try again.
    main.Answer(C(PacketType::E_C_REQ_ID_PW), {LoginAnswer(0)});
    ASSERT_NO_FATAL_FAILURE(SignUp(4, "newid", "wrong"));
    ASSERT_TRUE(Pump([&] { return Info() != nullptr; }));
    EXPECT_EQ(InfoText(), TextOf(5021));
    EXPECT_EQ(Info()->OKBUTTON_BACKSTATE(), quor::BackState::None);
    // The refusal gives up slot 4. A selection left behind would let a later step work on a slot
    // whose sign-in failed.
    EXPECT_EQ(Selected(), -1);
    EXPECT_FALSE(Active("TermPopup"));
    ASSERT_TRUE(Press("UI Root/InformationPopup/BtnOK"));
    RunSeconds(0.3);
    // The list still works: another slot opens the sign-up again.
    ASSERT_TRUE(Press(Row("AccountListPopup", 5, "kAccountBtn")));
    EXPECT_TRUE(Active("AccountSignupPopup"));
    EXPECT_EQ(Selected(), 5);
    // Closing it clears the selection.
    ASSERT_TRUE(Press("UI Root/AccountSignupPopup/BtnClose"));
    EXPECT_EQ(Selected(), -1);
}

TEST_F(AccountsOnline, EmptyCharacterListShowsAnEmptyScreen) {
    ASSERT_TRUE(Press(Row("AccountListPopup", 0)));
    // A successful answer with no rows: the screen still opens, and the missing first row must not
    // be taken for an error.
    main.Answer(C(PacketType::E_C_MAIN_REQ_LOAD_CHARACTERLIST), {CharacterList("acct", {})});
    ASSERT_TRUE(Press("UI Root/AccountListPopup/kSelectCharBtnBtn"));
    ASSERT_TRUE(Pump([&] { return Active("AccountCharListPopup"); }));
    const auto req = Read<quor::MSG_E_C_MAIN_REQ_LOAD_CHARACTERLIST>(
        ReceivedOf(main, PacketType::E_C_MAIN_REQ_LOAD_CHARACTERLIST).at(0));
    EXPECT_EQ(req.accountid.DisplayUtf8(), "acct");
    // World 2 is the one in the slot's record, so an existing account asks for its characters
    // without passing through the server list.
    EXPECT_EQ(req.worldidx, 2);
    EXPECT_FALSE(ui.IsActive(Row("AccountCharListPopup", 0)));
    // Back clears the selection.
    ASSERT_TRUE(Press("UI Root/AccountCharListPopup/kCloseBtn"));
    EXPECT_EQ(Selected(), -1);
}

TEST_F(AccountsOnline, RegistrationWithoutSelectionCarriesSlot255) {
    // The character is placed in the list by hand, which lets the screen open without a request.
    // Level 400 gets past the level check, so the missing selection is the one unusual thing about
    // the click.
    info->ZyrAccountCharList.clear();
    info->AddZyrAccontCharData("acct", std::string("hero"), 400, 16, 0, 1);
    params().SetParameter(P::Select_AccountSlot, int32_t{-1});
    lobby->ShowUI("AccountCharListPopup", 0.0f, true);
    Frame();
    ASSERT_TRUE(Press(Row("AccountCharListPopup", 0)));
    ASSERT_TRUE(PumpUntilReceived(main, PacketType::E_C_MAIN_REQ_REG_CHARACTER));
    // The selection of -1 arrives as 255, its value modulo 256. The request is still sent, so the
    // server has to deal with that number.
    EXPECT_EQ(Read<quor::MSG_E_C_MAIN_REQ_REG_CHARACTER>(
                  ReceivedOf(main, PacketType::E_C_MAIN_REQ_REG_CHARACTER)[0])
                  .slotindex,
              255);
}

TEST_F(AccountsOnline, SlotWithoutMainCharacterAsksForItsCharactersWithoutSelecting) {
    // Slot 1 came with the account "solo" and an empty character name, so it counts as occupied
    // but has no name to show.
    EXPECT_TRUE(ui.IsActive(Row("AccountListPopup", 1, "kAccountID")));
    EXPECT_FALSE(ui.IsActive(Row("AccountListPopup", 1, "kName")));
    ASSERT_TRUE(Press(Row("AccountListPopup", 1)));
    ASSERT_TRUE(PumpUntilReceived(main, PacketType::E_C_MAIN_REQ_LOAD_CHARACTERLIST));
    const auto req = Read<quor::MSG_E_C_MAIN_REQ_LOAD_CHARACTERLIST>(
        ReceivedOf(main, PacketType::E_C_MAIN_REQ_LOAD_CHARACTERLIST)[0]);
    EXPECT_EQ(req.accountid.DisplayUtf8(), "solo");
    EXPECT_EQ(req.worldidx, 2);
    // The request took its account from the clicked row, so the selection can stay at -1 while the
    // answer is awaited.
    EXPECT_EQ(Selected(), -1);
}

TEST_F(AccountsOnline, ClearAsksTheMainServerAndItsAnswerEmptiesTheSlot) {
    // The platform has to be initialised before the slot is cleared, because the answer to the
    // clearing leads to a platform call that removes the push tag.
    ASSERT_TRUE(quor::BrixaSDK::Initialize(std::string("{}"), [](const quor::BrixaJSONResult&) {}).ok());
    auto del = Msg<quor::MSG_E_S_MAIN_ANS_DEL_CHARACTER>();
    del.btResult = 1;
    del.btSlotIndex = 0;
    // This number becomes part of the tag: 31 gives "account31", which is checked below.
    del.nUUID = 31;
    main.Answer(C(PacketType::E_C_MAIN_REQ_DEL_CHARACTER), {FrameOf(del)});
    ASSERT_TRUE(Press(Row("AccountListPopup", 0)));
    ASSERT_TRUE(Press("UI Root/AccountListPopup/kClearCharBtn"));
    RunSeconds(0.6);
    ASSERT_TRUE(Press("UI Root/ConfirmPopup/BtnConfirm"));
    ASSERT_TRUE(PumpUntilReceived(main, PacketType::E_C_MAIN_REQ_DEL_CHARACTER));
    EXPECT_EQ(Read<quor::MSG_E_C_MAIN_REQ_DEL_CHARACTER>(
                  ReceivedOf(main, PacketType::E_C_MAIN_REQ_DEL_CHARACTER)[0])
                  .slotindex,
              0);
    // Online the confirmation only sends the request, and the slot is emptied when the answer is
    // handled. Offline the same button empties it at once, so here the change has to be waited
    // for.
    ASSERT_TRUE(Pump([&] { return !info->GetZyrAccountData(0)->Occupied(); }));
    EXPECT_EQ(Selected(), -1);
    // The answer removes the account's push tag through the platform.
    ASSERT_TRUE(Pump([&] { return plugin->CallCount("deleteTag") == 1; }));
    EXPECT_EQ(std::get<std::string>(plugin->CallsOf("deleteTag")[0].args.at(0)), "account31");
    EXPECT_TRUE(ui.IsActive(Row("AccountListPopup", 0, "kAccountBtn")));
}

// The player data the game server returns for the character of slot 0. Twelve value-initialised
// equipment entries follow the record as its run, so the character arrives with nothing filled in
// there.
Bytes CharacterAnswer() {
    auto a = Msg<quor::MSG_E_S_ANS_CHARACTER>();
    a.btResult = 1;
    a.nUUID = 31;
    EXPECT_TRUE(a.CharName.Set("hero"));
    a.Class = 16;
    a.Level = 410;
    std::array<quor::EQUIITEMDATA, 12> eq{};
    return FrameOf(a, eq);
}
// The item information with an empty ticket run: a successful answer is enough for the start to go
// on.
Bytes ItemInfoAnswer() {
    auto a = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>();
    a.btResult = 1;
    std::vector<quor::DungeonTicketInfo> t;
    return FrameOf(a, t);
}

TEST_F(AccountsOnline, StartWithASlotDropsTheMainServerAndReachesTheLobby) {
    // Both answers belong to the game server and must be ready before the start, which leaves the
    // main server, connects to the port given in slot 0 and sends these requests without another
    // click.
    game.Answer(C(PacketType::E_C_REQ_CHARACTER), {CharacterAnswer()});
    game.Answer(C(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD), {ItemInfoAnswer()});
    ASSERT_TRUE(Press(Row("AccountListPopup", 0)));
    EXPECT_EQ(Selected(), 0);
    ASSERT_TRUE(Press("UI Root/AccountListPopup/BtnStart"));
    ASSERT_TRUE(ui.Press("UI Root/AccountListPopup/BtnStart"));  // a second start is ignored
    EXPECT_EQ(info->ZyrAccountIndex, 0);
    // The client must close the main connection itself; the fake server only waits for it to go.
    EXPECT_TRUE(main.WaitClientGone());
    ASSERT_TRUE(Pump([&] { return Active("LobbyMainPanel"); }));
    RunSeconds(0.3);
    EXPECT_FALSE(Active("AccountListPopup"));
    EXPECT_EQ(Info(), nullptr);  // the asked-for loss of the main server shows nothing
    // Two presses, one connection: had the second start been taken, the game server would have
    // accepted another.
    EXPECT_EQ(game.Accepted(), 1u);
    const auto req = Read<quor::MSG_E_C_REQ_CHARACTER>(ReceivedOf(game, PacketType::E_C_REQ_CHARACTER).at(0));
    EXPECT_EQ(req.accountname.DisplayUtf8(), "acct");
    EXPECT_EQ(req.charName.DisplayUtf8(), "hero");
    ASSERT_TRUE(info->CharData);
    EXPECT_EQ(info->CharData->HanName, "hero");
}

TEST_F(AccountsOnline, LostMainServerEndsTheApplicationAfterItsPopup) {
    // The scope guard sends the quit request to this object instead of the real platform, so the
    // test process goes on and can read it.
    engine::Platform platform;
    engine::ScopedPlatform scoped(platform);
    // The server closes the connection here. In the start with a slot the client closes it, and
    // there no popup may appear.
    main.CloseClient();
    ASSERT_TRUE(Pump([&] { return Info() != nullptr; }));
    EXPECT_EQ(Info()->OKBUTTON_BACKSTATE(), quor::BackState::ApplicationQuit);
    ASSERT_TRUE(Press("UI Root/InformationPopup/BtnOK"));
    EXPECT_TRUE(platform.quit_requested());
    // A second is allowed for a reconnection to show itself; the count of 1 is the connection made
    // in SetUp.
    RunSeconds(1.0);
    EXPECT_EQ(main.Accepted(), 1u);  // no reconnection from these screens
}

// --- the platform login (global edition) ---

class PlatformLogin : public AccountsOnline {
protected:
    // Replaces the base SetUp instead of extending it, since the lobby must be started once, with
    // its own server type. The nation is set before Online() so that the screens are built for the
    // global edition.
    void SetUp() override {
        config.Nation = quor::eNationType::GLOBAL;
        Online(quor::eServerType::AlphaMOPIServer);
        ASSERT_TRUE(quor::BrixaSDK::Initialize(std::string("{}"), [](const quor::BrixaJSONResult&) {}).ok());
        Frame();
        Frame();
    }
};

TEST_F(PlatformLogin, SignsInThroughThePlatformAndLogsOutAtOnce) {
    main.Answer(C(PacketType::E_C_REQ_ID_PW), {LoginAnswer(1, 77)});
    ASSERT_TRUE(Press(Row("AccountListPopup", 5, "kAccountBtn")));
    // The flag is 1 while a platform login runs and makes the second click below do nothing; it
    // goes back to 0 once the login is over.
    EXPECT_EQ(params().Get<int32_t>(P::BrixaLogin), 1);
    EXPECT_FALSE(Active("AccountSignupPopup"));
    // A second click while the login runs does nothing.
    EXPECT_TRUE(ui.Press(Row("AccountListPopup", 5, "kAccountBtn")));
    EXPECT_EQ(plugin->CallCount("login"), 1);
    ASSERT_TRUE(PumpUntilReceived(main, PacketType::E_C_REQ_ID_PW));
    // The packet type is that of the ordinary sign-in, but the global edition sends a larger
    // record with it, so the frame is read as that one.
    const auto req = Read<quor::MSG_E_C_REQ_GLOBAL_ID_PW>(ReceivedOf(main, PacketType::E_C_REQ_ID_PW).at(0));
    // The platform's number padded with zeros to ten digits: 383 becomes "0000000383", while the
    // UUID field carries the plain 383.
    EXPECT_EQ(req.szId.DisplayUtf8(), "0000000383");
    EXPECT_EQ(req.UUID, 383);
    EXPECT_EQ(req.nGameAccountNo, 12345);
    EXPECT_EQ(req.szToken.DisplayUtf8().rfind("lt-", 0), 0u);  // the platform's login token
    EXPECT_EQ(Selected(), 5);
    EXPECT_EQ(params().Get<std::string>(P::Input_ID), "0000000383");
    // The platform session is needed only to obtain the token. It is closed by the time the main
    // server has the request, and the account number kept locally goes back to 0 although the
    // request carried 12345.
    EXPECT_EQ(plugin->CallCount("logout"), 1);
    ASSERT_TRUE(Pump([&] { return params().Get<int32_t>(P::BrixaLogin) == 0; }));
    EXPECT_EQ(quor::BrixaGameStatus::GetInstance().GameAccountNo, 0);
    ASSERT_TRUE(Pump([&] { return Active("TermPopup"); }));
    // 77 comes from the main server's answer and is the one kept from here on, not the platform's
    // 383.
    EXPECT_EQ(params().Get<int32_t>(P::UUID), 77);
}

TEST_F(PlatformLogin, CancelIsSilentAndAFailureShowsItsCodes) {
    // A scripted result serves one login, so each attempt below sets its own. This code is the
    // player's cancel: the flag is released and no popup appears.
    plugin->ScriptOnce("login", {.result_code = 100202});
    ASSERT_TRUE(Press(Row("AccountListPopup", 5, "kAccountBtn")));
    ASSERT_TRUE(Pump([&] { return params().Get<int32_t>(P::BrixaLogin) == 0; }));
    EXPECT_EQ(Info(), nullptr);

    plugin->ScriptOnce("login", {.result_code = 1, .return_code = 7});
    ASSERT_TRUE(Press(Row("AccountListPopup", 5, "kAccountBtn")));
    ASSERT_TRUE(Pump([&] { return Info() != nullptr; }));
    // The codes are added on a second line below the text, return code first: 7, then 1.
    EXPECT_EQ(InfoText(), TextOf(1982) + "\n(returnCode : 7, resultCode: 1)");
    EXPECT_EQ(Info()->OKBUTTON_BACKSTATE(), quor::BackState::None);
    EXPECT_EQ(params().Get<int32_t>(P::BrixaLogin), 0);
    EXPECT_TRUE(ReceivedOf(main, PacketType::E_C_REQ_ID_PW).empty());

    // A user id that is not a number: a failed login too, and the flag is released.
    ASSERT_TRUE(Press("UI Root/InformationPopup/BtnOK"));
    RunSeconds(0.3);
    // "12ab" begins with digits, so a conversion that stops at the first letter would sign in as
    // 12. The whole id has to be a number, and the empty list of sent requests shows that nothing
    // went out.
    plugin->ScriptOnce("login", {.patch = nlohmann::json{{"thirdpartyUserId", "12ab"}}});
    ASSERT_TRUE(Press(Row("AccountListPopup", 6, "kAccountBtn")));
    ASSERT_TRUE(Pump([&] { return Info() != nullptr; }));
    EXPECT_EQ(params().Get<int32_t>(P::BrixaLogin), 0);
    EXPECT_TRUE(ReceivedOf(main, PacketType::E_C_REQ_ID_PW).empty());
}

TEST_F(PlatformLogin, SocketServerTakesTheIdAndPasswordPathInAnyEdition) {
    // Only the server type changes and the nation stays global, so the server type alone decides
    // the path. It is changed after the lobby was built, which shows that the choice is made at
    // the click.
    app().ConfigData()->ConnectServer = quor::eServerType::SocketServer;
    ASSERT_TRUE(Press(Row("AccountListPopup", 5, "kAccountBtn")));
    EXPECT_TRUE(Active("AccountSignupPopup"));
    EXPECT_EQ(plugin->CallCount("login"), 0);
}

}  // namespace
}  // namespace accounttest
