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
#include "engine/world.h"
#include "modes/divazude_devud_game_effect_ui_manager.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_game_main_panel.h"
#include "modes/ui_object_panel.h"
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
    EXPECT_EQ(panel->selfCtrlObject.Get(), Player());
    EXPECT_EQ(quor::AppMgr::Instance()->MyControlObject.Get(), Player());
    std::vector<std::string> bound(3);
    for (const auto& b : panel->skillBindings) {
        ASSERT_TRUE(b.index >= 0 && b.index < 3) << b.index;
        ASSERT_NE(b.skill, nullptr);
        bound[static_cast<std::size_t>(b.index)] = b.skill->name;
        EXPECT_EQ(b.iconName, b.skill->SkillIcon);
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

}  // namespace
