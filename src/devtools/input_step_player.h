#pragma once

// Plays input steps (InputSteps) on a running world, between its frames: timed events go to the
// engine's input layer, widgets are pressed and read by path. A step that cannot be carried out
// (a press on a missing, inactive or disabled widget, a check that does not hold, a wait for an
// object that stays inactive past its bound) fails the play; the failure names the step and lists
// the open screens.

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "devtools/input_steps.h"

namespace engine {
class World;
}

namespace quor {

class InputStepPlayer {
public:
    // `source` names the steps' text in messages ("-" for the standard input); printed lines go
    // to `out`.
    InputStepPlayer(engine::World& world, std::string source, std::FILE* out);

    // Appends a step; a step added while none waits counts its time from now.
    void Add(InputStep step);
    // Carries out every step that is due by the run's clock, in order, until one has to wait.
    // Call it between frames. False once a step has failed.
    bool Advance();

    // Every added step is done.
    bool Idle() const { return steps_.empty(); }
    // The first step not yet done; nullptr when idle.
    const InputStep* Current() const { return steps_.empty() ? nullptr : &steps_.front(); }
    bool failed() const { return !failure_.empty(); }
    // "quor: input FILE:LINE: STEP: reason; open screens: [...]"
    const std::string& failure() const { return failure_; }
    // The line that names a step, for messages: "FILE:LINE: STEP".
    std::string Name(const InputStep& step) const;

private:
    // Whether the step is done (false: it waits); a failure is set on the way.
    bool Try(const InputStep& step, std::int64_t now);
    void Fail(const InputStep& step, const std::string& why);
    std::int64_t Now() const;

    engine::World& world_;
    std::string source_;
    std::FILE* out_;
    std::deque<InputStep> steps_;
    std::int64_t stepEnd_ = 0;  // the run clock's microseconds at which the last step ended
    std::string failure_;
};

}  // namespace quor
