#pragma once

#include "engine/component.h"
#include "engine/routine.h"

namespace quor {

// A gradual fill for progress bars: SetFillAmountTime(target) raises the fill amount of the
// textured widget (or, without one, of the sprite) on its object by `time` every 0.01 s of game
// time (at least one frame) until it reaches the target. A target below the current fill is
// reached in one step. A new target replaces a fill that is still running.
class UIExTimeFillAmount : public engine::Component {
public:
    float time = 0.01f;  // fill added per step

    // Targets outside 0..1 are taken as the nearest bound.
    void SetFillAmountTime(float target);
    bool IsFilling() const;

private:
    engine::Routine Fill(float target);

    engine::RoutineId routine_ = 0;
};

}  // namespace quor
