/*
 * Takes the time from the installed source first, so a source works even without a world, and else
 * from the world's clock.
 */
#include "data/real_time.h"

#include "core/game_world.h"
#include "engine/world.h"

namespace quor {
namespace {

std::function<double()>& Source() {
    static std::function<double()> source;
    return source;
}

}  // namespace

double RealTimeSinceStartup() {
    if (const auto& s = Source()) return s();
    // 2500000 microseconds become 2.5 seconds.
    if (engine::World* w = GameWorld::Get()) return static_cast<double>(w->clock().RealTimeMicros()) * 1e-6;
    return 0.0;
}

void SetRealTimeSinceStartupSource(std::function<double()> source) { Source() = std::move(source); }

}  // namespace quor
