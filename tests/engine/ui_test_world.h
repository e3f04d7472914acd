#pragma once

#include <gtest/gtest.h>

#include "engine/world.h"

namespace uitest {

// A world on a hand-driven real clock.
class UiWorld : public testing::Test {
protected:
  // Advances real time by `seconds` and runs one frame.
  void Frame(double seconds = 1.0 / 30.0) {
    world.ManualClock()->AdvanceSeconds(seconds);
    world.Step();
  }
  void Frames(int n, double seconds = 1.0 / 30.0) {
    for (int i = 0; i < n; ++i) Frame(seconds);
  }

  engine::World world;
};

}  // namespace uitest
