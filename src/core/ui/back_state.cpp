/*
 * Gives each BackState its enumerator's spelling as text, and hands out the one shared
 * PopupServices object.
 */
#include "core/ui/back_state.h"

#include "core/ui/popup_services.h"

namespace quor {

const char* BackStateName(BackState s) {
    switch (s) {
        case BackState::None:
            return "None";
        case BackState::Title:
            return "Title";
        case BackState::MainLobby:
            return "MainLobby";
        case BackState::Roulette:
            return "Roulette";
        case BackState::CharacterSelect:
            return "CharacterSelect";
        case BackState::ApplicationQuit:
            return "ApplicationQuit";
        case BackState::BackCharacterSelect:
            return "BackCharacterSelect";
        case BackState::InventoryDeletePopup:
            return "InventoryDeletePopup";
        case BackState::GameExit:
            return "GameExit";
        case BackState::FreeMode:
            return "FreeMode";
        case BackState::EnchantItemAll:
            return "EnchantItemAll";
    }
    // Reached only by a value outside the enumerators, such as 10 cast to BackState. Without a
    // default label, compilers can warn when a new enumerator has no case.
    return "?";
}

PopupServices& PopupServices::Get() {
    // Built on the first call, exactly once even if several threads arrive together.
    static PopupServices services;
    return services;
}

}  // namespace quor
