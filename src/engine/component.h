#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/contact.h"
#include "engine/handle.h"
#include "engine/message_arg.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {

class Object;
class World;

// A behaviour on an Object. Override the callbacks you need (declare overrides public so the
// world can leave the others out of its per-frame lists). Lifetime, for an object active in the
// hierarchy: OnCreate once (when first active) -> OnActivated (each time it becomes active and
// enabled) -> OnBegin once before its first frame callback -> per-frame callbacks while active and
// enabled -> OnDeactivated -> OnDestroyed (at the end of the frame in which it was destroyed).
//
// Components start on a cache line (alignas): what the frame lists read of each one before its
// callback, the virtual table's address and the runnable flag, lies in one line.
class alignas(64) Component : public Handled {
public:
    // Callback bits: which per-frame callbacks a class overrides (see CallbackMaskOf).
    enum Callback : std::uint32_t {
        kFrameCb = 1u << 0,
        kPhysicsCb = 1u << 1,
        kLateCb = 1u << 2,
        kDebugDrawCb = 1u << 3,
        // The callbacks run from the world's frame lists: a component with none joins no list.
        kListedCb = kFrameCb | kPhysicsCb | kLateCb | kDebugDrawCb,
        kContactEnterCb = 1u << 4,
        kContactStayCb = 1u << 5,
        kContactExitCb = 1u << 6,
        kContactCb = kContactEnterCb | kContactStayCb | kContactExitCb,
        // OnActivated and OnDeactivated: the world calls only those a class overrides.
        kActivatedCb = 1u << 8,
        kDeactivatedCb = 1u << 9,
        kAllCb = 0x3FFu,
    };

    Component() = default;
    // Copies enabled, the message handlers and the callback bits, not the owner (used by Clone).
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    Object& object() const { return *object_; }
    bool HasObject() const { return object_ != nullptr; }
    World& world() const { return *world_; }
    // Its object's life domain (itself before it is added to an object).
    const Handled* LifeDomain() const override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, not being destroyed (defined with Object).
    inline bool IsActiveAndEnabled() const;
    // Its per-frame callbacks are due (what the world's frame lists ask): switched on, begun and
    // not being destroyed. Implies IsActiveAndEnabled().
    bool IsRunnable() const { return runnable_; }
    bool IsBeingDestroyed() const { return destroying_; }

    // --- callbacks ---
    virtual void OnCreate() {}
    virtual void OnActivated() {}
    virtual void OnBegin() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateFrame() {}
    virtual void OnDeactivated() {}
    virtual void OnDestroyed() {}
    virtual void OnAppQuit() {}
    // The application went to the background (paused) or came back (not paused).
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnDebugDraw() {}
    virtual void OnContactEnter(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactExit(const Contact&) {}
    // Asked first on each stay this component would hear: false passes the stay by before its
    // contact is made (a receiver that only counts down between its reports answers here, and
    // OnContactStay hears the due ones). It runs as the component's code and only counts: it
    // sees nothing of the contact, and changes nothing OnContactStay or another side would see.
    virtual bool ContactStayDue() { return true; }
    // The next `n` stays at once (the physics world asks so only where no other code would run
    // between them): how many pass by before the first due one, n when none is due. It answers
    // as that many ContactStayDue calls would, the due one counted; the default asks them.
    virtual std::size_t ContactStaysPassed(std::size_t n);
    // A gate that is a plain countdown (see StayCountdown) may hand it out, so that the physics
    // world counts it down itself, exactly as ContactStayDue would, stay by stay. Asked again in
    // each contact stage and whenever a switch moved (handles::SwitchStamp): meanwhile the
    // countdown's timer and restart stay where they are and its step stands. The default has none.
    virtual StayCountdown ContactStayCountdown() { return {}; }

    // Deep copy for Instantiate(object). The default copies nothing (the component is left out of
    // the copy); derive from Cloneable<T> to copy by T's copy constructor.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // --- named messages ---
    // One handler per name and component (registering a name again replaces it). Handlers take the
    // component itself, so a cloned component's handlers call the clone. Messages reach disabled
    // components too, but never components of inactive objects.
    using MessageHandler = std::function<void(Component& self, const MessageArg& arg)>;
    void OnMessage(std::string name, MessageHandler handler);
    template <class T>
    void OnMessage(std::string name, void (T::*method)(const MessageArg&)) {
        OnMessage(std::move(name),
                  [method](Component& self, const MessageArg& a) { (static_cast<T&>(self).*method)(a); });
    }
    template <class T>
    void OnMessage(std::string name, void (T::*method)()) {
        OnMessage(std::move(name),
                  [method](Component& self, const MessageArg&) { (static_cast<T&>(self).*method)(); });
    }
    bool HasMessage(std::string_view name) const;
    // Calls this component's handler of that name; false when it has none.
    bool ReceiveMessage(std::string_view name, const MessageArg& arg = {});
    // The same, with the name's MessageKey taken once by the sender of a message to many.
    bool ReceiveKeyed(std::string_view name, std::uint64_t key, const MessageArg& arg);
    // Whether a handler's name has that MessageKey: without one ReceiveKeyed would call nothing.
    bool HasKey(std::uint64_t key) const {
        return (key_bits_ & KeyBit(key)) != 0 &&
               std::find(handler_keys_.begin(), handler_keys_.end(), key) != handler_keys_.end();
    }
    // The key handlers are found by before their names are compared (a hash of the name).
    static std::uint64_t MessageKey(std::string_view name);

    // --- routines ---
    // Runs at once up to the first wait; stops when the component is destroyed or its object
    // becomes inactive. Returns 0 (and runs nothing) on an inactive object.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // --- delayed calls (game time) ---
    // After `delay` seconds, calls this component's own message handler `name`.
    void Invoke(std::string name, float delay);
    // After `delay` seconds, calls `fn`; `name` is what CancelInvoke(name) matches.
    void Invoke(std::string name, std::function<void()> fn, float delay);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // --- shortcuts to the object ---
    template <class T>
    T* GetComponent() const;

    std::uint32_t CallbackBits() const { return callbacks_; }

private:
    friend class Object;
    friend class World;

    void UpdateRunnable() { runnable_ = activated_ && begun_ && !destroying_ && !held_; }
    static std::uint64_t KeyBit(std::uint64_t key) { return std::uint64_t{1} << (key & 63u); }

    // Per-frame callbacks are due. First, beside the virtual table's address.
    bool runnable_ = false;
    Object* object_ = nullptr;
    World* world_ = nullptr;
    std::uint32_t callbacks_ = kAllCb;
    bool enabled_ = true;
    bool created_ = false;    // OnCreate ran
    bool activated_ = false;  // OnActivated delivered and not yet OnDeactivated
    bool begun_ = false;      // OnBegin ran
    bool destroying_ = false;
    // Switched on again in the lists it was switched off in, after a stage began: it waits for the
    // next stage, as if the lists had been built without it (see World::SwitchedOn).
    bool held_ = false;
    std::uint64_t listed_ = 0;     // the world's list build that holds it (see World::RebuildLists)
    std::uint64_t place_ = 0;      // its place in hierarchy order at the last build of the lists
    std::uint64_t off_stage_ = 0;  // the world's stage in which it was switched off
    std::vector<std::pair<std::string, MessageHandler>> handlers_;
    std::vector<std::uint64_t> handler_keys_;  // MessageKey of each handler's name, beside it
    // The KeyBit of every handler key: a message whose key's bit is not set has no handler here.
    std::uint64_t key_bits_ = 0;
};

// Base for a component that clones by its copy constructor:
//   class Spin : public engine::Cloneable<Spin> { ... };
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// The per-frame callbacks class T may override. A callback T leaves as it is names Component's
// own member (`&T::OnFrame` is then a `void (Component::*)()`); one that cannot be seen (declared
// private in T) counts as overridden.
template <class T>
constexpr std::uint32_t CallbackMaskOf() {
    using Plain = void (Component::*)();
    using OnContact = void (Component::*)(const Contact&);
    std::uint32_t m = 0;
    if (!requires { requires std::is_same_v<decltype(&T::OnFrame), Plain>; }) m |= Component::kFrameCb;
    if (!requires { requires std::is_same_v<decltype(&T::OnPhysicsStep), Plain>; })
        m |= Component::kPhysicsCb;
    if (!requires { requires std::is_same_v<decltype(&T::OnLateFrame), Plain>; }) m |= Component::kLateCb;
    if (!requires { requires std::is_same_v<decltype(&T::OnDebugDraw), Plain>; })
        m |= Component::kDebugDrawCb;
    if (!requires { requires std::is_same_v<decltype(&T::OnContactEnter), OnContact>; })
        m |= Component::kContactEnterCb;
    if (!requires { requires std::is_same_v<decltype(&T::OnContactStay), OnContact>; })
        m |= Component::kContactStayCb;
    if (!requires { requires std::is_same_v<decltype(&T::OnContactExit), OnContact>; })
        m |= Component::kContactExitCb;
    if (!requires { requires std::is_same_v<decltype(&T::OnActivated), Plain>; })
        m |= Component::kActivatedCb;
    if (!requires { requires std::is_same_v<decltype(&T::OnDeactivated), Plain>; })
        m |= Component::kDeactivatedCb;
    return m;
}

}  // namespace engine
