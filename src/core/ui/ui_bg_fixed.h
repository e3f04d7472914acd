#pragma once

#include "core/ui/f_component.h"

namespace quor {

// A background screen that shows and hides the character with its first and second clip.
class UIBGFixed : public FComponent {
public:
    using FComponent::FComponent;

    bool showchar = true;

    // Plays the first clip unless the character is already shown.
    void ShowChar();
    // Plays the second clip when the character is shown.
    void HideChar();
};

}  // namespace quor
