#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/handle.h"

namespace engine {

// The engine's own log: what the engine reports about the code it runs (an exception caught at a
// component callback, a routine or a delayed call). Listeners are process-wide and called on the
// reporting thread in the order they were added; with none, nothing is kept.
class EngineLog {
public:
    enum class Type { Error, Assert, Warning, Log, Exception };
    // `condition` is the message, `stackTrace` where it happened.
    using Listener =
        std::function<void(const std::string& condition, const std::string& stackTrace, Type type)>;

    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    static void Write(Type type, const std::string& condition, const std::string& stackTrace);
    static const char* TypeName(Type type);
};

class Component;

// Reports the exception being handled (call inside a catch block) as caught at `callback` of the
// component `c`: an Exception entry whose stack trace names the object's path, the component's
// type and the callback. The frame goes on.
void ReportCallbackException(const Component& c, std::string_view callback);

// The readable name of a component's type.
std::string ComponentTypeName(const Component& c);

// Runs `f` as code of component `c` (see RunningAs); an exception it throws is caught here and
// reported, and false returned.
// (C is Component; a parameter so that the conversion to Handled waits for a complete type.)
template <class F, class C = Component>
bool CallGuarded(const C& c, std::string_view callback, F&& f) {
    RunningAs as(&c);
    try {
        f();
        return true;
    } catch (...) {
        ReportCallbackException(c, callback);
        return false;
    }
}

}  // namespace engine
