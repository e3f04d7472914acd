/*
 * Gives skills the clock reading for their delays, falling back to 0 without a world.
 */
#include "skills/pending_list.h"

#include "core/game_world.h"
#include "engine/world.h"

namespace quor::pending_list {

float Now() {
    const engine::World* w = GameWorld::Get();
    return w ? w->clock().GameTimeSeconds() : 0.0f;
}

}  // namespace quor::pending_list
