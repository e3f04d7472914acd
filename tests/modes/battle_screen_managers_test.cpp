// The battle scenes' screen managers on the real client: the screens every stage scene carries,
// the HUD's binding to the player's character, the forwarders to the overlay.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/stage_run.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_screens.h"
#include "battle/character_generator_ctrl.h"
#include "battle/hit_display.h"
#include "battle/skill_info.h"
#include "core/app_mgr.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "engine/world.h"
#include "modes/divazude_devud_game_effect_ui_manager.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_game_main_panel.h"
#include "modes/ui_hp_bar.h"
#include "modes/ui_object_panel.h"
#include "modes/ui_skill_btn_unit.h"
#include "support/composed_client.h"

namespace {

// A dungeon stage loaded on the real client up to its battle's start; the player's character is
// left to its own controller.
class StageScreens : public ::testing::Test {
protected:
    void Load(int stage, quor::eCLASS_TYPE cls = quor::eCLASS_TYPE::CLASS_Warrior) {
        client_ = std::make_unique<testsupport::ComposedClient>("battle-screens-" + std::to_string(stage));
        std::string error;
        ASSERT_TRUE(client_->Start(&error)) << error;
        run_ = std::make_unique<quor::StageRun>(client_->app(), stage, false, cls);
        ASSERT_TRUE(run_->Begin(&error)) << error;
        for (int i = 0; i < 30 * 10 && !Started(); ++i) run_->Step();
        ASSERT_TRUE(Started());
    }
    static bool Started() {
        const auto* m = quor::BattleAreaManager::Current();
        return m && m->battleState == quor::BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START;
    }
    engine::World& world() { return client_->app().world(); }
    engine::Object* Player() {
        const auto* generator = world().FindComponent<quor::CharacterGeneratorCtrl>();
        return generator ? generator->SelfCtrl.Get() : nullptr;
    }

    std::unique_ptr<testsupport::ComposedClient> client_;
    std::unique_ptr<quor::StageRun> run_;
};

TEST_F(StageScreens, EveryStageSceneHasTheGameManagerWithItsScreensAndNoTowerManager) {
    Load(1);
    quor::GameUIManager* game = quor::GameUIManager::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->object().Path(), "UI Root/GameUIManager");
    EXPECT_NE(game->GetActiveUI("GameMainPanel"), nullptr);
    EXPECT_NE(game->GetActiveUI("ObjectPanel"), nullptr);
    // The generic popups come from their templates when first shown.
    for (const char* popup :
         {"GameYesNoPopup", "GameInformationPopup", "GameInfoNotButtonPopup", "LoadingPopup"}) {
        EXPECT_EQ(game->GetUI(popup), nullptr) << popup;
        EXPECT_NE(game->ShowUI(popup, 0.0f, false), nullptr) << popup;
        game->HideAll();
    }
    // A dungeon scene has no banner: its battle started by itself.
    EXPECT_EQ(quor::DivazudeDevudGameEffectUIManager::Instance(), nullptr);
    EXPECT_FALSE(quor::BattleScreens::HasStagePopup());
}

TEST_F(StageScreens, TheWarriorsBranchBindsItsNormalSkillAndFirstTwoSkills) {
    Load(1);
    auto* panel = quor::GameUIManager::Instance()->GetUI<quor::UIGameMainPanel>("GameMainPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(quor::AppMgr::Instance()->MyControlObject.Get(), Player());
    std::vector<std::string> bound;
    for (const auto& button : panel->kSkillBtnList) {
        const quor::SkillInfo* skill = button ? button->skillInfo() : nullptr;
        if (!skill) continue;
        bound.push_back(skill->name);
        EXPECT_EQ(button->kIconTex->TextureName(), "UI/Icon/Skill/" + skill->SkillIcon + ".png");
    }
    // Returning Blade is the Warrior's Skill3: no button takes it.
    EXPECT_EQ(bound, (std::vector<std::string>{"Fierce Attack", "Twisting Slash", "Smash"}));
}

TEST_F(StageScreens, HitsOfTheBattleReachTheOverlay) {
    Load(1);
    auto* overlay = quor::GameUIManager::Instance()->GetUI<quor::UIObjectPanel>("ObjectPanel");
    ASSERT_NE(overlay, nullptr);
    engine::Object* player = Player();
    ASSERT_NE(player, nullptr);
    quor::HitDisplay::AddHP(player, 50, 100, 0, "x");
    EXPECT_NE(overlay->FindBar(*player), nullptr);
    quor::HitDisplay::DelHP(player);
    EXPECT_EQ(overlay->FindBar(*player), nullptr);
}

TEST_F(StageScreens, TheDropMissionsEffectRisesOverThePlayerForItsParticlesDuration) {
    Load(1);
    engine::Object* player = Player();
    ASSERT_NE(player, nullptr);
    quor::BattleScreens::AddMissionEffect(player);
    engine::Object* effect = world().Find("UI Root/GameUIManager/ObjectPanel/ps_Mission2");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Position(), player->Position() + glm::vec3(0.0f, 2.5f, 0.0f));
    // Its particles last 1.5 s.
    for (int i = 0; i < 40; ++i) run_->Step();
    EXPECT_NE(world().Find("UI Root/GameUIManager/ObjectPanel/ps_Mission2"), nullptr);
    for (int i = 0; i < 10; ++i) run_->Step();
    EXPECT_EQ(world().Find("UI Root/GameUIManager/ObjectPanel/ps_Mission2"), nullptr);
}

// The headless stage run: a number for every hit the battle shows, a bar for every monster that
// was hit, removed when it died; one seed repeats the run.
TEST(StageOverlay, EveryHitItsNumberEveryKillItsBarMadeAndRemoved) {
    std::string lines[2];
    for (std::string& line : lines) {
        auto options = testsupport::ComposedClient::OfflineOptions();
        options.seed = 7;
        testsupport::ComposedClient client("stage-overlay", options);
        std::string error;
        ASSERT_TRUE(client.Start(&error)) << error;
        quor::StageRun run(client.app(), 1);
        ASSERT_TRUE(run.Begin(&error)) << error;
        run.Play(30 * 60 * 10);
        const auto& o = run.outcome();
        ASSERT_TRUE(o.decided);
        EXPECT_GT(o.hits, o.kills);
        EXPECT_EQ(o.numbers, o.hits);
        EXPECT_EQ(o.barsMade, o.kills);
        EXPECT_EQ(o.barsRemoved, o.kills);
        EXPECT_EQ(o.barsLeft, 0);
        line = run.ResultLine() + "\n" + run.OverlayLine();
    }
    EXPECT_EQ(lines[0], lines[1]);
}

// Stage 5's dark knight is its boss: its bar is the fixed boss bar with its name.
TEST(StageOverlay, TheDarkKnightOfStageFiveGetsTheBossBar) {
    testsupport::ComposedClient client("stage-boss");
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    quor::StageRun run(client.app(), 5);
    ASSERT_TRUE(run.Begin(&error)) << error;
    const quor::UIHPBar* boss = nullptr;
    for (int frame = 0; frame < 30 * 60 * 10 && !boss && run.Step(); ++frame) {
        const auto* game = quor::GameUIManager::Instance();
        const auto* overlay = game ? game->GetUI<quor::UIObjectPanel>("ObjectPanel") : nullptr;
        if (!overlay) continue;
        for (const auto& bar : overlay->_namelist)
            if (const auto* hp = bar.Get() ? bar.Get()->GetComponent<quor::UIHPBar>() : nullptr;
                hp && hp->type == quor::UIHPBar::SpawnType::Boss)
                boss = hp;
    }
    ASSERT_NE(boss, nullptr);
    EXPECT_NE(boss->object().name().find("DarkKnight"), std::string::npos) << boss->object().name();
    EXPECT_EQ(boss->object().LocalPosition(), glm::vec3(0.0f, 204.0f, 0.0f));
    ASSERT_NE(boss->kName.Get(), nullptr);
    EXPECT_NE(boss->kName.Get()->Text().find("DarkKnight"), std::string::npos) << boss->kName.Get()->Text();
}

}  // namespace
