// The two result popups on a loaded battle scene of the real client: what a second opening
// changes, the experience and level texts, the tower result's texts and bar, its reel and the
// six-tick pick.

#include <string>

#include <gtest/gtest.h>

#include "app/app_bootstrap.h"
#include "battle/battle_area_manager.h"
#include "core/app_mgr.h"
#include "core/ui/ui_parameter.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/world.h"
#include "modes/divazude_devud_game_effect_ui_manager.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_game_rewards_result_popup.h"
#include "modes/ui_game_zyr_qira3_rewards_result_popup.h"
#include "modes/ui_reward_slot.h"
#include "support/composed_client.h"
#include "support/ui_driver.h"

namespace modestest {
namespace {

using P = quor::UIParameter::EParamType;
using quor::UIGameRewardsResultPopup;
using quor::UIGameZyrQira3RewardsResultPopup;

// Starts a whole client for each test, but nothing is loaded until the test calls Load with a
// scene and a game type. The popups are then reached through their UI managers, and many checks
// read their public fields directly instead of going through object paths.
class ResultPopups : public ::testing::Test {
protected:
    ResultPopups() : client("result-popups"), ui(client.app().world()) {}

    // The scene loaded straight away, with the character of the offline test account.
    void Load(const std::string& scene, quor::eGameType type) {
        std::string error;
        ASSERT_TRUE(client.Start(&error)) << error;
        // Start is followed by two frames before the singletons are used, and the game type, the
        // offline character and the stage level are all set before the scene load that follows.
        client.RunFrames(2);
        quor::AppMgr::Instance()->ConfigData()->GameType = type;
        quor::GameInfo::Instance()->SetupOffline(quor::eCLASS_TYPE::CLASS_Warrior);
        Params().SetParameter(P::Select_StageLevel, 0);
        quor::AppMgr::Instance()->LoadScene(scene, quor::SCENETYPE::GAME, 0.0f);
        // Both conditions are needed: loading must have ended and the wanted scene must be the
        // active one. The loop gives up after 300 frames, and the assertion after it then reports
        // the scene that is active instead.
        for (int i = 0; i < 300 && (quor::AppMgr::Instance()->IsLoading() ||
                                    client.app().world().scenes().ActiveSceneName() != scene);
             ++i)
            client.RunFrames(1);
        ASSERT_EQ(client.app().world().scenes().ActiveSceneName(), scene);
        // The popups alone: the battle does not go on to its own end.
        for (auto* m : world().FindComponents<quor::BattleAreaManager>()) m->SetEnabled(false);
    }
    quor::UIParameter& Params() { return quor::UIParameter::Instance(); }
    engine::World& world() { return client.app().world(); }
    // A path that cannot be read gives "<missing>", so the comparison fails with a readable value
    // instead of an empty optional being dereferenced.
    std::string Text(const std::string& path) { return ui.Text(path).value_or("<missing>"); }

    // Must stay declared before ui: members are initialised in the order of declaration, and ui is
    // built from this client's world. Destruction runs the other way round, so ui goes first.
    testsupport::ComposedClient client;
    testsupport::UiDriver ui;
};

TEST_F(ResultPopups, ASecondOpeningChangesNothingAndTheCountdownRunsOnRealTime) {
    Load("stage01", quor::eGameType::ZyrQira2);
    Params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Lose);
    auto* popup = dynamic_cast<UIGameRewardsResultPopup*>(
        quor::GameUIManager::Instance()->ShowUI(UIGameRewardsResultPopup::kName, 0.0f, true));
    ASSERT_NE(popup, nullptr);
    // Opening the popup stops the game clock. The ticks counted below can therefore come only from
    // real time, and a countdown on game time would stay at zero.
    EXPECT_EQ(world().clock().TimeScale(), 0.0f);
    client.RunFrames(30 * 3);
    const int ticks = popup->second_index_;
    // Ninety frames stand for three seconds at 30 frames a second. The exact tick is read from the
    // popup and reused, so one tick more does not break the text check: after 3 ticks the label
    // must say 57.
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(Text("UI Root/GameUIManager/GameRewardsResultPopup/SceneText"),
              std::to_string(60 - ticks) + "초 후 자동으로 진행합니다.");
    quor::GameUIManager::Instance()->ShowUI(UIGameRewardsResultPopup::kName, 0.0f, true);
    EXPECT_EQ(popup->second_index_, ticks) << "no reset";
    // A loss never replays; the sixtieth tick presses OK (offline, no runs: the lobby).
    client.RunFrames(30 * 58);
    EXPECT_TRUE(popup->isClicked_);
    EXPECT_TRUE(quor::AppMgr::Instance()->IsLoading());
}

// The popup is fetched without being shown, and its update method is called directly. Having no
// experience and no level change gives the "no change" text, while experience without a level
// change leaves the level text empty.
TEST_F(ResultPopups, ExperienceAndLevelTexts) {
    Load("stage01", quor::eGameType::ZyrQira2);
    auto* popup =
        quor::GameUIManager::Instance()->GetUI<UIGameRewardsResultPopup>(UIGameRewardsResultPopup::kName);
    ASSERT_NE(popup, nullptr);
    struct Case {
        int exp, before, after;
        const char* expText;
        const char* levelText;
    };
    for (const Case& c :
         {Case{0, 31, 31, "", "레벨 변화 없음"}, Case{0, 31, 32, "", "레벨 31 → 32"},
          Case{120, 31, 31, "획득 경험치 120", ""}, Case{5000, 10, 15, "획득 경험치 5000", "레벨 10 → 15"}}) {
        SCOPED_TRACE(c.exp * 100 + c.after);
        // The last two arguments are the same in every case and end up as the character's
        // experience and the amount needed for the next level, which is checked after the loop.
        popup->UpdateRewardResultList(c.exp, static_cast<std::uint8_t>(c.before),
                                      static_cast<std::uint8_t>(c.after), 2000, 3000);
        EXPECT_EQ(popup->kErndExpText.Get()->Text(), c.expText);
        EXPECT_EQ(popup->kChangeLevelText.Get()->Text(), c.levelText);
    }
    const quor::CharData& ch = *quor::GameInfo::Instance()->CharData;
    // The character keeps the values of the last case, so this 15 depends on the order of the
    // table above.
    EXPECT_EQ(ch.MobileLevel, 15);
    EXPECT_EQ(ch.MobileExp, 2000);
    EXPECT_EQ(ch.NextLevelUpMobileExp, 3000);
}

// Builds a successful answer. The level is always 7, which lets the caller check that the answer
// reached the character data; the other figures come from the case.
quor::MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH Finish(std::uint32_t exp, std::uint32_t mobileExp,
                                                     std::uint32_t levelUpExp, std::uint32_t point,
                                                     std::uint32_t total) {
    quor::MSG_E_S_ANS_INFINITE_TOWER_STAGE_FINISH m;
    m.btResult = 1;
    m.nGetExp = exp;
    m.btAfterLevel = 7;
    m.dwMobileExp = mobileExp;
    m.dwLevelUpExp = levelUpExp;
    m.dwGetPoint = point;
    m.dwTotalPoint = total;
    return m;
}

// Win and loss differ in how they show zero. A won floor with 0 points shows a bare "+" and with 0
// experience an empty text, while a loss shows "+0" in both places. A loss also shows "+0" when
// the message carries 30 points, though the total still reads 30.
TEST_F(ResultPopups, TowerResultTextsAndTheBarWithoutANeededExperience) {
    Load("tower01", quor::eGameType::DivazudeDevud);
    auto* popup = quor::DivazudeDevudGameEffectUIManager::Instance()->GetUI<UIGameZyrQira3RewardsResultPopup>(
        UIGameZyrQira3RewardsResultPopup::kName);
    ASSERT_NE(popup, nullptr);
    struct Case {
        quor::eDungeonWin win;
        std::uint32_t exp, mobileExp, levelUpExp, point, total;
        const char* pointText;
        const char* totalText;
        const char* expText;
        const char* expLine;
        bool maxMarker;
        float fill;
    };
    using W = quor::eDungeonWin;
    for (const Case& c :
         {Case{W::Win, 1500, 2500, 10000, 0, 12345, "+", "12,345", "+1,500", "2,500 / 10,000", false, 0.25f},
          Case{W::Win, 0, 0, 0, 30, 30, "+30", "30", "", "", true, 0.0f},
          Case{W::Lose, 0, 0, 0, 30, 30, "+0", "30", "+0", "0 / 0", false, 0.0f},
          Case{W::Lose, 1200, 4000, 8000, 0, 0, "+0", "0", "+1,200", "4,000 / 8,000", false, 0.5f}}) {
        SCOPED_TRACE(c.exp * 10 + static_cast<int>(c.win));
        // The outcome is read from this parameter and not from the message, so it has to be set
        // before the update is called.
        Params().SetParameter(P::Dungeon_Win, c.win);
        popup->DivazudeDevudUpdateRewardResultList(
            Finish(c.exp, c.mobileExp, c.levelUpExp, c.point, c.total));
        const bool win = c.win == W::Win;
        // The popup has a separate set of labels for each outcome, so the checks pick the set that
        // belongs to the view expected to be active.
        EXPECT_EQ((win ? popup->kWinPointText : popup->kLosePointText).Get()->Text(), c.pointText);
        EXPECT_EQ((win ? popup->kWinTotalPointText : popup->kLoseTotalPointText).Get()->Text(), c.totalText);
        EXPECT_EQ((win ? popup->kWinExpText : popup->kLoseExpText).Get()->Text(), c.expText);
        EXPECT_EQ((win ? popup->kWinExp : popup->kLoseExp).Get()->Text(), c.expLine);
        EXPECT_FLOAT_EQ((win ? popup->kWinExpSpr : popup->kLoseExpSpr).Get()->FillAmount(), c.fill);
        EXPECT_EQ(popup->kWinUI.Get()->ActiveSelf(), win);
        EXPECT_EQ(popup->kLoseUI.Get()->ActiveSelf(), !win);
        // The maximum marker is checked for wins only; the expected value in the loss rows is not
        // used.
        if (win) {
            EXPECT_EQ(popup->kMaxExpObject.Get()->ActiveSelf(), c.maxMarker);
        }
    }
    EXPECT_EQ(quor::GameInfo::Instance()->CharData->MobileLevel, 7);
}

// A won floor online: the reel runs on game time, its end names the real reward in every slot;
// the countdown shows 5 .. 1 and picks slot 1 at the sixth tick.
TEST_F(ResultPopups, TowerReelThenTheSixTickPick) {
    Load("tower01", quor::eGameType::DivazudeDevud);
    Params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Win);
    // One run in total, and this is the first, so no further run follows. That is why the second
    // view is expected at the end instead of another floor.
    Params().SetParameter(P::LoopNum, 1);
    Params().SetParameter(P::LoopIndex, 1);
    auto* popup = dynamic_cast<UIGameZyrQira3RewardsResultPopup*>(
        quor::DivazudeDevudGameEffectUIManager::Instance()->ShowUI(UIGameZyrQira3RewardsResultPopup::kName,
                                                                   0.0f));
    ASSERT_NE(popup, nullptr);
    // The list is filled before the result is applied, as the slots are to name these rewards once
    // the reel stops. A count of 3 is shown as "x3", while a count of 1 adds nothing to the name.
    popup->DivazudeDevudRewardList = {{quor::GetItemNum(17, 4), 3}, {quor::GetItemNum(17, 6), 1}};
    popup->DivazudeDevudUpdateRewardResultList(Finish(10, 20, 30, 5, 5));
    const std::string first =
        "UI Root/DivazudeDevudGameEffectUIManager/GameZyrQira3RewardPopup/WinUI/Result1";
    EXPECT_TRUE(ui.IsActive(first));
    EXPECT_FALSE(ui.Press(first + "/Slot2")) << "no touch while the reel runs";
    EXPECT_FALSE(popup->isPlayRouletteComplete);
    // Sixty-three frames: two seconds of reel and a few frames of margin.
    client.RunFrames(30 * 2 + 3);
    ASSERT_TRUE(popup->isPlayRouletteComplete);
    EXPECT_EQ(Text(first + "/Slot1/Name"), "Life Potion x3");
    EXPECT_EQ(Text(first + "/Slot2/Name"), "Iron Ore");
    std::vector<std::string> shown;
    // Allows up to seven seconds, enough for six ticks, but stops as soon as the pick is made so
    // that the checks after the loop see the state right after it.
    for (int i = 0; i < 30 * 7 && !popup->isClicked_; ++i) {
        client.RunFrames(1);
        const std::string t = Text(first + "/TimeLabel");
        // A text is recorded only while the label is visible and only when it differs from the
        // last one, so thirty frames of "5" leave a single entry.
        if (ui.IsActive(first + "/TimeLabel") && (shown.empty() || shown.back() != t)) shown.push_back(t);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_TRUE(popup->isClicked_);
    EXPECT_TRUE(popup->kSlot1FrameOn.Get()->ActiveSelf());
    EXPECT_FALSE(popup->kSlot2FrameOn.Get()->ActiveSelf());
    EXPECT_TRUE(popup->kSelectedSlotSpr.Get()->ActiveSelf());
    // No run left: two seconds after the pick the second view comes.
    client.RunFrames(30 * 2 + 15);
    EXPECT_TRUE(
        ui.IsActive("UI Root/DivazudeDevudGameEffectUIManager/GameZyrQira3RewardPopup/WinUI/Result2"));
    EXPECT_FALSE(ui.IsActive(first));
}

// The trial's limit on Continue offline: above floor index 8 the information popup of text 11013
// and no climb; at 8 the tower still climbs one to three floors.
TEST_F(ResultPopups, TheTrialsContinueClimbsUpToFloorIndexEight) {
    Load("tower01", quor::eGameType::DivazudeDevud);
    quor::AppMgr& app = *quor::AppMgr::Instance();
    // The limit belongs to this mode, so the flag is set before the first click and cleared again
    // once the cases are done.
    app.FreeMode = true;
    Params().SetParameter(P::Dungeon_Win, quor::eDungeonWin::Win);
    auto* popup = quor::DivazudeDevudGameEffectUIManager::Instance()->GetUI<UIGameZyrQira3RewardsResultPopup>(
        UIGameZyrQira3RewardsResultPopup::kName);
    ASSERT_NE(popup, nullptr);
    const std::string info = "UI Root/GameUIManager/GameInformationPopup";
    struct Case {
        int index;
        bool climbs;
    };
    // The climbing row last: it loads the next floor.
    for (const Case& c : {Case{10, false}, Case{9, false}, Case{8, true}}) {
        SCOPED_TRACE(c.index);
        // Closes the popup left by the previous case; otherwise it could still be active and the
        // check after the click would prove nothing.
        quor::GameUIManager::Instance()->HideUI("GameInformationPopup");
        client.RunFrames(15);  // its close clip
        ASSERT_FALSE(ui.IsActive(info));
        Params().SetParameter(P::Select_StageLevel, c.index);
        // Starting from 0 makes the change visible: a climb has to store the old floor index here,
        // and a refused click must leave the 0 alone.
        Params().SetParameter(P::Before_Select_StageLevel, 0);
        popup->OnClickContinue();
        EXPECT_EQ(app.IsLoading(), c.climbs);
        EXPECT_EQ(ui.IsActive(info), !c.climbs);
        // The -1 stands for a parameter that is absent or not an integer and matches none of the
        // expected values.
        const int now = Params().GetAsInt(P::Select_StageLevel).value_or(-1);
        if (!c.climbs) {
            EXPECT_EQ(Text(info + "/Text"), "체험 모드는 여기까지입니다.");
            EXPECT_EQ(now, c.index);
            EXPECT_EQ(Params().GetAsInt(P::Before_Select_StageLevel), 0);
            continue;
        }
        EXPECT_EQ(Params().GetAsInt(P::Before_Select_StageLevel), c.index);
        // From index 8 the new floor must be 9, 10 or 11. The step is not fixed, so only its range
        // is checked.
        EXPECT_GE(now - c.index, 1);
        EXPECT_LE(now - c.index, 3);
    }
    app.FreeMode = false;
}

// Zero needed experience must be handled before the division: 500 of 0 has to give 0 and not
// infinity, and 0 of 0 must not give NaN. The ordinary case is 1 of 4, which gives 0.25.
TEST(TowerResultBar, NoNeededExperienceFillsNothing) {
    EXPECT_FLOAT_EQ(UIGameZyrQira3RewardsResultPopup::ExpFill(500, 0), 0.0f);
    EXPECT_FLOAT_EQ(UIGameZyrQira3RewardsResultPopup::ExpFill(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(UIGameZyrQira3RewardsResultPopup::ExpFill(1, 4), 0.25f);
}

}  // namespace
}  // namespace modestest
