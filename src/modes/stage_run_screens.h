#pragma once

namespace quor {

// The screens around one stage or tower run joined to the rest of the client: the stage list and
// the explore panel built into the lobby scene, the result popups built into the battle scenes,
// and the calls that the answer handlers, the generic popups and the battle flow make into them.
struct StageRunScreens {
    static void Install();
};

}  // namespace quor
