#pragma once

// Fills the character assembly's slots of the player control: every assembled character gets its
// target cursor (the marker and arrow templates and their lifetime from its set-up component) and
// its outline (shaders, colour, time and width from the same). The composition root installs
// them; tests that want them install them too (the process state reset empties the slots).

namespace quor {

class PlayerControlSlots {
public:
    static void Install();
};

}  // namespace quor
