#pragma once

namespace quor {

// What the game-mode screens give the rest of the client: the answer dispatch's calls into the
// tower ranking popup, and the raid's result screen for the battle flow.
struct ModeScreens {
    // Fills the dispatch's ranking hooks.
    static void InstallDispatchHooks();
};

}  // namespace quor
