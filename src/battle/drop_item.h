#pragma once

// A dropped pick-up: it pops up and scatters when it appears, and the player's character that
// touches it takes it (a heal restores half the maximum HP).

#include "battle/character_status.h"
#include "engine/component.h"

namespace quor {

class DropItem : public engine::Cloneable<DropItem> {
public:
    using ItemKind = CharacterStatus::ItemKind;

    ItemKind kind = ItemKind::Attack;

    void OnBegin() override;
    void OnContactEnter(const engine::Contact& contact) override;
};

}  // namespace quor
