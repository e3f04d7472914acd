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

inline constexpr std::array kSeamWaitingList = {
    // --- the generic popups' services ---

    // --- the answer dispatch's screen hooks ---
    WaitingSlot{"DispatchScreenHooks", "updateConsumeItem", 8},
    WaitingSlot{"DispatchScreenHooks", "addReward", 8},
    WaitingSlot{"DispatchScreenHooks", "updateRewardResult", 8},
    WaitingSlot{"DispatchScreenHooks", "addTowerReward", 8},
    WaitingSlot{"DispatchScreenHooks", "updateTowerRewardResult", 8},
    WaitingSlot{"DispatchScreenHooks", "showTowerFailedResult", 8},

    // --- the battle flow's screens ---
    // The result popups; the HUD's main panel and its consumable buttons.
    WaitingSlot{"BattleScreens::Hooks", "isOpen", 8},
    WaitingSlot{"BattleScreens::Hooks", "gameUIUpdate", 8},
    WaitingSlot{"BattleScreens::Hooks", "consumeCount", 8},
    WaitingSlot{"BattleScreens::Hooks", "playMainPanelClip", 8},
    WaitingSlot{"AICtrl::BattleLink", "pressConsumable", 8},
};

}  // namespace apptest
