// The battle HUD's main panel on the real client: its widget paths, the labels and gauges, the
// potions, the stage timer, the mission rows, the automatic-play toggle, the pause popup and the
// application's resume.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/ai_ctrl.h"
#include "battle/battle_mission.h"
#include "battle/self_ctrl.h"
#include "core/audio_source_component.h"
#include "core/localize_string.h"
#include "core/ui/back_state.h"
#include "core/ui/f_toggle.h"
#include "core/ui/ui_button_escape.h"
#include "core/ui/ui_yes_no_popup.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "engine/audio.h"
#include "engine/format.h"
#include "engine/settings.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/tween.h"
#include "modes/game_gui.h"
#include "modes/hud_fixture.h"
#include "modes/ui_item_btn_unit.h"
#include "modes/ui_pause_popup.h"
#include "modes/ui_skill_btn_unit.h"

namespace {

using hudtest::HudFixture;
using Mission = quor::BattleMission;
using MT = Mission::eMISSIONTYPE;

class BattleHud : public HudFixture {};

// The objects the play bot and the tests find by path.
TEST_F(BattleHud, TheWidgetTreeHasTheBotsPaths) {
    Load();
    std::vector<std::string> paths = {
        "LT/Root/ClassTex",
        "LT/Root/Level",
        "LT/Root/MobileLevel",
        "LT/Root/FreeMode",
        "LT/Root/ServerCaption",
        "LT/Root/ServerName",
        "LT/Root/ClassName",
        "LT/Root/CharName",
        "LT/Root/HP/Now",
        "LT/Root/HP/Max",
        "LT/Root/HP/Fill",
        "LT/Root/MP/Now",
        "LT/Root/MP/Max",
        "LT/Root/MP/Fill",
        "Mission/Spr",
        "Mission/Text",
        "Mission/Count",
        "RT/Root/AutoToggle/Auto",
        "RT/Root/AutoToggle/Manual",
        "RT/Root/PauseBtn",
        "RT/Root/InvenBtn",
        "RT/Root/CommandInputBtn",
        "CB/Root/BuffSpr_00",
        "CB/Root/BuffSpr_00/Fill",
        "CB/Root/BuffSpr_01",
        "CB/Root/BuffSpr_01/Fill",
        "LB/Root/Joystick",
        "LB/Root/Joystick/Thumb",
    };
    for (const char* row : {"red_no_spr", "blue_item_spr", "red_mon_spr", "blue_dummy_spr", "yellow_no_spr"})
        for (const char* part : {"BG", "Icon", "Text", "Count"})
            paths.push_back(std::string("Mission/List/") + row + "/" + part);
    for (int i = 0; i < 4; ++i) {
        for (const char* part : {"Icon", "Time", "Text"})
            paths.push_back(engine::Format("RB/Root/SkillBtnUnit_{0:00}/", i) + part);
        for (const char* part : {"Icon", "Time", "Label"})
            paths.push_back(engine::Format("RB/Root/ItemBtnUnit_{0:00}/", i) + part);
    }
    for (const std::string& p : paths) EXPECT_TRUE(ui().Exists(Path(p))) << p;
    // Manual play at start, as the controllers; no buff running; the console button hidden.
    EXPECT_FALSE(ui().IsActive(Path("RT/Root/AutoToggle/Auto")));
    EXPECT_TRUE(ui().IsActive(Path("RT/Root/AutoToggle/Manual")));
    EXPECT_FALSE(ui().IsActive(Path("CB/Root/BuffSpr_00")));
    EXPECT_FALSE(ui().IsActive(Path("RT/Root/CommandInputBtn")));
}

TEST_F(BattleHud, LabelsShowTheCharacterAndItsConsumables) {
    Load();
    const quor::CharData* c = quor::GameInfo::Instance()->CharData.get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ui().Text(Path("LT/Root/ServerCaption")), "서버");
    EXPECT_EQ(ui().Text(Path("LT/Root/Level")), std::to_string(c->Level));
    EXPECT_EQ(ui().Text(Path("LT/Root/MobileLevel")), std::to_string(c->MobileLevel));
    EXPECT_EQ(ui().Text(Path("LT/Root/CharName")), c->HanName);
    // The class picture of the Warrior (base class 1).
    auto* tex = ui().Find(Path("LT/Root/ClassTex"))->GetComponent<engine::ui::Texture>();
    EXPECT_EQ(tex->TextureName(), "UI/Icon/Char/Class01.png");
    // Each consumable button shows the inventory's count.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(
            ui().Text(Path(engine::Format("RB/Root/ItemBtnUnit_{0:00}/Label", i))),
            engine::Format("{0:#,##0}", c->GetMobileDatasInvenItemCount(static_cast<quor::eConsumeItem>(i))));
    // The frame's numbers follow the character.
    Status()->HP(1234);
    Frames(1);
    EXPECT_EQ(ui().Text(Path("LT/Root/HP/Now")), "1234");
    EXPECT_EQ(ui().Text(Path("LT/Root/HP/Max")), "2000000000");
}

// The gauge's fill moves towards (0, 26 - kTweenHeight x lost, 0); a maximum of 0 shows the gauge
// empty rather than dividing by it.
TEST_F(BattleHud, GaugesEndAtTheLostFractionAndAnEmptyMaximumShowsEmpty) {
    Load();
    quor::UIGameMainPanel* hud = Panel();
    struct Case {
        std::int32_t now, max;
        float lost;
    };
    for (const Case& k :
         {Case{250, 1000, 0.75f}, Case{1000, 1000, 0.0f}, Case{0, 0, 1.0f}, Case{5, 0, 1.0f}}) {
        quor::CharacterStatus* s = Status();
        s->MaxHP = k.max;
        s->Hp_ = k.now;
        s->MaxMP = k.max;
        s->Mp_ = k.now;
        Frames(1);
        for (auto* tween : {hud->kHPTweenPos.Get(), hud->kMPTweenPos.Get()}) {
            ASSERT_NE(tween, nullptr);
            EXPECT_FALSE(std::isnan(tween->to.y)) << k.now << "/" << k.max;
            EXPECT_FLOAT_EQ(tween->to.y, 26.0f - static_cast<float>(hud->kTweenHeight) * k.lost)
                << k.now << "/" << k.max;
        }
    }
    // Held there, the fill arrives.
    Status()->MAX_HP(1000);
    Status()->HP(250);
    Frames(30);
    EXPECT_NEAR(ui().Find(Path("LT/Root/HP/Fill"))->LocalPosition().y, 26.0f - hud->kTweenHeight * 0.75f,
                0.5f);
}

// Every call starts the gauge's tween again from where the fill stands, also towards the end it
// already heads for; called by each frame, the fill eases in: after the tween's own length it is
// still on its way.
TEST_F(BattleHud, EachGaugeCallRestartsTheTweenFromTheFillsPlace) {
    Load();
    quor::UIGameMainPanel* hud = Panel();
    engine::ui::TweenPosition* tween = hud->kHPTweenPos.Get();
    ASSERT_NE(tween, nullptr);
    engine::Object* fill = ui().Find(Path("LT/Root/HP/Fill"));
    const float top = 26.0f, bottom = 26.0f - static_cast<float>(hud->kTweenHeight);
    Status()->MAX_HP(1000);
    Status()->HP(1000);
    Frames(60);
    ASSERT_NEAR(fill->LocalPosition().y, top, 1e-3f);
    Status()->HP(0);
    Frames(2);
    const glm::vec3 at = fill->LocalPosition();
    ASSERT_LT(at.y, top);
    ASSERT_GT(at.y, bottom);
    hud->SetHPHeight(1.0f);
    EXPECT_EQ(tween->from, at);
    EXPECT_FLOAT_EQ(tween->to.y, bottom);
    EXPECT_EQ(tween->Factor(), 0.0f);
    EXPECT_TRUE(tween->IsPlaying());
    // The tween lasts 0.2 s: four frames more make 0.2 s since the drop, and the fill is not there.
    Frames(4);
    EXPECT_GT(fill->LocalPosition().y, bottom + 1.0f);
}

// HP (MP) + MaxHP x 30 / 100, truncated, capped at the maximum; the sum is taken in 64 bits, so a
// maximum above 71,582,788 does not overflow.
TEST_F(BattleHud, PotionsAddThirtyPercentCappedAndDoNotOverflow) {
    Load();
    struct Case {
        std::int32_t now, max, after;
    };
    const Case cases[] = {
        {250, 1000, 550},
        {900, 1000, 1000},
        {3, 7, 5},  // 7 x 30 / 100 = 2
        {0, 100'000'000, 30'000'000},
        {1'500'000'000, 2'000'000'000, 2'000'000'000},
        {2'000'000'000, 2'147'483'647, 2'147'483'647},
    };
    for (const Case& k : cases) {
        quor::CharacterStatus* s = Status();
        s->MaxHP = k.max;
        s->Hp_ = k.now;
        s->MaxMP = k.max;
        s->Mp_ = k.now;
        Panel()->OnClickHpPotion();
        Panel()->OnClickMpPotion();
        EXPECT_EQ(s->HP(), k.after) << k.now << "/" << k.max;
        EXPECT_EQ(s->MP(), k.after) << k.now << "/" << k.max;
    }
}

// "{0:[b]0[/b].00}" of the remaining time, into the time mission's count label; nothing without
// a time limit.
TEST_F(BattleHud, TheStageTimerShowsWholeSecondsBoldAndTwoDecimals) {
    Load();
    auto* manager = quor::BattleAreaManager::Current();
    engine::Object* label = manager->TimeMissionCountLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->Parent()->name().rfind("yellow_no_spr", 0) == 0) << label->Parent()->name();
    auto* text = label->GetComponent<engine::ui::Label>();
    Frames(1);
    const float left = manager->LeftTime();
    ASSERT_GT(left, 100.0f);
    const int whole = static_cast<int>(std::round(left * 100.0f)) / 100;
    EXPECT_EQ(text->Text().rfind("[b]" + std::to_string(whole) + "[/b].", 0), 0u) << text->Text();
    EXPECT_EQ(quor::UIGameMainPanel::TimerText(5.004f), "[b]5[/b].00");
    EXPECT_EQ(quor::UIGameMainPanel::TimerText(12.345f), "[b]12[/b].35");
    EXPECT_EQ(quor::UIGameMainPanel::TimerText(9.999f), "[b]10[/b].00");
    EXPECT_EQ(quor::UIGameMainPanel::TimerText(0.0f), "[b]0[/b].00");
    // The same text as the runtime's format of the rounded time, over a stage's length.
    for (int i = 0; i <= 18000; i += 7) {
        const float t = static_cast<float>(i) / 100.0f + 0.004f;
        EXPECT_EQ(quor::UIGameMainPanel::TimerText(t),
                  engine::Format("{0:[b]0[/b].00}", std::round(static_cast<double>(t) * 100.0) / 100.0))
            << t;
    }
}

// The timer is shown down to exactly 0 left, the time-out's last value (below 0 a stage has no
// limit).
TEST_F(BattleHud, TheStageTimerShowsItsEndAtExactlyZero) {
    Load();
    auto* manager = quor::BattleAreaManager::Current();
    ASSERT_GE(manager->Missions.size(), 2u);
    ASSERT_GT(manager->Missions[1].kLimitTime, 0);
    // A limit of one second: the stage times out within the test.
    manager->Missions[1].kLimitTime = 1;
    manager->InitMissions();
    ASSERT_FLOAT_EQ(manager->LeftTime(), 1.0f);
    engine::Object* label = manager->TimeMissionCountLabel();
    ASSERT_NE(label, nullptr);
    for (int i = 0; i < 60 && manager->LeftTime() != 0.0f; ++i) Frames(1);
    ASSERT_EQ(manager->LeftTime(), 0.0f);
    // The time-out opens the result popup, which stops the game before the HUD's next frame; the
    // HUD's frame with the game running reads the 0 left.
    world().clock().SetTimeScale(1.0f);
    Panel()->OnFrame();
    EXPECT_EQ(label->GetComponent<engine::ui::Label>()->Text(), "[b]0[/b].00");
    EXPECT_EQ(Panel()->kMissionCountLabel->Text(), "[b]0[/b].00");
}

// Rows from the five templates: a time limit takes the yellow row, then by type; each at
// y = -100 x its mission's index; a NONE mission without a limit gives no row.
TEST_F(BattleHud, MissionRowsComeFromTheirTemplatesAtTheirIndex) {
    Load();
    auto* manager = quor::BattleAreaManager::Current();
    quor::UIGameMainPanel* hud = Panel();
    const auto mission = [](MT type, std::int32_t limit) {
        Mission m;
        m.kMissionType = type;
        m.kLimitTime = limit;
        m.kMissionStringID = 1902;
        m.kValue1 = 1001;
        return m;
    };
    manager->Missions = {mission(MT::DROPITEM, -1),     mission(MT::TIMELIMIT, 120),
                         mission(MT::KILLMONSTER, -1),  mission(MT::NONE, -1),
                         mission(MT::MONSTERCOUNT, -1), mission(MT::KILLBOSSMONSTER, 0)};
    hud->labelObjectList_.clear();
    hud->GameUIUpdate();
    struct Row {
        const char* templ;
        float y;
    };
    const std::vector<Row> want = {{"blue_item_spr", 0.0f},
                                   {"yellow_no_spr", -100.0f},
                                   {"red_mon_spr", -200.0f},
                                   {"red_no_spr", -400.0f},
                                   {"red_no_spr", -500.0f}};
    ASSERT_EQ(hud->labelObjectList_.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const engine::Object* row = hud->labelObjectList_[i].Get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->name().rfind(want[i].templ, 0), 0u) << row->name();
        EXPECT_TRUE(row->ActiveSelf());
        EXPECT_FLOAT_EQ(row->LocalPosition().y, want[i].y) << i;
    }
    // The monster kill's text leads with the monster's name; the counts follow text 1900.
    const auto* killText = manager->Missions[2]._kMissionTextLabel.Get()->GetComponent<engine::ui::Label>();
    const std::string missionText = quor::LocalizeString::Instance().GetText(1902).value_or("");
    EXPECT_NE(killText->Text(), missionText);
    EXPECT_EQ(killText->Text().size() > missionText.size() &&
                  killText->Text().compare(killText->Text().size() - missionText.size(), missionText.size(),
                                           missionText) == 0,
              true)
        << killText->Text();
    manager->Missions[2].maxmisstion(6);
    manager->Missions[2].nowmisstion(6);
    manager->Missions[2].kSuccessMissionStringID = 5140;
    hud->GameUIUpdate();
    EXPECT_EQ(manager->Missions[2]._kMissionCountLabel.Get()->GetComponent<engine::ui::Label>()->Text(),
              "6/6");
    const std::string success = quor::LocalizeString::Instance().GetText(5140).value_or("");
    EXPECT_NE(killText->Text().find(success), std::string::npos) << killText->Text();
    // Rows are made once per activation cycle: the next update keeps them; after a deactivation
    // the next activation makes a new set and the old rows stay where they are.
    hud->GameUIUpdate();
    EXPECT_EQ(hud->labelObjectList_.size(), want.size());
    engine::Object* list = ui().Find(Path("Mission/List"));
    const std::size_t before = list->ChildCount();
    hud->object().SetActive(false);
    EXPECT_TRUE(hud->labelObjectList_.empty());
    hud->object().SetActive(true);
    EXPECT_EQ(hud->labelObjectList_.size(), want.size());
    EXPECT_EQ(list->ChildCount(), before + want.size());
}

// A click switches the controllers and stores the choice; the next battle's HUD restores it at
// binding.
TEST_F(BattleHud, TheToggleSwitchesTheControllersAndItsChoiceIsRestored) {
    Load();
    engine::Object* player = Player();
    auto* ai = player->GetComponent<quor::AICtrl>();
    auto* self = player->GetComponent<quor::SelfCtrl>();
    ASSERT_TRUE(ai && self);
    EXPECT_FALSE(engine::CurrentSettings().Has("AutoPlay"));
    EXPECT_FALSE(ai->enabled());
    ASSERT_TRUE(ui().Press(Path("RT/Root/AutoToggle/Manual")));
    EXPECT_TRUE(ai->enabled());
    EXPECT_FALSE(self->enabled());
    EXPECT_EQ(ai->AIMODE(), quor::AICtrl::AIMode::Mission);
    EXPECT_EQ(engine::CurrentSettings().GetInt("AutoPlay", -1), 0);
    EXPECT_TRUE(ui().IsActive(Path("RT/Root/AutoToggle/Auto")));
    ASSERT_TRUE(ui().Press(Path("RT/Root/AutoToggle/Auto")));
    EXPECT_FALSE(ai->enabled());
    EXPECT_TRUE(self->enabled());
    EXPECT_EQ(engine::CurrentSettings().GetInt("AutoPlay", -1), 1);
    // The restore at binding: 0 selects automatic play again.
    engine::CurrentSettings().SetInt("AutoPlay", 0);
    Panel()->SetSelfCtrlObject(player);
    EXPECT_TRUE(ai->enabled());
    EXPECT_EQ(Panel()->kAutoToggle->kSelect, 0);
}

// Closing the HUD takes its buff icons back from the character: a running buff counts no more.
TEST_F(BattleHud, ClosingTheHudUnbindsTheBuffIcons) {
    Load();
    quor::CharData* c = quor::GameInfo::Instance()->CharData.get();
    ASSERT_NE(c, nullptr);
    const int attack = c->TOTAL_ATTACK_DAMAGE_MIN(), defence = c->TOTAL_DEFENSE();
    for (int i : {2, 3}) {
        quor::UIItemBtnUnit* scroll = Panel()->kItemBtnList[static_cast<std::size_t>(i)].Get();
        scroll->InitItem(i, 3);
        scroll->OnClickItem();
    }
    ASSERT_GT(c->TOTAL_ATTACK_DAMAGE_MIN(), attack);
    ASSERT_GT(c->TOTAL_DEFENSE(), defence);
    ASSERT_TRUE(c->attackBuffUnit_ && c->defenseBuffUnit_);
    Panel()->OnClose();
    EXPECT_FALSE(c->attackBuffUnit_);
    EXPECT_FALSE(c->defenseBuffUnit_);
    EXPECT_EQ(c->TOTAL_ATTACK_DAMAGE_MIN(), attack);
    EXPECT_EQ(c->TOTAL_DEFENSE(), defence);
}

// The toggle's callback clicks at every call, its activation's too; the restore at binding is
// silent.
TEST_F(BattleHud, TheToggleClicksAtEveryCallbackButNotAtTheRestore) {
    Load();
    engine::AudioRecorder recorder;
    quor::AudioSourceComponent::SetOutput(&recorder);
    const auto played = [&] { return recorder.history().size(); };
    std::size_t before = played();
    Panel()->OnCallbackToggleSelect(quor::UIGameMainPanel::kManualState, quor::SelectEvent::Enable);
    EXPECT_EQ(played(), before + 1);
    Frames(6);  // past the sound manager's repeat guard
    before = played();
    engine::CurrentSettings().SetInt("AutoPlay", 0);
    Panel()->UpdateCharacterInfo();
    EXPECT_EQ(Panel()->kAutoToggle->kSelect, 0);
    EXPECT_EQ(played(), before);
    Frames(6);
    ASSERT_TRUE(ui().Press(Path("RT/Root/AutoToggle/Auto")));
    EXPECT_GT(played(), before);
    quor::AudioSourceComponent::SetOutput(nullptr);
}

// The pause popup: its open clip's event stops the time; Continue starts it; Exit (once) hides it
// and asks "GameYesNoPopup" with text 1970 and back state GameExit.
TEST_F(BattleHud, PausePopupStopsTheTimeAndExitAsksOnce) {
    Load();
    engine::Clock& clock = world().clock();
    ASSERT_TRUE(ui().Press(Path("RT/Root/PauseBtn")));
    quor::GameUIManager* game = quor::GameUIManager::Instance();
    auto* pause = game->GetUI<quor::UIPausePopup>("GamePausePopup");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(clock.TimeScale(), 1.0f);  // until the clip's event
    Frames(10);
    EXPECT_EQ(clock.TimeScale(), 0.0f);
    const float frozen = manager()->LeftTime();
    Frames(10);
    EXPECT_EQ(manager()->LeftTime(), frozen);
    ASSERT_TRUE(ui().Press("UI Root/GameUIManager/GamePausePopup/Main/ContinueBtn"));
    EXPECT_EQ(clock.TimeScale(), 1.0f);
    Frames(10);
    EXPECT_FALSE(game->GetActiveUI("GamePausePopup"));

    ASSERT_TRUE(ui().Press(Path("RT/Root/PauseBtn")));
    Frames(10);
    ASSERT_EQ(clock.TimeScale(), 0.0f);
    ASSERT_TRUE(ui().Press("UI Root/GameUIManager/GamePausePopup/Main/ExitBtn"));
    EXPECT_FALSE(game->GetActiveUI("GamePausePopup"));
    EXPECT_EQ(clock.TimeScale(), 0.0f);
    auto* ask = game->GetActiveUI<quor::UIYesNoPopup>("GameYesNoPopup");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->OKBUTTON_BACKSTATE(), quor::BackState::GameExit);
    EXPECT_EQ(ask->kText->Text(), quor::LocalizeString::Instance().GetText(1970).value_or("?"));
    // A second Exit in the same opening does nothing.
    pause->OnClickExit();
    EXPECT_EQ(game->GetActiveUI<quor::UIYesNoPopup>("GameYesNoPopup"), ask);
}

// The application coming back during the battle opens the pause popup, unless a popup is open
// (its back-key handler makes two).
TEST_F(BattleHud, ResumingOpensThePausePopupOnlyWithNoPopupOpen) {
    Load();
    quor::GameUIManager* game = quor::GameUIManager::Instance();
    EXPECT_EQ(quor::UIButtonEscape::ButtonEscapeList().size(), 1u);
    world().AppPause(true);
    EXPECT_EQ(game->GetActiveUI("GamePausePopup"), nullptr);
    world().AppPause(false);
    ASSERT_NE(game->GetActiveUI("GamePausePopup"), nullptr);
    Frames(10);
    ASSERT_TRUE(ui().Press("UI Root/GameUIManager/GamePausePopup/Main/CloseBtn"));
    Frames(10);
    ASSERT_EQ(game->GetActiveUI("GamePausePopup"), nullptr);
    ASSERT_TRUE(ui().Press(Path("RT/Root/InvenBtn")));
    ASSERT_NE(game->GetActiveUI("InventoryPopup"), nullptr);
    EXPECT_EQ(quor::UIButtonEscape::ButtonEscapeList().size(), 2u);
    world().AppPause(false);
    EXPECT_EQ(game->GetActiveUI("GamePausePopup"), nullptr);
}

// The timer's overlay scales the immediate-mode drawing to the 854 x 480 base; the result's draws
// nothing.
TEST_F(BattleHud, TheTimerOverlayScalesTheImmediateDrawing) {
    Load();
    ASSERT_NE(world().FindComponent<quor::GameTimerGui>(), nullptr);
    ASSERT_NE(world().FindComponent<quor::GameResultGui>(), nullptr);
    auto& gui = engine::ui::ImmediateGui::Of(world());
    gui.DrawPass();
    EXPECT_FLOAT_EQ(gui.Scale().x, 1280.0f / 854.0f);
    EXPECT_FLOAT_EQ(gui.Scale().y, 720.0f / 480.0f);
}

}  // namespace

namespace {

// `quor --offline --stage 1` with the HUD: the run turns automatic play on by the toggle, the
// kill row reaches 6/6 beside the timer's row, and the result line repeats with the seed.
TEST(HudStageRun, TheFirstStageIsWonThroughTheTogglesAutomaticPlay) {
    std::string lines[2];
    for (std::string& line : lines) {
        auto options = testsupport::ComposedClient::OfflineOptions();
        options.seed = 7;
        testsupport::ComposedClient client("hud-stage-run", options);
        std::string error;
        ASSERT_TRUE(client.Start(&error)) << error;
        engine::CurrentSettings().SetInt("AutoPlay", 1);  // an earlier run's choice counts not
        quor::StageRun run(client.app(), 1);
        ASSERT_TRUE(run.Begin(&error)) << error;
        // Ten seconds into the battle the time row shows the stage timer.
        std::string timer;
        for (int i = 0; i < 30 * 60 && timer.empty(); ++i) {
            run.Step();
            const auto* m = quor::BattleAreaManager::Current();
            if (!m || m->battleState != quor::BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START) continue;
            if (client.app().world().clock().GameTimeSeconds() < 10.0f) continue;
            if (const engine::Object* label =
                    const_cast<quor::BattleAreaManager*>(m)->TimeMissionCountLabel())
                timer = label->GetComponent<engine::ui::Label>()->Text();
        }
        EXPECT_EQ(timer.rfind("[b]", 0), 0u) << timer;
        run.Play(30 * 60 * 10);
        const auto& o = run.outcome();
        ASSERT_TRUE(o.decided);
        EXPECT_EQ(o.result, quor::eDungeonWin::Win) << run.ResultLine();
        quor::GameUIManager* game = quor::GameUIManager::Instance();
        auto* hud = game->GetUI<quor::UIGameMainPanel>("GameMainPanel");
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->kAutoToggle->kSelect, 0);
        EXPECT_EQ(engine::CurrentSettings().GetInt("AutoPlay", -1), 0);
        auto* manager = quor::BattleAreaManager::Current();
        ASSERT_NE(manager, nullptr);
        ASSERT_GE(manager->Missions.size(), 2u);
        const auto text = [](const engine::Ref<engine::Object>& o) {
            return o ? o->GetComponent<engine::ui::Label>()->Text() : std::string("(none)");
        };
        EXPECT_EQ(text(manager->Missions[0]._kMissionCountLabel), "6/6");
        EXPECT_EQ(manager->TimeMissionCountLabel(), manager->Missions[1]._kMissionCountLabel.Get());
        line = run.ResultLine();
    }
    EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
