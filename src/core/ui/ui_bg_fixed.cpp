/*
 * Plays the character's show or hide clip, with showchar filtering out repeated requests.
 */
#include "core/ui/ui_bg_fixed.h"

namespace quor {

void UIBGFixed::ShowChar() {
    if (showchar) return;
    PlayAnimtion(0);
    showchar = true;
}

void UIBGFixed::HideChar() {
    if (!showchar) return;
    PlayAnimtion(1);
    showchar = false;
}

}  // namespace quor
