#include "modes/battle_ui.h"
#include "modes/mode_screen_templates.h"
#include "modes/ui_game_main_panel.h"
#include "modes/ui_game_rewards_result_popup.h"
#include "modes/ui_game_stage_popup.h"
#include "modes/ui_game_tooltip_popup.h"
#include "modes/ui_game_zyr_qira3_rewards_result_popup.h"
#include "modes/ui_object_panel.h"
#include "modes/ui_pause_popup.h"
#include "modes/ui_result_popup.h"

namespace quor {

// Every screen of the battle scenes, in build order. To add one: give the screen a builder
// `static engine::Object* Build(const BattleUISite&, engine::Object* parent)` in its own file and
// add one line here: {name, the manager it belongs to, InScene (built with the scene below its
// manager) or OnFirstUse (its manager makes it from the template of its name when first shown;
// the builder, when given, is registered as that template)}.
const std::vector<BattleScreen>& BattleUI::Screens() {
    using Host = BattleScreen::Host;
    using Made = BattleScreen::Made;
    static const std::vector<BattleScreen> screens = {
        {UIGameMainPanel::kName, Host::Game, Made::InScene, &UIGameMainPanel::Build},
        {UIObjectPanel::kName, Host::Game, Made::InScene, &UIObjectPanel::Build},
        {UIGameTooltipPopup::kName, Host::Game, Made::InScene, &UIGameTooltipPopup::Build},
        {"GameYesNoPopup", Host::Game, Made::OnFirstUse, nullptr},
        {"GameInformationPopup", Host::Game, Made::OnFirstUse, nullptr},
        {"GameInfoNotButtonPopup", Host::Game, Made::OnFirstUse, nullptr},
        {"LoadingPopup", Host::Game, Made::OnFirstUse, nullptr},
        {UIPausePopup::kName, Host::Game, Made::OnFirstUse, &UIPausePopup::Build},
        {UIGameMainPanel::kInventoryPopup, Host::Game, Made::OnFirstUse, &UIPausePopup::BuildInventoryPopup},
        {UIGameStagePopup::kName, Host::TowerEffect, Made::InScene, &UIGameStagePopup::Build},
        {UIGameRewardsResultPopup::kName, Host::Game, Made::InScene, &UIGameRewardsResultPopup::Build},
        {UIGameZyrQira3RewardsResultPopup::kName, Host::TowerEffect, Made::InScene,
         &UIGameZyrQira3RewardsResultPopup::Build},
        {"ResultRaidPopup", Host::Game, Made::OnFirstUse, &ModeScreenTemplates::BuildResultRaidPopup},
        {"RaidNotiPopup", Host::Game, Made::OnFirstUse, &ModeScreenTemplates::BuildRaidNotiPopup},
        {UIResultPopup::kName, Host::Game, Made::OnFirstUse, &UIResultPopup::Build},
    };
    return screens;
}

}  // namespace quor
