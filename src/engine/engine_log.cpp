/*
 * Hands each log entry to a process-wide list of callbacks, and turns an exception in flight into
 * such an entry. The list is copied on change: adding or removing builds a new vector and swaps it
 * in under the mutex, so a vector that Write is walking is not altered. Ids count up from 1.
 */
#include "engine/engine_log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

#include <fmt/format.h>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {

namespace {

struct Entry {
    int id;
    EngineLog::Listener fn;
};

struct Listeners {
    std::mutex mutex;
    std::shared_ptr<const std::vector<Entry>> list = std::make_shared<std::vector<Entry>>();
    int next = 1;
};

Listeners& listeners() {
    static Listeners l;
    return l;
}

std::string CurrentExceptionText() {
    try {
        // Rethrows the current exception to learn its type. With none being handled, this
        // statement ends the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

int EngineLog::AddListener(Listener listener) {
    auto& l = listeners();
    std::lock_guard lock(l.mutex);
    auto next = std::make_shared<std::vector<Entry>>(*l.list);
    const int id = l.next++;
    // An empty function still uses up an id but is not stored, since calling it in Write would
    // throw.
    if (listener) next->push_back(Entry{id, std::move(listener)});
    l.list = std::move(next);
    return id;
}

void EngineLog::RemoveListener(int id) {
    auto& l = listeners();
    std::lock_guard lock(l.mutex);
    auto next = std::make_shared<std::vector<Entry>>();
    for (const auto& e : *l.list)
        if (e.id != id) next->push_back(e);
    l.list = std::move(next);
}

void EngineLog::Write(Type type, const std::string& condition, const std::string& stackTrace) {
    std::shared_ptr<const std::vector<Entry>> list;
    {
        auto& l = listeners();
        std::lock_guard lock(l.mutex);
        // Holding the list by shared pointer lets listeners run without the lock, so they may add,
        // remove or write. A listener removed meanwhile can still receive this entry.
        list = l.list;
    }
    for (const auto& e : *list) e.fn(condition, stackTrace, type);
}

const char* EngineLog::TypeName(Type type) {
    switch (type) {
        case Type::Error:
            return "Error";
        case Type::Assert:
            return "Assert";
        case Type::Warning:
            return "Warning";
        case Type::Log:
            return "Log";
        case Type::Exception:
            return "Exception";
    }
    return "?";
}

std::string ComponentTypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter; when demangling
    // fails the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

void ReportCallbackException(const Component& c, std::string_view callback) {
    const std::string what = CurrentExceptionText();
    const Object* o = c.HasObject() ? &c.object() : nullptr;
    const std::string where = fmt::format("{}.{} on \"{}\": {}", ComponentTypeName(c), callback,
                                          o ? o->Path() : std::string("(no object)"), what);
    EngineLog::Write(EngineLog::Type::Exception, what, where);
}

}  // namespace engine
