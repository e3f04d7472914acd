/*
 * Keeps one map from manager name to a handle that may outlast its manager. The screen calls go
 * through Find, which turns a missing or dying manager into nullptr, and they pass that on. Enter
 * and Leave are the writers of the map and move the change count with it, so a caller can hold an
 * Entry handle until the count differs.
 */
#include "core/ui/screen_managers.h"

#include <algorithm>
#include <map>

#include "core/ui/f_component.h"
#include "core/ui/f_manager.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace quor {

namespace {

// Built on first use; std::less<> lets a string_view be looked up without building a string.
std::map<std::string, engine::Ref<FManager>, std::less<>>& Live() {
    static std::map<std::string, engine::Ref<FManager>, std::less<>> live;
    return live;
}

// Starts at 1, so a reader whose remembered count begins at 0 sees a change on its first check.
std::uint64_t changes = 1;

}  // namespace

FManager* ScreenManagers::Find(std::string_view manager) {
    auto& live = Live();
    auto it = live.find(manager);
    if (it == live.end()) return nullptr;
    FManager* m = it->second.Get();
    return m && !m->IsBeingDestroyed() ? m : nullptr;
}

engine::Ref<FManager> ScreenManagers::Entry(std::string_view manager) {
    const auto& live = Live();
    const auto it = live.find(manager);
    return it != live.end() ? it->second : engine::Ref<FManager>();
}

std::uint64_t ScreenManagers::Changes() { return changes; }

std::vector<std::string> ScreenManagers::OpenScreens() {
    std::vector<std::string> open;
    for (const auto& [name, entry] : Live()) {
        const FManager* m = entry.Get();
        if (!m || m->IsBeingDestroyed()) continue;
        for (const auto& [screen, object] : m->UIComponentDic()) {
            const engine::Object* o = object.Get();
            if (o && !o->IsBeingDestroyed() && o->ActiveInHierarchy() && o->GetComponent<FComponent>())
                open.push_back(o->Path());
        }
    }
    // std::unique drops only neighbouring duplicates, hence the sort first; registrations that
    // lead to the same path are listed once.
    std::sort(open.begin(), open.end());
    open.erase(std::unique(open.begin(), open.end()), open.end());
    return open;
}

void ScreenManagers::Enter(std::string_view manager, FManager& instance) {
    Live()[std::string(manager)] = &instance;
    ++changes;
}

// If A and then B enter under one name, the count goes from 1 to 3; A leaving then finds B in the
// entry and changes neither. An entry whose target is gone is erased whichever instance leaves.
void ScreenManagers::Leave(std::string_view manager, const FManager& instance) {
    auto& live = Live();
    auto it = live.find(manager);
    if (it != live.end() && (it->second.Get() == &instance || it->second.IsGone())) {
        live.erase(it);
        ++changes;
    }
}

FComponent* ScreenManagers::GetUI(std::string_view manager, std::string_view screen) {
    FManager* m = Find(manager);
    return m ? m->GetUI(screen) : nullptr;
}

FComponent* ScreenManagers::ShowUI(std::string_view manager, const std::string& screen, float waitTime) {
    FManager* m = Find(manager);
    return m ? m->ShowUI(screen, waitTime) : nullptr;
}

FComponent* ScreenManagers::ShowUI(std::string_view manager, const std::string& screen, float waitTime,
                                   bool animate) {
    FManager* m = Find(manager);
    return m ? m->ShowUI(screen, waitTime, animate) : nullptr;
}

FComponent* ScreenManagers::HideUI(std::string_view manager, const std::string& screen) {
    FManager* m = Find(manager);
    return m ? m->HideUI(screen) : nullptr;
}

}  // namespace quor
