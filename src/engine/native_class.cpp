/*
 * Keeps a process-wide list pairing names with native classes, and turns native values into
 * readable text. Lookups scan the list from the front. It holds raw pointers and owns nothing, so
 * a class has to be unregistered before it is destroyed.
 */
#include "engine/native_class.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

namespace engine {

namespace {

struct Entry {
    std::string name;
    NativeClass* cls;
};

// Built on first use, so a registration made during static initialisation still finds a
// constructed table.
std::vector<Entry>& Table() {
    static std::vector<Entry> table;
    return table;
}

}  // namespace

NativeValue NativeText(const std::string* text) {
    if (!text) return std::monostate{};
    return *text;
}

std::string DescribeNativeValue(const NativeValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(const std::string& s) const { return fmt::format("\"{}\"", s); }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v) + "L"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(float v) const { return fmt::format("{}f", v); }
    };
    return std::visit(Visitor{}, value);
}

NativeClass* NativeRuntime::FindClass(std::string_view name) {
    for (const Entry& e : Table())
        if (e.name == name) return e.cls;
    return nullptr;
}

// A name already present is repointed in place, so names stay unique and the latest registration
// wins.
void NativeRuntime::RegisterClass(std::string name, NativeClass* cls) {
    auto& t = Table();
    for (Entry& e : t)
        if (e.name == name) {
            e.cls = cls;
            return;
        }
    t.push_back(Entry{std::move(name), cls});
}

// Removes by pointer, so a name since taken over by another class keeps its newer entry.
void NativeRuntime::UnregisterClass(NativeClass* cls) {
    auto& t = Table();
    t.erase(std::remove_if(t.begin(), t.end(), [cls](const Entry& e) { return e.cls == cls; }), t.end());
}

}  // namespace engine
