#pragma once

// The seam slots that the composition root leaves empty on purpose, each with the subsystem whose
// implementation it waits for (4 battle core, 5 skills, 6 title and platform, 7 lobby and item
// screens, 8 battle HUD and game-mode screens, 9 developer tools). When a subsystem fills a slot
// (in app/composition_root.cpp or in its own registration), its line here goes: the seam test
// fails on a slot that is filled but still listed, and on an empty slot that is not listed.

#include <array>
#include <string_view>

namespace apptest {

struct WaitingSlot {
    std::string_view seam;
    std::string_view slot;
    int subsystem;
};

// Every slot is filled: the list is empty (a slot that waits again is listed here, with the size
// of the array raised).
inline constexpr std::array<WaitingSlot, 0> kSeamWaitingList{};

}  // namespace apptest
