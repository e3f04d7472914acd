#pragma once

namespace engine {
class TemplateRegistry;
}

namespace quor {

// Wiring of the screen framework into the app manager and the template registry.
class ScreenFramework {
public:
    // The app manager's hooks: the parameter bag (getParam / setParam), Prepare of every
    // sequence controller below the UI root after a scene load, and the back-key poll each frame
    // (after any frame hook already set).
    static void Install();
    // The templates of the generic popups and the loading popup (see popup_templates.h).
    static void RegisterTemplates(engine::TemplateRegistry& templates);
};

}  // namespace quor
