#pragma once

// The combat numbers of one character: HP and MP with their caps, power, level, damage, defence,
// the hit and block ratings and the bonus rates, and the flags the action state keeps.
// HP and MP are capped at their maximum only; they may go below 0.

#include <cstdint>
#include <string>

#include "engine/component.h"

namespace quor {

class CharacterStatus : public engine::Cloneable<CharacterStatus> {
public:
    enum class ItemKind : int { Attack = 0, Heal = 1 };

    std::int32_t HP() const { return Hp_; }
    // HP = min(value, MaxHP).
    void HP(std::int32_t value) { Hp_ = value < MaxHP ? value : MaxHP; }
    std::int32_t MAX_HP() const { return MaxHP; }
    // HP = MaxHP = value.
    void MAX_HP(std::int32_t value) { Hp_ = MaxHP = value; }
    std::int32_t MP() const { return Mp_; }
    void MP(std::int32_t value) { Mp_ = value < MaxMP ? value : MaxMP; }
    std::int32_t MAX_MP() const { return MaxMP; }
    void MAX_MP(std::int32_t value) { Mp_ = MaxMP = value; }
    // Whole percentages, truncated; 0 when the maximum is below 1.
    std::int32_t HPRate() const;
    std::int32_t MPRate() const;
    // The drop pick-up: Heal restores half the maximum HP (integer halving), capped; Attack nothing.
    void GetItem(ItemKind kind);

    void OnCreate() override;
    // HP back to MaxHP each time the character is activated.
    void OnActivated() override;

    std::int32_t Hp_ = 100;
    std::int32_t MaxHP = 100;
    std::int32_t Mp_ = 100;
    std::int32_t MaxMP = 100;
    std::int32_t Power = 10;
    std::int32_t nLevel = 0;
    std::int32_t nDamageMin = 0;
    std::int32_t nDamageMax = 0;
    std::int32_t nDefense = 0;
    std::int32_t nAttackRating = 0;
    std::int32_t nSuccessfulBlocking = 0;
    std::int32_t SuperiorDamageRate = 0;
    std::int32_t CriticalDamageRate = 0;
    std::int32_t DoubleDamageRate = 0;
    std::int32_t IgnoreDefenseDamageRate = 0;
    std::int32_t SuperiorDamage = 0;
    std::int32_t CriticalDamage = 0;
    std::string characterName = "Player";
    bool attacking = false;
    bool died = false;
    std::string attackKind = "Normal";
};

}  // namespace quor
