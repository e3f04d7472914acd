#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/random.h"

namespace quor {

class KzUtilsExtention {
public:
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
