/*
 * Keeps the switched-on animators in one list sorted by creation number and steps them once per
 * frame in that order. Add hands out the numbers, SwitchedOn and SwitchedOff move an animator in
 * and out of the list, and Remove forgets it. An animator's update can lead back into these calls
 * while the walk runs, so removals are then only marked, and a sweep at the end of OnAnimation
 * drops them.
 */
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
    // An empty factory counts as unregistered: the search passes it by and the miss is logged.
    for (auto& f : factories_)
        if (f.first == name && f.second) return f.second();
    log_.Miss("state behaviour \"" + std::string(name) + "\" is not registered");
    return nullptr;
}

std::size_t AnimationSystem::AnimatorCount() const { return count_; }

void AnimationSystem::Add(Animator* animator) {
    if (animator->made_ != 0) return;
    animator->made_ = ++made_;
    ++count_;
}

std::vector<Animator*>::iterator AnimationSystem::PlaceOf(const Animator* animator) {
    // The binary search needs a list sorted by made_ and free of nulls, so it is used only outside
    // a step.
    return std::lower_bound(on_.begin(), on_.end(), animator->made_,
                            [](const Animator* a, std::uint64_t made) { return a->made_ < made; });
}

void AnimationSystem::SwitchedOn(Animator* animator) {
    animator->on_ = true;
    // One switched off and on again within a step is still listed; setting on_ is enough for the
    // sweep to keep it.
    if (animator->listed_ || animator->made_ == 0) return;
    animator->listed_ = true;
    // Destroyed ones are nulled only while stepping, and only switched-on ones are listed.
    const auto at =
        stepping_ && holes_
            ? std::find_if(on_.begin(), on_.end(),
                           [animator](const Animator* a) { return a && a->made_ > animator->made_; })
            : std::upper_bound(on_.begin(), on_.end(), animator->made_,
                               [](std::uint64_t made, const Animator* a) { return made < a->made_; });
    const auto place = static_cast<std::size_t>(at - on_.begin());
    // With cursor_ at 2, an insertion at place 1 moves the stepped animator to 3; the cursor
    // follows, or that animator would be stepped twice.
    on_.insert(at, animator);
    // One that comes before the animator being stepped was passed over this frame, as it was
    // when it was switched off.
    if (stepping_ && place <= cursor_) ++cursor_;
}

void AnimationSystem::SwitchedOff(Animator* animator) {
    animator->on_ = false;
    if (!animator->listed_) return;
    if (stepping_) {
        holes_ = true;
        return;
    }
    on_.erase(PlaceOf(animator));
    animator->listed_ = false;
}

void AnimationSystem::Remove(Animator* animator) {
    if (animator->made_ == 0) return;
    animator->made_ = 0;
    --count_;
    animator->on_ = false;
    if (!animator->listed_) return;
    animator->listed_ = false;
    if (stepping_) {
        *std::find(on_.begin(), on_.end(), animator) = nullptr;
        holes_ = true;
    } else {
        // made_ is already 0 here, so PlaceOf could not find it.
        on_.erase(std::find(on_.begin(), on_.end(), animator));
    }
}

void AnimationSystem::OnAnimation() {
    const float dt = world().clock().DeltaSeconds();
    stepping_ = true;
    // Animators made during the step wait for the next frame.
    const std::uint64_t last = made_;
    for (cursor_ = 0; cursor_ < on_.size(); ++cursor_) {
        Animator* a = on_[cursor_];
        if (!a) continue;
        // The list is sorted by number, so the first newer animator ends the walk.
        if (a->made_ > last) break;
        if (a->IsActiveAndEnabled() && a->HasController()) a->Update(dt);
    }
    stepping_ = false;
    if (holes_) {
        on_.erase(std::remove_if(on_.begin(), on_.end(),
                                 [](Animator* a) {
                                     if (a && a->on_) return false;
                                     if (a) a->listed_ = false;
                                     return true;
                                 }),
                  on_.end());
        holes_ = false;
    }
}

}  // namespace engine
