#pragma once

// The launch sound of a skill: a 3D sound at the caster (or at what it launched), of kind
// SFX_PLAYER_ATTACK for a caster tagged "Player", else SFX_OTHER_ATTACK, not looping. Nothing for an
// empty name or no caster.

#include <string>

namespace engine {
class Object;
}

namespace quor {

void PlaySkillSound(const std::string& sfx, engine::Object* caster);
void PlaySkillSound(const std::string& sfx, engine::Object* at, const engine::Object* caster);

// The layer named by the caster's attack-layer name (CharacterInformation), 0 without one.
int CasterAttackLayer(const engine::Object* caster);

}  // namespace quor
