#pragma once

// The records of one figure that share an animation tag, clip name, condition and animator
// name. Play arms every record; each frame Step fires each armed record once, as soon as the
// watched layer's current state carries the tag and its normalized time has reached the
// record's start delay. A fired record shows its effect object where the figure stands (not
// attached to it) for the effect's duration. A record whose state was left before its delay
// stays armed until the state comes back past it.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "skills/effects/g_effect_group.h"

namespace engine {
class Animator;
class Object;
}  // namespace engine

namespace quor {

class EffectComposer {
public:
    explicit EffectComposer(std::int32_t id) : animationTagHash_(id) {}

    // Wakes the composer, picks the watched layer and arms every group (also spent ones).
    void Play();
    // One frame's firing.
    void Step();
    // The lowest layer of full weight; 0 when none has it or there is no animator.
    int getLayerIndex() const;
    // Whether the animator's controller has a clip of that name.
    bool IsExistClip(const std::string& name) const;
    void Sleep() { isWake = false; }

    engine::Object* ParentObject() const { return parentObject_.Get(); }
    // A non-null figure also gives its animator.
    void ParentObject(engine::Object* figure);
    bool IsWake() const { return isWake; }

    std::vector<GEffectGroup> attackEffectList;
    engine::Ref<engine::Animator> animator_;
    std::string animationName_;
    std::string animationTag_;
    std::string animatorName_;
    std::int32_t animationTagHash_ = 0;
    int condition_ = 0;
    int layer_ = -1;
    int currentLayer_ = 0;

private:
    engine::Ref<engine::Object> parentObject_;
    bool isWake = false;
};

}  // namespace quor
