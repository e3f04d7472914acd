/*
 * Hands a typed slot number to the GWheel found in the world, and does nothing when there is no
 * wheel.
 */
#include "modes/ui_input_slot_number.h"

#include "engine/number_parse.h"
#include "engine/world.h"
#include "modes/g_wheel.h"

namespace quor {

void UIInputSlotNumber::GetInput(const std::string& inIntText) {
    GWheel* wheel = world().FindComponent<GWheel>();
    if (!wheel) return;
    const auto slot = engine::TryParseInt(inIntText);
    if (!slot) return;
    wheel->TargetNumber(*slot);
}

}  // namespace quor
