/*
 * Drives coroutines and delayed calls from two points of the frame, RunDue and RunEndOfFrame. A
 * routine enters through Start, which adopts its handle into an Entry and resumes it; each time it
 * suspends, Resolve turns the wait it left in its promise into something Ready can test later.
 * Stopping marks an entry dead, and Compact removes it once no routine is on the stack, which
 * depth_ tracks. Delayed calls sit in calls_ until due, then move to a local list that
 * running_calls_ exposes, so that cancelling still reaches them.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/component.h"
#include "engine/engine_log.h"
#include "engine/object.h"

namespace engine {

struct Scheduler::Entry {
    RoutineId id = 0;
    Ref<Component> owner;
    // The plain address serves for matching in StopRoutinesOf, which works even when `owner` no
    // longer yields the component.
    const Component* owner_ptr = nullptr;
    Routine::Handle h;
    // True while the coroutine is on the call stack; its frame must not be destroyed then, so
    // whoever stops it only sets `dead` and Resume frees it afterwards.
    bool running = false;
    bool dead = false;
};

struct Scheduler::Call {
    Ref<Component> owner;
    const Component* owner_ptr = nullptr;
    std::string name;
    std::function<void()> fn;
    std::int64_t due_us = 0;
    std::uint64_t seq = 0;
    bool dead = false;
};

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {}
Scheduler::~Scheduler() { Clear(); }

// Called from inside a routine, this leaves the entries in place, because the Resume calls on the
// stack still use them; a later Compact drops them.
void Scheduler::Clear() {
    for (auto& e : routines_) {
        if (e->h && !e->running) {
            e->h.destroy();
            e->h = {};
        }
        e->dead = true;
    }
    calls_.clear();
    if (depth_ == 0) routines_.clear();
}

RoutineId Scheduler::Start(Component* owner, Routine routine) {
    if (!owner || !routine.Valid()) return 0;
    // From here the handle is owned by this function until Adopt stores it, so the early return
    // has to destroy it.
    Routine::Handle h = routine.Release();
    if (owner->IsBeingDestroyed() || !owner->object().ActiveInHierarchy()) {
        h.destroy();  // routines run only on active objects
        return 0;
    }
    RoutineId id = Adopt(Ref<Component>::Lasting(owner), h);
    Entry* e = Find(id);
    if (e) Resume(*e);
    // Looked up again by id, since the routine may have finished, been stopped or lost its entry
    // while it ran.
    e = Find(id);
    return e && !e->dead ? id : 0;
}

// Entries are held by pointer, so their addresses survive growth of routines_; a routine that
// starts another relies on this.
RoutineId Scheduler::Adopt(const Ref<Component>& owner, Routine::Handle h) {
    auto e = std::make_unique<Entry>();
    e->id = next_id_++;
    e->owner = owner;
    e->owner_ptr = owner.Get();
    e->h = h;
    RoutineId id = e->id;
    routines_.push_back(std::move(e));
    return id;
}

// May return an entry that is dead but not yet compacted, so callers that care must test `dead`
// themselves.
Scheduler::Entry* Scheduler::Find(RoutineId id) const {
    if (id == 0) return nullptr;
    for (auto& e : routines_)
        if (e->id == id) return e.get();
    return nullptr;
}

void Scheduler::Kill(Entry& e) {
    e.dead = true;
    if (e.h && !e.running) {
        e.h.destroy();
        e.h = {};
    }
}

void Scheduler::Stop(RoutineId id) {
    if (Entry* e = Find(id)) Kill(*e);
}

void Scheduler::StopRoutinesOf(const Component* owner) {
    for (auto& e : routines_)
        if (!e->dead && e->owner_ptr == owner) Kill(*e);
}

bool Scheduler::IsRunning(RoutineId id) const {
    Entry* e = Find(id);
    return e && !e->dead;
}

std::size_t Scheduler::RoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->dead; }));
}

void Scheduler::Invoke(Component* owner, std::string name, std::function<void()> fn, float delay) {
    if (!owner || !fn) return;
    Call c;
    c.owner = Ref<Component>::Lasting(owner);
    c.owner_ptr = owner;
    c.name = std::move(name);
    c.fn = std::move(fn);
    // The test sends zero, negative and NaN delays alike to 0, so the call becomes due at the
    // current game time.
    c.due_us = clock_.GameTimeMicros() + Clock::ToMicros(delay > 0 ? delay : 0.0);
    c.seq = next_call_seq_++;
    calls_.push_back(std::move(c));
}

// Only marks the calls: erasing them here would shift a list that RunDue may be walking.
void Scheduler::CancelInvoke(const Component* owner) {
    for (auto* list : {&calls_, running_calls_})
        if (list)
            for (auto& c : *list)
                if (c.owner_ptr == owner) c.dead = true;
}

void Scheduler::CancelInvoke(const Component* owner, std::string_view name) {
    for (auto* list : {&calls_, running_calls_})
        if (list)
            for (auto& c : *list)
                if (c.owner_ptr == owner && c.name == name) c.dead = true;
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
    for (const std::vector<Call>* list : {&calls_, static_cast<const std::vector<Call>*>(running_calls_)})
        if (list)
            for (auto& c : *list)
                if (!c.dead && c.owner_ptr == owner && c.name == name && c.owner.Get()) return true;
    return false;
}

void Scheduler::ForgetOwner(const Component* owner) {
    StopAll(owner);
    CancelInvoke(owner);
}

// An inactive owner counts as not alive, so deactivating it ends its routines rather than pausing
// them.
bool Scheduler::OwnerAlive(const Entry& e) const {
    Component* c = e.owner.Get();
    return c && !c->IsBeingDestroyed() && c->object().ActiveInHierarchy();
}

// Must run exactly once per suspension, as it adds the clock to the duration in place: a wait of
// 500000 taken at game time 2000000 becomes due at 2500000, and a second pass would push it
// further.
void Scheduler::Resolve(Entry& e) {
    RoutineWait& w = e.h.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::GameSeconds:
            w.micros += clock_.GameTimeMicros();
            break;
        case RoutineWait::Kind::RealSeconds:
            w.micros += clock_.RealTimeMicros();
            break;
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::EndOfFrame:
            w.frame = clock_.FrameCount();
            break;
        case RoutineWait::Kind::Child: {
            // The handle lost its promise type in RoutineWait; restoring it is valid only because
            // the address belongs to a Routine coroutine. The child becomes an entry of its own
            // under the same owner, and the parent keeps just its id.
            auto child = Routine::Handle::from_address(w.child.address());
            w.child = {};
            w.child_id = Adopt(e.owner, child);
            Entry* ce = Find(w.child_id);
            if (ce) Resume(*ce);  // runs the child up to its first wait
            break;
        }
        default:
            break;
    }
}

void Scheduler::Resume(Entry& e) {
    if (e.dead || !e.h) return;
    if (!OwnerAlive(e)) {
        Kill(e);
        return;
    }
    ++depth_;
    e.running = true;
    {
        RunningAs as(e.owner_ptr);
        e.h.resume();  // entries live on the heap and are freed only by Compact: `e` stays valid
    }
    e.running = false;
    --depth_;
    // Reached when the coroutine ended or was stopped during its own run. The exception is copied
    // out first because the promise that holds it dies with the frame.
    if (e.h.done() || e.dead) {
        std::exception_ptr err = e.h.promise().error;
        e.dead = true;
        e.h.destroy();
        e.h = {};
        // A routine that threw ends alone; the frame and the other routines go on.
        if (err) {
            if (const Component* owner = e.owner.Get()) {
                try {
                    // Rethrown so that the report is made inside a catch block, with the exception
                    // current.
                    std::rethrow_exception(err);
                } catch (...) {
                    ReportCallbackException(*owner, "routine");
                }
            }
        }
        return;
    }
    Resolve(e);
}

// Strict for NextFrame: a wait taken in frame 10 is ready from frame 11. EndOfFrame is never ready
// here, as RunEndOfFrame tests that kind itself, and a child whose entry is already compacted
// counts as finished.
bool Scheduler::Ready(const Entry& e) const {
    const RoutineWait& w = e.h.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::NextFrame:
            return clock_.FrameCount() > w.frame;
        case RoutineWait::Kind::GameSeconds:
            return clock_.FrameGameTimeMicros() >= w.micros;
        case RoutineWait::Kind::RealSeconds:
            return clock_.RealTimeMicros() >= w.micros;
        case RoutineWait::Kind::EndOfFrame:
            return false;
        case RoutineWait::Kind::Until:
            return !w.until || w.until();
        case RoutineWait::Kind::Operation:
            return !w.op || w.op->IsDone();
        case RoutineWait::Kind::Child:
            return !IsRunning(w.child_id);
    }
    return true;
}

void Scheduler::RunDue() {
    if (calls_.empty() && routines_.empty()) return;  // nothing to run, nothing to compact
    // Delayed calls: take out the due ones, run them by due time then call order. A call may add
    // calls (they run in a later stage) or cancel others (also the due ones not yet run).
    const std::int64_t now = clock_.FrameGameTimeMicros();
    // The due calls go into the room the last run left (a run from inside this one finds none and
    // makes its own); the others close up in place, in their order.
    std::vector<Call> due = std::move(due_room_);
    due_room_.clear();
    // Most frames nothing is due and nothing was cancelled: the list stays as it is.
    if (std::any_of(calls_.begin(), calls_.end(),
                    [now](const Call& c) { return c.dead || c.due_us <= now; })) {
        // Keeps the waiting calls in order: for waiting, due, waiting, the third moves to index 1
        // and the tail from index 2 is erased.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < calls_.size(); ++i) {
            Call& c = calls_[i];
            if (c.dead) continue;
            if (c.due_us <= now) {
                due.push_back(std::move(c));
            } else {
                if (kept != i) calls_[kept] = std::move(c);
                ++kept;
            }
        }
        calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(kept), calls_.end());
    }
    // The sequence number breaks ties: due times 300, 300, 200 with numbers 7, 4, 9 run as 9, 4,
    // 7.
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due_us != b.due_us ? a.due_us < b.due_us : a.seq < b.seq;
    });
    running_calls_ = &due;
    for (auto& c : due) {
        if (c.dead) continue;
        // Marked before it runs, so IsInvoking does not count the call in progress. Unlike a
        // routine, a call still runs when its owner is merely inactive.
        c.dead = true;
        Component* owner = c.owner.Get();
        if (!owner || owner->IsBeingDestroyed()) continue;
        auto fn = std::move(c.fn);
        CallGuarded(*owner, c.name.empty() ? std::string_view("Invoke") : std::string_view(c.name), fn);
    }
    running_calls_ = nullptr;

    // Routines.
    const std::size_t n = routines_.size();
    // The bound `n` leaves routines started during this pass for a later one. Indexes are used
    // because a resumed routine may grow the vector, and the size is checked again in case it
    // shrank.
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        Entry& e = *routines_[i];
        if (e.dead || !e.h) continue;
        if (!OwnerAlive(e)) {
            Kill(e);
            continue;
        }
        if (Ready(e)) Resume(e);
    }
    Compact();
    due.clear();
    due_room_ = std::move(due);
}

// Each entry is visited at most once, so a routine that awaits EndOfFrame again right after
// resuming waits for the next call.
void Scheduler::RunEndOfFrame() {
    if (routines_.empty()) return;
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        Entry& e = *routines_[i];
        if (e.dead || !e.h) continue;
        if (!OwnerAlive(e)) {
            Kill(e);
            continue;
        }
        if (e.h.promise().wait.kind == RoutineWait::Kind::EndOfFrame) Resume(e);
    }
    Compact();
}

void Scheduler::Compact() {
    if (depth_ != 0) return;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<Entry>& e) {
                                       if (e->dead && e->h && !e->running) {
                                           e->h.destroy();
                                           e->h = {};
                                       }
                                       return e->dead && !e->running;
                                   }),
                    routines_.end());
}

}  // namespace engine
