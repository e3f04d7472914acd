#pragma once

// The clock of real seconds since the application started, as the dungeon tickets count it. It
// keeps running while the game is paused or slowed. By default it reads the game world's real
// clock (0 without a world); tests and tools install their own source.

#include <functional>

namespace quor {

double RealTimeSinceStartup();
// An empty function restores the default source.
void SetRealTimeSinceStartupSource(std::function<double()> source);

}  // namespace quor
