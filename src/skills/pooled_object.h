#pragma once

// Taking one object out of the object pool for a skill: the launched objects, strikes and effects
// of every skill come this way.

#include <cstdint>

#include "core/object_pool_mgr.h"

namespace engine {
class Object;
}

namespace quor {

// One object of the pool's `type` category under `index`; none, after the debug line " objs null"
// at level 2, when the pool gives none (or there is no pool).
engine::Object* PopPooled(eUnitType type, std::int32_t index);

}  // namespace quor
