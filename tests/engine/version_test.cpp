/*
 * Pins the exact name that the engine reports about itself.
 */
#include <gtest/gtest.h>

#include "engine/version.h"

TEST(EngineVersion, HasName) { EXPECT_STREQ(engine::EngineName(), "quor-engine"); }
