#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/async_operation.h"

namespace engine {

using RoutineId = std::uint64_t;  // 0: no routine

class Routine;

// What a suspended routine waits for. Written by the awaitables, read by the scheduler.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, Operation, Child };
    Kind kind = Kind::None;
    std::int64_t micros = 0;  // duration, then the absolute due time once the scheduler resolved it
    std::uint64_t frame = 0;
    std::function<bool()> until;
    AsyncOperationPtr op;
    std::coroutine_handle<> child;  // a nested routine to start (Kind::Child)
    RoutineId child_id = 0;
};

// A resumable routine (C++20 coroutine) run by the world's scheduler on a component:
//
//   engine::Routine Blink() {
//       for (;;) { Toggle(); co_await engine::WaitSeconds(0.5f); }
//   }
//   StartRoutine(Blink());
//
// Inside, co_await WaitSeconds / WaitRealSeconds / NextFrame / EndOfFrame / WaitUntil, an
// AsyncOperationPtr, or another Routine (runs it nested and waits for its end).
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct ChildAwait {
            std::coroutine_handle<> child;
            bool await_ready() const noexcept { return !child; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                h.promise().wait = RoutineWait{};
                h.promise().wait.kind = RoutineWait::Kind::Child;
                h.promise().wait.child = child;
            }
            void await_resume() const noexcept {}
        };
        struct OperationAwait {
            AsyncOperationPtr op;
            bool await_ready() const noexcept { return !op || op->IsDone(); }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                h.promise().wait = RoutineWait{};
                h.promise().wait.kind = RoutineWait::Kind::Operation;
                h.promise().wait.op = op;
            }
            void await_resume() const noexcept {}
        };

        ChildAwait await_transform(Routine&& child);
        OperationAwait await_transform(const AsyncOperationPtr& op) { return OperationAwait{op}; }
        OperationAwait await_transform(AsyncOperationPtr& op) { return OperationAwait{op}; }
        OperationAwait await_transform(AsyncOperationPtr&& op) { return OperationAwait{std::move(op)}; }
        template <class A>
        A&& await_transform(A&& a) {
            return std::forward<A>(a);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(h_); }
    // Hands the coroutine over (to the scheduler).
    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume once `seconds` of game time (scaled) have passed.
struct WaitSeconds : detail::WaitBase {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const noexcept;
};

// Resume once `seconds` of real time have passed (unaffected by the time scale).
struct WaitRealSeconds : detail::WaitBase {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const noexcept;
};

// Resume in the routine stage of the next frame.
struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept;
};

// Resume at the end of this frame (after OnLateFrame), or of the next if this one's end has begun.
struct EndOfFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept;
};

// Resume in the first routine stage in which `pred` is true (at once when it already is).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const { return !pred || pred(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
