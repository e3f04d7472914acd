#pragma once

#include "engine/component.h"

namespace quor {

// A data-only marker of the screen-building tool: the object is a member of its screen's code.
class FMemberVariable : public engine::Cloneable<FMemberVariable> {
public:
    bool kMembver = true;
};

}  // namespace quor
