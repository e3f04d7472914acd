/*
 * Holds one unowned world pointer, null until Set is called.
 */
#include "core/game_world.h"

namespace quor {

namespace {
engine::World* g_world = nullptr;
}

engine::World* GameWorld::Get() { return g_world; }
void GameWorld::Set(engine::World* world) { g_world = world; }

}  // namespace quor
