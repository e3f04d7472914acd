/*
 * Converts time to whole microseconds: hand-fed seconds are rounded to the nearest, while steady
 * clock readings are truncated.
 */
#include "engine/real_clock.h"

#include <chrono>
#include <cmath>

namespace engine {

void ManualRealClock::AdvanceSeconds(double s) { now_ += static_cast<std::int64_t>(std::llround(s * 1e6)); }

std::int64_t SteadyRealClock::NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
