#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "engine/routine.h"

namespace engine {
class ClipPlayer;
}

namespace quor {

class KzUtilsExtention {
public:
    // Plays a legacy clip; the caller starts the routine on one of its components. With
    // useTimeScale the clip runs in game time and onComplete is not called. Without it the clip
    // runs in real time (it moves while the time scale is 0; its events stay silent), a looping
    // clip starts over at its end, any other stops, and onComplete (when given) runs one frame
    // after the last sample. Nothing happens without an animation or for an unknown clip.
    static engine::Routine Play(engine::ClipPlayer* animation, std::string clipName, bool useTimeScale,
                                std::function<void()> onComplete = {});

    // Shuffles in place: with n the count, while n > 1 pick k in [0, n), lower n by one and swap
    // the elements at k and n. Draws from the process-wide generator unless one is given.
    template <typename T>
    static void Shuffle(std::vector<T>& list, engine::Random& random = engine::DefaultRandom()) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = random.Range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }

    // "{0:N0}": thousands separators, no decimals.
    static std::string ToNumberString(int32_t value);
    static std::string ToNumberString(int64_t value);
    // "{0:#,0.###}": thousands separators, up to three decimals.
    static std::string ToNumberString(double value);
};

}  // namespace quor
