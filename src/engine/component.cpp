/*
 * Keeps a component's switch state, its named message handlers and its ties to the world's
 * scheduler. SetEnabled turns a change of the flag into callbacks and tells the world, so that its
 * lists follow. Messages are found by a hash first and by name second, and user code is run
 * through CallGuarded. Routines and delayed calls go to the scheduler with this component as
 * owner, and do nothing before it has an object.
 */
#include "engine/component.h"

#include "engine/engine_log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

// The lifecycle flags keep their defaults, so the copy goes through OnCreate, OnActivated and
// OnBegin itself.
Component::Component(const Component& other)
    : Handled(other),
      callbacks_(other.callbacks_),
      enabled_(other.enabled_),
      handlers_(other.handlers_),
      handler_keys_(other.handler_keys_),
      key_bits_(other.key_bits_) {}

Component::~Component() = default;

const Handled* Component::LifeDomain() const { return object_ ? object_->LifeDomain() : this; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    handles::MoveSwitchStamp();
    // Before OnCreate, or once destruction has begun, only the flag is recorded and no callback
    // runs.
    if (!object_ || !created_ || destroying_) return;
    World& w = world();
    if (enabled) {
        if (object_->ActiveInHierarchy() && !activated_) {
            // Set before the call, so that an OnActivated which disables its own component is
            // matched by OnDeactivated.
            activated_ = true;
            CallGuarded(*this, "OnActivated", [this] { OnActivated(); });
            w.QueueBegin(this);
            // OnActivated may have switched the component off again; the world is then not told
            // that it is on.
            if (activated_) w.SwitchedOn(this);
        }
    } else if (activated_) {
        activated_ = false;
        CallGuarded(*this, "OnDeactivated", [this] { OnDeactivated(); });
        w.SwitchedOff(this);
    }
    UpdateRunnable();
}

std::size_t Component::ContactStaysPassed(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        bool due = false;
        CallGuarded(*this, "ContactStayDue", [&] { due = ContactStayDue(); });
        // The due stay has been asked too: when the third is due, 2 is returned after three calls.
        if (due) return i;
    }
    return n;
}

// Two names may share a key, so a match is always confirmed by comparing the names.
std::uint64_t Component::MessageKey(std::string_view name) { return std::hash<std::string_view>{}(name); }

void Component::OnMessage(std::string name, MessageHandler handler) {
    if (!handler) return;
    const std::uint64_t key = MessageKey(name);
    for (std::size_t i = 0; i < handlers_.size(); ++i)
        if (handler_keys_[i] == key && handlers_[i].first == name) {
            // One handler per name: registering again (a clone's OnCreate) replaces.
            handlers_[i].second = std::move(handler);
            return;
        }
    handlers_.emplace_back(std::move(name), std::move(handler));
    handler_keys_.push_back(key);
    key_bits_ |= KeyBit(key);
}

bool Component::HasMessage(std::string_view name) const {
    const std::uint64_t key = MessageKey(name);
    for (std::size_t i = 0; i < handlers_.size(); ++i)
        if (handler_keys_[i] == key && handlers_[i].first == name) return true;
    return false;
}

bool Component::ReceiveMessage(std::string_view name, const MessageArg& arg) {
    return ReceiveKeyed(name, MessageKey(name), arg);
}

bool Component::ReceiveKeyed(std::string_view name, std::uint64_t key, const MessageArg& arg) {
    bool handled = false;
    // A handler may register more handlers: index loop, size re-read.
    for (std::size_t i = 0; i < handler_keys_.size(); ++i) {
        if (handler_keys_[i] != key || handlers_[i].first != name) continue;
        // Called through a copy: the handler may register others, and a growing or replaced entry
        // would destroy the function while it runs.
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
    // Copied for the lambda, because the name itself is moved into the scheduler's argument in the
    // same call.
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
