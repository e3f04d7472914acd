/*
 * Takes the typed line from the field to the commands when InputTest closes the box, echoing the
 * whole line and then each token on the way. A reference that isn't set skips just its own step,
 * so the command still runs without the log window.
 */
#include "devtools/ui_manager.h"

#include "core/character_status_gui.h"
#include "devtools/command_test.h"
#include "devtools/input_test.h"
#include "engine/engine_log.h"
#include "engine/object.h"
#include "engine/ui/input_field.h"
#include "engine/world.h"

namespace quor {

void UIManager::OnBegin() {
    commandTest_ = world().FindComponent<CommandTest>();
    inputTest_ = world().FindComponent<InputTest>();
}

void UIManager::getMessage() {
    engine::ui::InputField* field = uiInput.Get();
    // A field set in uiInput goes before the search in inputBox; with neither, an empty line takes
    // the same path.
    if (!field)
        if (engine::Object* box = inputBox.Get())
            field = box->GetComponentInChildren<engine::ui::InputField>(true);
    text = field ? field->Value() : std::string();
    engine::EngineLog::Write(engine::EngineLog::Type::Log, text, text);
    CharacterStatusGui* gui = CharacterStatusGui::Instance();
    if (gui) gui->pushLog(text, eLogLevel::Level2);
    const auto tokens = CommandTest::commandParser(text, " ");
    if (!tokens.empty() && gui)
        for (const auto& t : tokens) gui->pushLog(t, eLogLevel::Level2);
    if (CommandTest* commands = commandTest_.Get()) commands->procCommand(tokens);
    if (InputTest* input = inputTest_.Get()) input->SetToggle(false);
    if (field) field->SetValue("");
}

}  // namespace quor
