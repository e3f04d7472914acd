#pragma once

// Reads the typed line of the console's box and hands it to the console's commands.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class InputField;
}

namespace quor {

class CommandTest;
class InputTest;

class UIManager : public engine::Component {
public:
    // The object carrying the input field, and that field.
    engine::Ref<engine::Object> inputBox;
    engine::Ref<engine::ui::InputField> uiInput;
    std::string text;
    engine::Ref<CommandTest> commandTest_;
    engine::Ref<InputTest> inputTest_;

    void OnBegin() override;
    // Runs the typed line: echoed to the engine's and the debug log, split, run; the box hidden
    // and emptied.
    void getMessage();
};

}  // namespace quor
