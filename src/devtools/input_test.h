#pragma once

// The console's command box: the console button of the lobby's main panel and of the battle HUD,
// and the Return key, open and close it. While it is open the game's time stands still; closing
// it runs the typed line.

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class InputManager;
class UIManager;

class InputTest : public engine::Component {
public:
    static constexpr const char* kObjectName = "InputTest";
    static constexpr const char* kInputName = "Input";

    bool toggle = false;
    engine::Ref<engine::Object> inputObject;
    engine::Ref<InputManager> inputManager;
    engine::Ref<UIManager> uiManager_;

    // The panels' console buttons send "PushInput" to this object.
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;

    // Opens (time scale 0) or closes (time scale 1, the line run) the box.
    void PushInput();
    void SetToggle(bool show);
};

}  // namespace quor
