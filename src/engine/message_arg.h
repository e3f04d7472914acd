#pragma once

#include <any>

namespace engine {
// The argument of a named message (SendMessage, BroadcastMessage): empty or any copyable value.
// Read with std::any_cast<T>(&arg), which yields nullptr for a different type.
using MessageArg = std::any;
}  // namespace engine
