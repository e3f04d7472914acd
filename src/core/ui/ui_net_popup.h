#pragma once

#include "core/ui/f_component.h"

namespace quor {

// The lobby's network popup, closed by a tap on its background.
class UINetPopup : public FComponent {
public:
    UINetPopup() : FComponent(TYPE::Popup) {}
    // Hides "InformationPopup", clicks, hides "ExplorePanel" and shows "LobbyMainPanel" once the
    // explore panel's close clip has run.
    void OnClickBG();
};

}  // namespace quor
