#pragma once

// The screens of every battle scene: "UI Root" (with its UI camera "UI Root/Camera") holding
// "GameUIManager" and, in the tower scenes, "DivazudeDevudGameEffectUIManager", and below them
// every screen of the list in battle_screen_list.cpp. The stage scenes call Build once their
// world is in place (the composition root hands it to StageScene).

#include <vector>

namespace engine {
class Object;
class TemplateRegistry;
class World;
namespace ui {
class UiCamera;
}
}  // namespace engine

namespace quor {

// Where a battle screen is built: the world and the two managers' objects.
struct BattleUISite {
    engine::World& world;
    engine::Object* uiRoot = nullptr;
    engine::ui::UiCamera* uiCamera = nullptr;  // the root's UI camera
    engine::Object* game = nullptr;            // "UI Root/GameUIManager"
    engine::Object* towerEffect = nullptr;     // its tower manager; nullptr outside the tower
};

// One screen of the battle scenes.
struct BattleScreen {
    enum class Host { Game, TowerEffect };
    enum class Made {
        InScene,     // built with the scene below its manager (build is called)
        OnFirstUse,  // made by its manager from the object template of its name when first shown
    };
    const char* name;
    Host host;
    Made made;
    // InScene: builds the screen's object, named `name`, below `parent` (its manager's object).
    // OnFirstUse: the builder of the object template `name` (parent is null then); null when the
    // template is registered elsewhere (the generic popups).
    engine::Object* (*build)(const BattleUISite& site, engine::Object* parent);
};

class BattleUI {
public:
    static constexpr const char* kUIRoot = "UI Root";
    static constexpr const char* kUICamera = "Camera";
    static constexpr const char* kGameManager = "GameUIManager";
    static constexpr const char* kTowerEffectManager = "DivazudeDevudGameEffectUIManager";
    // The object of the immediate-mode overlays (GameResultGui, GameTimerGui).
    static constexpr const char* kGameGui = "GameGui";

    // The screens, in build order (battle_screen_list.cpp).
    static const std::vector<BattleScreen>& Screens();

    // Builds the battle UI into a stage scene's world; the tower's manager and its screens only
    // when `tower`. Returns the "UI Root" object.
    static engine::Object* Build(engine::World& world, bool tower);
    // The object templates of the screens made on first use that bring their own builder.
    static void RegisterTemplates(engine::TemplateRegistry& templates);
    // The battle core's calls into the screens: the battle-area selection's follow-up, the HUD's
    // slots, the hit numbers and bars, the drop mission's effect, whether the tower's banner starts the
    // battle.
    static void InstallHooks();
};

}  // namespace quor
