#pragma once

#include <cstdint>

namespace engine {

// Where the world reads real (wall) time from, in microseconds since an arbitrary origin.
class RealClockSource {
public:
    virtual ~RealClockSource() = default;
    virtual std::int64_t NowMicros() = 0;
};

// Advanced by hand: tests and the headless run.
class ManualRealClock : public RealClockSource {
public:
    std::int64_t NowMicros() override { return now_; }
    void AdvanceMicros(std::int64_t us) { now_ += us; }
    void AdvanceSeconds(double s);

private:
    std::int64_t now_ = 0;
};

// The process's monotonic clock.
class SteadyRealClock : public RealClockSource {
public:
    std::int64_t NowMicros() override;
};

}  // namespace engine
