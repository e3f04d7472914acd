/*
 * Finds the owner's bow once and plays its draw at the value the animator holds for the skill
 * motion's speed parameter. Until Find has succeeded, OnMotionEnter does nothing.
 */
#include "skills/bow_draw.h"

#include "battle/chara_animation.h"
#include "battle/dressing/bow.h"
#include "battle/dressing/switch_equipment.h"
#include "engine/animator.h"

namespace quor {

void BowDraw::Find(const SwitchEquipment* equipment) {
    if (bow_.Get() || !equipment) return;
    if (bow* found = bow::FindOn(*equipment)) bow_ = found;
}

bow* BowDraw::Bow() const { return bow_.Get(); }

void BowDraw::OnMotionEnter(const CharaAnimation* animation, AnimState motion) {
    bow* b = bow_.Get();
    if (!b || !CharaAnimation::IsSkillAnim(motion)) return;
    const auto& names = CharaAnimation::AniStateToSpeedParameterDic();
    const auto it = names.find(motion);
    const engine::Animator* animator = animation ? animation->animator() : nullptr;
    // A skill motion with no speed parameter name plays no draw.
    if (it == names.end() || !animator) return;
    b->playBow(animator->GetFloat(it->second));
}

}  // namespace quor
