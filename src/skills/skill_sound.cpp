/*
 * Starts a skill's launch sound and finds the layer for a caster's attacks. The two-argument call
 * forwards to the three-argument one, which separates the object the sound plays at from the
 * caster whose tag picks the audio kind.
 */
#include "skills/skill_sound.h"

#include <algorithm>

#include "battle/character_information.h"
#include "core/sound_go_manager.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"

namespace quor {

void PlaySkillSound(const std::string& sfx, engine::Object* caster) { PlaySkillSound(sfx, caster, caster); }

void PlaySkillSound(const std::string& sfx, engine::Object* at, const engine::Object* caster) {
    if (sfx.empty() || !at || !caster) return;
    // If no manager is returned, the skill simply goes on without sound.
    if (SoundGOManager* sound = SoundGOManager::InstanceIfExists())
        sound->PlayAudioClip3D(sfx, at,
                               caster->CompareTag("Player") ? SoundGOManager::AUDIOTYPE::SFX_PLAYER_ATTACK
                                                            : SoundGOManager::AUDIOTYPE::SFX_OTHER_ATTACK,
                               false);
}

int CasterAttackLayer(const engine::Object* caster) {
    if (!caster) return 0;
    const auto* info = caster->GetComponent<CharacterInformation>();
    auto* physics = caster->world().GetSystem<engine::physics::PhysicsWorld>();
    if (!info || !physics) return 0;
    // The clamp keeps a negative lookup result from reaching callers as a layer index: -1 becomes
    // 0, while 8 stays 8.
    return std::max(0, physics->layers().FromName(info->ourAttackLayer_));
}

}  // namespace quor
