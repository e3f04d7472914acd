/*
 * Destroys its object in the first frame in which a live cursor's destination is not exactly equal
 * to the object's position.
 */
#include "battle/target_cursor_fade_out.h"

#include "battle/target_cursor.h"
#include "engine/object.h"
#include "engine/world.h"

namespace quor {

void TargetCursorFadeOut::OnFrame() {
    const TargetCursor* c = cursor.Get();
    if (!c || c->destination == object().Position()) return;
    object().SetActive(false);
    SetEnabled(false);
    world().Destroy(&object());
}

}  // namespace quor
