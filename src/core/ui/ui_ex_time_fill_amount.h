#pragma once

#include "engine/component.h"

namespace quor {

// A gradual fill for progress bars: SetFillAmountTime moves the fill amount of the textured
// widget (or else the sprite) on the same object towards a target by `time` per step, a step
// every 0.01 s of game time (at least a frame). A target below the current fill is reached in
// one step. A new target replaces a fill that is still running.
class UIExTimeFillAmount : public engine::Component {
public:
    float time = 0.01f;

    void SetFillAmountTime(float target);
    bool IsFilling() const { return routine_ != 0; }

private:
    engine::Routine Fill(float target);
    engine::RoutineId routine_ = 0;
};

}  // namespace quor
