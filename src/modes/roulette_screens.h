#pragma once

namespace quor {

// What the roulette screens give the rest of the client: the generic popups' roulette actions
// (the prompt's OK) and the answer dispatch's calls into the roulette screen.
struct RouletteScreens {
    // Fills those slots of PopupServices and DispatchScreenHooks.
    static void Install();
};

}  // namespace quor
