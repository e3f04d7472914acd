#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/ui/f_manager.h"

namespace quor {

// The lobby scene's screen manager: every lobby screen and popup is a child of it, opened, closed
// and found by name. When the lobby begins it starts the platform SDK once per run; when the lobby
// is prepared (after a scene switch, or at its beginning when it is the run's first scene) it
// chooses the first screen and starts the lobby music.
// Reached through its static Instance (or by name), which is none outside its scene.
class LobbyUIManager : public FManagerOf<LobbyUIManager> {
public:
    static constexpr std::string_view kManagerName = ScreenManagers::kLobby;

    using FManager::ShowUI;

    void OnPrepare() override;
    void OnBegin() override;
    FComponent* HideUI(const std::string& name) override;
    // Opens with the open animation; "LobbyMainPanel" also schedules InvokeShowChar after the wait.
    FComponent* ShowUI(const std::string& name, float waitTime) override;

    // The platform SDK configuration of the edition and the server mode.
    static nlohmann::ordered_json clientConfig();

    void InvokeShowChar() {}
    void ShowChar(bool) {}

private:
    void EnsureRegistered();
    static void StartPlatformSdk();

    bool registered_ = false;
};

}  // namespace quor
