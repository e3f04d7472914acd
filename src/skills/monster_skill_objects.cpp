/*
 * Holds two stateless helpers for skills: one passes the cast's data to an object's hit area, the
 * other picks a sound kind from the caster's tag.
 */
#include "skills/monster_skill_objects.h"

#include <algorithm>

#include "core/object_pool.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "core/sound_go_manager.h"
#include "engine/object.h"
#include "engine/world.h"
#include "skills/passive_object_attack_area.h"

namespace quor::monster_skill {

void ArmHitArea(engine::Object& obj, engine::Object* caster, std::int32_t skillIndex, float startSkillTime,
                const AttackArea::AttackInfo& info) {
    auto* area = obj.GetComponent<PassiveObjectAttackArea>();
    // An object without a hit area is left as it is, so callers need not check first.
    if (!area) return;
    area->Arm(caster, skillIndex, startSkillTime, info);
}

int AttackSoundKind(const engine::Object* by) {
    // No caster counts as not being the player.
    return static_cast<int>(by && by->CompareTag("Player") ? SoundGOManager::AUDIOTYPE::SFX_PLAYER_ATTACK
                                                           : SoundGOManager::AUDIOTYPE::SFX_OTHER_ATTACK);
}

}  // namespace quor::monster_skill
