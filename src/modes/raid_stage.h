#pragma once

namespace quor {

class FList;
class FManager;

// The raid screens' shared steps.
//
// Entering the raid scene: the loading popup on the scene's screen manager, the raid flag, without
// the game server (offline or in free mode) the monster strength of row 3, and the scene
// "Raid_Stage" (at least 3.5 s).
struct RaidStage {
    static constexpr const char* kScene = "Raid_Stage";
    static void Enter(FManager* manager);
    // A raid list: one row per account slot; the rows keep what the scene gives them.
    static void BindAccountList(FList* list);
    static int AccountSlotCount();
};

}  // namespace quor
