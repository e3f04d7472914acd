#include "engine/component.h"

#include "engine/engine_log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

Component::Component(const Component& other)
    : Handled(other), callbacks_(other.callbacks_), enabled_(other.enabled_), handlers_(other.handlers_) {}

Component::~Component() = default;

const Handled* Component::LifeDomain() const { return object_ ? object_->LifeDomain() : this; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || !created_ || destroying_) return;
    World& w = world();
    if (enabled) {
        if (object_->ActiveInHierarchy() && !activated_) {
            activated_ = true;
            CallGuarded(*this, "OnActivated", [this] { OnActivated(); });
            w.QueueBegin(this);
        }
    } else if (activated_) {
        activated_ = false;
        CallGuarded(*this, "OnDeactivated", [this] { OnDeactivated(); });
    }
    UpdateRunnable();
    w.MarkListsDirty();
}

bool Component::IsActiveAndEnabled() const {
    return object_ && enabled_ && !destroying_ && object_->ActiveInHierarchy();
}

std::size_t Component::ContactStaysPassed(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        bool due = false;
        CallGuarded(*this, "ContactStayDue", [&] { due = ContactStayDue(); });
        if (due) return i;
    }
    return n;
}

void Component::OnMessage(std::string name, MessageHandler handler) {
    if (!handler) return;
    for (auto& h : handlers_)
        if (h.first == name) {  // one handler per name: registering again (a clone's OnCreate) replaces
            h.second = std::move(handler);
            return;
        }
    handlers_.emplace_back(std::move(name), std::move(handler));
}

bool Component::HasMessage(std::string_view name) const {
    for (auto& h : handlers_)
        if (h.first == name) return true;
    return false;
}

bool Component::ReceiveMessage(std::string_view name, const MessageArg& arg) {
    bool handled = false;
    // A handler may register more handlers: index loop, size re-read.
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].first != name) continue;
        MessageHandler h = handlers_[i].second;
        CallGuarded(*this, name, [&] { h(*this, arg); });
        handled = true;
    }
    return handled;
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!object_) return 0;
    return world().scheduler().Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    if (object_) world().scheduler().Stop(id);
}
void Component::StopAllRoutines() {
    if (object_) world().scheduler().StopAll(this);
}

void Component::Invoke(std::string name, float delay) {
    if (!object_) return;
    auto self = Ref<Component>::Lasting(this);  // the call dies with its owner's life (scheduler)
    std::string message = name;
    world().scheduler().Invoke(
        this, std::move(name),
        [self, message] {
            if (Component* c = self.Get()) c->ReceiveMessage(message);
        },
        delay);
}
void Component::Invoke(std::string name, std::function<void()> fn, float delay) {
    if (object_) world().scheduler().Invoke(this, std::move(name), std::move(fn), delay);
}
void Component::CancelInvoke() {
    if (object_) world().scheduler().CancelInvoke(this);
}
void Component::CancelInvoke(std::string_view name) {
    if (object_) world().scheduler().CancelInvoke(this, name);
}
bool Component::IsInvoking(std::string_view name) const {
    return object_ && object_->world().scheduler().IsInvoking(this, name);
}

}  // namespace engine
