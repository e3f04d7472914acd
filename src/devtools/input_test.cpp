/*
 * Flips one flag per call of PushInput and makes the time scale, the box's active state and the
 * field's selection follow it. OnBegin must have run first, as it finds the box and the UIManager
 * on the same object. On closing, the clock is set going again before the UIManager runs the line,
 * so commands start with the time scale at 1.
 */
#include "devtools/input_test.h"

#include "battle/input_manager.h"
#include "devtools/ui_manager.h"
#include "engine/clock.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/ui/input_field.h"
#include "engine/world.h"

namespace quor {

namespace {

// Depth first, the node itself first, then each child in order; inactive ones included.
engine::Object* FindChildByName(engine::Object* node, std::string_view name) {
    if (!node) return nullptr;
    if (node->name() == name) return node;
    for (engine::Object* c : node->Children())
        if (engine::Object* found = FindChildByName(c, name)) return found;
    return nullptr;
}

}  // namespace

void InputTest::OnCreate() { OnMessage("PushInput", &InputTest::PushInput); }

void InputTest::OnBegin() {
    toggle = false;
    inputManager = world().FindComponent<InputManager>();
    uiManager_ = object().GetComponent<UIManager>();
    inputObject = FindChildByName(&object(), kInputName);
    if (engine::Object* input = inputObject.Get()) input->SetActive(false);
}

void InputTest::OnFrame() {
    const engine::Input* in = world().GetSystem<engine::Input>();
    if (in && in->GetKeyUp("return")) PushInput();
}

void InputTest::PushInput() {
    toggle = !toggle;
    if (toggle) {
        world().clock().SetTimeScale(0.0f);
    } else {
        world().clock().SetTimeScale(1.0f);
        // Runs while the box is still active; getMessage() itself calls back into SetToggle(false)
        // when the line is done.
        if (UIManager* ui = uiManager_.Get()) ui->getMessage();
    }
    if (engine::Object* input = inputObject.Get()) {
        input->SetActive(toggle);
        // The field takes the focus while the box is open.
        for (auto* field : input->GetComponentsInChildren<engine::ui::InputField>(true))
            field->SetSelected(toggle);
    }
}

// Changes only the box's active state. The flag and the time scale stay as they are, so the call
// from within PushInput doesn't toggle a second time.
void InputTest::SetToggle(bool show) {
    if (engine::Object* input = inputObject.Get()) input->SetActive(show);
}

}  // namespace quor
