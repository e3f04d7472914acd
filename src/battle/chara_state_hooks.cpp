/*
 * Turns the enter and exit callbacks of animator states into motion reports for the character on
 * the same object. Skill states and the entry of the idle state call the animation bridge
 * directly; the other reports go out as named messages that carry the motion. The hooks keep no
 * state beyond their motion and a cached handle to the bridge.
 */
#include "battle/chara_state_hooks.h"

#include "battle/chara_animation.h"
#include "engine/animator.h"
#include "engine/object.h"

namespace quor {

namespace {
CharaAnimation* FindBridge(engine::Ref<CharaAnimation>& cached, engine::Animator& animator) {
    // The search runs again whenever the cached handle no longer resolves, so a hook outlives the
    // bridge it first found. Null means the object has none, and the callers then report nothing.
    if (CharaAnimation* b = cached.Get()) return b;
    cached = animator.object().GetComponent<CharaAnimation>();
    return cached.Get();
}
}  // namespace

CharaAnimation* BridgeStateHook::Bridge(engine::Animator& animator) { return FindBridge(bridge_, animator); }

void BridgeStateHook::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (CharaAnimation* b = Bridge(animator)) b->OnMotionEnter(motion_);
}

void BridgeStateHook::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (CharaAnimation* b = Bridge(animator)) b->OnMotionExit(motion_);
}

void IdleStateHook::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (CharaAnimation* b = FindBridge(bridge_, animator))
        b->OnMotionEnter(CharaAnimationTypes::AnimState::Idle);
}

void IdleStateHook::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // Unlike the entry, the exit goes out as a message, so it isn't limited to the bridge.
    animator.object().SendMessage(CharaAnimation::kMotionExitMessage, CharaAnimationTypes::AnimState::Idle);
}

void NotifyStateHook::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    animator.object().SendMessage(CharaAnimation::kMotionEnterMessage, motion_);
}

void NotifyStateHook::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    animator.object().SendMessage(CharaAnimation::kMotionExitMessage, motion_);
}

void AttackStateHook::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                                   int layer) {
    static const std::int32_t entered = engine::AnimHash("AttackStateEntered");
    // The bool is set before the message goes out, so a receiver that reads the animator already
    // finds it true.
    if (animator.HasParameter(entered)) animator.SetBool(entered, true);
    NotifyStateHook::OnStateEnter(animator, info, layer);
}

void AttackStateHook::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                                  int layer) {
    static const std::int32_t exited = engine::AnimHash("AttackStateExited");
    if (animator.HasParameter(exited)) animator.SetBool(exited, true);
    NotifyStateHook::OnStateExit(animator, info, layer);
}

}  // namespace quor
