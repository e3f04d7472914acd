// The console's hidden entry gesture: ten wide three-finger touches, each within 1 s of game time
// of the one before.

#include <gtest/gtest.h>

#include "core/cheat_gesture.h"
#include "engine/input/input.h"
#include "support/test_world.h"

namespace quor {
namespace {

// Runs the gesture over touches `gap` seconds apart (frames of 0.1 s), the k-th pause replaced by
// `pause`; true when it completed.
bool Gesture(int touches, float gap, int pausedAt = -1, float pause = 0.0f, float distance = 900.0f) {
    testsupport::TestWorld tw;
    engine::Input& in = tw->AddSystem<engine::Input>();
    int counter = 0;
    float window = CheatGesture::kWindowSeconds;
    bool done = false;
    for (int t = 0; t < touches && !done; ++t) {
        in.TouchBegan(0, {0.0f, 0.0f});
        in.TouchBegan(1, {10.0f, 0.0f});
        in.TouchBegan(2, {distance, 0.0f});
        tw.Step(0.1);
        done = CheatGesture::Step(tw.world(), counter, window);
        for (int f = 0; f < 3; ++f) in.TouchEnded(f, {0.0f, 0.0f});
        const float wait = t == pausedAt ? pause : gap;
        for (float passed = 0.1f; passed < wait - 1e-4f && !done; passed += 0.1f) {
            tw.Step(0.1);
            done = CheatGesture::Step(tw.world(), counter, window);
        }
    }
    return done;
}

TEST(EntryGesture, TenTouchesWithinTheWindowOpenTheConsole) {
    struct Case {
        const char* name;
        int touches;
        int pausedAt;
        float pause;
        float distance;
        bool opens;
    };
    const Case cases[] = {
        {"ten touches 0.9 s apart", 10, -1, 0.0f, 900.0f, true},
        {"nine touches", 9, -1, 0.0f, 900.0f, false},
        {"a pause of 1 s", 10, 4, 1.0f, 900.0f, false},
        {"after the pause, the touch that reopens and ten more", 16, 4, 1.0f, 900.0f, true},
        {"after the pause, nine more", 15, 4, 1.0f, 900.0f, false},
        {"touches too close together", 10, -1, 0.0f, 800.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gesture(c.touches, 0.9f, c.pausedAt, c.pause, c.distance), c.opens) << c.name;
}

}  // namespace
}  // namespace quor
