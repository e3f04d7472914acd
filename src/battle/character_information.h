#pragma once

// A character's team tags and the names of its hit and attack layers, read from the character's
// tag when it starts: "Enemy" fights "Player"; every other tag fights "Enemy".

#include <cstdint>
#include <string>

#include "engine/component.h"

namespace quor {

class CharacterInformation : public engine::Cloneable<CharacterInformation> {
public:
    void OnBegin() override;
    // Sets the names from the object's tag now (OnBegin does the same).
    void ReadTeam();

    const std::string& OurTeamName() const { return ourTeamName_; }
    const std::string& EnemyTeamName() const { return enemyTeamName_; }
    // The two team tags' interned numbers (engine::TagId), 0 until the team is read.
    std::uint32_t OurTeamTag() const { return ourTeamTag_; }
    std::uint32_t EnemyTeamTag() const { return enemyTeamTag_; }
    // The bits of the enemy hit layer and of the any-way hit layer, by the world's layer names.
    std::uint32_t HitLayer() const;

    std::string ourTeamName_;
    std::string enemyTeamName_;
    std::string ourHitLayer_;
    std::string enemyHitLayer_;
    std::string enemyAttackLayer_;
    std::string ourAttackLayer_;
    std::string anywayHitLayer_ = "AnywayHit";

private:
    std::uint32_t ourTeamTag_ = 0;
    std::uint32_t enemyTeamTag_ = 0;
};

}  // namespace quor
