#pragma once

#include <cstring>

namespace engine {

// Whether two values hold the same bits (so -0 and 0 differ, and a NaN equals itself): whatever is
// worked out of one is the same for the other. For plain values without padding (vectors,
// quaternions, matrices, numbers).
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace engine
