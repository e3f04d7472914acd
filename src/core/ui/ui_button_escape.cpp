#include "core/ui/ui_button_escape.h"

#include <algorithm>

#include "core/game_world.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"

namespace quor {

namespace {

std::vector<engine::Ref<UIButtonEscape>>& Stack() {
    static std::vector<engine::Ref<UIButtonEscape>> stack;
    return stack;
}

void Prune() {
    auto& s = Stack();
    s.erase(std::remove_if(s.begin(), s.end(), [](const auto& r) { return !r || r->IsBeingDestroyed(); }),
            s.end());
}

bool InStack(const UIButtonEscape* e) {
    for (auto& r : Stack())
        if (r.Get() == e) return true;
    return false;
}

void Remove(const UIButtonEscape* e) {
    auto& s = Stack();
    s.erase(std::remove_if(s.begin(), s.end(), [e](const auto& r) { return r.Get() == e; }), s.end());
}

}  // namespace

std::vector<UIButtonEscape*> UIButtonEscape::ButtonEscapeList() {
    Prune();
    std::vector<UIButtonEscape*> out;
    for (auto& r : Stack()) out.push_back(r.Get());
    return out;
}

void UIButtonEscape::ClearStack() { Stack().clear(); }

bool UIButtonEscape::OnlyActiveHandlerBelow() const {
    // Counted by the objects' own flags up to this object: while an object becomes active its
    // children are switched on after its own components hear of it.
    const engine::Object* self = &object();
    int count = 0;
    for (UIButtonEscape* e : self->GetComponentsInChildren<UIButtonEscape>(true)) {
        bool on = true;
        for (const engine::Object* o = &e->object(); o && o != self; o = o->Parent())
            if (!o->ActiveSelf()) on = false;
        if (on) ++count;
    }
    return count == 1;
}

void UIButtonEscape::OnActivated() {
    Prune();
    if (InStack(this) || !OnlyActiveHandlerBelow()) return;
    Stack().emplace_back(this);
    depth = static_cast<int>(Stack().size()) - 1;
}

void UIButtonEscape::OnDeactivated() {
    Prune();
    if (InStack(this) && Stack().size() > 1) Remove(this);
    depth = -1;
}

void UIButtonEscape::OnDestroyed() {
    Remove(this);
    depth = -1;
}

bool UIButtonEscape::Escape() {
    Prune();
    auto& s = Stack();
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        UIButtonEscape* e = it->Get();
        // An entry whose popup has closed (the last one stays in the stack) is passed over:
        // its button belongs to a screen that is no longer shown.
        if (!e->object().ActiveInHierarchy()) continue;
        engine::ui::Button* button = e->GetComponent<engine::ui::Button>();
        if (!button) return false;
        button->RunClickHandlers();
        return true;
    }
    return false;
}

void UIButtonEscape::PollEscape() {
    engine::World* world = GameWorld::Get();
    if (!world) return;
    const auto* events = world->FindComponent<engine::ui::EventSystem>();
    if (!events || !events->BackKeyDown()) return;
    Escape();
}

}  // namespace quor
