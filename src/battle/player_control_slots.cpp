/*
 * Hands ZzzCharacter two adders, one for each slot. When called with a set-up component, an adder
 * puts its own component on the same object, copies the settings across and returns it. The
 * lambdas capture nothing: all they need comes from the set-up component passed in.
 */
#include "battle/player_control_slots.h"

#include "battle/select_player.h"
#include "battle/target_cursor.h"
#include "battle/zzz_character.h"
#include "engine/object.h"

namespace quor {

void PlayerControlSlots::Install() {
    ZzzCharacter::SetSlotAdder(ZzzCharacter::Slot::TargetCursor,
                               [](ZzzCharacter& setup) -> engine::Component* {
                                   auto* cursor = setup.object().AddComponent<TargetCursor>();
                                   // A template that is not set is not passed on, so the cursor
                                   // keeps what it had.
                                   if (setup.cursorTemplateObject)
                                       cursor->CursorTemplateObject(setup.cursorTemplateObject);
                                   if (setup.arrowTemplateObject)
                                       cursor->ArrowTemplateObject(setup.arrowTemplateObject);
                                   cursor->duration = setup.cursorDuration;
                                   return cursor;
                               });
    ZzzCharacter::SetSlotAdder(ZzzCharacter::Slot::SelectPlayer,
                               [](ZzzCharacter& setup) -> engine::Component* {
                                   auto* outline = setup.object().AddComponent<SelectPlayer>();
                                   // An empty shader name may be copied: SelectPlayer::OnBegin
                                   // puts its default in place.
                                   outline->shaderNormal = setup.shaderNormal;
                                   outline->shaderOutline = setup.shaderOutline;
                                   const ZzzCharacter::Color& c = setup.m_bSelectColor;
                                   outline->m_bSelectColor = {c.r, c.g, c.b, c.a};
                                   outline->m_selectTime = setup.m_selectTime;
                                   outline->thickness = setup.thickness;
                                   return outline;
                               });
}

}  // namespace quor
