#pragma once

#include <cstdint>
#include <optional>

#include "core/ui/back_state.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace quor {

class Config;
class FManager;
class UIInformationPopup;

// What the account screens share: the lobby's screen manager, the configuration, the selection
// in the parameter bag and the information popup; and the wiring of these screens into the
// answer dispatch and into a lobby scene.
class AccountScreens {
public:
    // The names of the screens made by AccountScreenTemplates, in the order they are built.
    static constexpr const char* kScreenNames[] = {
        "AccountListPopup", "AccountSignupPopup", "TermPopup",           "TermViewPopup",
        "ConfirmPopup",     "ServerListPopup",    "AccountCharListPopup"};

    // Fills the answer dispatch's entry for these screens (the account list's deselection).
    static void InstallDispatchHooks();
    // Builds every account screen below the lobby's screen manager object (before its first
    // frame, so that it registers them), with the generic popups as its templates.
    static void AddToLobby(engine::Object& lobbyManager);
    // Opens "AccountListPopup" (the first screen of the lobby after the title).
    static void OpenAccountList();

    // --- shared helpers ---
    static FManager* Lobby();
    static Config* Cfg();
    // The server connection is on.
    static bool Online();
    static void PlayClickSound();
    // The selected slot (Select_AccountSlot); nullopt when the key is absent.
    static std::optional<int32_t> Selected();
    static void Select(int32_t slot);
    static void RefreshAccountList();
    static void ShowScreen(const char* name, float wait = 0.0f);
    static void HideScreen(const char* name);
    // "InformationPopup" of the lobby with the text and its OK action, both set on every call.
    static UIInformationPopup* ShowInformation(int32_t textId, BackState back);
};

}  // namespace quor
