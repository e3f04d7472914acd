#pragma once

// What a bow skill (the table-driven projectile, the plasma ball, the ice arrow) keeps of the bow
// it draws: found at the start of a cast among the owner's attached objects, the last one with a
// bow, and kept once found; drawn when a skill motion reaches the skill's motion-enter hook, at the
// animator's speed parameter of that motion.

#include "battle/chara_animation_types.h"
#include "engine/ref.h"

namespace quor {

class bow;
class CharaAnimation;
class SwitchEquipment;

class BowDraw {
public:
    using AnimState = CharaAnimationTypes::AnimState;

    // When no bow is known yet and there is equipment: the last attached object's bow.
    void Find(const SwitchEquipment* equipment);
    // For a skill motion and a known bow: the draw at the motion's speed parameter.
    void OnMotionEnter(const CharaAnimation* animation, AnimState motion);
    bow* Bow() const;

private:
    engine::Ref<bow> bow_;
};

}  // namespace quor
