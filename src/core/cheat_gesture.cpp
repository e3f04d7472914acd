/*
 * Counts widely spread three-finger touches across frames, with all progress held in the caller's
 * counter and window, so it expects one call per frame.
 */
#include "core/cheat_gesture.h"

#include <vector>

#include <glm/geometric.hpp>

#include "engine/clock.h"
#include "engine/input/input.h"
#include "engine/world.h"

namespace quor {

bool CheatGesture::Step(const engine::World& world, int& counter, float& window) {
    static const std::vector<engine::Touch> kNone;
    const engine::Input* input = world.GetSystem<engine::Input>();
    const std::vector<engine::Touch>& touches = input ? input->touches() : kNone;
    if (touches.size() >= 3 && touches[0].phase == engine::TouchPhase::kBegan &&
        glm::distance(touches[0].position, touches[2].position) > kDistance) {
        // From rest the first touch only opens the window, so the tenth count falls on the
        // eleventh touch; after a success the window is still open and ten more are enough.
        if (window > 0.0f) ++counter;
        window = kWindowSeconds;
        if (counter >= kCount) {
            counter = 0;
            window = kWindowSeconds;
            return true;
        }
    }
    if (window > 0.0f) {
        window -= world.clock().DeltaSeconds();
        if (window <= 0.0f) counter = 0;
    }
    return false;
}

}  // namespace quor
