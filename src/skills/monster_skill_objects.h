#pragma once

// The steps the monster skills share on the objects they take from the pool (PopPooled,
// pooled_object.h): arming its hit area with the caster and the cast. The caster's attack layer is
// CasterAttackLayer (skill_sound.h).

#include <cstdint>

#include "battle/attack_area.h"

namespace engine {
class Object;
}

namespace quor {

namespace monster_skill {

// Arms the object's hit area, when it has one: its owner, the cast's skill index and start time,
// and a copy of the hit record (with the hit area's bonus-hit roll).
void ArmHitArea(engine::Object& obj, engine::Object* caster, std::int32_t skillIndex, float startSkillTime,
                const AttackArea::AttackInfo& info);

// The sound kind of a skill's sounds: the player's attack kind for a "Player", else the others'.
int AttackSoundKind(const engine::Object* by);

}  // namespace monster_skill

}  // namespace quor
