#pragma once

#include "core/ui/f_component.h"

namespace engine {
class Object;
}

namespace quor {

struct BattleUISite;

// The battle's pause popup "GamePausePopup" (Main/ContinueBtn, Main/ExitBtn, Main/CloseBtn): its
// open clip's event "OnPause" stops the game's time; Continue and Close start it again; Exit
// (once per opening) hides the popup and asks "GameYesNoPopup" whether to leave the battle.
class UIPausePopup : public FComponent {
public:
    static constexpr const char* kName = "GamePausePopup";
    static constexpr const char* kYesNoPopup = "GameYesNoPopup";
    static constexpr int kExitText = 1970;
    static constexpr float kOpenClipLength = 0.25f;
    static constexpr float kPauseEventTime = 0.2f;

    UIPausePopup() : FComponent(TYPE::Popup) {}

    bool isExit = false;

    void OnCreate() override;
    void OnPause() override;
    void OnClickClose() override;
    void OnClickContinue();
    void OnClickExit();

    // The template's builder.
    static engine::Object* Build(const BattleUISite& site, engine::Object* parent);
    // The battle's inventory popup "InventoryPopup" (Main/CloseBtn).
    static engine::Object* BuildInventoryPopup(const BattleUISite& site, engine::Object* parent);
};

}  // namespace quor
