#pragma once

// The enumerations and small records of the battle-area flow, shared by the manager, its areas,
// waves, slots and missions.

#include <cstdint>

namespace quor {

struct BattleAreaTypes {
    enum class eMISSIONTYPE : int {
        NONE = 0,
        DROPITEM = 1,
        KILLMONSTER = 2,
        MONSTERCOUNT = 3,
        KILLBOSSMONSTER = 4,
        TIMELIMIT = 5,
        MAX_MISSION = 6
    };
    enum class BATTLE_STATE : int { BATTLE_STATE_END = 0, BATTLE_STATE_START = 1 };
    enum class FIXED_POS : int {
        LEFT_TOP = 0,
        CENTER_TOP = 1,
        RIGHT_TOP = 2,
        LEFT_CENTER = 3,
        CENTER = 4,
        RIGHT_CENTER = 5,
        LEFT_BOTTOM = 6,
        CENTER_BOTTOM = 7,
        RIGHT_BOTTOM = 8,
        MAX_FIXED_POS = 8
    };
    enum class eSpawnObjectType : int { Normal = 0, Boss = 1, Hero = 2, Max = 3 };

    // A tower position: x is the world x, y the world z.
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };
};

}  // namespace quor
