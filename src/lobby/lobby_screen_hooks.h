#pragma once

#include <functional>

namespace quor {

class FComponent;

// What the lobby screens ask of screens built elsewhere: the lobby character stage (LobbyCharRT)
// and the account screens' confirmation popup (UIConfirmPopup). Their builders fill the entries;
// an empty entry makes its step do nothing, as a missing screen does.
struct LobbyScreenHooks {
    // LobbyCharRT: play its recorded clip (0 open, 1 close) and switch its camera.
    std::function<void(int clip)> playStageClip;
    std::function<void(bool on)> enableStageCamera;
    // "ConfirmPopup" before it shows the push consent: (popup, isMobileServiceTermCheck_,
    // isDayAgreeTermCheck_, isNightAgreeTermCheck_, popupState_).
    std::function<void(FComponent* confirmPopup, bool mobileTerm, bool day, bool night, int state)>
        setConfirmPushState;

    static LobbyScreenHooks& Get();
};

}  // namespace quor
