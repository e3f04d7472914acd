#pragma once

#include <string>

namespace engine {
class World;
}

namespace quor {

// A digest of the battle as it stands: every active character's name, position, HP and action
// state (in hierarchy order), each battle-area manager's kills and battle state, and the random
// generator's state. Two battles that differ anywhere in these differ in it; the same seed and
// input give the same digest at the same frame.
std::string BattleDigest(const engine::World& world);

}  // namespace quor
