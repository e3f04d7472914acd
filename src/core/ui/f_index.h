#pragma once

#include "engine/component.h"

namespace quor {

// A data-only marker: an index set with the object.
class FIndex : public engine::Cloneable<FIndex> {
public:
    int kIndex = 0;
};

}  // namespace quor
