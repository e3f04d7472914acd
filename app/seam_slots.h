#pragma once

#include <string>
#include <vector>

namespace quor {

// One slot of a seam: the process-wide tables of calls through which the application core and
// the connection reach subsystems that plug in later.
struct SeamSlot {
    std::string seam;  // "AppMgr::Hooks", "PopupServices", "DispatchScreenHooks", "GameInfo"
    std::string slot;  // the member's name
    bool filled = false;
};

// Every slot of every seam, in declaration order, with whether it is filled now.
std::vector<SeamSlot> ListSeamSlots();

}  // namespace quor
