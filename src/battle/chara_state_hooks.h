#pragma once

// The six hooks that sit on states of a character's animator and report the motion entered and
// left. The skill and idle hooks call the character's animation bridge directly (every skill state
// is reported as NormalSkill); the others send the enter and exit notifications, carrying the
// motion, to every component of the animator's object. The attack hook also sets the animator's
// bools AttackStateEntered and AttackStateExited when the controller has them.

#include "battle/chara_animation_types.h"
#include "engine/anim_state_behaviour.h"
#include "engine/ref.h"

namespace quor {

class CharaAnimation;

// Reports to the bridge found on first use on the animator's object.
class BridgeStateHook : public engine::StateBehaviour {
public:
    explicit BridgeStateHook(CharaAnimationTypes::AnimState motion) : motion_(motion) {}
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;

private:
    CharaAnimation* Bridge(engine::Animator& animator);
    CharaAnimationTypes::AnimState motion_;
    engine::Ref<CharaAnimation> bridge_;
};

class SkillStateHook : public BridgeStateHook {
public:
    SkillStateHook() : BridgeStateHook(CharaAnimationTypes::AnimState::NormalSkill) {}
};

class IdleStateHook : public engine::StateBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;

private:
    engine::Ref<CharaAnimation> bridge_;
};

// Sends the notifications as messages.
class NotifyStateHook : public engine::StateBehaviour {
public:
    explicit NotifyStateHook(CharaAnimationTypes::AnimState motion) : motion_(motion) {}
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;

protected:
    CharaAnimationTypes::AnimState motion_;
};

class AttackStateHook : public NotifyStateHook {
public:
    AttackStateHook() : NotifyStateHook(CharaAnimationTypes::AnimState::Attack1) {}
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

class HitStateHook : public NotifyStateHook {
public:
    HitStateHook() : NotifyStateHook(CharaAnimationTypes::AnimState::Hit) {}
};

class MoveStateHook : public NotifyStateHook {
public:
    MoveStateHook() : NotifyStateHook(CharaAnimationTypes::AnimState::Move) {}
};

class DownStateHook : public NotifyStateHook {
public:
    DownStateHook() : NotifyStateHook(CharaAnimationTypes::AnimState::Down) {}
};

}  // namespace quor
