/*
 * Passes a click on to the owning object while enabled.
 */
#include "lobby/ui_button_message.h"

#include "engine/object.h"

namespace quor {

void UIButtonMessage::OnPointerClick() {
    if (IsEnabled()) object().SendMessage(functionName);
}

}  // namespace quor
