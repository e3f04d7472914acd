#pragma once

namespace engine {
class SceneManager;
class TemplateRegistry;
}  // namespace engine

namespace quor {

// Wiring of the inventory scene's screens into the connection manager's answer handlers and the
// generic popups' OK actions.
struct ItemScreens {
    // Fills the dispatch's inventory entries (sorts, equip reactions, the enhance backup, the
    // delete list, the enhance and mix popups' fields), the lobby model's re-dress through the
    // lobby stage seam when nothing else fills it, and the popups' delete and enhance-all actions.
    static void Install();
    // The screens' templates and the "Inventory" scene.
    static void RegisterTemplates(engine::TemplateRegistry& templates);
    static void RegisterScenes(engine::SceneManager& scenes);
};

}  // namespace quor
