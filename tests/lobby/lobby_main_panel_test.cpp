/*
 * Covers the main lobby panel: the texts, icons and bars it draws from the character record, its
 * key countdown, and the screens its buttons lead to. A test changes the record, the shared
 * parameters or the config, then opens the panel, redraws it with Renewal or steps frames, and
 * checks the objects in the scene. A second fixture puts the inventory scene on top of the lobby,
 * so that going back can be tested with both present. Waits between steps matter, because closing
 * clips and the press guard run on the stepped time.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/config.h"
#include "data/item_analysis.h"
#include "data/zyr_account_data.h"
#include "engine/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "lobby/inventory_ui_manager.h"
#include "lobby/item_screens.h"
#include "lobby/lobby_char_rt.h"
#include "lobby/ui_company_notice_popup.h"
#include "lobby_fixture.h"

namespace lobbytest {
namespace {

using quor::DungeonTicketData;
using quor::eDungeonTicketState;
using quor::LoopMissionPopup;
using quor::UILobbyMainPanel;
using P = quor::UIParameter::EParamType;

class MainPanelTest : public LobbyFixture {
protected:
    // Leaves the panel closed, so a test can change the record or the config before the first
    // drawing.
    void SetUp() override {
        Character();
        Build();
        App().isNoticeView_ = true;  // the notice has had its turn this run
    }
    // The list drives the countdown text and the counts drive the number of keys, so both have to
    // be set. The list comes first here.
    void Keys(std::vector<DungeonTicketData> keys, int free, int pay) {
        Char().DungeonTicket = std::move(keys);
        Char().DungeonTicketCount_Free = free;
        Char().DungeonTicketCount_Pay = pay;
    }
    // The date text is the same for every key made here; the tests tell keys apart by remaining
    // time and state.
    static DungeonTicketData Key(int remainSeconds, eDungeonTicketState s = eDungeonTicketState::Use) {
        return DungeonTicketData("2024-03-15 10:00", remainSeconds, s);
    }
};

TEST_F(MainPanelTest, ShowsTheRecordsLevelsNamesAndStatistics) {
    quor::CharData& c = Char();
    c.Level = 412;
    c.MobileLevel = 7;
    c.Life = 1234;
    c.Mana = 56;
    c.AttackDamageMin = 10;
    c.AttackDamageMax = 20;
    c.CriticalDamageRate = 3;
    OpenPanel();
    EXPECT_EQ(PanelText("LT/Root/Level"), "412");
    EXPECT_EQ(PanelText("LT/Root/MobileLevel"), "7");
    EXPECT_EQ(PanelText("LT/Root/ServerCaption"), "서버");
    EXPECT_EQ(PanelText("LT/Root/ServerName"), info->ServerName());
    EXPECT_EQ(PanelText("LT/Root/ClassName"), "t101");
    EXPECT_EQ(PanelText("LT/Root/CharName"), c.HanName);
    EXPECT_EQ(PanelText("CharInfo/Row00"), "t5069");
    EXPECT_EQ(PanelText("CharInfo/Row00/Value"), "1234");
    EXPECT_EQ(PanelText("CharInfo/Row01/Value"), "56");
    // The two damage bounds share one row, joined by a tilde, and the rate further down gets a
    // percent sign.
    EXPECT_EQ(PanelText("CharInfo/Row03/Value"), "10~20");
    EXPECT_EQ(PanelText("CharInfo/Row14/Value"), "3%");
    const std::string rows = std::string(kPanel) + "/CharInfo/Row";
    for (int shown : {0, 1, 3, 4, 9, 10, 14, 15, 16}) {
        // Row names carry two digits, so 4 has to become 04 while 14 stays as it is.
        const std::string n = (shown < 10 ? "0" : "") + std::to_string(shown);
        EXPECT_TRUE(Active(rows + n)) << n;
    }
    // Row numbers are fixed places: a hidden row leaves a gap and does not shift the numbers after
    // it. Row 3 keeps its name although row 2 is off.
    for (int hidden : {2, 5, 6, 7, 8, 11, 12, 13, 17, 23}) {
        const std::string n = (hidden < 10 ? "0" : "") + std::to_string(hidden);
        EXPECT_FALSE(Active(rows + n)) << n;
    }
}

TEST_F(MainPanelTest, ClassIconByTheAccountsBaseClass) {
    OpenPanel();
    EXPECT_EQ(panel->kClassTex.Get()->TextureName(), "UI/Icon/Char/Class00.png");
    // The file name puts a 0 before the number whatever its length, so 3 gives Class03 and 10
    // gives Class010, not Class10.
    for (auto [base, path] :
         {std::pair{3, "UI/Icon/Char/Class03.png"}, std::pair{10, "UI/Icon/Char/Class010.png"}}) {
        info->GetZyrAccountData()->MainCharBaseClass = base;
        panel->Renewal(false);
        EXPECT_EQ(panel->kClassTex.Get()->TextureName(), path);
    }
    // From here on every texture counts as missing. The redraw must then clear the name and not
    // keep the icon of class 10 from the last round.
    quor::lobbyscreens::SetTextureProbe([](const std::string&, const std::string&) { return false; });
    panel->Renewal(false);
    EXPECT_EQ(panel->kClassTex.Get()->TextureName(), "");
}

TEST_F(MainPanelTest, ExperienceBarKeepsToItsRange) {
    struct Case {
        int exp, next;
        bool shown;
        float fill;
        const char* label;
    };
    OpenPanel();
    // The fill is current over needed experience: 50/200 gives 0.25. 300/200 would be 1.5 and is
    // held at 1, and a needed value of 0 gives a full bar instead of a division by zero. With no
    // experience the bar is switched off.
    for (const Case& k : {Case{0, 200, false, 0.0f, "0/200"}, Case{50, 200, true, 0.25f, "50/200"},
                          Case{50, 0, true, 1.0f, "50/0"}, Case{300, 200, true, 1.0f, "300/200"}}) {
        SCOPED_TRACE(k.label);
        Char().MobileExp = k.exp;
        Char().NextLevelUpMobileExp = k.next;
        panel->Renewal(false);
        engine::Object& bar = panel->kExpSpr.Get()->object();
        EXPECT_EQ(bar.ActiveSelf(), k.shown);
        // A bar that is switched off has no fill worth checking, so its scale is left out.
        if (k.shown) {
            EXPECT_FLOAT_EQ(bar.LocalScale().x, k.fill);
        }
        // The label keeps the raw numbers, even where the bar's fill was limited.
        EXPECT_EQ(PanelText("LT/Root/ExpLabel"), k.label);
    }
}

TEST_F(MainPanelTest, RecommendedMarkFollowsThePlanner) {
    OpenPanel();
    quor::ItemAnalysis* plan = App().ItemAnalysis();
    // The expectation is taken from the planner itself, so the test holds whether or not the
    // fixture's items give it something to recommend.
    const bool expected = !plan->GetEnchantList().empty() || !plan->GetMixList().empty();
    EXPECT_EQ(Active(std::string(kPanel) + "/RB/Root/InvenBtn/Recommended"), expected);
    // With no items left there is nothing to enchant or mix, and refreshing the mark alone,
    // without a full Renewal, has to switch it off.
    Char().Inven.clear();
    panel->RefreshRecommendedLable();
    EXPECT_FALSE(Active(std::string(kPanel) + "/RB/Root/InvenBtn/Recommended"));
}

TEST_F(MainPanelTest, KeyTimeTexts) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Seconds are dropped, not rounded: 7510 s reads 2h5m and 2401 s reads 40m. Below one minute
    // the text stays "<1m", down to and including 0, and 26 hours gives a fixed text without a
    // number.
    for (const Case& c : {Case{26 * 3600.0, "t1974"}, Case{2 * 3600.0 + 5 * 60 + 10, "2h5m"},
                          Case{40 * 60.0 + 1, "40m"}, Case{30.0, "<1m"}, Case{0.0, "<1m"}})
        EXPECT_EQ(UILobbyMainPanel::KeyTimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(MainPanelTest, TopMenuCountsDownTheNextKey) {
    // The countdown shows the first key, with 7510 s left. The count adds free and paid, 3 + 2 =
    // 5, though the list holds only two keys.
    Keys({Key(2 * 3600 + 5 * 60 + 10), Key(3 * 3600)}, 3, 2);
    Char().TicketRaid = 4;
    Char().CoinStage = 11;
    Char().CoinRaid = 12;
    OpenPanel();
    EXPECT_EQ(PanelText("Top/Root/KeyCount"), "x5");
    EXPECT_EQ(PanelText("Top/Root/KeyTime"), "2h5m");
    EXPECT_EQ(PanelText("Top/Root/RaidTicket"), "4");
    EXPECT_EQ(PanelText("Top/Root/StageCoin"), "11");
    EXPECT_EQ(PanelText("Top/Root/RaidCoin"), "12");
    // Eleven seconds are just enough to cross a minute: 7510 - 11 = 7499 s, which is 2h 4m 59s.
    RunSeconds(11.0);
    EXPECT_EQ(PanelText("Top/Root/KeyTime"), "2h4m");
    Keys({}, 0, 0);
    // One frame is enough, because the top menu follows the record without a call to Renewal.
    Frame();
    EXPECT_EQ(PanelText("Top/Root/KeyCount"), "x0");
    EXPECT_FALSE(Active(std::string(kPanel) + "/Top/Root/KeyTime"));
}

TEST_F(MainPanelTest, AnExpiredKeyOfflineIsMarkedAndResortedWithoutARequest) {
    // The first key runs out during the wait and must move behind the one that can still be used.
    // That one has then dropped just under 600 s, so its text reads 9m.
    Keys({Key(1), Key(600)}, 2, 0);
    OpenPanel();
    RunSeconds(1.0);
    ASSERT_EQ(Char().DungeonTicket.size(), 2u);
    EXPECT_EQ(Char().DungeonTicket[0].ticket_state, eDungeonTicketState::Use);  // the later key comes first
    EXPECT_EQ(Char().DungeonTicket[1].ticket_state, eDungeonTicketState::Expires);
    EXPECT_EQ(PanelText("Top/Root/KeyTime"), "9m");
    // Online, this parameter is set when a refresh request goes out; its absence shows that none
    // was made.
    EXPECT_FALSE(Params().ContainsKey(P::Variable_Item));
}

TEST_F(MainPanelTest, TowerPointsInTheTowerGameType) {
    App().ConfigData()->GameType = quor::eGameType::DivazudeDevud;
    OpenPanel();
    // The points are picked up by the next frame. Thousands are grouped with commas, and 0 is
    // written as a plain 0.
    for (auto [points, text] : {std::pair{0, "0"}, std::pair{1234567, "1,234,567"}}) {
        Char().MobilePoint = points;
        Frame();
        EXPECT_EQ(PanelText("Top/Root/TowerPoint"), text);
    }
}

TEST_F(MainPanelTest, RepeatSeriesMessageOnlyAfterTwoRunsOrMore) {
    OpenPanel();
    App().loopMissionPopupState_ = LoopMissionPopup::NOT_ENOUGH_KEY;
    // One run is too few for a message, so the redraw leaves the pending state as it was.
    Params().SetParameter(P::LoopIndex, 1);
    panel->Renewal(false);
    EXPECT_FALSE(lobby->IsActiveUI("InformationPopup"));
    EXPECT_EQ(App().loopMissionPopupState_, LoopMissionPopup::NOT_ENOUGH_KEY);  // kept for a later redraw

    Params().SetParameter(P::LoopIndex, 3);
    panel->Renewal(false);
    ASSERT_TRUE(Active(std::string(kManager) + "/InformationPopup"));
    EXPECT_EQ(Text(std::string(kManager) + "/InformationPopup/Text"), "t1971\nruns 3");
    // Showing the message clears the state, so a later redraw does not open it again.
    EXPECT_EQ(App().loopMissionPopupState_, LoopMissionPopup::NONE);
}

TEST_F(MainPanelTest, RepeatSeriesTextsByState) {
    OpenPanel();
    // Two is the lowest run count that brings up the message, and it is also the number in its
    // second line.
    Params().SetParameter(P::LoopIndex, 2);
    for (auto [state, text] : {std::pair{LoopMissionPopup::MISSION_FAILED, "t1966"},
                               std::pair{LoopMissionPopup::PAUSE_EXIT, "t1967"},
                               std::pair{LoopMissionPopup::MISSION_SUCCESS, "t1968"},
                               std::pair{LoopMissionPopup::MISSION_SUCCESS_OUT, "t1973"}}) {
        // The state has to be set again in each round, because showing the message resets it to
        // NONE.
        App().loopMissionPopupState_ = state;
        panel->Renewal(false);
        EXPECT_EQ(Text(std::string(kManager) + "/InformationPopup/Text"), std::string(text) + "\nruns 2");
        lobby->HideUI("InformationPopup");
        RunSeconds(0.3);
    }
}

TEST_F(MainPanelTest, FirstRedrawOfTheRunOffersTheNoticeNotTheMessage) {
    OpenPanel();
    // Both the notice and a message are due now. The notice wins the first redraw and sets its
    // flag, and the message state stays untouched for a later one.
    App().isNoticeView_ = false;
    App().loopMissionPopupState_ = LoopMissionPopup::MISSION_FAILED;
    Params().SetParameter(P::LoopIndex, 3);
    panel->Renewal(false);
    EXPECT_TRUE(Active(std::string(kCC) + "/CompanyNoticePopup"));
    EXPECT_FALSE(Active(std::string(kManager) + "/InformationPopup"));
    EXPECT_TRUE(App().isNoticeView_);
    EXPECT_EQ(App().loopMissionPopupState_, LoopMissionPopup::MISSION_FAILED);
}

// In the default game type the run button leads to the stage choice first, and the repeat count
// popup stays closed.
TEST_F(MainPanelTest, RunButtonByGameType) {
    OpenPanel();
    EXPECT_TRUE(Active(std::string(kPanel) + "/RB/Root/ExploreBtn"));
    EXPECT_FALSE(Active(std::string(kPanel) + "/R/Root/ExploreBtn3"));
    ASSERT_TRUE(ui.Press(std::string(kPanel) + "/RB/Root/ExploreBtn"));
    EXPECT_TRUE(Active(std::string(kCC) + "/StageLevelSelectPopup"));
    EXPECT_FALSE(Active(std::string(kCC) + "/LoopKeyPopup"));
}

TEST_F(MainPanelTest, TowerRunButtonShowsTheFloorAndOpensTheRepeatCount) {
    App().ConfigData()->GameType = quor::eGameType::DivazudeDevud;
    // The stored floor counts from 0, so level 4 is shown as 5. Both rounds report a failed run,
    // yet only the higher floor gets the minus colour: at level 0 the mark is left out.
    for (auto [level, fail, text, minus] : {std::tuple{0, 1, "1", false}, std::tuple{4, 1, "5", true}}) {
        Params().SetParameter(P::Select_StageLevel, level);
        Params().SetParameter(P::LastTowerFail, fail);
        OpenPanel();
        EXPECT_EQ(PanelText("R/Root/ExploreBtn3/Layout/Stage"), text);
        const auto& color = panel->kExploreBtn3Stage.Get()->GetColor();
        EXPECT_EQ(color == panel->minusTextureColor, minus);
        // Hiding the panel and waiting lets the next round open it afresh with the new parameters.
        lobby->HideUI("LobbyMainPanel");
        RunSeconds(0.3);
    }
    OpenPanel();
    ASSERT_TRUE(ui.Press(std::string(kPanel) + "/R/Root/ExploreBtn3"));
    EXPECT_TRUE(Active(std::string(kCC) + "/LoopKeyPopup"));
}

TEST_F(MainPanelTest, GuardedButtonActsOnceWithinItsWait) {
    OpenPanel();
    const std::string btn = std::string(kPanel) + "/Top/Root/KeyInfoBtn";
    const std::string popup = std::string(kCC) + "/KeyInfoPopup";
    ASSERT_TRUE(ui.Press(btn));
    EXPECT_TRUE(Active(popup));
    // The popup object is switched off directly, not through the manager, so that any further
    // opening shows up at once.
    ui.Find(popup)->SetActive(false);
    RunSeconds(0.1);
    ASSERT_TRUE(ui.Press(btn));  // inside the 0.2 s guard: ignored
    EXPECT_FALSE(Active(popup));
    // Now 0.3 s have passed since the press that worked, which is past the guard, so the next one
    // counts again.
    RunSeconds(0.2);
    ASSERT_TRUE(ui.Press(btn));
    EXPECT_TRUE(Active(popup));
}

TEST_F(MainPanelTest, PanelSwitchesOpenTheNextScreenAfterTheCloseClip) {
    struct Case {
        const char* button;
        const char* next;
    };
    for (const Case& c : {Case{"RunBtn", "ExplorePanel"}, Case{"RouletteBtn", "RoulettePanel"},
                          Case{"RaidBtn", "RaidPanel"}, Case{"RewardBtn", "RewardPanel"}}) {
        SCOPED_TRACE(c.button);
        OpenPanel();
        ASSERT_TRUE(ui.Press(std::string(kPanel) + "/RB/Root/" + c.button));
        // Right after the press the next screen is not open yet; it has to wait until the main
        // panel has played its close clip.
        EXPECT_FALSE(lobby->IsActiveUI(c.next));
        RunSeconds(0.6);  // the main panel's close clip, then the next screen's open clip
        EXPECT_TRUE(lobby->IsActiveUI(c.next));
        EXPECT_FALSE(Active(kPanel));
        // The screen is hidden and given time to close, so that the next round starts from the
        // main panel alone.
        lobby->HideUI(c.next);
        RunSeconds(0.3);
    }
}

TEST_F(MainPanelTest, OfflineBackHidesThePopupsAndShowsTheAccountListOnce) {
    OpenPanel();
    lobby->ShowUI("KeyInfoPopup", 0.0f);
    lobby->ShowUI("OptionPopup", 0.0f);
    RunSeconds(0.3);
    // Offline there is no server to leave, so the account list is already there straight after the
    // press. The panel itself goes only once its close has run, hence the wait before the last
    // check.
    ASSERT_TRUE(ui.Press(std::string(kPanel) + "/LT/Root/BackBtn"));
    EXPECT_FALSE(lobby->IsActiveUI("KeyInfoPopup"));
    EXPECT_FALSE(lobby->IsActiveUI("OptionPopup"));
    EXPECT_TRUE(lobby->IsActiveUI("AccountListPopup"));
    EXPECT_EQ(Params().GetAsInt(P::Select_AccountSlot), -1);
    EXPECT_TRUE(panel->bBack_);
    RunSeconds(0.3);
    EXPECT_FALSE(Active(kPanel));
}

TEST_F(MainPanelTest, InformationPanelSlidesAndIsClosedOnTheNextVisit) {
    OpenPanel();
    // The closed position is read from the panel before it slides, so the check after reopening
    // does not depend on the layout's numbers.
    const glm::vec3 start = panel->kCharInfo.Get()->LocalPosition();
    ASSERT_TRUE(ui.Press(std::string(kPanel) + "/L/Root/CharInfoBtn"));
    RunSeconds(0.3);
    EXPECT_EQ(panel->kCharInfo.Get()->LocalPosition(), glm::vec3(321.0f, 332.0f, 0.0f));
    EXPECT_FALSE(Active(std::string(kPanel) + "/L/Root/CharInfoBtn"));
    // The slide is left open on purpose. The next opening has to put the panel back and swap the
    // two buttons by itself, without a press on the close button.
    lobby->HideUI("LobbyMainPanel");
    RunSeconds(0.3);
    OpenPanel();
    EXPECT_EQ(panel->kCharInfo.Get()->LocalPosition(), start);
    EXPECT_TRUE(Active(std::string(kPanel) + "/L/Root/CharInfoBtn"));
    EXPECT_FALSE(Active(std::string(kPanel) + "/L/Root/CharInfoCloseBtn"));
}

TEST_F(MainPanelTest, DeveloperButtonsFollowTheCheatSwitch) {
    OpenPanel();
    EXPECT_FALSE(Active(std::string(kPanel) + "/RB/Root/TestDungeonCoin"));
    lobby->HideUI("LobbyMainPanel");
    RunSeconds(0.3);
    // The switch is changed while the panel is hidden, and the next opening takes it up.
    App().ConfigData()->CheatButton = true;
    OpenPanel();
    for (const char* b :
         {"TestDungeonCoin", "TestRouletteCoin", "TestMtrlCoin", "TestClearInven", "CommandInput"})
        EXPECT_TRUE(Active(std::string(kPanel) + "/RB/Root/" + b)) << b;
}

TEST_F(MainPanelTest, PushSettingsAreReadBackFromThePlatform) {
    // Both settings start as true, so the platform's false answers have something to overwrite.
    App().ConfigData()->Push = true;
    App().ConfigData()->NightPush = true;
    plugin->SetScript(
        "getPushNotification",
        {.patch = nlohmann::json{{"Response", {{"push_allow", false}, {"night_push_allow", false}}}}});
    // The platform answers only once initialised: the lobby's own start did that.
    RunSeconds(0.2);
    OpenPanel();
    // The flag drops once the request is finished; reading the config before that could still find
    // the old values.
    EXPECT_TRUE(Until([&] { return !quor::Utils::RequestedAPI; }));
    EXPECT_EQ(plugin->CallCount("getPushNotification"), 1);
    EXPECT_FALSE(App().ConfigData()->Push);
    EXPECT_FALSE(App().ConfigData()->NightPush);
    EXPECT_TRUE(LogHas(" getpushnotification success"));
}

}  // namespace
}  // namespace lobbytest

namespace lobbytest {
namespace {

// The lobby with the inventory scene loaded on top of it, as the panel's first opening does.
class PanelWithInventoryTest : public LobbyFixture {
protected:
    // The inventory templates and scene are registered before the panel opens, because opening it
    // loads that scene. The load takes some frames, so the manager's instance is waited for before
    // it is stored.
    void SetUp() override {
        quor::ItemScreens::Install();
        quor::ItemScreens::RegisterTemplates(world().templates());
        quor::ItemScreens::RegisterScenes(world().scenes());
        Character();
        Build();
        App().isNoticeView_ = true;
        OpenPanel();
        ASSERT_TRUE(Until([&] { return quor::InventoryUIManager::Instance() != nullptr; }));
        inv = quor::InventoryUIManager::Instance();
        Frame();
    }
    quor::InventoryUIManager* inv = nullptr;
};

TEST_F(PanelWithInventoryTest, BackClosesTheInventoryFirstThenLeavesTheCharacterOnce) {
    EXPECT_TRUE(world().scenes().IsLoaded("Inventory"));
    ASSERT_TRUE(ui.Press(std::string(kPanel) + "/RB/Root/InvenBtn"));
    RunSeconds(0.4);
    ASSERT_TRUE(inv->IsActiveUI("InventoryPopup"));
    const std::string back = std::string(kPanel) + "/LT/Root/BackBtn";
    // While the inventory is open, back is spent on closing it: the panel stays and bBack_ remains
    // false. Only the next press leaves the character.
    ASSERT_TRUE(ui.Press(back));
    RunSeconds(0.4);
    EXPECT_FALSE(inv->IsActiveUI("InventoryPopup"));
    EXPECT_TRUE(Active(kPanel));
    EXPECT_FALSE(panel->bBack_);
    ASSERT_TRUE(ui.Press(back));
    EXPECT_TRUE(panel->bBack_);
    EXPECT_TRUE(Active(std::string(kManager) + "/AccountListPopup"));
    RunSeconds(0.4);
    lobby->HideUI("AccountListPopup");
    RunSeconds(0.4);
    // The panel has closed by now, so the handler is called directly and not through a press. With
    // bBack_ already set it must not bring the hidden list up again.
    panel->OnClickBack();  // a third press: ignored
    EXPECT_FALSE(Active(std::string(kManager) + "/AccountListPopup"));
}

TEST_F(PanelWithInventoryTest, InventoryBackReloadsAFreshLobbyOnItsMainPanel) {
    App().SetSceneType(quor::SCENETYPE::LOBBY);
    panel->OnClickInventoryBack();
    // The scene type reads INVENTORY while the reload runs and returns to LOBBY when it is done.
    EXPECT_EQ(App().SceneType(), quor::SCENETYPE::INVENTORY);
    ASSERT_TRUE(App().IsLoading());
    ASSERT_TRUE(Until([&] { return !App().IsLoading(); }, 300));
    EXPECT_EQ(App().SceneType(), quor::SCENETYPE::LOBBY);
    RunSeconds(0.5);
    // The reload builds a new lobby, so the fixture's old pointer must not be used again and is
    // fetched anew.
    lobby = quor::LobbyUIManager::Instance();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->IsActiveUI("LobbyMainPanel"));
    EXPECT_EQ(charRtInits, 1);
}

TEST_F(MainPanelTest, OpeningSwitchesTheStageCameraOn) {
    quor::LobbyScreenTemplates::Install();
    quor::LobbyCharRT* stage = quor::LobbyCharRT::BuildStage(world());
    Frame();
    ASSERT_NE(stage->_camera.Get(), nullptr);
    // The stage camera starts switched off, so the check after opening proves that the panel
    // turned it on.
    EXPECT_FALSE(stage->_camera.Get()->enabled());
    OpenPanel();
    EXPECT_TRUE(stage->_camera.Get()->enabled());
}

}  // namespace
}  // namespace lobbytest
