#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/config.h"
#include "engine/world.h"

namespace testsupport {

// A game world on a hand-driven clock, set as the game's world, with the process-wide state
// reset around each test (ResetProcessState). The configuration is
// `config` (PushLog on, LogLevel Level3 unless a test changes it before the app manager is made).
class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;

    engine::World& world() { return *world_; }

    // One frame of `micros` real time.
    void Frame(int64_t micros = 33333);
    // Frames of 1/30 s until `seconds` of real time have passed.
    void RunSeconds(double seconds);

    // A parameter bag the app manager's hooks read and write.
    std::map<std::string, int32_t> params;
    quor::Config config;

private:
    std::unique_ptr<engine::World> world_;
};

}  // namespace testsupport
