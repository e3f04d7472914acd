/*
 * Counts a mine's fuse down by frame time and, at its end, swaps the mine for a pooled blast. The
 * creation flag splits the ending in two: until a blast exists, the frame returns before the mine
 * is released.
 */
#include "skills/dombmine.h"

#include "core/sound_go_manager.h"
#include "engine/object.h"
#include "engine/world.h"
#include "skills/monster_skill_objects.h"
#include "skills/passive_object_attack_area.h"
#include "skills/pooled_object.h"

namespace quor {

void Dombmine::OnFrame() {
    triggerTime_ -= world().clock().DeltaSeconds();
    if (triggerTime_ > 0.0f || !triggerObject_) return;
    if (!isCreateExp) {
        engine::Object* blast = PopPooled(eUnitType::PassiveObject, PassiveObjectIndex);
        if (!blast) return;  // again next frame
        blast->SetLocalPosition(glm::vec3(0.0f));
        blast->SetPosition(object().Position());
        monster_skill::ArmHitArea(*blast, passiveObjectParent_.Get(), skillIndex_, startSkillTime_,
                                  attackinfo_);
        if (SoundGOManager* sound = SoundGOManager::InstanceIfExists())
            sound->PlayAudioClip(
                kBlastSound,
                static_cast<SoundGOManager::AUDIOTYPE>(monster_skill::AttackSoundKind(&object())), false);
        blast->SetLayer(object().layer());
        PassiveObjectAttackArea::Release(blast, kBlastLife);
        // Keeps a further frame from popping a second blast before the mine's release takes hold.
        // OnActivated clears it for the next pooled life, but leaves triggerTime_ alone.
        isCreateExp = true;
    }
    PassiveObjectAttackArea::Release(&object(), 0.0f);
}

}  // namespace quor
