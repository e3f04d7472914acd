#pragma once

#include <functional>
#include <string>

namespace quor {

// The engine's console: developer lines (timings of bundle loading and encryption) that are not
// part of the on-screen debug log. Written to the standard error unless a sink is set. Main
// thread only.
void ConsoleLog(const std::string& line);
// Replaces the sink; an empty function goes back to the standard error.
void SetConsoleSink(std::function<void(const std::string&)> sink);

}  // namespace quor
