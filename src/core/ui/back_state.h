#pragma once

namespace quor {

// What the OK button of a generic popup does.
enum class BackState : int {
    None = -1,
    Title = 0,
    MainLobby = 1,
    Roulette = 2,
    CharacterSelect = 3,
    ApplicationQuit = 4,
    BackCharacterSelect = 5,
    InventoryDeletePopup = 6,
    GameExit = 7,
    FreeMode = 8,
    EnchantItemAll = 9,
};

const char* BackStateName(BackState s);

}  // namespace quor
