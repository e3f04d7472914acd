#pragma once

// The lobby screens of the stage game type that this folder builds into the lobby scene, below
// "UI Root/LobbyUIManager/CC":
//   StageLevelSelectPopup/Main/{Title, List (rows "Row"), SelectBtn, CloseBtn}; a row holds
//       StageIndex, Sel, BG, Lock, Recommended, Equip, Coin1, Coin2 and the jewel list Jewels
//       (cells named by index), each cell Icon, Grade/1..5, Name and Num
//   ExplorePanel/Main/{BackBtn, OptionBtn, InvenBtn, StartBtn}
namespace quor {

struct StageSelectScreens {
    // The jewel cells a row shows at once; more scroll.
    static constexpr int kJewelsInView = 4;
    // Adds both screens to the lobby scene's builders.
    static void AddToLobby();
};

}  // namespace quor
