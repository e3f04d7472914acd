#include "core/global_timer.h"

#include <algorithm>
#include <cmath>

#include "engine/clock.h"
#include "engine/world.h"

namespace quor {

float GlobalTimer::Timer::rate() const { return engine::Clock::ToSeconds(rateMicros); }
float GlobalTimer::Timer::last() const { return engine::Clock::ToSeconds(lastMicros); }
float GlobalTimer::Timer::startTime() const { return engine::Clock::ToSeconds(startTimeMicros); }

void GlobalTimer::OnCreate() {
    KeepAlive();
    timers_.clear();
    removalPending_.clear();
}

void GlobalTimer::OnPhysicsStep() {
    const engine::Clock& clock = world().clock();
    Step(clock.DeltaMicros(), clock.RealTimeMicros());
}

int64_t GlobalTimer::RealNowMicros() const { return world().clock().RealTimeMicros(); }

int32_t GlobalTimer::AddTimer(float rate, std::function<void()> callBack, bool isRealTime) {
    return AddTimer(rate, 0, std::move(callBack), isRealTime);
}

int32_t GlobalTimer::AddTimer(float rate, int32_t ticks, std::function<void()> callBack, bool isRealTime) {
    Timer t;
    // Ids are handed out for the whole run; 2^31 - 1 timers would be needed to run out.
    t.id = ++idCounter_;
    t.isRealTimer = isRealTime;
    // Up to about 31 years; NaN and values at or below 0 are stored as 0.
    t.rateMicros = rate > 0.0f ? static_cast<int64_t>(std::llround(std::min<double>(rate, 1e9) * 1e6)) : 0;
    t.ticks = std::max(ticks, 0);
    t.callBack = std::move(callBack);
    t.startTimeMicros = RealNowMicros();
    timers_.push_back(std::move(t));
    return timers_.back().id;
}

void GlobalTimer::ResetTimer(int32_t id) {
    for (auto& t : timers_)
        if (t.id == id) {
            t.Reset();
            return;
        }
}

void GlobalTimer::RemoveTimer(int32_t id) { removalPending_.push_back(id); }

void GlobalTimer::Step(int64_t gameStepMicros, int64_t realNowMicros) {
    if (!removalPending_.empty()) {
        for (int32_t id : removalPending_) {
            auto it =
                std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
            if (it != timers_.end()) timers_.erase(it);
        }
        removalPending_.clear();
    }

    // By index, re-reading the size: actions may append timers, which are ticked in this walk.
    // Nothing is erased during the walk (removals are deferred), and appending to the deque
    // keeps the current record (and the action being run) in place.
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = timers_[i];
        if (t.isRealTimer) {
            t.lastMicros += realNowMicros - t.startTimeMicros;
            t.startTimeMicros = realNowMicros;
        } else {
            t.lastMicros += gameStepMicros;
        }
        if (!t.isActive || t.lastMicros < t.rateMicros) continue;
        ++t.ticksElapsed;
        t.lastMicros = 0;
        if (t.callBack) t.callBack();
        if (t.ticks > 0 && t.ticksElapsed == t.ticks) {
            t.isActive = false;
            RemoveTimer(t.id);
        }
    }
}

}  // namespace quor
