#pragma once

#include <cstdint>

#include "proto/wire_traits.h"

namespace quor {

// The leading Size of every frame: the frame's whole length, these 4 bytes included.
struct MSG_HEADER {
    std::int32_t Size = 0;
    QUOR_WIRE_RECORD(MSG_HEADER, Size)
};
static_assert(WireSize<MSG_HEADER> == 4);

// The common prefix of every frame, by which a received frame is classified.
struct MSG_CODE {
    std::int32_t Size = 0;
    std::int32_t Code = 0;
    QUOR_WIRE_RECORD(MSG_CODE, Size, Code)
};
static_assert(WireSize<MSG_CODE> == 8);

}  // namespace quor
