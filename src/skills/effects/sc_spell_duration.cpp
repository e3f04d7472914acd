#include "skills/effects/sc_spell_duration.h"

#include "engine/object.h"
#include "engine/world.h"

namespace quor {

void SC_SpellDuration::OnBegin() {
    // The delayed call is the component's own: it ends with the object.
    Invoke(
        "SpellDuration", [this] { world().Destroy(&object()); }, spellDuration);
}

}  // namespace quor
