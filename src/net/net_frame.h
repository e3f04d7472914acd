#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quor {

// One entry of a receive queue: a whole plain frame (Size, Code and fields, de-obfuscated), or
// none when that connection was lost.
using NetFrame = std::optional<std::vector<std::uint8_t>>;

}  // namespace quor
