#include "engine/frame_pacer.h"

#include <thread>

namespace engine {

void FramePacer::Wait(int fps) {
    using clock = std::chrono::steady_clock;
    const auto now = clock::now();
    if (fps <= 0) {
        started_ = false;
        return;
    }
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::microseconds(1000000 / fps));
    if (!started_ || next_ + period < now) {  // first frame, or more than a frame late: resync
        next_ = now + period;
        started_ = true;
        return;
    }
    std::this_thread::sleep_until(next_);
    next_ += period;
}

}  // namespace engine
