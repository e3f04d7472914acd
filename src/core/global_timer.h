#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "core/f_scene_singleton.h"

namespace quor {

// Id-based timers that call an action every given number of seconds of game or real time,
// endlessly or a given number of times. Stepped once per physics step; removals take effect at
// the start of the next step. Ids start at 1 and are never reused during a run.
class GlobalTimer : public FSceneSingleton<GlobalTimer> {
public:
    static constexpr const char* kClassName = "GlobalTimer";

    // Times are integer microseconds inside; the float accessors give seconds.
    struct Timer {
        int32_t id = 0;
        bool isActive = true;
        bool isRealTimer = false;
        int64_t rateMicros = 0;
        int32_t ticks = 0;  // 0: endless
        int32_t ticksElapsed = 0;
        int64_t lastMicros = 0;
        std::function<void()> callBack;
        int64_t startTimeMicros = 0;  // real time at which the timer was last advanced

        float rate() const;
        float last() const;
        float startTime() const;
        void Reset() { lastMicros = 0; }
    };

    void OnCreate() override;
    void OnPhysicsStep() override;

    // Endless timer. Returns the new id.
    int32_t AddTimer(float rate, std::function<void()> callBack, bool isRealTime);
    // Fires `ticks` times (0 or below: endless). A rate at or below 0 fires every step.
    int32_t AddTimer(float rate, int32_t ticks, std::function<void()> callBack, bool isRealTime);
    // The timer's period starts again; an unknown id does nothing.
    void ResetTimer(int32_t id);
    // Queues the removal for the start of the next step; an unknown id does nothing.
    void RemoveTimer(int32_t id);

    // One step: pending removals, then every timer (those added during the walk included).
    // gameStepMicros is the physics step in game time, realNowMicros real time since start-up.
    void Step(int64_t gameStepMicros, int64_t realNowMicros);

    const std::deque<Timer>& timers() const { return timers_; }
    const std::vector<int32_t>& removalPending() const { return removalPending_; }
    int32_t idCounter() const { return idCounter_; }

private:
    int64_t RealNowMicros() const;

    // A deque keeps references valid while an action appends timers during the walk.
    std::deque<Timer> timers_;
    std::vector<int32_t> removalPending_;
    int32_t idCounter_ = 0;
};

}  // namespace quor
