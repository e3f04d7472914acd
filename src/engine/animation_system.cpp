#include "engine/animation_system.h"

#include <algorithm>

#include "engine/animator.h"
#include "engine/world.h"

namespace engine {

AnimationSystem& Animation(World& world) { return world.AddSystem<AnimationSystem>(); }

void AnimationSystem::RegisterBehaviour(std::string name, BehaviourFactory factory) {
    for (auto& f : factories_)
        if (f.first == name) {
            f.second = std::move(factory);
            return;
        }
    factories_.emplace_back(std::move(name), std::move(factory));
}

std::shared_ptr<StateBehaviour> AnimationSystem::MakeBehaviour(std::string_view name) {
    for (auto& f : factories_)
        if (f.first == name && f.second) return f.second();
    log_.Miss("state behaviour \"" + std::string(name) + "\" is not registered");
    return nullptr;
}

std::size_t AnimationSystem::AnimatorCount() const {
    return static_cast<std::size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    *it = nullptr;
    holes_ = true;
}

void AnimationSystem::OnAnimation() {
    const float dt = world().clock().DeltaSeconds();
    stepping_ = true;
    // Animators made during the step wait for the next frame.
    for (std::size_t i = 0, n = animators_.size(); i < n; ++i) {
        Animator* a = animators_[i];
        if (a && a->IsActiveAndEnabled() && a->HasController()) a->Update(dt);
    }
    stepping_ = false;
    if (holes_) {
        animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
        holes_ = false;
    }
}

}  // namespace engine
