/*
 * Holds the one shared set of lobby screen hooks.
 */
#include "lobby/lobby_screen_hooks.h"

namespace quor {

LobbyScreenHooks& LobbyScreenHooks::Get() {
    static LobbyScreenHooks hooks;
    return hooks;
}

}  // namespace quor
