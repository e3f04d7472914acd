#pragma once

namespace engine {

class Animator;
struct AnimatorStateInfo;

// A behaviour on a state of an animator controller (named in the controller's state, made per
// animator through AnimationSystem::RegisterBehaviour). Enter runs when the layer switches to the
// state, update at each animation step it is in it, exit when the layer leaves it: on a switch the
// old state's exit comes first, then the new state's enter, both at the step the transition
// starts. The hooks may set parameters (a later transition of the same step sees them) and call
// Play (applied at the next step).
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    // This one does nothing but note that the class has no update of its own: the animator then
    // leaves the behaviour out of its updates (and builds no state info for it). An override that
    // calls it thus gets no more updates.
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) { updates_ = false; }
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}

    // False once the update above ran: the class has none of its own.
    bool HasStateUpdate() const { return updates_; }

private:
    bool updates_ = true;
};

}  // namespace engine
