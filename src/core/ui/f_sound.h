#pragma once

#include "engine/component.h"

namespace quor {

// A data-only marker: a sound key set with the object (-1: none).
class FSound : public engine::Cloneable<FSound> {
public:
    int Key = -1;
};

}  // namespace quor
