/*
 * Assembles the battle UI from the table returned by Screens and connects the battle core to it.
 * Build makes the root, camera and managers first, then walks the table: screens made in the scene
 * are built at once, the others only leave their name with their manager. RegisterTemplates walks
 * the same table to supply the builders behind those names, so both methods have to agree on what
 * OnFirstUse means. InstallHooks fills the core's callback slots with functions that look up the
 * current manager whenever they are called.
 */
#include "modes/battle_ui.h"

#include <nlohmann/json.hpp>

#include "battle/battle_screens.h"
#include "battle/hit_display.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "engine/object.h"
#include "engine/template_registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/ui_camera.h"
#include "engine/world.h"
#include "modes/divazude_devud_game_effect_ui_manager.h"
#include "modes/game_gui.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_game_main_panel.h"
#include "modes/ui_object_panel.h"

namespace quor {

namespace {

// Makes a manager's object (switched off until its screens are in place) with its component.
template <class Manager>
engine::Object* MakeManager(engine::World& w, engine::Object* uiRoot, const char* name) {
    engine::Object* o = w.CreateObject(name, uiRoot);
    o->SetActive(false);
    o->AddComponent<Manager>();
    return o;
}

}  // namespace

engine::Object* BattleUI::Build(engine::World& w, bool tower) {
    // A root already in the world is reused as it is; the Root and Panel components are added only
    // to one created here.
    engine::Object* uiRoot = w.Find(kUIRoot);
    if (!uiRoot) {
        uiRoot = w.CreateObject(kUIRoot);
        uiRoot->AddComponent<engine::ui::Root>();
        uiRoot->AddComponent<engine::ui::Panel>();
    }
    // The search covers the whole world, not just this root, so an event system elsewhere prevents
    // a second one.
    if (!w.FindComponent<engine::ui::EventSystem>()) uiRoot->AddComponent<engine::ui::EventSystem>();
    auto* uiCamera = uiRoot->FindChild(kUICamera)
                         ? uiRoot->FindChild(kUICamera)->GetComponent<engine::ui::UiCamera>()
                         : nullptr;
    // Reached when the root has no such child and also when the child lacks a UiCamera; in the
    // second case a new object of the same name is added beside it.
    if (!uiCamera) uiCamera = w.CreateObject(kUICamera, uiRoot)->AddComponent<engine::ui::UiCamera>();

    // Builders receive this site by const reference, so both manager pointers are filled in before
    // the loop starts.
    BattleUISite site{w, uiRoot, uiCamera, nullptr, nullptr};
    site.game = MakeManager<GameUIManager>(w, uiRoot, kGameManager);
    if (tower)
        site.towerEffect = MakeManager<DivazudeDevudGameEffectUIManager>(w, uiRoot, kTowerEffectManager);

    for (const BattleScreen& screen : Screens()) {
        engine::Object* host = screen.host == BattleScreen::Host::Game ? site.game : site.towerEffect;
        // Outside the tower towerEffect is null, which drops the screens hosted there, such as
        // UIGameStagePopup, without a separate test for each.
        if (!host) continue;
        if (screen.made == BattleScreen::Made::OnFirstUse) {
            host->GetComponent<FManager>()->TemplateLoadList.emplace_back(screen.name);
        } else if (screen.build) {
            screen.build(site, host);
        }
    }
    // The immediate-mode overlays of the battle scene.
    if (!w.Find(kGameGui)) {
        // Created without a parent, so it stands outside the UI root; the lookup by name keeps a
        // repeated Build from adding the overlays twice.
        engine::Object* gui = w.CreateObject(kGameGui);
        gui->AddComponent<GameResultGui>();
        gui->AddComponent<GameTimerGui>();
    }
    // Activation waits until the loop has filled the template lists and built the in-scene
    // screens. The tower manager opens its banner in OnBegin, so that banner has to exist by then.
    site.game->SetActive(true);
    if (site.towerEffect) site.towerEffect->SetActive(true);
    return uiRoot;
}

void BattleUI::RegisterTemplates(engine::TemplateRegistry& templates) {
    UIObjectPanel::RegisterTemplates(templates);
    for (const BattleScreen& screen : Screens()) {
        if (screen.made != BattleScreen::Made::OnFirstUse || !screen.build) continue;
        auto build = screen.build;
        templates.Register(screen.name, [build](engine::World& w, const nlohmann::json&) {
            // Only the world is set here: root, camera, both managers and the parent are null. A
            // builder used for OnFirstUse must therefore not rely on them, unlike one called from
            // Build.
            BattleUISite site{w};
            return build(site, nullptr);
        });
    }
}

void BattleUI::InstallHooks() {
    // The slots filled in this method are set only when empty, so a function installed earlier is
    // kept and a second call does not replace it.
    auto& app = AppMgr::hooks();
    // The battle-area selection's follow-up: the HUD bound again and redrawn, and in the tower
    // the banner.
    if (!app.battleAreaSelected)
        app.battleAreaSelected = [] {
            if (GameUIManager* game = GameUIManager::Instance()) {
                game->SetCharacterInfo();
                game->Renewal();
                if (FComponent* panel = game->GetUI(GameUIManager::kMainPanel)) panel->Renewal(true);
            }
            const AppMgr* mgr = AppMgr::InstanceIfExists();
            const Config* config = mgr ? mgr->ConfigData() : nullptr;
            if (config && config->GameType == eGameType::DivazudeDevud)
                if (auto* fx = DivazudeDevudGameEffectUIManager::Instance())
                    fx->ShowUI(DivazudeDevudGameEffectUIManager::kStagePopup, 0.0f);
        };

    // The HUD's main panel: mission redraw, consumable counts and presses, its clips.
    UIGameMainPanel::InstallHooks();

    auto& hits = HitDisplay::hooks();
    if (!hits.addDamage)
        hits.addDamage = [](engine::Object* target, std::int32_t damage, HitDisplay::DamageType kind) {
            // The manager is looked up on each call because the hook can outlive a scene; without
            // one the damage number is simply dropped.
            if (GameUIManager* game = GameUIManager::Instance()) game->AddDamage(target, damage, kind);
        };
    if (!hits.addHP)
        hits.addHP = [](engine::Object* target, std::int32_t hp, std::int32_t maxHp, int spawnType,
                        const std::string& name) {
            if (GameUIManager* game = GameUIManager::Instance())
                game->AddHP(target, hp, maxHp, spawnType, name);
        };
    if (!hits.delHP)
        hits.delHP = [](engine::Object* target) {
            if (GameUIManager* game = GameUIManager::Instance()) game->DelHP(target);
        };

    auto& screens = BattleScreens::hooks();
    if (!screens.addMissionEffect)
        screens.addMissionEffect = [](engine::Object* target) {
            if (GameUIManager* game = GameUIManager::Instance())
                game->AddEffect(target, GameUIManager::EffectKind::MISSION2);
        };
    // The tower's banner starts the battle (its start action); a scene without one starts when
    // its battle is ready.
    if (!screens.hasStagePopup)
        screens.hasStagePopup = [] {
            // Without a tower manager the answer is false, and the caller need not check for one.
            const auto* fx = DivazudeDevudGameEffectUIManager::Instance();
            return fx && fx->HoldsStagePopup();
        };
}

}  // namespace quor
