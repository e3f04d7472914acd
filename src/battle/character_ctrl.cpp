#include "battle/character_ctrl.h"

#include <any>

namespace quor {

CharacterCtrl::CharacterCtrl() {
    OnMessage("EndOfHit", [](engine::Component& self, const engine::MessageArg& arg) {
        if (const auto* s = std::any_cast<CharacterActionStateTypes::State>(&arg))
            static_cast<CharacterCtrl&>(self).EndOfHit(*s);
    });
}

}  // namespace quor
