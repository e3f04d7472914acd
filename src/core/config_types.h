#pragma once

// Enumerations of the configuration asset and of the app manager's scene switching.

namespace quor {

enum class eNationType : int { KOREA = 0, GLOBAL = 1 };
enum class eServerType : int { None = 0, SocketServer = 1, AlphaMOPIServer = 2, LiveMOPIServer = 3 };
enum class eGameType : int { ZyrQira2 = 1, DivazudeDevud = 2 };
enum class eResLoadType : int { Folder = 0, AssetBundle_Local = 1, AssetBundle_Server = 2 };
enum class eBundleTest : int { WindowEditor = 0, AssetBundle = 1 };
enum class eStage : int { None = 0, Stage1 = 1, Stage2 = 2, Stage3 = 3, Stage4 = 4, Stage5 = 5 };
enum class eMemoryPoolLoad : int { None = 0, DelayRelease = 1, Max = 2 };
enum class eFormulaMode : int { None = 0, FormulaData = 1, FormulaString = 2 };
// Level1 is the most important level.
enum class eLogLevel : int { None = 0, Level1 = 1, Level2 = 2, Level3 = 3 };
enum class eSpecialLog : int { None = 0, Test = 1, DamageInfo = 2, AutoPlay = 3, AssetBundle = 4 };
// Which platform SDK bridge the client uses: Auto takes the Android bridge on an Android device
// and the editor substitute elsewhere.
enum class eSdkBridge : int { Auto = 0, Editor = 1, Android = 2 };

enum class SCENETYPE : int { NONE = -1, TITLE = 0, LOBBY = 1, GAME = 2, INVENTORY = 3, TEST = 4 };

enum class LoopMissionPopup : int {
    NONE = 0,
    MISSION_FAILED = 1,
    NOT_ENOUGH_KEY = 2,
    PAUSE_EXIT = 3,
    MISSION_SUCCESS = 4,
    MISSION_SUCCESS_OUT = 5,
};

// The result of a dungeon run, carried in the parameter bag.
enum class eDungeonWin : int { Win = 0, Lose = 1, None = 2 };

}  // namespace quor
