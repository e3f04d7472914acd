#pragma once

#include <string>

#include "engine/component.h"

namespace quor {

// A tester's input field beside the roulette wheel: the typed slot number becomes the wheel's
// target; the arrow's key A then spins onto it.
class UIInputSlotNumber : public engine::Component {
public:
    // Text that is not a whole number changes nothing.
    void GetInput(const std::string& inIntText);
};

}  // namespace quor
