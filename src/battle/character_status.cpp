/*
 * Turns HP and MP into whole percentages and sets HP on a heal, at a capped sum, and on
 * activation, at the maximum.
 */
#include "battle/character_status.h"

namespace quor {

namespace {
std::int32_t Rate(std::int32_t value, std::int32_t max) {
    if (max < 1) return 0;
    // Doubles keep the product from overflowing 32 bits; 33 of 200 gives 16.5, cut to 16.
    return static_cast<std::int32_t>(static_cast<double>(value) * 100.0 / static_cast<double>(max));
}
}  // namespace

std::int32_t CharacterStatus::HPRate() const { return Rate(Hp_, MaxHP); }
std::int32_t CharacterStatus::MPRate() const { return Rate(Mp_, MaxMP); }

void CharacterStatus::GetItem(ItemKind kind) {
    if (kind != ItemKind::Heal) return;
    // Summed in 64 bits: with HP 20 of 101, 20 + 50 = 70.
    const std::int64_t healed = static_cast<std::int64_t>(Hp_) + MaxHP / 2;
    Hp_ = healed < MaxHP ? static_cast<std::int32_t>(healed) : MaxHP;
}

void CharacterStatus::OnCreate() {
    SuperiorDamageRate = CriticalDamageRate = DoubleDamageRate = IgnoreDefenseDamageRate = 0;
    SuperiorDamage = CriticalDamage = 0;
}

void CharacterStatus::OnActivated() { Hp_ = MaxHP; }

}  // namespace quor
