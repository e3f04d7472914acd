/*
 * Counts a positive time down; the last step may leave it negative.
 */
#include "core/timer.h"

#include "engine/world.h"

namespace quor {

void Timer::OnFrame() {
    if (time > 0.0f) time -= world().clock().DeltaSeconds();
}

}  // namespace quor
