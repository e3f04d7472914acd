#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim_log.h"
#include "engine/world_system.h"

namespace engine {

class Animator;
class StateBehaviour;

// Steps every animator of the world at the animation stage of the frame (after OnFrame, routines
// and delayed calls; before OnLateFrame), in the order the animators were created, each by the
// frame's game delta. Switched-off animators and those of inactive objects stand still: the step
// walks only the animators switched on (the pooled ones put away cost nothing). It also holds the
// state behaviours by name and the log of the animation and model code's misses.
class AnimationSystem : public WorldSystem {
public:
    using BehaviourFactory = std::function<std::shared_ptr<StateBehaviour>()>;

    explicit AnimationSystem(World& world) : WorldSystem(world) {}

    AnimLog& log() { return log_; }

    // Registering a name again replaces its factory.
    void RegisterBehaviour(std::string name, BehaviourFactory factory);
    // A new behaviour of that name, or nullptr (and a logged miss) for an unknown name.
    std::shared_ptr<StateBehaviour> MakeBehaviour(std::string_view name);

    std::size_t AnimatorCount() const;

    void OnAnimation() override;

    // Used by Animator: made (its place in creation order), switched on and off (OnActivated,
    // OnDeactivated), destroyed.
    void Add(Animator* animator);
    void SwitchedOn(Animator* animator);
    void SwitchedOff(Animator* animator);
    void Remove(Animator* animator);

private:
    // The place of the animator among those switched on (by creation number).
    std::vector<Animator*>::iterator PlaceOf(const Animator* animator);

    AnimLog log_;
    std::vector<std::pair<std::string, BehaviourFactory>> factories_;
    std::uint64_t made_ = 0;  // the last creation number handed out
    std::size_t count_ = 0;   // animators made and not destroyed
    // The animators switched on, in creation order: the ones the step may find active and
    // enabled. While the step runs, one switched off stays (passed over) and one destroyed is
    // nulled, until the step ends; one switched on is put in its place at once.
    std::vector<Animator*> on_;
    std::size_t cursor_ = 0;  // while stepping: the place in on_ of the animator being stepped
    bool stepping_ = false;
    bool holes_ = false;
};

// The world's animation system (added on first use).
AnimationSystem& Animation(World& world);

}  // namespace engine
