/*
 * Turns the animator's state changes into messages for the components on the same object, where
 * WheelArrow listens for them.
 */
#include "modes/wheel_arrow_machine_behaviour.h"

#include <memory>

#include "battle/chara_animation.h"
#include "engine/animation_system.h"
#include "engine/animator.h"
#include "engine/animator_state_info.h"
#include "engine/object.h"
#include "skills/character_effect_show.h"

namespace quor {

void WheelArrowMachineBehaviour::Register(engine::AnimationSystem& system) {
    system.RegisterBehaviour(kName, [] { return std::make_shared<WheelArrowMachineBehaviour>(); });
}

// Goes from tag hash to tag text, then searches the motions for that text; the first match is
// sent. An unknown tag, or one without a motion, sends nothing.
void WheelArrowMachineBehaviour::OnStateEnter(engine::Animator& animator,
                                              const engine::AnimatorStateInfo& info, int) {
    const auto& tags = CharaAnimation::hashToTagConvertDic();
    const auto tag = tags.find(info.tag_hash);
    if (tag == tags.end()) return;
    for (const auto& [motion, text] : CharacterEffectShow::aniStateToNormalTag())
        if (text == tag->second) {
            animator.object().SendMessage(CharaAnimation::kMotionEnterMessage, motion);
            return;
        }
}

// Sent without a motion and for untagged states too, so the receiver must rely on its own current
// state.
void WheelArrowMachineBehaviour::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&,
                                             int) {
    animator.object().SendMessage(CharaAnimation::kMotionExitMessage);
}

}  // namespace quor
