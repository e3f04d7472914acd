// The physics world's delivery of contacts and stays to the components of both colliders'
// objects, in the contact stage's order: each side as looked up and kept while no switch moves,
// and the quiet stays (sides with at most one component that hears them) walked run by run,
// their gates and countdowns asked as the whole path would ask them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/component.h"
#include "engine/contact.h"
#include "engine/engine_log.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

namespace {

// One contact callback: its member, its bit and its name, by event kind (exit, enter, stay).
struct Callback {
    void (Component::*member)(const Contact&);
    std::uint32_t bit;
    std::string_view name;
};
const Callback kCallbacks[] = {
    {&Component::OnContactExit, Component::kContactExitCb, "OnContactExit"},
    {&Component::OnContactEnter, Component::kContactEnterCb, "OnContactEnter"},
    {&Component::OnContactStay, Component::kContactStayCb, "OnContactStay"},
};

// Whether any component of the object may take the callback.
bool Wants(const Object& obj, std::uint32_t bit) { return (obj.ComponentCallbacks() & bit) != 0; }

// The contact as a side hears it about the other side's collider.
[[gnu::always_inline]] inline Contact About(Collider* other, const glm::vec3& point) {
    Contact c;
    c.other_collider = other;
    c.other = other ? &other->object() : nullptr;
    c.point = point;
    c.trigger = other && other->is_trigger();
    return c;
}

// Whether the component hears the callback now (its object's part is checked apart).
bool Hears(const Component* c, std::uint32_t bit) {
    return (c->CallbackBits() & bit) && c->enabled() && !c->IsBeingDestroyed();
}

// Asks a component's stay gate.
bool StayDue(Component* c) {
    bool due = false;
    CallGuarded(*c, "ContactStayDue", [&] { due = c->ContactStayDue(); });
    return due;
}

// Objects and components are freed only at the end of a frame (never during this stage), and a
// handler can only add components meanwhile: walking by index over the first n is safe. The
// contact is made for the first component that hears it (no component code runs before that but
// the stay gates, which only count). Components from `from` on are asked, of the first `n`;
// `heard` counts the handlers called.
void SendFrom(Object* obj, const Callback& cb, Collider* other, const glm::vec3& point, std::size_t from,
              std::size_t n, std::optional<Contact>& contact, std::uint64_t& heard) {
    const bool stay = cb.bit == Component::kContactStayCb;
    const auto& comps = obj->Components();
    for (std::size_t i = from; i < n && i < comps.size(); ++i) {
        if (obj->IsBeingDestroyed() || !obj->ActiveInHierarchy()) return;
        Component* c = comps[i].get();
        // Active and enabled, the object's part just checked; components without a contact
        // callback are passed over.
        if (!Hears(c, cb.bit) || (stay && !StayDue(c))) continue;
        if (!contact) contact = About(other, point);
        ++heard;
        CallGuarded(*c, cb.name, [&] { (c->*cb.member)(*contact); });
    }
}

void SendTo(Object* obj, const Callback& cb, Collider* other, const glm::vec3& point, std::uint64_t& heard) {
    if (!obj || !Wants(*obj, cb.bit)) return;
    std::optional<Contact> contact;
    SendFrom(obj, cb, other, point, 0, obj->Components().size(), contact, heard);
}

}  // namespace

PhysicsWorld::Seen PhysicsWorld::Seen::Of(const Collider* c, bool outside) {
    // As a Ref taken now would hold it.
    return Seen{c->HandleIndex(), c->HandleGeneration(),
                !outside && handles::TakenFromOwnTree(c) ? 0u : c->Life()};
}

bool PhysicsWorld::Seen::Still(const Collider* c) const {
    return c->HandleIndex() == index && c->HandleGeneration() == generation &&
           (life == 0 || c->Life() == life);
}

Collider* PhysicsWorld::SideA(const LivePair& live) const {
    return sides_[live.ia].seen.Still(live.a) ? live.a : nullptr;
}

Collider* PhysicsWorld::SideB(const LivePair& live) const {
    return sides_[live.ib].seen.Still(live.b) ? live.b : nullptr;
}

void PhysicsWorld::LookUp(std::uint32_t place) {
    Side& side = sides_[place];
    side.stamp = handles::SwitchStamp();
    if (side.switched != side.stamp) {
        // What the switches give holds while no switch moves (from stage to stage).
        side.switched = side.stamp;
        const Collider* c = side.collider;
        side.ok =
            side.seen.Still(c) && c->physics_ == this && c->epoch_ == side.epoch && !c->IsBeingDestroyed();
        const Object& obj = c->object();
        side.hears = Wants(obj, Component::kContactStayCb);
        side.quiet = true;
        side.receiver = nullptr;
        side.index = 0;
        if (side.hears && !obj.IsBeingDestroyed() && obj.ActiveInHierarchy()) {
            const auto& comps = obj.Components();
            for (std::size_t i = 0; i < comps.size(); ++i) {
                if (!Hears(comps[i].get(), Component::kContactStayCb)) continue;
                if (side.receiver) {
                    side.quiet = false;
                    break;
                }
                side.receiver = comps[i].get();
                side.index = static_cast<std::uint32_t>(i);
            }
        }
    }
    // The countdown is asked in each stage.
    side.countdown = StayCountdown{};
    if (side.quiet && side.receiver) {
        Component* r = side.receiver;
        CallGuarded(*r, "ContactStayCountdown", [&] { side.countdown = r->ContactStayCountdown(); });
    }
    side.counted = side.quiet && (!side.receiver || side.countdown.timer);
    plain_at_[place] = side.ok && side.counted && !side.receiver ? side.stamp : 0;
}

bool PhysicsWorld::Due(const Side& side, const StayCountdown& countdown) {
    return countdown.timer ? countdown.Due() : StayDue(side.receiver);
}

std::size_t PhysicsWorld::Passed(const Side& side, std::size_t n) {
    Component* r = side.receiver;
    std::size_t passed = n;
    CallGuarded(*r, "ContactStayDue", [&] { passed = r->ContactStaysPassed(n); });
    return passed;
}

void PhysicsWorld::StayTo(Collider* to, const Side& side, Collider* other, const glm::vec3& point) {
    const Callback& cb = kCallbacks[Event::kStay];
    Component* c = side.receiver;
    // What `side` holds now (it is looked up anew once a switch moved).
    const std::size_t index = side.index;
    const std::uint64_t looked_up = side.stamp;
    Object* obj = &to->object();
    const std::size_t n = obj->Components().size();  // those added meanwhile are not asked
    const Contact contact = About(other, point);
    ++heard_;
    CallGuarded(*c, cb.name, [&] { c->OnContactStay(contact); });
    // As the side was looked up, none of the components after the receiver heard stays: while
    // no switch moved since, none does.
    if (handles::SwitchStamp() != looked_up) {
        std::optional<Contact> made = contact;
        SendFrom(obj, cb, other, point, index + 1, n, made, heard_);
    }
}

std::size_t PhysicsWorld::QuietStays(const Event* events, std::size_t n) {
    // Each run goes on where the last one stopped, as Deliver would take it up there.
    std::size_t i = 0;
    while (i < n) {
        const Event& e = events[i];
        if (e.kind != Event::kStay || e.pair >= live_.size() || pairs_[e.pair].id_a == 0) break;
        const std::size_t end = QuietRun(events, i, n);
        if (end == i) break;
        i = end;
    }
    return i;
}

[[gnu::always_inline]] inline bool PhysicsWorld::QuietUpToHandler(const Event* events, std::size_t& i,
                                                                  std::size_t n, Collider* a,
                                                                  const Side& side_a) {
    const StayCountdown& countdown_a = side_a.countdown;
    std::uint64_t heard = heard_;
    const std::uint64_t* plain_at = plain_at_.data();
    const Event* const end = events + n;
    const Event* e = events + i;
    // Where it stopped, and whether a handler was called.
    auto stop = [&](const Event* at, bool handled) {
        i = static_cast<std::size_t>(at - events);
        return handled;
    };
    for (;;) {
        // The switch stamp, read again wherever a component's code ran (a look-up asks for a
        // countdown; a gate).
        std::uint64_t stamp = handles::SwitchStamp();
        // The stays from `e` on whose other sides hear none ask only the trigger's gate: a
        // countdown is lowered on the way up to its due stay, another gate is asked for all of
        // them at once. A countdown goes on through the stays whose other side is counted too,
        // lowering that side's countdown after its own. `side_b`: the other side of the stay
        // where that stopped, when it is still there.
        Side* side_b = nullptr;
        if (countdown_a.timer) {
            float t = *countdown_a.timer;
            const float step = countdown_a.step;
            // After a handler, where no switch moved since the trigger's side was looked up, the
            // walk goes on from the next stay as a run taken up there would go (the side holds
            // as it was found; the timer is read again).
            auto goes_on = [&] {
                if (side_a.stamp != handles::SwitchStamp()) return false;
                stamp = side_a.stamp;
                heard = heard_;
                t = *countdown_a.timer;
                return true;
            };
            for (; e != end; ++e) {
                // A plain other side (found so at this stamp) only lowers the trigger's countdown;
                // `b`: one that is not.
                Side* b = nullptr;
                if (plain_at[e->ib] != stamp) {
                    stamp = LookedUp(e->ib, stamp);
                    if (plain_at[e->ib] != stamp) {
                        b = &sides_[e->ib];
                        if (!b->ok || !b->counted) {
                            side_b = b->ok ? b : nullptr;
                            break;
                        }
                    }
                }
                t -= step;
                if (!(t > 0.0f)) {
                    *countdown_a.timer = *countdown_a.restart;
                    DueStay(*e, a, side_a);
                    if (goes_on()) continue;
                    return stop(e + 1, true);
                }
                if (!b) continue;
                // The other side's timer may be the trigger's own (one receiver for both).
                *countdown_a.timer = t;
                if (b->countdown.Due()) {
                    StayTo(live_[e->pair].b, *b, a, pairs_[e->pair].point);
                    if (goes_on()) continue;
                    return stop(e + 1, true);
                }
                t = *countdown_a.timer;
            }
            *countdown_a.timer = t;
        } else {
            const Event* const start = e;
            for (; e != end; ++e) {
                stamp = LookedUp(e->ib, stamp);
                Side& b = sides_[e->ib];
                if (!b.ok || b.hears) {
                    side_b = b.ok ? &b : nullptr;
                    break;
                }
            }
            const auto count = static_cast<std::size_t>(e - start);
            if (count > 0 && side_a.receiver) {
                const std::size_t passed = Passed(side_a, count);
                if (passed < count) {
                    DueStay(start[passed], a, side_a);
                    return stop(start + passed + 1, true);
                }
            }
        }
        if (!side_b) return stop(e, false);
        // One whose other side hears stays: the trigger's side, then the other one.
        const LivePair& live = live_[e->pair];
        const glm::vec3& point = pairs_[e->pair].point;
        ++e;
        if (side_a.receiver && Due(side_a, countdown_a)) {
            StayTo(a, side_a, live.b, point);
            OtherAfter(live, point);
            return stop(e, true);
        }
        if (side_b->quiet) {
            if (side_b->receiver && Due(*side_b, side_b->countdown)) {
                StayTo(live.b, *side_b, a, point);
                return stop(e, true);
            }
        } else {
            SendTo(&live.b->object(), kCallbacks[Event::kStay], a, point, heard_);
            if (heard_ != heard) return stop(e, true);
        }
    }
}

[[gnu::always_inline]] inline std::size_t PhysicsWorld::RunEnd(const Event* events, std::size_t from,
                                                               std::size_t n) {
    const std::uint32_t ia = events[from].ia;
    std::uint32_t& guess = sides_[ia].run;
    std::size_t end = from + guess;
    if (guess > 0 && end <= n && events[end - 1].ia == ia && (end == n || events[end].ia != ia)) return end;
    end = from + 1;
    while (end < n && events[end].ia == ia) ++end;
    guess = static_cast<std::uint32_t>(end - from);
    return end;
}

std::size_t PhysicsWorld::QuietRun(const Event* events, std::size_t from, std::size_t n) {
    const std::uint32_t ia = events[from].ia;
    Collider* a = live_[events[from].pair].a;
    const std::size_t end = RunEnd(events, from, n);
    // After each handler the rest is taken up as a run starting there would take it.
    std::size_t i = from;
    do {
        // Both sides still there (as the whole path has it, else it drops the pair) and the
        // trigger's side quiet.
        Side& side_a = SideAt(ia);
        if (!side_a.ok || !side_a.quiet || !QuietUpToHandler(events, i, end, a, side_a)) break;
    } while (i < end);
    return i;
}

[[gnu::always_inline]] inline void PhysicsWorld::DueStay(const Event& e, Collider* a, const Side& side_a) {
    const LivePair& live = live_[e.pair];
    const glm::vec3& point = pairs_[e.pair].point;
    // While no switch moved since the other side was looked up, it hears as it was found then:
    // none without a receiver, a quiet one's receiver through its gate.
    const Side& b = sides_[live.ib];
    const std::uint64_t looked_up = b.stamp;
    StayTo(a, side_a, SideB(live), point);
    if (handles::SwitchStamp() != looked_up || (b.receiver && !b.quiet))
        OtherAfter(live, point);
    else if (b.receiver && Due(b, b.countdown))
        StayTo(live.b, b, a, point);
}

void PhysicsWorld::OtherAfter(const LivePair& live, const glm::vec3& point) {
    Collider* b = SideB(live);
    if (b && Wants(b->object(), Component::kContactStayCb))
        SendTo(&b->object(), kCallbacks[Event::kStay], SideA(live), point, heard_);
}

void PhysicsWorld::Deliver(const Event* events, std::size_t n) {
    for (std::size_t i = 0; i < n;) {
        const Event& e = events[i];
        ContactPair& p = pairs_[e.pair];
        if (p.id_a == 0) {
            ++i;
            continue;
        }
        // The pairs found in this stage keep their colliders at hand (nothing is freed while
        // delivering); a handle renewed meanwhile reads as gone, as through the pair's refs.
        const LivePair* live = e.pair < live_.size() ? &live_[e.pair] : nullptr;
        if (e.kind == Event::kStay && live) {
            const std::size_t quiet = QuietStays(events + i, n - i);
            if (quiet) {
                i += quiet;
                continue;
            }
        }
        ++i;
        auto side_a = [&] { return live ? SideA(*live) : p.a.Get(); };
        auto side_b = [&] { return live ? SideB(*live) : p.b.Get(); };
        Collider* a = side_a();
        Collider* b = side_b();
        const Callback& cb = kCallbacks[e.kind];
        if (e.kind != Event::kExit) {
            // Switched off, destroyed or re-registered by an earlier handler of this stage: the
            // contact is dropped (its exit, if any, comes from that change).
            const bool a_ok = a && a->physics_ == this && a->epoch_ == p.epoch_a && !a->IsBeingDestroyed();
            const bool b_ok = b && b->physics_ == this && b->epoch_ == p.epoch_b && !b->IsBeingDestroyed();
            if (!a_ok || !b_ok) {
                ++dropped_;
                if (e.kind == Event::kEnter)
                    p.id_a = 0;  // never entered: no exit later
                else
                    p.id_a = 0, p.id_b = 0;
                if (e.kind == Event::kStay && a_ok != b_ok) {
                    // The side still there hears the exit now.
                    Collider* there = a_ok ? a : b;
                    Collider* gone = a_ok ? b : a;
                    SendTo(&there->object(), kCallbacks[Event::kExit], gone, p.point, heard_);
                }
                continue;
            }
        }
        // To a's object about b, then to b's object about a (re-read: a handler may destroy). A
        // side none of whose components takes the callback is passed over.
        if (a && Wants(a->object(), cb.bit)) {
            SendTo(&a->object(), cb, b, p.point, heard_);
            a = side_a();
        }
        b = side_b();
        if (b && Wants(b->object(), cb.bit)) SendTo(&b->object(), cb, a, p.point, heard_);
    }
}

}  // namespace engine::physics
