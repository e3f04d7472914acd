/*
 * Supplies the engine's name as a string literal with static lifetime.
 */
#include "engine/version.h"

namespace engine {
const char* EngineName() { return "quor-engine"; }
}  // namespace engine
