/*
 * Manages ownership of coroutine frames and records what a suspended routine waits for. Each
 * awaiter here writes its wait into the promise, to be read by whoever resumes the routine.
 */
#include "engine/routine.h"

#include "engine/clock.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        // Emptying o keeps both routines from destroying the same frame.
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

Routine::promise_type::ChildAwait Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwait{child.Release()};
}

namespace {
void SetWait(Routine::Handle h, RoutineWait::Kind kind, std::int64_t micros = 0) {
    // Starting from a fresh record clears a predicate left by an earlier WaitUntil.
    h.promise().wait = RoutineWait{};
    h.promise().wait.kind = kind;
    h.promise().wait.micros = micros;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    // Negative and NaN durations both fail the comparison and become zero.
    SetWait(h, RoutineWait::Kind::GameSeconds, Clock::ToMicros(seconds > 0 ? seconds : 0.0));
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, RoutineWait::Kind::RealSeconds, Clock::ToMicros(seconds > 0 ? seconds : 0.0));
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept { SetWait(h, RoutineWait::Kind::NextFrame); }
void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, RoutineWait::Kind::EndOfFrame);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::Kind::Until);
    // Must follow SetWait, which would otherwise wipe it.
    h.promise().wait.until = pred;
}

}  // namespace engine
