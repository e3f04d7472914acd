#pragma once

#include <functional>

namespace quor {

class FComponent;

// What the item screens ask of the lobby scene's character stage (LobbyCharRT) and main panel
// (UILobbyMainPanel). The lobby screens fill the entries when they are built; an empty entry
// makes its step do nothing, as a missing screen does.
struct LobbyStageSeam {
    // LobbyCharRT.SetDefaultEquipment: the model back to its default parts.
    std::function<void()> setDefaultEquipment;
    // LobbyCharRT.SetEquipment: the model dressed from the current character.
    std::function<void()> setEquipment;
    // UILobbyMainPanel.RefreshRecommendedLable on the lobby's "LobbyMainPanel".
    std::function<void(FComponent* mainPanel)> refreshRecommendedLable;

    static LobbyStageSeam& Get();

    // SetDefaultEquipment, then SetEquipment.
    static void Redress();
    static void Dress();
};

}  // namespace quor
