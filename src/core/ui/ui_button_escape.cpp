#include "core/ui/ui_button_escape.h"

#include <algorithm>

#include "core/game_world.h"
#include "engine/input/input.h"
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
    if (s.empty()) return false;
    // The last entry's button, also when it is the one left in the stack after its popup closed.
    engine::ui::Button* button = s.back()->GetComponent<engine::ui::Button>();
    if (!button) return false;
    button->RunClickHandlers();
    return true;
}

void UIButtonEscape::PollEscape() {
    engine::World* world = GameWorld::Get();
    if (!world) return;
    // Asked every frame: the key and the stack first, the event system only when both say go.
    const engine::Input* input = world->GetSystem<engine::Input>();
    if (!input || !input->GetKeyDown("escape") || Stack().empty()) return;
    // The event system is kept by handle and looked up again when it went with its scene.
    static engine::Ref<engine::ui::EventSystem> events;
    static const engine::World* eventsWorld = nullptr;
    if (eventsWorld != world || !events) {
        events = world->FindComponent<engine::ui::EventSystem>();
        eventsWorld = world;
    }
    if (!events) return;
    Escape();
}

}  // namespace quor
