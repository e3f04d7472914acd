#pragma once

namespace engine {
// Version of the engine stand-in; bumped when its behaviour changes in a way tests notice.
inline constexpr int kEngineVersion = 1;
const char* EngineName();
}  // namespace engine
