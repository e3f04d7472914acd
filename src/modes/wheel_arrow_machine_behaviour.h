#pragma once

#include "engine/anim_state_behaviour.h"

namespace engine {
class AnimationSystem;
}

namespace quor {

// The behaviour on the states of the wheel arrow's animator. Entering a tagged state hands the
// motion of that tag to the components of the animator's object (an animation bridge there plays
// its effects); leaving a state tells them it was left, which ends the arrow's current state.
class WheelArrowMachineBehaviour : public engine::StateBehaviour {
public:
    static constexpr const char* kName = "WheelArrowMachineBehaviour";
    static void Register(engine::AnimationSystem& system);

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

}  // namespace quor
