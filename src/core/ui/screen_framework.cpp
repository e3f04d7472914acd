/*
 * Connects the screens to the app manager by filling its hooks, and passes template registration
 * on to the popup templates.
 */
#include "core/ui/screen_framework.h"

#include "core/app_mgr.h"
#include "core/ui/popup_templates.h"
#include "core/ui/sequence_controller.h"
#include "core/ui/ui_button_escape.h"
#include "core/ui/ui_parameter.h"
#include "engine/object.h"

namespace quor {

void ScreenFramework::Install() {
    UIParameter::InstallAppHooks();
    auto& h = AppMgr::hooks();
    h.prepareUiRoot = [](engine::Object* uiRoot) {
        if (!uiRoot) return;
        // Handles are collected first and resolved just before each call, so a controller
        // destroyed by an earlier Prepare is skipped.
        std::vector<engine::Ref<SequenceController>> controllers;
        for (SequenceController* c : uiRoot->GetComponentsInChildren<SequenceController>(true))
            controllers.emplace_back(c);
        for (auto& c : controllers)
            if (SequenceController* sc = c.Get()) sc->Prepare();
    };
    // Captured by value and run first; a second Install would wrap this hook as well and poll
    // twice a frame.
    auto previous = h.onFrame;
    h.onFrame = [previous] {
        if (previous) previous();
        UIButtonEscape::PollEscape();
    };
}

void ScreenFramework::RegisterTemplates(engine::TemplateRegistry& templates) {
    PopupTemplates::Register(templates);
}

}  // namespace quor
