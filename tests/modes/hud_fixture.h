#pragma once

// A dungeon stage on the real client up to its battle's start, with the battle HUD "GameMainPanel"
// bound to the player's character; the character is left to its player controller (no input),
// and made sturdy enough that the monsters cannot end the battle while a test runs its clock.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/stage_run.h"
#include "battle/battle_area_manager.h"
#include "battle/character_action_state.h"
#include "battle/character_generator_ctrl.h"
#include "battle/character_status.h"
#include "core/app_mgr.h"
#include "engine/object.h"
#include "engine/world.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_game_main_panel.h"
#include "support/composed_client.h"
#include "support/ui_driver.h"

namespace hudtest {

inline constexpr const char* kPanel = "UI Root/GameUIManager/GameMainPanel";

class HudFixture : public ::testing::Test {
protected:
    void Load(int stage = 1, quor::AppOptions options = testsupport::ComposedClient::OfflineOptions()) {
        client_ = std::make_unique<testsupport::ComposedClient>("hud-" + std::to_string(stage), options);
        std::string error;
        ASSERT_TRUE(client_->Start(&error)) << error;
        run_ = std::make_unique<quor::StageRun>(client_->app(), stage, false);
        ASSERT_TRUE(run_->Begin(&error)) << error;
        for (int i = 0; i < 30 * 10 && !Started(); ++i) run_->Step();
        ASSERT_TRUE(Started());
        ASSERT_NE(Panel(), nullptr);
        ASSERT_NE(Player(), nullptr);
        ui_ = std::make_unique<testsupport::UiDriver>(world());
        Sturdy();
    }
    static bool Started() {
        const auto* m = quor::BattleAreaManager::Current();
        return m && m->battleState == quor::BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START;
    }
    engine::World& world() { return client_->app().world(); }
    static quor::BattleAreaManager* manager() { return quor::BattleAreaManager::Current(); }
    testsupport::UiDriver& ui() { return *ui_; }
    quor::UIGameMainPanel* Panel() {
        quor::GameUIManager* game = quor::GameUIManager::Instance();
        return game ? game->GetUI<quor::UIGameMainPanel>(quor::UIGameMainPanel::kName) : nullptr;
    }
    engine::Object* Player() {
        const auto* generator = world().FindComponent<quor::CharacterGeneratorCtrl>();
        return generator ? generator->SelfCtrl.Get() : nullptr;
    }
    quor::CharacterStatus* Status() {
        engine::Object* p = Player();
        const auto* state = p ? p->GetComponent<quor::CharacterActionState>() : nullptr;
        return state ? state->Status() : nullptr;
    }
    // A life the stage's monsters cannot take in the few minutes a test runs.
    void Sturdy() {
        if (quor::CharacterStatus* s = Status()) s->MAX_HP(2'000'000'000);
    }
    // Frames of 1/30 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) client_->app().StepFrame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 30.0f + 0.5f)); }
    std::string Path(const std::string& below) const { return std::string(kPanel) + "/" + below; }

    std::unique_ptr<testsupport::ComposedClient> client_;
    std::unique_ptr<quor::StageRun> run_;
    std::unique_ptr<testsupport::UiDriver> ui_;
};

}  // namespace hudtest
