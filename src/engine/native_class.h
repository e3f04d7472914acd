#pragma once

// The device's native-interface bridge: native classes found by name, whose static methods the
// client calls with plain values. A class registers itself while it exists; looking up a class
// that is not there is an error, as on a device without the library.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/expected.h"

namespace engine {

// A native value: a missing text, a text, a 32-bit or 64-bit integer, a boolean or a float.
using NativeValue = std::variant<std::monostate, std::string, int32_t, int64_t, bool, float>;
using NativeArgs = std::vector<NativeValue>;

// A missing text passes as std::monostate.
NativeValue NativeText(const std::string* text);
// "null", "\"text\"", "5", "5L", "true", "2.5f": for messages and test output.
std::string DescribeNativeValue(const NativeValue& value);

class NativeClass {
public:
    virtual ~NativeClass() = default;
    // One static call. Methods without a result return std::monostate.
    virtual Expected<NativeValue> CallStatic(std::string_view method, const NativeArgs& args) = 0;
};

// The process-wide table of native classes (main thread only).
class NativeRuntime {
public:
    // nullptr when no class of that name is loaded.
    static NativeClass* FindClass(std::string_view name);
    static void RegisterClass(std::string name, NativeClass* cls);
    static void UnregisterClass(NativeClass* cls);
};

}  // namespace engine
