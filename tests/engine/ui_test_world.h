#pragma once

#include <gtest/gtest.h>

#include "engine/world.h"
#include "support/test_world.h"

namespace uitest {

// The widget tests' fixture: the shared hand-driven world.
class UiWorld : public testing::Test {
protected:
    // Advances real time by `seconds` and runs one frame.
    void Frame(double seconds = 1.0 / 30.0) { test_world.Step(seconds); }
    void Frames(int n, double seconds = 1.0 / 30.0) { test_world.StepFrames(n, seconds); }

    testsupport::TestWorld test_world;
    engine::World& world = test_world.world();
};

}  // namespace uitest
