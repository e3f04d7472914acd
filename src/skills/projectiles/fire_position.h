#pragma once

// Marks the fire point of a projectile template; nothing reads it.

#include "engine/component.h"

namespace quor {

class FirePosition : public engine::Cloneable<FirePosition> {};

}  // namespace quor
