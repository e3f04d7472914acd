// The protocol's request chains end to end: the real connection manager, builders and
// dispatchers against loopback fake main and game servers that answer by script.

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/log_sink.h"
#include "data/item_types.h"
#include "dispatch_fixture.h"
#include "engine/clock.h"
#include "engine/settings.h"
#include "proto/wire_reader.h"
#include "support/fake_game_peer.h"
#include "support/online_client.h"
#include "support/wire_frames.h"

namespace dispatchtest {
namespace {

using quor::PacketType;
using quor::SCENETYPE;
using testsupport::FakeGamePeer;

// The fake peers key their scripts by a plain int32_t, so each packet type passes through this
// cast on its way to Answer, OnCode or PlainFrame.
constexpr int32_t C(PacketType t) { return static_cast<int32_t>(t); }

using testsupport::Read;

// Joins the dispatch fixture to a network client that talks to two loopback fakes, `main` and
// `game`. A test scripts the answers by request code, then connects or sends, then pumps frames
// until an effect shows in the managers or parameters, and last reads back the bytes the fake
// recorded. Scripts have to stand before the call that sets off their request, because many
// requests in a chain are sent by the handler of an earlier answer and not by the test.
class ProtocolE2E : public DispatchFixture, protected testsupport::OnlineClient {
protected:
    // DispatchFixture is the first base and so is built before OnlineClient, which lets the
    // callback refer to Frame(). Dropping both key settings makes every test start as a device
    // with no stored key, whatever the settings held before.
    ProtocolE2E() : OnlineClient([this] { Frame(); }) {
        engine::CurrentSettings().Delete("KeyType");
        engine::CurrentSettings().Delete("KeyID");
        // The listener captures `this`, so it must be taken off before the members it writes to
        // are destroyed. They are already built at this point, since members are initialised
        // before the constructor body runs.
        lines_ = quor::LogSink::Instance().AddListener(
            [this](std::string_view text, quor::eLogLevel, quor::eSpecialLog) {
                // Lines may be logged off the test's thread, so adding to the list and walking it
                // in LogHas share one lock.
                std::lock_guard lock(logMutex_);
                // The view is copied into a string because the text behind it need not outlive the
                // call.
                log_.emplace_back(text);
            });
    }
    // The listener goes first, so what is logged during the shutdown is no longer collected. The
    // servers stop while `net` and the rest of the fixture still exist. The keys are deleted after
    // that, so a key registered during the test does not turn the next one into a second run.
    ~ProtocolE2E() override {
        quor::LogSink::Instance().RemoveListener(lines_);
        StopServers(net);
        engine::CurrentSettings().Delete("KeyType");
        engine::CurrentSettings().Delete("KeyID");
    }

    // Looks for the part as a substring of any line collected since the fixture was built; the
    // list is never cleared. False only means "not logged so far", so a check that something is
    // absent belongs after the exchange that could have logged it.
    bool LogHas(std::string_view part) {
        std::lock_guard lock(logMutex_);
        for (auto& l : log_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

private:
    // The number AddListener gave out; RemoveListener needs it in the destructor.
    int lines_ = 0;
    std::mutex logMutex_;
    // Guarded by logMutex_, for the listener that appends as well as for LogHas.
    std::vector<std::string> log_;
};

// The answer's fixed part is followed by exactly 20 slot records, of which only slot 0 is filled;
// the other 19 go out value-initialised. EXPECT is used and not ASSERT because a fatal gtest
// assertion returns without a value and does not compile in a function that returns Bytes.
Bytes SlotsAnswer() {
    auto a = Msg<quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER>();
    a.btResult = 1;
    std::array<quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA, 20> slots{};
    EXPECT_TRUE(slots[0].accountname.Set("acct"));
    EXPECT_TRUE(slots[0].charname.Set("hero"));
    EXPECT_TRUE(slots[0].szDNS.Set("127.0.0.1"));
    slots[0].btClass = 1;
    return FrameOf(a, slots);
}

// The fixed part is followed by 12 value-initialised equipment records. The name "hero" is what
// the entry test later looks for in CharData.
Bytes CharacterAnswer() {
    auto a = Msg<quor::MSG_E_S_ANS_CHARACTER>();
    a.btResult = 1;
    a.nUUID = 31;
    EXPECT_TRUE(a.CharName.Set("hero"));
    a.Class = 1;
    a.Level = 410;
    std::array<quor::EQUIITEMDATA, 12> eq{};
    return FrameOf(a, eq);
}

// btArrayCount has to agree with the number of tickets appended, here one. The 9 coins and the
// single ticket come back in the entry test as CoinStage 9 and a DungeonTicket of size 1.
Bytes ItemInfoAnswer() {
    auto a = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>();
    a.btResult = 1;
    a.wDungeonCoinCount = 9;
    a.btArrayCount = 1;
    std::vector<quor::DungeonTicketInfo> t(1);
    t[0].dwRemainSeconds = 600;
    return FrameOf(a, t);
}

// The count is taken from the records themselves, so the two cannot disagree as long as there are
// at most 65535, the most the 16-bit field holds.
Bytes InventoryAnswer(std::vector<quor::MobileItemPacketData> records) {
    auto a = Msg<quor::MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL>();
    a.wMobileItemCount = static_cast<uint16_t>(records.size());
    return FrameOf(a, records);
}

// Device key, registered slots, and the account login.
TEST_F(ProtocolE2E, DeviceKeyAndAccountLogin) {
    SetScene(SCENETYPE::TITLE);
    // Scripted before ConnectMain because the slot request goes out as part of connecting; the
    // test makes no Send call for it.
    main.Answer(C(PacketType::E_C_MAIN_REQ_LOAD_REG_CHARACTER), {SlotsAnswer()});
    ConnectMain();
    ASSERT_TRUE(Pump([&] { return info->GetZyrAccountData(0)->AccountID == "acct"; }));
    auto login = Read<quor::MSG_E_C_MAIN_REQ_LOAD_REG_CHARACTER>(
        ReceivedOf(main, PacketType::E_C_MAIN_REQ_LOAD_REG_CHARACTER).at(0));
    EXPECT_EQ(login.FirstConnect, 1);  // no key stored: a first run
    EXPECT_FALSE(login.key.Empty());
    // The target scene is read while the load is still running. SceneType is checked only after
    // IsLoading has turned false.
    EXPECT_EQ(app().LoadingSceneType(), SCENETYPE::LOBBY);
    ASSERT_TRUE(Pump([&] { return !app().IsLoading(); }));
    EXPECT_EQ(app().SceneType(), SCENETYPE::LOBBY);

    // Registering the device key stores it; the slots are asked for again, not as a first run.
    auto keyOk = Msg<quor::MSG_E_S_MAIN_ANS_REG_MOBILE_KEY>();
    keyOk.btResult = 1;
    main.Answer(C(PacketType::E_C_MAIN_REQ_REG_MOBILE_KEY), {FrameOf(keyOk)});
    ASSERT_TRUE(net->Send_Main_RegistMobileKey());
    // The count is 2 because the request made on connecting is already recorded. The second one is
    // sent by the handler of the key answer, and it is read below at index 1.
    ASSERT_TRUE(PumpUntilReceived(main, PacketType::E_C_MAIN_REQ_LOAD_REG_CHARACTER, 2));
    EXPECT_EQ(Read<quor::MSG_E_C_MAIN_REQ_LOAD_REG_CHARACTER>(
                  ReceivedOf(main, PacketType::E_C_MAIN_REQ_LOAD_REG_CHARACTER)[1])
                  .FirstConnect,
              0);
    EXPECT_EQ(engine::CurrentSettings().GetString("KeyID"), net->keyId());

    // Login with ID and password: the terms follow; the password is neither logged nor kept.
    auto* lobby = MakeManager<quor::LobbyUIManager>({"TermPopup"});
    // With everything hidden first, TermPopup can only become active through the login answer's
    // handler.
    lobby->HideAll();
    auto ok = Msg<quor::MSG_E_S_ANS_ID_PW>();
    ok.btResult = 1;
    ok.nUUID = 55;
    main.Answer(C(PacketType::E_C_REQ_ID_PW), {FrameOf(ok)});
    // Puts the password where the input screen would leave it, so that the check after the send
    // can see it being blanked.
    params().SetParameter(P::Input_PWD, std::string("s3cret-pw"));
    ASSERT_TRUE(net->Send_E_C_REQ_ID_PW("acct", "s3cret-pw"));
    // The key stays (the server list asks for it); the typed value does not.
    EXPECT_EQ(params().Get<std::string>(P::Input_PWD), std::string());
    ASSERT_TRUE(Pump([&] { return Active(lobby, "TermPopup"); }));
    const auto req = Read<quor::MSG_E_C_REQ_ID_PW>(ReceivedOf(main, PacketType::E_C_REQ_ID_PW).at(0));
    EXPECT_EQ(req.szId.DisplayUtf8(), "acct");
    EXPECT_EQ(req.szPassword.DisplayUtf8(), "s3cret-pw");
    EXPECT_EQ(params().Get<int32_t>(P::UUID), 55);
    // Checked after the answer has been handled, so that the request and the answer have both had
    // their chance to write to the log.
    EXPECT_FALSE(LogHas("s3cret-pw"));

    // A password too long for its field is refused before anything goes out.
    const auto before = main.Received().size();
    // A password of 22 characters is already too long, and the call reports it by returning false.
    EXPECT_FALSE(net->Send_E_C_REQ_ID_PW("acct", std::string(22, 'p')));
    // The token has a limit of its own: 2049 characters are refused here, while the next call
    // passes with 4 + 2000 = 2004.
    EXPECT_FALSE(net->Send_E_C_REQ_GLOBAL_ID_PW(1, std::string(2049, 't'), "acct", 2));
    ASSERT_TRUE(net->Send_E_C_REQ_GLOBAL_ID_PW(1, "tok-" + std::string(2000, 'k'), "acct", 2));
    ASSERT_TRUE(PumpUntilReceived(main, PacketType::E_C_REQ_ID_PW, 2));
    EXPECT_EQ(main.Received().size(), before + 1);
    // The global login is recorded under the same code as the ID and password login, so it is the
    // second entry of E_C_REQ_ID_PW. Its 4134 bytes are also the number the log line must show.
    EXPECT_EQ(ReceivedOf(main, PacketType::E_C_REQ_ID_PW)[1].size(), 4134u);
    EXPECT_FALSE(LogHas("tok-kkkk"));
    // The size being logged proves that the listener saw this send, which gives the check for the
    // missing token its weight.
    EXPECT_TRUE(LogHas("Send_E_C_REQ_GLOBAL_ID_PW : 4134"));
}

// Character list, registration, terms.
TEST_F(ProtocolE2E, CharacterListAndRegistration) {
    SetScene(SCENETYPE::LOBBY);
    auto* lobby = MakeManager<quor::LobbyUIManager>(
        {"AccountCharListPopup", "AccountSignupPopup", "TermPopup", "AccountListPopup"});
    lobby->HideAll();
    ConnectMain();

    auto list = Msg<quor::MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST>();
    list.btResult = 1;
    ASSERT_TRUE(list.accountname.Set("acct"));
    // Must match the number of records in `chars`, which follow the fixed part in the frame.
    list.btCharacterCount = 1;
    std::vector<quor::CharacterListBaseInfo> chars(1);
    ASSERT_TRUE(chars[0].charname.Set("hero"));
    chars[0].uslevel = 400;
    main.Answer(C(PacketType::E_C_MAIN_REQ_LOAD_CHARACTERLIST), {FrameOf(list, chars)});
    ASSERT_TRUE(net->Send_Main_ReQuestCharList("acct", 1));
    ASSERT_TRUE(Pump([&] { return Active(lobby, "AccountCharListPopup"); }));
    ASSERT_EQ(info->ZyrAccountCharList.size(), 1u);
    const auto req = Read<quor::MSG_E_C_MAIN_REQ_LOAD_CHARACTERLIST>(
        ReceivedOf(main, PacketType::E_C_MAIN_REQ_LOAD_CHARACTERLIST).at(0));
    EXPECT_EQ(req.worldidx, 1);

    // Registration into a free slot sends the terms request, whose answer closes the screens.
    params().SetParameter(P::Select_AccountSlot, int32_t{-1});
    params().SetParameter(P::Input_ID, std::string("acct"));
    auto reg = Msg<quor::MSG_E_S_MAIN_ANS_REG_CHARACTER>();
    reg.btResult = 1;
    // Slot 3 runs through the whole chain: the registration answer names it, the terms request
    // must repeat it, and the account data is filled at index 3.
    reg.btSlotIndex = 3;
    quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA slot;
    ASSERT_TRUE(slot.accountname.Set("acct"));
    ASSERT_TRUE(slot.charname.Set("hero"));
    slot.btClass = 1;
    main.Answer(C(PacketType::E_C_MAIN_REQ_REG_CHARACTER), {FrameOf(reg, slot)});
    auto agree = Msg<quor::MSG_E_S_MAIN_ANS_REG_AGREE>();
    agree.btResult = 1;
    agree.btSlotIndex = 3;
    // Scripted together with the registration answer because the client sends the terms request by
    // itself on receiving that answer. Scripted after the send, it could come too late.
    main.Answer(C(PacketType::E_C_MAIN_REQ_REG_AGREE), {FrameOf(agree)});
    // The popup is opened by hand so that its closing can be observed; the wait for it to be
    // inactive would otherwise pass at once.
    lobby->ShowUI("TermPopup", 0.0f, false);
    ASSERT_TRUE(net->Send_Main_RegistChar("acct", "hero", 1, 3, 1, 0));
    ASSERT_TRUE(PumpUntilReceived(main, PacketType::E_C_MAIN_REQ_REG_AGREE));
    ASSERT_TRUE(Pump([&] { return !Active(lobby, "TermPopup"); }));
    const auto terms =
        Read<quor::MSG_E_C_MAIN_REQ_REG_AGREE>(ReceivedOf(main, PacketType::E_C_MAIN_REQ_REG_AGREE)[0]);
    EXPECT_EQ(terms.btSlotIndex, 3);
    EXPECT_EQ(terms.szAccountName.DisplayUtf8(), "acct");
    EXPECT_EQ(info->GetZyrAccountData(3)->MainCharName, "hero");
    const auto sent = Read<quor::MSG_E_C_MAIN_REQ_REG_CHARACTER>(
        ReceivedOf(main, PacketType::E_C_MAIN_REQ_REG_CHARACTER)[0]);
    EXPECT_EQ(sent.slotindex, 3);
    EXPECT_EQ(sent.charname.DisplayUtf8(), "hero");
    EXPECT_EQ(sent.key.DisplayUtf8(), net->keyId());

    // A name of 12 characters cannot be sent.
    EXPECT_FALSE(net->Send_Main_RegistChar("acct", "twelvechars!", 1, 3, 1, 0));
}

// Hand-over to the game server: character, items and the lobby's main panel.
void AnswerGameEntry(FakeGamePeer& game) {
    game.Answer(C(PacketType::E_C_REQ_CHARACTER), {CharacterAnswer()});
    game.Answer(C(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD),
                {InventoryAnswer({{1, static_cast<uint16_t>(quor::GetItemNum(17, 4)), 0, 5, 0},
                                  {2, static_cast<uint16_t>(quor::GetItemNum(7, 64)), 3, 1, 0}}),
                 ItemInfoAnswer()});
}

TEST_F(ProtocolE2E, GameServerEntryWithCharacterAndItems) {
    SetScene(SCENETYPE::LOBBY);
    auto* lobby = MakeManager<quor::LobbyUIManager>({"LobbyMainPanel", "AccountListPopup"});
    lobby->HideAll();
    // Opened by hand so that the test can see the entry chain close it again.
    lobby->ShowUI("AccountListPopup", 0.0f, false);
    AnswerGameEntry(game);
    ConnectGame();
    // ConnectGame alone starts the chain: the character request, then the item request, and only
    // after their answers the panel.
    ASSERT_TRUE(Pump([&] { return Active(lobby, "LobbyMainPanel"); }));
    EXPECT_FALSE(Active(lobby, "AccountListPopup"));
    // Fatal on purpose, because the following lines go through the pointer.
    ASSERT_TRUE(info->CharData);
    EXPECT_EQ(info->CharData->HanName, "hero");
    EXPECT_EQ(info->CharData->Inven.size(), 2u);
    EXPECT_EQ(info->CharData->CoinStage, 9);
    EXPECT_EQ(info->CharData->DungeonTicket.size(), 1u);
    const auto req = Read<quor::MSG_E_C_REQ_CHARACTER>(ReceivedOf(game, PacketType::E_C_REQ_CHARACTER).at(0));
    EXPECT_EQ(req.accountname.DisplayUtf8(), "acct");
    EXPECT_EQ(req.charName.DisplayUtf8(), "hero");
}

// A dungeon stage: enter, an area finished, the reward, then the way back to the lobby.
TEST_F(ProtocolE2E, DungeonEnterFinishAndReward) {
    SetScene(SCENETYPE::LOBBY);
    MakeManager<quor::LobbyUIManager>();
    AnswerGameEntry(game);
    ConnectGame();
    // CharData is null until the character answer has been handled, so the pointer is tested
    // before the inventory behind it. Waiting for both records means the entry chain's inventory
    // has arrived before the stage begins.
    ASSERT_TRUE(Pump([&] { return info->CharData && info->CharData->Inven.size() == 2; }));

    auto enter = Msg<quor::MSG_E_S_ANS_DUNGEON_ENTER>();
    enter.btResult = 1;
    enter.btStageGrade = 1;
    enter.nMonHP = 120;
    game.Answer(C(PacketType::E_C_REQ_DUNGEON_ENTER), {FrameOf(enter)});
    ASSERT_TRUE(net->Send_E_C_REQ_DUNGEON_ENTER(1));
    ASSERT_TRUE(Pump([&] { return app().IsLoading(); }));
    EXPECT_EQ(app().LoadingSceneType(), SCENETYPE::GAME);
    EXPECT_EQ(info->DungeonMonData.nMonHP, 120);
    // The grade counts from 1 on the wire and the parameter from 0, so grade 1 is stored as 1 - 1
    // = 0.
    EXPECT_EQ(params().Get<int32_t>(P::Select_StageLevel), 0);
    ASSERT_TRUE(Pump([&] { return !app().IsLoading(); }));
    EXPECT_EQ(app().SceneType(), SCENETYPE::GAME);

    // In the stage: the last area (2 for grade 1) of a won run asks for the reward.
    auto* hud = MakeManager<quor::GameUIManager>({"GameMainPanel", "GameRewardsResultPopup"});
    hud->HideAll();
    // Set before the finish request goes out, because the same kind of answer leads to a reward
    // request after a win and to the lobby after a loss.
    params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Win);
    auto finish = Msg<quor::MSG_E_S_ANS_DUNGEON_FINISH>();
    finish.btResult = 1;
    finish.btZoneIndex = 2;
    finish.wRemainLifePotionCount = 3;
    // One handler serves both finish calls of this test by echoing the area from the request, or 0
    // when the frame does not parse. The captured `finish` is a local, so it has to stay alive for
    // as long as such requests can arrive.
    game.OnCode(C(PacketType::E_C_REQ_DUNGEON_FINISH), [&](std::span<const uint8_t> f) {
        auto req = quor::NetUtil::PtrToStructure<quor::MSG_E_C_REQ_DUNGEON_FINISH>(f);
        finish.btZoneIndex = req ? req->btZoneIndex : 0;
        return std::vector<Bytes>{FrameOf(finish)};
    });
    auto reward = Msg<quor::MSG_E_S_ANS_DUNGEON_REWARD>();
    reward.btResult = 1;
    reward.nGetExp = 50;
    // The frame carries ten reward records, but only the first is filled. The list of shown ids is
    // expected to hold that one alone, so the empty records must not reach the addReward hook.
    std::array<quor::RewardItemInfo, 10> items{};
    items[0].nRewardItemID = quor::GetItemNum(17, 5);
    items[0].nRewardItemsCount = 2;
    game.Answer(C(PacketType::E_C_REQ_DUNGEON_REWARD), {FrameOf(reward, items)});
    std::vector<int32_t> shown;
    quor::DispatchScreenHooks::Get().addReward = [&](quor::FComponent*, const quor::RewardItemInfo& r) {
        shown.push_back(r.nRewardItemID);
    };
    // Only the finish request is sent by hand. The reward request and the result popup have to
    // follow from the answers.
    ASSERT_TRUE(net->Send_E_C_REQ_DUNGEON_FINISH(2, 2, 0, 0, 0, 1));
    ASSERT_TRUE(Pump([&] { return Active(hud, "GameRewardsResultPopup"); }));
    EXPECT_EQ(shown, std::vector<int32_t>({quor::GetItemNum(17, 5)}));
    EXPECT_EQ(info->CharData->GetMobileDatasInvenItemCount(quor::eConsumeItem::LifePotion), 3);
    const auto fin =
        Read<quor::MSG_E_C_REQ_DUNGEON_FINISH>(ReceivedOf(game, PacketType::E_C_REQ_DUNGEON_FINISH)[0]);
    EXPECT_EQ(fin.btResult, 1);
    EXPECT_EQ(fin.btUseHealPotion, 2);
    EXPECT_EQ(Read<quor::MSG_E_C_REQ_DUNGEON_REWARD>(ReceivedOf(game, PacketType::E_C_REQ_DUNGEON_REWARD)[0])
                  .btStageGrade,
              1);

    // Leaving after a lost run: no reward, the items are asked for and the lobby loads.
    params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Lose);
    const std::size_t rewardsBefore = ReceivedOf(game, PacketType::E_C_REQ_DUNGEON_REWARD).size();
    // Entering the server has already caused one item request, so the wait is for one more than
    // the present count and not for a fixed number.
    const std::size_t infoBefore = ReceivedOf(game, PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD).size();
    ASSERT_TRUE(net->Send_E_C_REQ_DUNGEON_FINISH(255, 0, 0, 0, 0, 0));
    ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD, infoBefore + 1));
    ASSERT_TRUE(Pump([&] { return app().IsLoading(); }));
    EXPECT_EQ(app().LoadingSceneType(), SCENETYPE::LOBBY);
    // Checked once the lobby is loading, which is where the handling of the lost run ends.
    EXPECT_EQ(ReceivedOf(game, PacketType::E_C_REQ_DUNGEON_REWARD).size(), rewardsBefore);
}

// The tower floors: enter, synchronise, finish, choose a reward, leave.
TEST_F(ProtocolE2E, TowerFloors) {
    // The game type is chosen before the scene and the connection, so that the whole chain, entry
    // included, runs in tower mode.
    SetGameType(quor::eGameType::DivazudeDevud);
    SetScene(SCENETYPE::LOBBY);
    game.Answer(C(PacketType::E_C_REQ_CHARACTER), {CharacterAnswer()});
    ConnectGame();
    // The item request has no script yet, so the test waits for the request to arrive and not for
    // a result on screen. Its answer is scripted further down, for the way out.
    ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD));

    auto enter = Msg<quor::MSG_E_S_ANS_INFINITE_TOWER_STAGE_ENTER>();
    enter.btResult = 1;
    enter.wStageIndex = 7;
    enter.wTableStageIndex = 2;
    game.Answer(C(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_ENTER), {FrameOf(enter)});
    ASSERT_TRUE(net->Send_E_C_REQ_INFINITE_TOWER_STAGE_ENTER());
    // wStageIndex 7 counts from 1 and is stored as 6, while wTableStageIndex 2 is kept unchanged
    // as TableStageLevel.
    ASSERT_TRUE(Pump([&] { return params().Get<int32_t>(P::Select_StageLevel) == 6; }));
    EXPECT_EQ(params().Get<int32_t>(P::TableStageLevel), 2);
    ASSERT_TRUE(Pump([&] { return !app().IsLoading(); }));
    EXPECT_EQ(app().SceneType(), SCENETYPE::GAME);
    MakeManager<quor::GameUIManager>();
    auto* fx = MakeManager<quor::DivazudeDevudGameEffectUIManager>({"GameZyrQira3RewardPopup"});
    fx->HideAll();

    auto ack = Msg<quor::MSG_E_S_ANS_INFINITE_TOWER_STAGE_SYNC>();
    ack.btResult = 1;
    game.Answer(C(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_SYNC), {FrameOf(ack)});
    // Five different values, so that two swapped fields would be noticed. The kill count is the
    // last argument here but comes first in the comparison below.
    ASSERT_TRUE(net->Send_E_C_REQ_INFINITE_TOWER_STAGE_SYNC(1, 2, 3, 4, 25));
    ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_INFINITE_TOWER_STAGE_SYNC));
    const auto sync = Read<quor::MSG_E_C_REQ_INFINITE_TOWER_STAGE_SYNC>(
        ReceivedOf(game, PacketType::E_C_REQ_INFINITE_TOWER_STAGE_SYNC)[0]);
    EXPECT_EQ(std::vector<int>({sync.wKillMonCount, sync.wUseLifePotionCount, sync.wUseManaPotionCount,
                                sync.wUsePowerScrollCount, sync.wUseDefenseScrollCount}),
              std::vector<int>({25, 1, 2, 3, 4}));

    auto fin = Msg<quor::MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH>();
    fin.btResult = 1;
    fin.dwGetPoint = 30;
    std::array<quor::DivazudeDevudRewardItemInfo, 3> more{};
    game.Answer(C(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_FINISH), {FrameOf(fin, more)});
    uint32_t points = 0;
    quor::DispatchScreenHooks::Get().updateTowerRewardResult = [&](quor::FComponent*, const auto& a) {
        points = a.dwGetPoint;
    };
    ASSERT_TRUE(net->Send_E_C_REQ_INFINITE_TOWER_STAGE_FINISH(1));
    ASSERT_TRUE(Pump([&] { return points == 30; }));
    EXPECT_TRUE(Active(fx, "GameZyrQira3RewardPopup"));
    // The dungeon finish and reward requests do not exist in the tower.
    EXPECT_FALSE(net->Send_E_C_REQ_DUNGEON_FINISH(1, 0, 0, 0, 0, 1));
    EXPECT_FALSE(net->Send_E_C_REQ_DUNGEON_REWARD(1));

    auto choice = Msg<quor::MSG_E_S_ANS_INFINITE_TOWER_STAGE_REWARD>();
    choice.btResult = 1;
    game.Answer(C(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_REWARD), {FrameOf(choice)});
    ASSERT_TRUE(net->Send_E_C_REQ_INFINITE_TOWER_STAGE_REWARD(2));
    ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_INFINITE_TOWER_STAGE_REWARD));

    auto exit = Msg<quor::MSG_E_S_ANS_INFINITE_TOWER_STAGE_EXIT>();
    exit.btResult = 1;
    game.Answer(C(PacketType::E_C_REQ_INFINITE_TOWER_STAGE_EXIT), {FrameOf(exit)});
    auto tower = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>();
    tower.btResult = 1;
    // Only this answer carries the 8, and the level expected at the end is 8 - 1 = 7. That value
    // shows that the exit answer made the client ask for the item information again and use the
    // reply.
    tower.dwOpenStageGrade_DivazudeDevud = 8;
    std::vector<quor::DungeonTicketInfo> tickets(50);
    // Has to be in place before the exit request, since the item request follows from the exit
    // answer. One more byte goes out after the 50 tickets.
    game.Answer(C(PacketType::E_C_REQ_MOBILE_ITEM_INFO_LOAD), {FrameOf(tower, tickets, uint8_t{0})});
    ASSERT_TRUE(net->Send_E_C_REQ_INFINITE_TOWER_STAGE_EXIT());
    ASSERT_TRUE(Pump([&] { return app().IsLoading(); }));
    EXPECT_EQ(app().LoadingSceneType(), SCENETYPE::LOBBY);
    EXPECT_EQ(params().Get<int32_t>(P::Select_StageLevel), 7);
}

// Item enhancement, the request's road: results 0 to 3 and 255.
TEST_F(ProtocolE2E, ItemEnhancement) {
    SetScene(SCENETYPE::INVENTORY);
    MakeManager<quor::LobbyUIManager>();
    auto* fx = MakeManager<quor::InventoryEffectUIManager>({"StrPopup", "StrFailedResultPopup"});
    AnswerGameEntry(game);
    ConnectGame();
    ASSERT_TRUE(Pump([&] { return info->CharData && info->CharData->Inven.size() == 2; }));

    // Optionals tell "hook not called" apart from any value it could have been given.
    std::optional<int32_t> level;
    std::optional<std::string> desc;
    auto& h = quor::DispatchScreenHooks::Get();
    h.setStrItemLevel = [&](quor::FComponent*, int32_t l) { level = l; };
    h.setStrFailedDesc = [&](quor::FComponent*, const std::string& t) { desc = t; };
    // Shared with the server's handler by reference. The loop sets it before each send, so the
    // reply belongs to the case being run.
    uint8_t result = 1;
    // Every result gets the answer frame; result 1 adds the changed record as a second frame. If
    // the request does not parse, the record is left out, since its slot number comes from the
    // request.
    game.OnCode(C(PacketType::E_C_REQ_MOBILE_ITEM_ENCHANT), [&](std::span<const uint8_t> f) {
        auto req = quor::NetUtil::PtrToStructure<quor::MSG_E_C_REQ_MOBILE_ITEM_ENCHANT>(f);
        auto a = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_ENCHANT>();
        a.btResult = result;
        a.btResultLevel = 4;
        std::vector<Bytes> out{FrameOf(a)};
        if (result == 1 && req) {  // the server's notification of the enhanced record
            quor::MobileItemPacketData r{req->wItemSlotIndex, static_cast<uint16_t>(quor::GetItemNum(7, 64)),
                                         4, 1, 0};
            out.push_back(FrameOf(Msg<quor::MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE>(), r));
        }
        return out;
    });

    // An empty desc marks the successful case; the others hold the id of the text the failure
    // popup must show. Results 2 and 3 share text 1943.
    struct Case {
        uint8_t result;
        std::optional<int32_t> desc;
    };
    for (const Case c :
         {Case{1, std::nullopt}, Case{0, 1947}, Case{2, 1943}, Case{3, 1943}, Case{255, 1946}}) {
        SCOPED_TRACE(int(c.result));
        result = c.result;
        // Without the resets, a value left by the previous case could satisfy the checks of this
        // one.
        level.reset();
        desc.reset();
        fx->HideAll();
        fx->ShowUI("StrPopup", 0.0f, false);
        // Requests from earlier cases stay recorded, so each round waits for one more than it
        // found.
        const std::size_t n = ReceivedOf(game, PacketType::E_C_REQ_MOBILE_ITEM_ENCHANT).size();
        ASSERT_TRUE(net->Send_E_C_REQ_MOBILE_ITEM_ENCHANT(2));
        ASSERT_TRUE(PumpUntilReceived(game, PacketType::E_C_REQ_MOBILE_ITEM_ENCHANT, n + 1));
        if (c.result == 1) {
            // Index 1 in the inventory is the record of slot 2, the slot the request names. Its
            // level starts at 3, so reaching 4 proves that the notification was applied.
            ASSERT_TRUE(Pump([&] { return info->CharData->Inven[1]->ItemLevel == 4; }));
            // Needs no wait of its own: the answer frame was sent ahead of the notification that
            // has just taken effect.
            EXPECT_EQ(level, 4);
            EXPECT_TRUE(Active(fx, "StrPopup"));
        } else {
            ASSERT_TRUE(Pump([&] { return Active(fx, "StrFailedResultPopup"); }));
            // Taking the value out of c.desc is valid here because the only case without one is
            // result 1, which goes the other way.
            EXPECT_EQ(desc, TextOf(*c.desc));
            EXPECT_FALSE(Active(fx, "StrPopup"));
        }
    }
    const auto req = Read<quor::MSG_E_C_REQ_MOBILE_ITEM_ENCHANT>(
        ReceivedOf(game, PacketType::E_C_REQ_MOBILE_ITEM_ENCHANT)[0]);
    EXPECT_EQ(req.wItemSlotIndex, 2);
    EXPECT_EQ(req.Header.Size, 10);
}

// Mixing, wearing and destroying items.
TEST_F(ProtocolE2E, MixWearAndDestroy) {
    SetScene(SCENETYPE::INVENTORY);
    MakeManager<quor::LobbyUIManager>();
    auto* inv = MakeManager<quor::InventoryUIManager>({"InventoryPopup", "DeleteConfirmPopup"});
    auto* fx = MakeManager<quor::InventoryEffectUIManager>({"MixerPopup", "MixFailedResultPopup"});
    AnswerGameEntry(game);
    ConnectGame();
    ASSERT_TRUE(Pump([&] { return info->CharData && info->CharData->Inven.size() == 2; }));
    // A reference into the present CharData object, used to the end of the test. No step after
    // this may replace that object, for instance through another character answer.
    auto& c = *info->CharData;

    // Mix: the server replaces the inventory, then answers 1.
    int successes = 0;
    quor::DispatchScreenHooks::Get().showMixSuccessResult = [&](quor::FComponent*, float) { ++successes; };
    auto mixOk = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_UPGRADE>();
    mixOk.btResult = 1;
    // The inventory frame comes before the result, so once the success hook has been called the
    // single new record is already there to check.
    game.Answer(
        C(PacketType::E_C_REQ_MOBILE_ITEM_UPGRADE),
        {InventoryAnswer({{2, static_cast<uint16_t>(quor::GetItemNum(7, 99)), 0, 1, 0}}), FrameOf(mixOk)});
    fx->ShowUI("MixerPopup", 0.0f, false);
    ASSERT_TRUE(net->Send_E_C_REQ_MOBILE_ITEM_UPGRADE(1, 2));
    ASSERT_TRUE(Pump([&] { return successes == 1; }));
    ASSERT_EQ(c.Inven.size(), 1u);
    // The record carries no grade, so the 6 is worked out by the client from item number (7, 99).
    EXPECT_EQ(c.Inven[0]->Grade, 6);
    const auto mix = Read<quor::MSG_E_C_REQ_MOBILE_ITEM_UPGRADE>(
        ReceivedOf(game, PacketType::E_C_REQ_MOBILE_ITEM_UPGRADE)[0]);
    EXPECT_EQ(mix.wMixerSlotIndex, 1);
    EXPECT_EQ(mix.wItemSlotIndex, 2);

    // Wear: the answer carries nothing; the one-record notification does.
    auto wearOk = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_WEAR>();
    wearOk.btResult = 1;
    quor::MobileItemPacketData worn{2, static_cast<uint16_t>(quor::GetItemNum(7, 99)), 0, 1, 1};
    game.Answer(C(PacketType::E_C_REQ_MOBILE_ITEM_WEAR),
                {FrameOf(Msg<quor::MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE>(), worn), FrameOf(wearOk)});
    // The argument is wider than the 16-bit slot field. Of 0x10002 only the low 16 bits go out,
    // which gives slot 2.
    ASSERT_TRUE(net->Send_E_C_REQ_MOBILE_ITEM_WEAR(0x10002));
    ASSERT_TRUE(Pump([&] { return c.Inven[0]->Use == 1; }));
    EXPECT_EQ(
        Read<quor::MSG_E_C_REQ_MOBILE_ITEM_WEAR>(ReceivedOf(game, PacketType::E_C_REQ_MOBILE_ITEM_WEAR)[0])
            .wItemSlotIndex,
        2);

    // Destroy three records: three slots, seventeen empty entries.
    c.AddInventory(5, quor::GetItemNum(8, 64), 0, 1, 0);
    c.AddInventory(6, quor::GetItemNum(9, 64), 0, 1, 0);
    // The three records are those of slots 2, 5 and 6, in that order. The shared pointers keep
    // them alive after the inventory has dropped them.
    std::vector<std::shared_ptr<quor::MobileItemData>> chosen = {c.Inven[0], c.Inven[1], c.Inven[2]};
    // The answer is filled with nothing but its result, so the selection to remove is supplied
    // through this hook in place of the screen's list.
    quor::DispatchScreenHooks::Get().deleteList = [&](quor::FComponent*) { return chosen; };
    auto destroyOk = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_DESTROY>();
    destroyOk.btResult = 1;
    game.Answer(C(PacketType::E_C_REQ_MOBILE_ITEM_DESTROY), {FrameOf(destroyOk)});
    EXPECT_FALSE(net->Send_E_C_REQ_MOBILE_ITEM_DESTROY(nullptr));
    std::vector<std::shared_ptr<quor::MobileItemData>> none;
    EXPECT_FALSE(net->Send_E_C_REQ_MOBILE_ITEM_DESTROY(&none));
    // One more than the 20 slot entries the request has room for. Together with the null and the
    // empty list it must be refused before sending, which the single recorded request further down
    // confirms.
    std::vector<std::shared_ptr<quor::MobileItemData>> tooMany(21, c.Inven[0]);
    EXPECT_FALSE(net->Send_E_C_REQ_MOBILE_ITEM_DESTROY(&tooMany));
    ASSERT_TRUE(net->Send_E_C_REQ_MOBILE_ITEM_DESTROY(&chosen));
    ASSERT_TRUE(Pump([&] { return c.Inven.empty(); }));
    const auto del = ReceivedOf(game, PacketType::E_C_REQ_MOBILE_ITEM_DESTROY);
    ASSERT_EQ(del.size(), 1u);
    const auto d = Read<quor::MSG_E_C_REQ_MOBILE_ITEM_DESTROY>(del[0]);
    EXPECT_EQ(d.btSelectCnt, 3);
    EXPECT_EQ(d.wItemSlotIndex[0], 2);
    EXPECT_EQ(d.wItemSlotIndex[1], 5);
    EXPECT_EQ(d.wItemSlotIndex[2], 6);
    // Entries 3 to 19 are unused and must hold 0xFFFF, not 0.
    for (std::size_t i = 3; i < 20; ++i) EXPECT_EQ(d.wItemSlotIndex[i], 0xFFFF);
    // At least one renewal is required; the exact number is left open, as several of the steps
    // above change the inventory.
    EXPECT_GE(static_cast<CountingScreen*>(inv->GetUI("InventoryPopup"))->renewals, 1);
}

// The gamble, its history and the tower ranking.
TEST_F(ProtocolE2E, GambleAndRankings) {
    SetScene(SCENETYPE::LOBBY);
    auto* lobby =
        MakeManager<quor::LobbyUIManager>({"RoulettePanel", "RouletteHistoryPopup", "RankingPopup"});
    lobby->HideAll();
    AnswerGameEntry(game);
    ConnectGame();
    ASSERT_TRUE(Pump([&] { return info->CharData != nullptr; }));

    std::vector<int32_t> spins, history;
    int rankingRows = 0, rankingUpdates = 0;
    auto& h = quor::DispatchScreenHooks::Get();
    // The hooks take the place of the screens and write into the test's locals, so each check sees
    // what a handler passed on, in the order it was passed.
    h.recieveGambleData = [&](quor::FComponent*, int32_t id, bool) { spins.push_back(id); };
    h.addGambleHistory = [&](quor::FComponent*, int32_t id, const std::u16string&) { history.push_back(id); };
    h.addRanking = [&](quor::FComponent*, const quor::RankingInfo&, bool) { ++rankingRows; };
    h.updateRankingResult = [&](quor::FComponent*) { ++rankingUpdates; };

    auto spin = Msg<quor::MSG_E_S_ANS_GAMBLE_START>();
    spin.btResult = 1;
    spin.btID = 3;
    spin.wRemainNormalCoin = 1;
    game.Answer(C(PacketType::E_C_REQ_GAMBLE_START), {FrameOf(spin)});
    ASSERT_TRUE(net->Send_E_C_REQ_GAMBLE_START(0, 1));
    ASSERT_TRUE(Pump([&] { return !spins.empty(); }));
    EXPECT_EQ(spins[0], 3);
    EXPECT_EQ(info->CharData->ReadyCoinStage, 1);
    const auto g =
        Read<quor::MSG_E_C_REQ_GAMBLE_START>(ReceivedOf(game, PacketType::E_C_REQ_GAMBLE_START)[0]);
    EXPECT_EQ(g.btIgnoreCoffer, 1);

    auto hist = Msg<quor::MSG_E_S_ANS_GAMBLE_HISTORY>();
    // Has to equal the number of entries appended. Ids 4 and 9 must reach the history hook in the
    // order sent.
    hist.btCount = 2;
    std::vector<quor::GambleHistoryInfo> entries(2);
    entries[0].wItemID = 4;
    entries[1].wItemID = 9;
    game.Answer(C(PacketType::E_C_REQ_GAMBLE_HISTORY), {FrameOf(hist, entries)});
    ASSERT_TRUE(net->Send_E_C_REQ_GAMBLE_HISTORY());
    ASSERT_TRUE(Pump([&] { return Active(lobby, "RouletteHistoryPopup"); }));
    EXPECT_EQ(history, std::vector<int32_t>({4, 9}));

    auto rank = Msg<quor::MSG_E_S_ANS_INFINITE_TOWER_RANKING_INFO>();
    rank.btResult = 1;
    std::array<quor::RankingInfo, 10> top{};
    std::array<quor::RankingInfo, 3> around{};
    quor::WText<40> stamp;
    ASSERT_TRUE(stamp.Set("2024-05-01 09:30"));
    // The frame is put together in a fixed order: the result, ten top entries, three surrounding
    // ones, then the time text.
    game.Answer(C(PacketType::E_C_REQ_INFINITE_TOWER_RANKING_INFO), {FrameOf(rank, top, around, stamp)});
    ASSERT_TRUE(net->Send_E_C_REQ_INFINITE_TOWER_RANKING_INFO());
    ASSERT_TRUE(Pump([&] { return rankingUpdates == 1; }));
    // 10 + 3 = 13. Rows are added even for value-initialised entries, unlike the empty records of
    // the dungeon reward.
    EXPECT_EQ(rankingRows, 13);
}

// The reconnection answer ends the wait for a lost game server.
TEST_F(ProtocolE2E, ReconnectionAnswer) {
    SetScene(SCENETYPE::LOBBY);
    auto* lobby = MakeManager<quor::LobbyUIManager>();
    auto ok = Msg<quor::MSG_E_S_ANS_RECONNECT>();
    ok.btResult = 1;
    game.Answer(C(PacketType::E_C_REQ_RECONNECT), {FrameOf(ok)});
    game.Answer(C(PacketType::E_C_REQ_CHARACTER), {CharacterAnswer()});
    ConnectGame();
    lobby->ShowUI("InfoNotButtonPopup", 0.0f, false);
    // The popup and the slowed clock set up by hand the state of waiting for a lost server. Both
    // start away from their final values, so only the reconnection answer can explain the popup
    // gone and the scale back at 1.
    world().clock().SetTimeScale(0.01f);
    ASSERT_TRUE(net->Send_MSG_E_C_REQ_RECONNECT("acct", "hero"));
    ASSERT_TRUE(Pump([&] { return world().clock().TimeScale() == 1.0f; }));
    EXPECT_FALSE(lobby->IsActiveUI("InfoNotButtonPopup"));
    const auto req = Read<quor::MSG_E_C_REQ_RECONNECT>(ReceivedOf(game, PacketType::E_C_REQ_RECONNECT).at(0));
    EXPECT_EQ(req.szCharacterName.DisplayUtf8(), "hero");
}

}  // namespace
}  // namespace dispatchtest

namespace dispatchtest {
namespace {

// Leaving the game server: the exit answer's handler returns before the connection back to the
// main server is made, so that connect never waits on a socket thread that waits on the drain.
TEST_F(ProtocolE2E, ExitBackToTheMainServerFiftyTimesInARow) {
    SetScene(SCENETYPE::LOBBY);
    quor::Config& c = *app().ConfigData();
    c.ConnectServer = quor::eServerType::AlphaMOPIServer;
    // Every entry of the address and port lists points to the fake main server, so whichever of
    // the eight the client picks, it connects there.
    c.AlphaAddr.assign(8, main.Host());
    c.AlphaPort.assign(8, main.Port());
    game.Answer(C(PacketType::E_C_REQ_EXIT), {FakeGamePeer::PlainFrame(C(PacketType::E_S_ANS_EXIT), 8)});
    // Whether two threads end up waiting on each other depends on timing, so one pass would prove
    // little. The exit script above is set once and serves all the runs.
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE(run);
        // The exit request leaves the hold on BackButton, as it stays until a character answer:
        // the empty entry the left game connection delivers later changes nothing.
        const std::size_t accepted = main.Accepted();
        ConnectGame();
        ASSERT_TRUE(net->Send_E_C_REQ_EXIT());
        // Both conditions are needed: the accept count shows that a new connection reached the
        // server in this run, and the state shows that the client has finished its own side of it.
        ASSERT_TRUE(Pump([&] {
            return main.Accepted() > accepted &&
                   net->MAIN_SERVER_STATE() == quor::NetManager::eConnectState::Success;
        }));
        // After the change exactly one connection is left, the one to the main server.
        EXPECT_TRUE(net->isMainClientSocket());
        EXPECT_FALSE(net->isGameClientSocket());
        EXPECT_EQ(net->hold(), quor::NetManager::eHoldClose::BackButton);
        // Drops the main connection so that the next run again has to make a new one.
        net->ForceStopMainServer();
    }
    // Checked after the loop because the log keeps the lines of all fifty runs.
    EXPECT_FALSE(LogHas("connect timed out"));
}

}  // namespace
}  // namespace dispatchtest
