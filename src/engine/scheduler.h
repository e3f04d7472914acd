#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {

class Clock;
class Component;

// Runs the routines and the delayed calls of one world, each bound to its owning component.
// A routine or call whose owner is gone (destroyed, renewed by a pool) is dropped unrun.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns 0 when it already finished.
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    // Inline: components are switched off far more often than routines are held (pooled numbers,
    // monsters and effects); a world without routines answers without the call.
    void StopAll(const Component* owner) {
        if (!routines_.empty()) StopRoutinesOf(owner);
    }
    bool IsRunning(RoutineId id) const;
    std::size_t RoutineCount() const;

    // A delayed call after `delay` seconds of game time; `name` is what CancelInvoke matches.
    void Invoke(Component* owner, std::string name, std::function<void()> fn, float delay);
    void CancelInvoke(const Component* owner);
    void CancelInvoke(const Component* owner, std::string_view name);
    bool IsInvoking(const Component* owner, std::string_view name) const;

    // Stops everything the owner has (destruction).
    void ForgetOwner(const Component* owner);

    // The frame's routine stage: delayed calls that are due (by due time, then call order), then
    // routines whose wait is over.
    void RunDue();
    // The end-of-frame stage: routines waiting for EndOfFrame.
    void RunEndOfFrame();

    // Destroys every routine and call (world shutdown).
    void Clear();

private:
    struct Entry;
    struct Call;

    RoutineId Adopt(const Ref<Component>& owner, Routine::Handle h);
    void Resume(Entry& e);
    void Resolve(Entry& e);
    bool Ready(const Entry& e) const;
    bool OwnerAlive(const Entry& e) const;
    void Kill(Entry& e);
    void StopRoutinesOf(const Component* owner);
    void Compact();
    Entry* Find(RoutineId id) const;

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> routines_;
    std::vector<Call> calls_;
    std::vector<Call>* running_calls_ = nullptr;  // the due calls while they run
    std::vector<Call> due_room_;                  // RunDue's room for them, kept between runs
    RoutineId next_id_ = 1;
    std::uint64_t next_call_seq_ = 1;
    int depth_ = 0;  // > 0 while routines run; compaction waits for 0
};

}  // namespace engine
