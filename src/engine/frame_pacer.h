#pragma once

#include <chrono>

namespace engine {

// Paces a loop to the wall clock: Wait() sleeps until the next frame boundary of `fps` frames a
// second (no wait for fps <= 0). Falls back to the current time when a frame ran late.
class FramePacer {
public:
    void Wait(int fps);

private:
    std::chrono::steady_clock::time_point next_{};
    bool started_ = false;
};

}  // namespace engine
