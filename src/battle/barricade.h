#pragma once

// A marker on the gate objects of a battle area; no data, no behaviour.

#include "engine/component.h"

namespace quor {

class Barricade : public engine::Cloneable<Barricade> {};

}  // namespace quor
