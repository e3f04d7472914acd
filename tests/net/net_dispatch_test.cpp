// The answer handlers, fed straight to the two dispatchers: what each answer writes into the
// player state and the parameter bag, which scene it loads and which screens it opens.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/sound_go_manager.h"
#include "core/ui/ui_yes_no_popup.h"
#include "data/item_types.h"
#include "dispatch_fixture.h"
#include "engine/clock.h"
#include "net/net_result_text.h"

namespace dispatchtest {
namespace {

using quor::BackState;
using quor::PacketType;
using quor::SCENETYPE;

// Builds one registered-slot record with a fixed class and world, so a test names only what it
// checks. The text setters are checked with EXPECT rather than ASSERT because a function that
// returns a value cannot use ASSERT.
quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA Slot(const char* account, const char* name, const char* host,
                                                    uint16_t port) {
    quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA s;
    EXPECT_TRUE(s.accountname.Set(account));
    EXPECT_TRUE(s.charname.Set(name));
    EXPECT_TRUE(s.szDNS.Set(host));
    s.prot = port;
    s.btClass = 1;
    s.worldidx = 3;
    return s;
}

// Frames the notice for a single inventory record: the message header first, then the record
// straight behind it. The record is filled by position, so the arguments must stay in the order
// slot, item number, level, count, use.
Bytes ItemRecordFrame(uint16_t slot, uint16_t itemNum, uint8_t level, uint8_t count, uint8_t use) {
    quor::MobileItemPacketData r{slot, itemNum, level, count, use};
    return FrameOf(Msg<quor::MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE>(), r);
}

// --- main server ------------------------------------------------------------------------------

class MainAnswers : public DispatchFixture {};

// The account name stands once in the header while the characters follow as records, so the
// handler has to copy it into each list entry it makes.
TEST_F(MainAnswers, CharacterListFillsTheBrowsedListAndShowsIt) {
    auto* lobby = MakeManager<quor::LobbyUIManager>({"AccountCharListPopup"});
    // MakeManager leaves the named screens open. Without this the final check would pass even if
    // the handler opened nothing.
    lobby->HideAll();
    auto a = Msg<quor::MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST>();
    a.btResult = 1;
    a.nWorldIdx = 2;
    ASSERT_TRUE(a.accountname.Set("acct"));
    a.btCharacterCount = 2;
    std::vector<quor::CharacterListBaseInfo> chars(2);
    ASSERT_TRUE(chars[0].charname.Set("hero"));
    // 410 does not fit in one byte; a level cut to eight bits would come out as 154.
    chars[0].uslevel = 410;
    ASSERT_TRUE(chars[1].charname.Set("mage"));
    // The vector is written behind the header, and its two records match the count of 2 set above.
    ASSERT_TRUE(Main(FrameOf(a, chars)));
    ASSERT_EQ(info->ZyrAccountCharList.size(), 2u);
    EXPECT_EQ(info->ZyrAccountCharList[0].CharName, "hero");
    EXPECT_EQ(info->ZyrAccountCharList[0].AccountName, "acct");
    EXPECT_EQ(info->ZyrAccountCharList[0].Level, 410);
    EXPECT_TRUE(Active(lobby, "AccountCharListPopup"));
}

// Runs failure results of three different answers through one loop. They share a pattern: the
// information popup opens and the slot selection is dropped, while the text and the button's
// follow-up differ.
TEST_F(MainAnswers, FailuresShowTheirTextWithTheirFollowUp) {
    auto* lobby = MakeManager<quor::LobbyUIManager>({"AccountListPopup"});
    struct Case {
        const char* what;
        Bytes frame;
        std::optional<int32_t> text;  // none: the popup's text is left as it was
        std::optional<BackState> back;
        bool clearsSlot;
    };
    // These three helpers frame the header alone. A failure answer carries no records, so the
    // handler must not expect any behind the result.
    auto list = [](uint8_t r) {
        auto a = Msg<quor::MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST>();
        a.btResult = r;
        return FrameOf(a);
    };
    auto reg = [](uint8_t r) {
        auto a = Msg<quor::MSG_E_S_MAIN_ANS_REG_CHARACTER>();
        a.btResult = r;
        return FrameOf(a);
    };
    auto login = [](uint8_t r) {
        auto a = Msg<quor::MSG_E_S_ANS_ID_PW>();
        a.btResult = r;
        return FrameOf(a);
    };
    // The order matters for the last case. It expects the popup's old text to survive, so the
    // popup must already have been made, which the twelve cases before it see to.
    const std::vector<Case> cases = {
        {"list 2", list(2), 5136, BackState::CharacterSelect, true},
        {"list 0", list(0), 5135, BackState::CharacterSelect, true},
        {"register 3", reg(3), 5041, BackState::CharacterSelect, true},
        {"register 2", reg(2), 5043, BackState::CharacterSelect, true},
        {"login 0", login(0), 5021, std::nullopt, true},
        {"login 2", login(2), 5022, std::nullopt, true},
        {"login 3", login(3), 5023, std::nullopt, true},
        {"login 5", login(5), 5024, std::nullopt, true},
        {"login 14", login(14), 5025, std::nullopt, true},
        {"login 17", login(17), 5026, std::nullopt, true},
        {"login 18", login(18), 5027, std::nullopt, true},
        {"login 255", login(255), 1983, std::nullopt, true},
        {"login 6", login(6), std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Slot 4 is selected again for every case, so the -1 checked at the end comes from this
        // case's answer and not from an earlier one.
        params().SetParameter(P::Select_AccountSlot, int32_t{4});
        lobby->HideAll();
        // Marks the popup with a text id that no case uses. If the handler sets a text, 777 is
        // overwritten; if it has none, as for login 6, 777 is still there afterwards. On the first
        // pass the popup may not exist yet, hence the null check.
        if (auto* old = lobby->GetUI<quor::UIInformationPopup>("InformationPopup")) old->TEXT_INDEX(777);
        // A refused login or registration is still a handled frame, so the dispatcher reports
        // true.
        ASSERT_TRUE(Main(c.frame));
        auto* popup = Info(lobby);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->TEXT_INDEX(), c.text.value_or(777));
        // A case without a follow-up leaves the button's state unchecked; it does not claim that
        // the state is empty.
        if (c.back) {
            EXPECT_EQ(popup->OKBUTTON_BACKSTATE(), *c.back);
        }
        EXPECT_EQ(params().Get<int32_t>(P::Select_AccountSlot), -1);
    }
}

// The terms popup is hidden first so that its being open afterwards is the handler's work. The
// user id goes into the parameter bag.
TEST_F(MainAnswers, LoginSuccessShowsTheTermsAndKeepsTheUserId) {
    auto* lobby = MakeManager<quor::LobbyUIManager>({"TermPopup"});
    lobby->HideAll();
    auto a = Msg<quor::MSG_E_S_ANS_ID_PW>();
    a.btResult = 1;
    a.nUUID = 4242;
    ASSERT_TRUE(Main(FrameOf(a)));
    EXPECT_TRUE(Active(lobby, "TermPopup"));
    EXPECT_EQ(params().Get<int32_t>(P::UUID), 4242);
}

// The selection (2) and the slot named by the answer (5) differ on purpose. The record must land
// in 5, while the selection stays at 2 because slot 2 already holds an account.
TEST_F(MainAnswers, RegistrationIntoAnOccupiedSelectionStoresTheSlotAndClosesTheScreens) {
    auto* lobby =
        MakeManager<quor::LobbyUIManager>({"AccountCharListPopup", "AccountSignupPopup", "AccountListPopup"});
    // The cast holds because MakeManager adds a CountingScreen to each named object.
    auto* list = static_cast<CountingScreen*>(lobby->GetUI("AccountListPopup"));
    // Occupies the selected slot. This is what separates this test from the next one, where
    // nothing is selected and the selection moves to the answer's slot.
    ASSERT_TRUE(info->AddZyrAccontData(2, Slot("old", "oldhero", "h", 1)));
    params().SetParameter(P::Select_AccountSlot, int32_t{2});
    auto a = Msg<quor::MSG_E_S_MAIN_ANS_REG_CHARACTER>();
    a.btResult = 1;
    a.btSlotIndex = 5;
    ASSERT_TRUE(Main(FrameOf(a, Slot("acct", "hero", "game.host", 7000))));
    EXPECT_EQ(info->GetZyrAccountData(5)->AccountID, "acct");
    EXPECT_EQ(info->GetZyrAccountData(5)->MainCharName, "hero");
    EXPECT_FALSE(Active(lobby, "AccountCharListPopup"));
    EXPECT_FALSE(Active(lobby, "AccountSignupPopup"));
    // MakeManager sets the counter to zero after opening the screens, so exactly one refresh
    // belongs to the answer.
    EXPECT_EQ(list->renewals, 1);
    EXPECT_EQ(params().Get<int32_t>(P::Select_AccountSlot), 2);
}

// With no slot selected (-1), the selection follows the answer to slot 7, where the record is
// stored too. The test makes no lobby manager, so the handler also has to cope without those
// screens.
TEST_F(MainAnswers, RegistrationIntoAFreeSelectionTakesTheAnswersSlot) {
    params().SetParameter(P::Select_AccountSlot, int32_t{-1});
    params().SetParameter(P::Input_ID, std::string("acct"));
    auto a = Msg<quor::MSG_E_S_MAIN_ANS_REG_CHARACTER>();
    a.btResult = 1;
    a.btSlotIndex = 7;
    ASSERT_TRUE(Main(FrameOf(a, Slot("acct", "hero", "game.host", 7000))));
    EXPECT_EQ(params().Get<int32_t>(P::Select_AccountSlot), 7);
    EXPECT_EQ(info->GetZyrAccountData(7)->MainCharName, "hero");
}

// From the title the answer stores the slots and then starts loading the lobby. No frame is run
// afterwards, so the load is still pending when it is checked.
TEST_F(MainAnswers, RegisteredSlotsLoadTheLobbyFromTheTitle) {
    SetScene(SCENETYPE::TITLE);
    auto a = Msg<quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER>();
    a.btResult = 1;
    // The answer is followed by a fixed block of twenty records. Filling only the first and the
    // last shows that record i goes to slot i at both ends of the block; an offset of one would
    // miss at least one of them.
    std::array<quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA, 20> slots{};
    slots[0] = Slot("a0", "c0", "h0", 1);
    slots[19] = Slot("a19", "c19", "h19", 2);
    ASSERT_TRUE(Main(FrameOf(a, slots)));
    EXPECT_EQ(info->GetZyrAccountData(0)->AccountID, "a0");
    EXPECT_EQ(info->GetZyrAccountData(19)->MainCharName, "c19");
    EXPECT_TRUE(app().IsLoading());
    EXPECT_EQ(app().LoadingSceneType(), SCENETYPE::LOBBY);
}

// In the lobby the same answer loads no scene. What happens instead depends on whether the account
// list is open, so the answer is sent twice, once for each state.
TEST_F(MainAnswers, RegisteredSlotsInTheLobbyKeepAnOpenAccountListAndClearItsSelection) {
    SetScene(SCENETYPE::LOBBY);
    auto* lobby = MakeManager<quor::LobbyUIManager>({"LobbyMainPanel", "AccountListPopup", "TermPopup"});
    int deselected = 0;
    // Stands in for the account list's own deselecting and checks that the handler passes that
    // very screen.
    quor::DispatchScreenHooks::Get().accountListDeSelect = [&](quor::FComponent* s) {
        EXPECT_EQ(s, lobby->GetUI("AccountListPopup"));
        ++deselected;
    };
    auto a = Msg<quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER>();
    a.btResult = 1;
    std::array<quor::MSG_E_S_MAIN_ANS_LOAD_REG_CHARACTER_DATA, 20> slots{};
    // Makes sure the first half really starts with the list open, since that state chooses the
    // branch under test.
    ASSERT_TRUE(Active(lobby, "AccountListPopup"));
    ASSERT_TRUE(Main(FrameOf(a, slots)));
    EXPECT_FALSE(Active(lobby, "LobbyMainPanel"));
    EXPECT_FALSE(Active(lobby, "TermPopup"));
    EXPECT_TRUE(Active(lobby, "AccountListPopup"));
    EXPECT_EQ(deselected, 1);
    EXPECT_FALSE(app().IsLoading());

    // With the list closed: every popup closes and the list opens without a selection.
    lobby->HideAll();
    // A selection of 3 makes the reset to -1 visible in the half where the list starts closed.
    params().SetParameter(P::Select_AccountSlot, int32_t{3});
    ASSERT_TRUE(Main(FrameOf(a, slots)));
    EXPECT_TRUE(Active(lobby, "AccountListPopup"));
    EXPECT_EQ(params().Get<int32_t>(P::Select_AccountSlot), -1);
    // Still 1 from the first half: when the list has to be opened, the selection is cleared
    // through the parameter bag and the deselect hook is not called again.
    EXPECT_EQ(deselected, 1);
}

// Slot 4 is at once the stored account, the current account index and the selected slot, so one
// removal has to clear all three.
TEST_F(MainAnswers, RemovingASlotResetsItAndDropsItsPushTag) {
    auto* lobby = MakeManager<quor::LobbyUIManager>({"AccountListPopup"});
    ASSERT_TRUE(info->AddZyrAccontData(4, Slot("acct", "hero", "h", 1)));
    info->ZyrAccountIndex = 4;
    params().SetParameter(P::Select_AccountSlot, int32_t{4});
    std::string tag;
    // Keeps the tag and ignores the second argument, which this test does not need.
    quor::DispatchScreenHooks::Get().deletePushTag = [&](const std::string& t, auto) { tag = t; };
    auto a = Msg<quor::MSG_E_S_MAIN_ANS_DEL_CHARACTER>();
    a.btResult = 1;
    a.btSlotIndex = 4;
    a.nUUID = 991;
    ASSERT_TRUE(Main(FrameOf(a)));
    // The tag is the word "account" followed by the user id from the answer, here 991.
    EXPECT_EQ(tag, "account991");
    EXPECT_TRUE(info->GetZyrAccountData(4)->AccountID.empty());
    EXPECT_EQ(info->ZyrAccountIndex, -1);
    EXPECT_EQ(params().Get<int32_t>(P::Select_AccountSlot), -1);
    EXPECT_EQ(static_cast<CountingScreen*>(lobby->GetUI("AccountListPopup"))->renewals, 1);
}

// Uses result 0, and the three account screens close all the same. They start out open from
// MakeManager, so the checks show a real change.
TEST_F(MainAnswers, TermsAnswerClosesTheAccountScreens) {
    auto* lobby = MakeManager<quor::LobbyUIManager>(
        {"TermPopup", "AccountCharListPopup", "AccountSignupPopup", "AccountListPopup"});
    auto a = Msg<quor::MSG_E_S_MAIN_ANS_REG_AGREE>();
    a.btResult = 0;
    ASSERT_TRUE(Main(FrameOf(a)));
    EXPECT_FALSE(Active(lobby, "TermPopup"));
    EXPECT_FALSE(Active(lobby, "AccountCharListPopup"));
    EXPECT_FALSE(Active(lobby, "AccountSignupPopup"));
    EXPECT_EQ(static_cast<CountingScreen*>(lobby->GetUI("AccountListPopup"))->renewals, 1);
}

// --- game server ------------------------------------------------------------------------------

class GameAnswers : public DispatchFixture {};

// Follows the answer through its whole chain: the character is built, the user id is stored, the
// item request is marked as the first one after connecting, the hold is released and the push
// registration is asked for.
TEST_F(GameAnswers, CharacterAnswerBuildsTheCharacterAndAsksForItsItems) {
    // Sets a hold beforehand so that None at the end shows that the answer released it.
    net->set_hold(quor::NetManager::eHoldClose::BackButton);
    std::string pushed;
    bool requested = false;
    quor::DispatchScreenHooks::Get().setRequestedAPI = [&](bool on) { requested = on; };
    // Plays the push service and answers at once. The flag must be on by the time this is called,
    // and reporting back through done is what leads to it being switched off again, as the last
    // check shows.
    quor::DispatchScreenHooks::Get().updatePushNotification = [&](const std::string& id, auto done) {
        pushed = id;
        EXPECT_TRUE(requested);
        done(true, "memo");
    };
    auto a = Msg<quor::MSG_E_S_ANS_CHARACTER>();
    a.btResult = 1;
    a.nUUID = 77;
    ASSERT_TRUE(a.CharName.Set("hero"));
    a.Class = 1;
    a.Level = 420;
    // The twelve equipment entries are part of the frame even when they are all empty, as here.
    std::array<quor::EQUIITEMDATA, 12> eq{};
    ASSERT_TRUE(Game(FrameOf(a, eq)));
    ASSERT_TRUE(info->CharData);
    EXPECT_EQ(info->CharData->HanName, "hero");
    EXPECT_EQ(info->CharData->Level, 420);
    EXPECT_EQ(params().Get<int32_t>(P::UUID), 77);
    // This mark decides what the later item information answer does; ItemInformationFollowUps
    // covers that side.
    EXPECT_EQ(params().Get<quor::eVariableSendTime>(P::Variable_Item), quor::eVariableSendTime::FirstConnect);
    EXPECT_EQ(net->hold(), quor::NetManager::eHoldClose::None);
    EXPECT_EQ(pushed, "77");
    EXPECT_FALSE(requested);
}

// Results 2 and 3 have texts of their own. 9 is a result without one and shares the text of 0,
// which shows the fallback.
TEST_F(GameAnswers, CharacterFailuresGoBackToTheCharacterSelection) {
    auto* lobby = MakeManager<quor::LobbyUIManager>();
    for (auto [result, text] : {std::pair{2, 5132}, {3, 5134}, {0, 5131}, {9, 5131}}) {
        SCOPED_TRACE(result);
        // Closes the popup of the previous result, so each pass has to open it anew.
        lobby->HideAll();
        auto a = Msg<quor::MSG_E_S_ANS_CHARACTER>();
        a.btResult = static_cast<uint8_t>(result);
        ASSERT_TRUE(Game(FrameOf(a)));
        ASSERT_NE(Info(lobby), nullptr);
        EXPECT_EQ(Info(lobby)->TEXT_INDEX(), text);
        EXPECT_EQ(Info(lobby)->OKBUTTON_BACKSTATE(), BackState::BackCharacterSelect);
        // No character may be left behind by a failed answer, not even an empty one.
        EXPECT_FALSE(info->CharData);
    }
}

// The monster values are nearly all far apart, and no two are equal, so two fields swapped while
// reading or copying would show up in the comparison.
TEST_F(GameAnswers, DungeonEnterStoresTheMonsterCorrectionAndLoadsTheStage) {
    SetScene(SCENETYPE::LOBBY);
    auto* lobby = MakeManager<quor::LobbyUIManager>();
    // Set beforehand so that entering an ordinary dungeon can be seen to clear it.
    info->RaidStage = true;
    auto a = Msg<quor::MSG_E_S_ANS_DUNGEON_ENTER>();
    a.btResult = 1;
    a.btStageGrade = 2;
    a.nMonLevel = 31;
    a.nMonHP = 81;
    a.nDamageMin = 49;
    a.nDamageMax = 50;
    a.nDefense = 42;
    a.nAttackRating = 151;
    a.nSuccessfulBlocking = 56;
    ASSERT_TRUE(Game(FrameOf(a)));
    const auto& d = info->DungeonMonData;
    EXPECT_EQ(std::vector<int>({d.nMonLevel, d.nMonHP, d.nDamageMin, d.nDamageMax, d.nDefense,
                                d.nAttackRating, d.nSuccessfulBlocking}),
              std::vector<int>({31, 81, 49, 50, 42, 151, 56}));
    EXPECT_FALSE(info->RaidStage);
    // The answer counts stages from 1 and the parameter bag from 0, so grade 2 becomes level 1.
    EXPECT_EQ(params().Get<int32_t>(P::Select_StageLevel), 1);
    EXPECT_TRUE(Active(lobby, "LoadingPopup"));
    EXPECT_TRUE(app().IsLoading());
    EXPECT_EQ(app().LoadingSceneType(), SCENETYPE::GAME);
}

// The same kind of failure ends differently by scene: in the lobby a popup is enough, while in a
// stage the player has to be taken back to the lobby.
TEST_F(GameAnswers, EnterFailureInTheLobbyAndInAStage) {
    SetScene(SCENETYPE::LOBBY);
    auto* lobby = MakeManager<quor::LobbyUIManager>();
    auto dungeon = Msg<quor::MSG_E_S_ANS_DUNGEON_ENTER>();
    dungeon.btResult = 0;
    ASSERT_TRUE(Game(FrameOf(dungeon)));
    ASSERT_NE(Info(lobby), nullptr);
    EXPECT_EQ(Info(lobby)->TEXT_INDEX(), 11007);
    EXPECT_EQ(Info(lobby)->OKBUTTON_BACKSTATE(), BackState::MainLobby);
    // The player is already in the lobby, so no scene may be loaded.
    EXPECT_FALSE(app().IsLoading());

    SetScene(SCENETYPE::GAME);
    auto* game = MakeManager<quor::GameUIManager>();
    // Slows the clock as a stage might have left it. Without the reset to 1 the slow motion would
    // carry over into the lobby.
    world().clock().SetTimeScale(0.01f);
    auto tower = Msg<quor::MSG_E_S_ANS_INFINITE_TOWER_STAGE_ENTER>();
    // Result 4 is passed on through the app manager's popup state, so that it outlives the scene
    // change that follows.
    tower.btResult = 4;
    ASSERT_TRUE(Game(FrameOf(tower)));
    EXPECT_EQ(app().loopMissionPopupState_, quor::LoopMissionPopup::NOT_ENOUGH_KEY);
    EXPECT_FLOAT_EQ(world().clock().TimeScale(), 1.0f);
    EXPECT_TRUE(Active(game, "LoadingPopup"));
    EXPECT_EQ(app().LoadingSceneType(), SCENETYPE::LOBBY);
}

// The two indices are treated differently: the stage index 12 is stored counted from 0, as 11,
// while the table index 3 is kept as it came. Only the kind of scene is checked, not which tower
// scene was chosen.
TEST_F(GameAnswers, TowerEnterLoadsOneOfTheTowerScenes) {
    SetScene(SCENETYPE::LOBBY);
    auto a = Msg<quor::MSG_E_S_ANS_INFINITE_TOWER_STAGE_ENTER>();
    a.btResult = 1;
    a.wStageIndex = 12;
    a.wTableStageIndex = 3;
    a.nMonHP = 900;
    ASSERT_TRUE(Game(FrameOf(a)));
    EXPECT_EQ(params().Get<int32_t>(P::Select_StageLevel), 11);
    EXPECT_EQ(params().Get<int32_t>(P::TableStageLevel), 3);
    EXPECT_EQ(info->DungeonMonData.nMonHP, 900);
    EXPECT_EQ(app().LoadingSceneType(), SCENETYPE::GAME);
}

// The server sends what remains, not what was used, so the handler has to work out the difference.
// With 5 life potions held and 2 remaining, 3 are removed.
TEST_F(GameAnswers, DungeonFinishTrimsTheConsumablesToWhatTheServerCounts) {
    auto& c = MakeChar();
    const int life = quor::GetItemNum(17, quor::kQuorLifePotionIndex);
    const int mana = quor::GetItemNum(17, quor::kQuorManaPotionIndex);
    c.AddInventory(0, life, 0, 5, 0);
    c.AddInventory(1, mana, 0, 3, 0);
    SetScene(SCENETYPE::GAME);
    auto* game = MakeManager<quor::GameUIManager>({"GameMainPanel"});
    int hudUpdates = 0;
    // The consumable display sits on the game's main panel; the hook checks that this screen is
    // passed and counts one update for the whole answer, not one for each potion.
    quor::DispatchScreenHooks::Get().updateConsumeItem = [&](quor::FComponent* s) {
        EXPECT_EQ(s, game->GetUI("GameMainPanel"));
        ++hudUpdates;
    };
    auto a = Msg<quor::MSG_E_S_ANS_DUNGEON_FINISH>();
    a.btResult = 1;
    a.btZoneIndex = 1;
    a.wRemainLifePotionCount = 2;
    a.wRemainManaPotionCount = 7;  // more than held: nothing removed
    ASSERT_TRUE(Game(FrameOf(a)));
    EXPECT_EQ(c.GetMobileDatasInvenItemCount(quor::eConsumeItem::LifePotion), 2);
    EXPECT_EQ(c.GetMobileDatasInvenItemCount(quor::eConsumeItem::ManaPotion), 3);
    EXPECT_EQ(hudUpdates, 1);
    // This finish does not leave the stage, so no item request may be marked. The next test has
    // zone 255 and does get the mark.
    EXPECT_FALSE(params().ContainsKey(P::Variable_Item));
}

// Zone 255 after a loss leads out of the stage. The mark left in the parameter bag makes the next
// item information answer load the lobby, and the clock is back at full speed before that.
TEST_F(GameAnswers, LeavingALostStageRequestsTheItemsForTheWayBack) {
    MakeChar();
    params().SetParameter(P::Select_StageLevel, int32_t{0});
    params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Lose);
    world().clock().SetTimeScale(0.15f);
    auto a = Msg<quor::MSG_E_S_ANS_DUNGEON_FINISH>();
    a.btResult = 1;
    a.btZoneIndex = 255;
    ASSERT_TRUE(Game(FrameOf(a)));
    EXPECT_EQ(params().Get<quor::eVariableSendTime>(P::Variable_Item),
              quor::eVariableSendTime::DungeonToLobby);
    EXPECT_FLOAT_EQ(world().clock().TimeScale(), 1.0f);
}

// Sends the same answer with no outcome stored, after a loss and after a win. Only the last one
// may open the popup and fill it.
TEST_F(GameAnswers, RewardPopupOnlyAfterAWin) {
    SetScene(SCENETYPE::GAME);
    auto* game = MakeManager<quor::GameUIManager>({"GameRewardsResultPopup"});
    game->HideAll();
    // Never emptied between the passes, so the final comparison also proves that the first two
    // passes added nothing.
    std::vector<int32_t> rewards;
    int updates = 0;
    auto& h = quor::DispatchScreenHooks::Get();
    h.addReward = [&](quor::FComponent*, const quor::RewardItemInfo& r) {
        rewards.push_back(r.nRewardItemID);
    };
    h.updateRewardResult = [&](quor::FComponent*, const quor::MSG_E_S_ANS_DUNGEON_REWARD& a) {
        EXPECT_EQ(a.nGetExp, 120);
        ++updates;
    };
    auto a = Msg<quor::MSG_E_S_ANS_DUNGEON_REWARD>();
    a.btResult = 1;
    a.nGetExp = 120;
    // Ten reward places are sent, and only two are filled, with a gap between them. The handler
    // must skip the empty ones without stopping at the first.
    std::array<quor::RewardItemInfo, 10> list{};
    list[1].nRewardItemID = 8704;
    list[6].nRewardItemID = 8705;

    // The empty optional leaves the outcome out of the parameter bag altogether, which is not the
    // same as storing a loss.
    for (auto win : {std::optional<quor::eDungeonWin>(), std::optional(quor::eDungeonWin::Lose)}) {
        if (win) params().SetParameter(P::Dungeon_Win, *win);
        ASSERT_TRUE(Game(FrameOf(a, list)));
        EXPECT_FALSE(Active(game, "GameRewardsResultPopup"));
    }
    params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Win);
    ASSERT_TRUE(Game(FrameOf(a, list)));
    EXPECT_TRUE(Active(game, "GameRewardsResultPopup"));
    EXPECT_EQ(rewards, std::vector<int32_t>({8704, 8705}));
    EXPECT_EQ(updates, 1);
}

// The count in the header says 3, yet fifty tickets follow and all fifty must be read.
TEST_F(GameAnswers, ItemInformationInTheTowerReadsFiftyTicketsWhateverTheCount) {
    SetGameType(quor::eGameType::DivazudeDevud);
    MakeChar();
    auto a = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>();
    a.btResult = 1;
    a.btArrayCount = 3;
    a.dwOpenStageGrade_DivazudeDevud = 14;
    a.dwMobilePoint = 5000;
    std::vector<quor::DungeonTicketInfo> tickets(50);
    tickets[0].dwRemainSeconds = 60;
    // The single byte behind the tickets is the last tower failure. It is read correctly only if
    // the whole block of fifty is consumed first; stopping after three would take it from the
    // fourth ticket.
    ASSERT_TRUE(Game(FrameOf(a, tickets, uint8_t{1})));
    EXPECT_EQ(info->CharData->DungeonTicket.size(), 50u);
    // The open grade 14 is counted from 1, so both the current and the previous stage selection
    // become 13.
    EXPECT_EQ(params().Get<int32_t>(P::Select_StageLevel), 13);
    EXPECT_EQ(params().Get<int32_t>(P::Before_Select_StageLevel), 13);
    EXPECT_EQ(params().Get<int32_t>(P::Mobile_Point), 5000);
    EXPECT_EQ(params().Get<int32_t>(P::LastTowerFail), 1);
}

// One answer, three follow-ups: what happens after the items are stored depends on the mark in the
// parameter bag, which each part sets before it sends the frame.
TEST_F(GameAnswers, ItemInformationFollowUps) {
    MakeChar();
    auto a = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>();
    a.btResult = 1;
    const Bytes frame = FrameOf(a);

    // FirstConnect: the lobby's main panel replaces the account list.
    SetScene(SCENETYPE::LOBBY);
    auto* lobby = MakeManager<quor::LobbyUIManager>({"LobbyMainPanel", "AccountListPopup", "RoulettePanel"});
    lobby->HideAll();
    // Opens only the account list, so that the first part can show the main panel taking its
    // place.
    lobby->ShowUI("AccountListPopup", 0.0f, false);
    int stageResets = 0;
    quor::DispatchScreenHooks::Get().initLobbyCharRT = [&] { ++stageResets; };
    params().SetParameter(P::Variable_Item, quor::eVariableSendTime::FirstConnect);
    ASSERT_TRUE(Game(frame));
    EXPECT_EQ(stageResets, 1);
    EXPECT_TRUE(Active(lobby, "LobbyMainPanel"));
    EXPECT_FALSE(Active(lobby, "AccountListPopup"));

    // RefreshTicket: the main panel when open, else the roulette panel.
    auto* main = static_cast<CountingScreen*>(lobby->GetUI("LobbyMainPanel"));
    auto* roulette = static_cast<CountingScreen*>(lobby->GetUI("RoulettePanel"));
    // Set once for the two answers below. The second one still refreshes the roulette panel, so
    // the handler leaves this mark in place.
    params().SetParameter(P::Variable_Item, quor::eVariableSendTime::RefreshTicket);
    // The counter is compared with its value just before the answer, because opening a screen
    // refreshes it as well.
    int mainBefore = main->renewals;
    ASSERT_TRUE(Game(frame));
    EXPECT_EQ(main->renewals, mainBefore + 1);
    lobby->HideAll();
    lobby->ShowUI("RoulettePanel", 0.0f, false);
    // Taken again after the screens were hidden and shown, so that only the next answer is
    // measured.
    mainBefore = main->renewals;
    const int rouletteBefore = roulette->renewals;
    ASSERT_TRUE(Game(frame));
    EXPECT_EQ(roulette->renewals, rouletteBefore + 1);
    EXPECT_EQ(main->renewals, mainBefore);

    // DungeonToLobby: from a stage, back to the lobby.
    SetScene(SCENETYPE::GAME);
    MakeManager<quor::GameUIManager>();
    // Slow motion from the end of a stage must not survive the way back.
    world().clock().SetTimeScale(0.15f);
    params().SetParameter(P::Variable_Item, quor::eVariableSendTime::DungeonToLobby);
    a.btResult = 0;  // the follow-up runs whatever the result
    ASSERT_TRUE(Game(FrameOf(a)));
    EXPECT_FLOAT_EQ(world().clock().TimeScale(), 1.0f);
    EXPECT_EQ(app().LoadingSceneType(), SCENETYPE::LOBBY);
}

// The answer replaces the inventory and does not merge into it: the stack in slot 9 is not among
// the records and must be gone afterwards.
TEST_F(GameAnswers, WholeInventoryReplacesTheInventoryAndRefreshesItsScreens) {
    auto& c = MakeChar();
    c.AddInventory(9, quor::GetItemNum(17, 4), 0, 2, 0);
    SetScene(SCENETYPE::INVENTORY);
    auto* inv = MakeManager<quor::InventoryUIManager>({"InventoryPopup"});
    int sorts = 0, redress = 0, backups = 0;
    auto& h = quor::DispatchScreenHooks::Get();
    h.sortInventoryRefresh = [&](quor::FComponent*) { ++sorts; };
    h.redressLobbyCharacter = [&] { ++redress; };
    h.clearEnchantBackup = [&] { ++backups; };
    auto a = Msg<quor::MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL>();
    a.wMobileItemCount = 2;
    // Each record is filled by position as slot, item number, level, count, use. The item number
    // is cast because brace initialization does not allow the narrowing from int.
    std::vector<quor::MobileItemPacketData> rec = {
        {3, static_cast<uint16_t>(quor::GetItemNum(7, 64)), 2, 1, 1},
        {4, static_cast<uint16_t>(quor::GetItemNum(17, 5)), 0, 3, 0}};
    ASSERT_TRUE(Game(FrameOf(a, rec)));
    ASSERT_EQ(c.Inven.size(), 2u);
    EXPECT_EQ(c.Inven[0]->InvenNum, 3);
    EXPECT_EQ(c.GetMobileDatasInvenItemCount(quor::eConsumeItem::LifePotion), 0);
    EXPECT_EQ(c.GetMobileDatasInvenItemCount(quor::eConsumeItem::ManaPotion), 3);
    // Two records arrive, but each follow-up runs once: the screens are refreshed after the whole
    // list has been taken in, not record by record.
    EXPECT_EQ(sorts, 1);
    EXPECT_EQ(redress, 1);
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(static_cast<CountingScreen*>(inv->GetUI("InventoryPopup"))->renewals, 1);
}

// When a slot receives a different item, everything derived from the item number has to be renewed
// too. Keeping the old grade would leave a grade 6 helmet marked as grade 1.
TEST_F(GameAnswers, OneInventoryRecordIsWrittenWithTheGradeOfItsNewItem) {
    auto& c = MakeChar();
    const int helm1 = quor::GetItemNum(7, 64);  // grade 1
    const int helm6 = quor::GetItemNum(7, 99);  // grade 6
    c.AddInventory(5, helm1, 0, 1, 0);
    ASSERT_EQ(c.Inven.size(), 1u);
    ASSERT_EQ(c.Inven[0]->Grade, 1);
    auto* inv = MakeManager<quor::InventoryUIManager>({"InventoryPopup"});
    std::shared_ptr<quor::MobileItemData> equipped;
    // Keeps the record handed to the inventory screen, to be compared with the one the character
    // holds.
    quor::DispatchScreenHooks::Get().onEquipment = [&](quor::FComponent* s, const auto& r) {
        EXPECT_EQ(s, inv->GetUI("InventoryPopup"));
        equipped = r;
    };
    ASSERT_TRUE(Game(ItemRecordFrame(5, static_cast<uint16_t>(helm6), 7, 1, 1)));
    const auto& r = *c.Inven[0];
    EXPECT_EQ(r.ItemNum, helm6);
    EXPECT_EQ(r.ItemLevel, 7);
    EXPECT_EQ(r.Use, 1);
    EXPECT_EQ(r.Grade, 6);
    // The link to the equipment table must follow the new number as well: index 99, no longer 64.
    ASSERT_NE(r.refMobileEquipmentInfo, nullptr);
    EXPECT_EQ(r.refMobileEquipmentInfo->ItemIndex, 99);
    // Compares the pointers, not the contents: the screen receives the character's own record, so
    // both see later changes.
    EXPECT_EQ(equipped, c.Inven[0]);

    // A slot the character does not hold: nothing.
    equipped.reset();
    // Slot 6 is empty for this character. The frame still counts as handled, but no item is added,
    // the screen is not told, and slot 5 keeps its helmet.
    ASSERT_TRUE(Game(ItemRecordFrame(6, static_cast<uint16_t>(helm1), 0, 1, 0)));
    EXPECT_FALSE(equipped);
    EXPECT_EQ(c.Inven[0]->ItemNum, helm6);
}

// The answer does not say which items were destroyed. The handler takes them from the delete
// popup's list, so that list must still be intact when the answer arrives and is cleared only
// then.
TEST_F(GameAnswers, DestroyAnswerRemovesTheChosenItems) {
    auto& c = MakeChar();
    c.AddInventory(1, quor::GetItemNum(7, 64), 0, 1, 0);
    c.AddInventory(2, quor::GetItemNum(8, 64), 0, 1, 0);
    auto* inv = MakeManager<quor::InventoryUIManager>({"DeleteConfirmPopup", "InventoryPopup"});
    // The failure popups further down are looked up on the lobby's manager, although the inventory
    // screens belong to another one.
    auto* lobby = MakeManager<quor::LobbyUIManager>();
    int cleared = 0;
    auto& h = quor::DispatchScreenHooks::Get();
    // Chooses the first item at the moment of the call, which is the one in slot 1; the item in
    // slot 2 must remain.
    h.deleteList = [&](quor::FComponent*) {
        return std::vector<std::shared_ptr<quor::MobileItemData>>{c.Inven[0]};
    };
    h.clearDeleteList = [&](quor::FComponent*) { ++cleared; };
    auto a = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_DESTROY>();
    a.btResult = 1;
    ASSERT_TRUE(Game(FrameOf(a)));
    ASSERT_EQ(c.Inven.size(), 1u);
    EXPECT_EQ(c.Inven[0]->InvenNum, 2);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(static_cast<CountingScreen*>(inv->GetUI("InventoryPopup"))->renewals, 1);
    EXPECT_EQ(static_cast<CountingScreen*>(inv->GetUI("DeleteConfirmPopup"))->renewals, 1);

    for (auto [result, text] : {std::pair{0, 1948}, {2, 1949}}) {
        lobby->HideAll();
        a.btResult = static_cast<uint8_t>(result);
        ASSERT_TRUE(Game(FrameOf(a)));
        ASSERT_NE(Info(lobby), nullptr);
        EXPECT_EQ(Info(lobby)->TEXT_INDEX(), text);
        // The failure is only reported; confirming the popup leads nowhere else.
        EXPECT_EQ(Info(lobby)->OKBUTTON_BACKSTATE(), BackState::None);
    }
    lobby->HideAll();
    auto wear = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_WEAR>();
    wear.btResult = 0;
    ASSERT_TRUE(Game(FrameOf(wear)));
    EXPECT_EQ(Info(lobby)->TEXT_INDEX(), 1947);
}

// The enhance answer: results 0 to 3, 255 and one without a text of its own.
TEST_F(GameAnswers, EnchantResults) {
    auto* fx = MakeManager<quor::InventoryEffectUIManager>({"StrPopup", "StrFailedResultPopup"});
    // Optional values tell a hook that was never called from one called with zero or an empty
    // text.
    struct Seen {
        std::optional<int32_t> level;
        std::optional<std::string> desc;
    } seen;
    auto& h = quor::DispatchScreenHooks::Get();
    h.setStrItemLevel = [&](quor::FComponent*, int32_t l) { seen.level = l; };
    h.setStrFailedDesc = [&](quor::FComponent*, const std::string& t) { seen.desc = t; };
    // The two optionals say which hook must be called and with what; an empty one means that the
    // hook must stay silent. The two flags give the screens that are open afterwards.
    struct Case {
        uint8_t result;
        std::optional<int32_t> level;
        std::optional<int32_t> desc;
        bool strOpen;
        bool failedOpen;
    };
    // Only result 1 keeps the enhance popup open. Result 4 has no text, yet it still switches to
    // the failure popup, so the player is not left waiting.
    const std::vector<Case> cases = {
        {1, 8, std::nullopt, true, false},      {0, std::nullopt, 1947, false, true},
        {2, std::nullopt, 1943, false, true},   {3, std::nullopt, 1943, false, true},
        {255, std::nullopt, 1946, false, true}, {4, std::nullopt, std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.result));
        seen = {};
        fx->HideAll();
        fx->ShowUI("StrPopup", 0.0f, false);
        auto a = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_ENCHANT>();
        a.btResult = c.result;
        // The level is sent with every result, but only success may pass it on to the screen.
        a.btResultLevel = 8;
        ASSERT_TRUE(Game(FrameOf(a)));
        EXPECT_EQ(seen.level, c.level);
        // The fixture turns an id into "text" and the number, so 1947 is expected as "text 1947".
        EXPECT_EQ(seen.desc, c.desc ? std::optional(TextOf(*c.desc)) : std::nullopt);
        EXPECT_EQ(Active(fx, "StrPopup"), c.strOpen);
        EXPECT_EQ(Active(fx, "StrFailedResultPopup"), c.failedOpen);
    }
}

// Checks which texts each failure puts on the popup and when the lobby character is dressed again,
// which a success delays and a failure does not.
TEST_F(GameAnswers, MixResults) {
    auto* fx = MakeManager<quor::InventoryEffectUIManager>({"MixerPopup", "MixFailedResultPopup"});
    std::vector<std::pair<std::string, std::string>> texts;
    int redress = 0, successes = 0;
    auto& h = quor::DispatchScreenHooks::Get();
    h.setMixFailedTexts = [&](quor::FComponent*, const std::string& r, const std::string& d) {
        texts.push_back({r, d});
    };
    h.redressLobbyCharacter = [&] { ++redress; };
    h.showMixSuccessResult = [&](quor::FComponent*, float) { ++successes; };
    // Starts every attempt with only the mixing popup open, as it is while the player waits for
    // the answer.
    auto mix = [&](uint8_t r) {
        fx->HideAll();
        fx->ShowUI("MixerPopup", 0.0f, false);
        auto a = Msg<quor::MSG_E_S_ANS_MOBILE_ITEM_UPGRADE>();
        a.btResult = r;
        return Game(FrameOf(a));
    };
    ASSERT_TRUE(mix(1));
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(redress, 0);  // after the popup's animation
    // One step of the world is enough for the delayed work to run.
    Frame();
    EXPECT_EQ(redress, 1);

    ASSERT_TRUE(mix(3));
    ASSERT_TRUE(mix(2));
    ASSERT_TRUE(mix(0));
    // Result 0 is sent once for each game type: the headline 1934 stays, while the second text
    // changes from 1935 to 1957.
    SetGameType(quor::eGameType::DivazudeDevud);
    ASSERT_TRUE(mix(0));
    ASSERT_TRUE(mix(255));
    EXPECT_FALSE(Active(fx, "MixerPopup"));
    EXPECT_TRUE(Active(fx, "MixFailedResultPopup"));
    // In the order sent: 3, 2, 0, then 0 and 255 under the other game type. The success leaves no
    // entry.
    const std::vector<std::pair<std::string, std::string>> want = {{TextOf(1951), ""},
                                                                   {TextOf(1931), ""},
                                                                   {TextOf(1934), TextOf(1935)},
                                                                   {TextOf(1934), TextOf(1957)},
                                                                   {TextOf(1946), ""}};
    EXPECT_EQ(texts, want);
    // One from the success, then one each for 3, 2, 0 and the repeated 0, which makes five.
    EXPECT_EQ(redress, 5) << "once for each failure but 255, and after the success";
}

// Answers the player waits on that are too short to read: each ends the wait as its failure
// does, and changes nothing else.
TEST_F(GameAnswers, UnreadableItemAnswersEndTheWait) {
    auto& c = MakeChar();
    c.AddInventory(1, quor::GetItemNum(7, 64), 0, 1, 0);
    auto* lobby = MakeManager<quor::LobbyUIManager>();
    auto* inv = MakeManager<quor::InventoryUIManager>({"DeleteConfirmPopup", "InventoryPopup"});
    auto* fx = MakeManager<quor::InventoryEffectUIManager>(
        {"StrPopup", "StrFailedResultPopup", "MixerPopup", "MixFailedResultPopup"});
    int redress = 0;
    std::optional<std::string> strDesc;
    std::vector<std::pair<std::string, std::string>> mixTexts;
    auto& h = quor::DispatchScreenHooks::Get();
    h.redressLobbyCharacter = [&] { ++redress; };
    // Offers an item for deletion, so that a handler that went ahead in spite of the short frame
    // would visibly remove it.
    h.deleteList = [&](quor::FComponent*) {
        return std::vector<std::shared_ptr<quor::MobileItemData>>{c.Inven[0]};
    };
    h.setStrFailedDesc = [&](quor::FComponent*, const std::string& t) { strDesc = t; };
    h.setMixFailedTexts = [&](quor::FComponent*, const std::string& r, const std::string& d) {
        mixTexts.push_back({r, d});
    };
    // Makes a frame of 8 bytes: a size of 8 and the message code, both with the low byte first. A
    // code of 0x1234 puts 0x34 at byte 4 and 0x12 at byte 5. Nothing follows, so even the result
    // byte is missing.
    auto shortFrame = [](PacketType code) {
        Bytes f(8, 0);
        f[0] = 8;
        const auto v = static_cast<uint32_t>(code);
        for (int i = 0; i < 4; ++i) f[4 + i] = static_cast<uint8_t>(v >> (8 * i));
        return f;
    };
    for (auto [code, text] : {std::pair{PacketType::E_S_ANS_MOBILE_ITEM_WEAR, 1947},
                              std::pair{PacketType::E_S_ANS_MOBILE_ITEM_DESTROY, 1949}}) {
        SCOPED_TRACE(static_cast<int>(code));
        lobby->HideAll();
        // The dispatcher's return value is left open here; what counts is that the player gets a
        // popup.
        Game(shortFrame(code));
        ASSERT_NE(Info(lobby), nullptr);
        EXPECT_EQ(Info(lobby)->TEXT_INDEX(), text);
        EXPECT_EQ(Info(lobby)->OKBUTTON_BACKSTATE(), BackState::None);
    }
    EXPECT_EQ(c.Inven.size(), 1u) << "an unreadable destroy answer removes nothing";
    EXPECT_EQ(static_cast<CountingScreen*>(inv->GetUI("InventoryPopup"))->renewals, 0);

    fx->HideAll();
    fx->ShowUI("StrPopup", 0.0f, false);
    Game(shortFrame(PacketType::E_S_ANS_MOBILE_ITEM_ENCHANT));
    EXPECT_FALSE(Active(fx, "StrPopup"));
    EXPECT_TRUE(Active(fx, "StrFailedResultPopup"));
    // The same text as for result 255, so an answer that cannot be read looks to the player like
    // that failure.
    EXPECT_EQ(strDesc, TextOf(1946));

    fx->HideAll();
    fx->ShowUI("MixerPopup", 0.0f, false);
    Game(shortFrame(PacketType::E_S_ANS_MOBILE_ITEM_UPGRADE));
    EXPECT_FALSE(Active(fx, "MixerPopup"));
    EXPECT_TRUE(Active(fx, "MixFailedResultPopup"));
    EXPECT_EQ(mixTexts, (std::vector<std::pair<std::string, std::string>>{{TextOf(1946), ""}}));
    // Matches result 255 of the mix as well, which does not dress the character again either.
    EXPECT_EQ(redress, 0);
}

// Covers a spin that is accepted, one that is refused and the history list, all on the same lobby
// screens.
TEST_F(GameAnswers, GambleAnswers) {
    auto& c = MakeChar();
    auto* lobby = MakeManager<quor::LobbyUIManager>({"RoulettePanel", "RouletteHistoryPopup"});
    lobby->HideAll();
    std::vector<std::pair<int32_t, bool>> spins;
    std::vector<std::pair<int32_t, std::u16string>> history;
    int clears = 0;
    auto& h = quor::DispatchScreenHooks::Get();
    h.recieveGambleData = [&](quor::FComponent*, int32_t id, bool random) { spins.push_back({id, random}); };
    h.clearGambleHistory = [&](quor::FComponent*) { ++clears; };
    h.addGambleHistory = [&](quor::FComponent*, int32_t id, const std::u16string& t) {
        history.push_back({id, t});
    };

    auto start = Msg<quor::MSG_E_S_ANS_GAMBLE_START>();
    start.btResult = 1;
    start.btID = 6;
    start.wRemainNormalCoin = 4;
    start.wRemainRaidCoin = 2;
    ASSERT_TRUE(Game(FrameOf(start)));
    // The remaining coins are taken from the answer and not counted down locally.
    EXPECT_EQ(c.ReadyCoinStage, 4);
    EXPECT_EQ(c.ReadyCoinRaid, 2);
    EXPECT_EQ(spins, (std::vector<std::pair<int32_t, bool>>{{6, false}}));

    // This result does not start another spin; it asks a question whose confirmation leads to the
    // roulette.
    start.btResult = 3;
    ASSERT_TRUE(Game(FrameOf(start)));
    auto* yesNo = lobby->GetActiveUI<quor::UIYesNoPopup>("YesNoPopup");
    ASSERT_NE(yesNo, nullptr);
    EXPECT_EQ(yesNo->OKBUTTON_BACKSTATE(), BackState::Roulette);

    auto hist = Msg<quor::MSG_E_S_ANS_GAMBLE_HISTORY>();
    hist.btCount = 3;
    // The middle entry stays empty, so the handler has to skip it and still reach the third.
    std::vector<quor::GambleHistoryInfo> entries(3);
    entries[0].wItemID = 11;
    ASSERT_TRUE(entries[0].szGetTime.Set("2024-01-02"));
    entries[2].wItemID = 12;
    ASSERT_TRUE(Game(FrameOf(hist, entries)));
    EXPECT_EQ(clears, 1);
    ASSERT_EQ(history.size(), 2u);  // the empty entry is skipped
    EXPECT_EQ(history[0].first, 11);
    EXPECT_EQ(history[0].second.size(), 20u);  // all 40 bytes, zero units kept
    // The date takes 10 of the 20 units; the other 10 are the zeros kept behind it, so only the
    // front is compared.
    EXPECT_EQ(history[0].second.substr(0, 10), u"2024-01-02");
    EXPECT_TRUE(Active(lobby, "RouletteHistoryPopup"));
}

// The main reward stands in the header and the extra ones follow as records. Only the extra ones
// go through the add hook; the main one reaches the screen with the result update, hence 501 alone
// in the list.
TEST_F(GameAnswers, TowerFinishFillsTheResultPopup) {
    auto* fx = MakeManager<quor::DivazudeDevudGameEffectUIManager>({"GameZyrQira3RewardPopup"});
    std::vector<int32_t> rewards;
    int updates = 0, failed = 0;
    auto& h = quor::DispatchScreenHooks::Get();
    h.addTowerReward = [&](quor::FComponent*, const quor::DivazudeDevudRewardItemInfo& r) {
        rewards.push_back(r.nRewardItemID);
    };
    h.updateTowerRewardResult = [&](quor::FComponent*, const auto& a) {
        EXPECT_EQ(a.rewardItem.nRewardItemID, 500);
        ++updates;
    };
    h.showTowerFailedResult = [&](quor::FComponent*) { ++failed; };
    auto a = Msg<quor::MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH>();
    a.btResult = 1;
    a.rewardItem.nRewardItemID = 500;
    std::array<quor::DivazudeDevudRewardItemInfo, 3> more{};
    more[2].nRewardItemID = 501;
    ASSERT_TRUE(Game(FrameOf(a, more)));
    EXPECT_EQ(rewards, std::vector<int32_t>({501}));
    EXPECT_EQ(updates, 1);
    a.btResult = 0;
    // A failure is sent as the bare header, without the three extra rewards, and must still be
    // read.
    ASSERT_TRUE(Game(FrameOf(a)));
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(Active(fx, "GameZyrQira3RewardPopup"));
}

// Thirteen rows are expected from ten leaders and three neighbours. Unlike the reward lists, empty
// entries are kept: only one neighbour has a rank, yet all three are added.
TEST_F(GameAnswers, RankingRowsAndTime) {
    MakeManager<quor::LobbyUIManager>({"RankingPopup"});
    std::vector<std::pair<int32_t, bool>> rows;
    std::optional<engine::DateTime> time;
    int updates = 0;
    auto& h = quor::DispatchScreenHooks::Get();
    // Empties the rows as the real screen would. The second answer therefore ends at 13 rows
    // again; without the clearing call it would be 26.
    h.clearRanking = [&](quor::FComponent*) { rows.clear(); };
    h.addRanking = [&](quor::FComponent*, const quor::RankingInfo& r, bool top) {
        rows.push_back({r.nRank, top});
    };
    h.setRankTime = [&](quor::FComponent*, const engine::DateTime& t) { time = t; };
    h.updateRankingResult = [&](quor::FComponent*) { ++updates; };
    auto a = Msg<quor::MSG_E_S_ANS_INFINITE_TOWER_RANKING_INFO>();
    a.btResult = 1;
    std::array<quor::RankingInfo, 10> top{};
    std::array<quor::RankingInfo, 3> around{};
    for (int i = 0; i < 10; ++i) top[i].nRank = i + 1;
    around[0].nRank = 40;
    quor::WText<40> stamp;
    ASSERT_TRUE(stamp.Set("2024-03-15 14:05"));
    ASSERT_TRUE(Game(FrameOf(a, top, around, stamp)));
    ASSERT_EQ(rows.size(), 13u);
    // The last leader and the first neighbour sit side by side here, so the flag has to change
    // exactly between rows 9 and 10.
    EXPECT_EQ(rows[9], (std::pair<int32_t, bool>{10, true}));
    EXPECT_EQ(rows[10], (std::pair<int32_t, bool>{40, false}));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->hour, 14);
    EXPECT_EQ(updates, 1);

    // A time text that fills all 20 units is not cut; it does not parse, the rows still fill.
    time.reset();
    // Exactly 20 characters, which leaves no room for a closing zero. The final X survives only if
    // the text is read to its full length, and it is what keeps the time from parsing.
    ASSERT_TRUE(stamp.Set("2024-03-15 14:05:00X"));
    ASSERT_TRUE(Game(FrameOf(a, top, around, stamp)));
    EXPECT_FALSE(time);
    EXPECT_EQ(rows.size(), 13u);
    EXPECT_EQ(updates, 2);
}

// The waiting popup has a different name in the lobby and in a stage, and the answer has to close
// the right one in each and set the clock going again.
TEST_F(GameAnswers, ReconnectionAnswerRestoresTheGame) {
    SetScene(SCENETYPE::LOBBY);
    auto* lobby = MakeManager<quor::LobbyUIManager>();
    lobby->ShowUI("InfoNotButtonPopup", 0.0f, false);
    world().clock().SetTimeScale(0.01f);
    auto a = Msg<quor::MSG_E_S_ANS_RECONNECT>();
    a.btResult = 1;
    ASSERT_TRUE(Game(FrameOf(a)));
    EXPECT_FLOAT_EQ(world().clock().TimeScale(), 1.0f);
    EXPECT_FALSE(lobby->IsActiveUI("InfoNotButtonPopup"));

    // In a stage the scale saved when the wait began decides (1 here: the game was running).
    SetScene(SCENETYPE::GAME);
    auto* game = MakeManager<quor::GameUIManager>();
    game->ShowUI("GameInfoNotButtonPopup", 0.0f, false);
    world().clock().SetTimeScale(0.01f);
    // Confirms the starting point: the saved scale is 1, so the 1 checked below is the restored
    // value, not the 0.01 set just before.
    ASSERT_FLOAT_EQ(net->beforeTimeRate(), 1.0f);
    ASSERT_TRUE(Game(FrameOf(a)));
    EXPECT_FLOAT_EQ(world().clock().TimeScale(), 1.0f);
    EXPECT_FALSE(game->IsActiveUI("GameInfoNotButtonPopup"));
}

// The code in the answer selects what is granted. The first one raises the raid tickets and both
// kinds of coin to 100, the second one adds a dungeon ticket that is already in use with 3600
// seconds left.
TEST_F(GameAnswers, TestCommandAnswers) {
    auto& c = MakeChar();
    auto acc = Msg<quor::MSG_E_S_MAIN_ANS_REG_ACCOUNT>();
    acc.btResult = 1;
    acc.Code = 900002;
    ASSERT_TRUE(Game(FrameOf(acc)));
    EXPECT_EQ(std::vector<int>({c.TicketRaid, c.CoinStage, c.CoinRaid}), std::vector<int>({100, 100, 100}));
    acc.Code = 900004;
    ASSERT_TRUE(Game(FrameOf(acc)));
    ASSERT_EQ(c.DungeonTicket.size(), 1u);
    EXPECT_EQ(c.DungeonTicket[0].remainSeconds_, 3600);
    EXPECT_EQ(c.DungeonTicket[0].ticket_state, quor::eDungeonTicketState::Use);
}

// An empty optional in place of a frame stands for the lost connection. Both dispatchers must
// accept it without reading any bytes and report it as handled.
TEST_F(GameAnswers, LostConnectionEntryIsHandedToTheLossHandling) {
    EXPECT_TRUE(net->TranslateGameProtocol(std::nullopt));
    EXPECT_TRUE(net->TranslateMainProtocol(std::nullopt));
}

// --- result texts ---

TEST(NetResultText, EnchantAndMixTables) {
    using T = quor::NetResultText;
    EXPECT_EQ(T::Enchant(0), 1947);
    EXPECT_EQ(T::Enchant(2), 1943);
    EXPECT_EQ(T::Enchant(3), 1943);
    EXPECT_EQ(T::Enchant(255), 1946);
    // Success and results the table does not know both give no text, which the caller must tell
    // apart from a text id.
    EXPECT_EQ(T::Enchant(1), std::nullopt);
    EXPECT_EQ(T::Enchant(4), std::nullopt);
    // The mix lookup also takes the game type, because the texts for result 0 depend on it; an
    // unknown result has none for this type.
    EXPECT_EQ(T::Mix(7, quor::eGameType::ZyrQira2), std::nullopt);
    EXPECT_EQ(T::Character(1), std::nullopt);
    EXPECT_EQ(T::Destroy(1), std::nullopt);
}

}  // namespace
}  // namespace dispatchtest
