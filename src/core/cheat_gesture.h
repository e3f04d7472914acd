#pragma once

// The hidden developer gesture of the title, the lobby's main panel and the battle HUD: at least
// three touches, touch 0 just begun, touches 0 and 2 more than 800 pixels apart, ten times, each
// less than the window (1 s of game time) after the one before.

namespace engine {
class World;
}

namespace quor {

struct CheatGesture {
    static constexpr float kDistance = 800.0f;
    static constexpr int kCount = 10;
    static constexpr float kWindowSeconds = 1.0f;

    // One frame of the gesture with its counter and window; true when it completes (both reset).
    static bool Step(const engine::World& world, int& counter, float& window);
};

}  // namespace quor
