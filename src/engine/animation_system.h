#pragma once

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
// frame's game delta. Switched-off animators and those of inactive objects stand still. It also
// holds the state behaviours by name and the log of the animation and model code's misses.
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

    // Used by Animator.
    void Add(Animator* animator);
    void Remove(Animator* animator);

private:
    AnimLog log_;
    std::vector<std::pair<std::string, BehaviourFactory>> factories_;
    std::vector<Animator*> animators_;  // creation order; removed ones are nulled, then compacted
    bool stepping_ = false;
    bool holes_ = false;
};

// The world's animation system (added on first use).
AnimationSystem& Animation(World& world);

}  // namespace engine
