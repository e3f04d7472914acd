// The autoplay loop's watchdog on the composed client: a run that stops making progress (here the
// game's time held still, as a popup left open would hold it) ends with the stuck line and a
// failed status.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/app_bootstrap.h"
#include "app/autoplay_run.h"
#include "devtools/bot_tester.h"
#include "engine/clock.h"
#include "engine/world.h"
#include "support/autoplay_client.h"

namespace quor {
namespace {

TEST(AutoplayWatchdog, ARunWithoutProgressEndsWithTheStuckLine) {
    testsupport::AutoplayClient client("autoplay-watchdog");
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    AutoplayRun::Options o;
    o.runs = 1;
    o.watchdogSeconds = 20.0;
    AutoplayRun run(client.app(), o);
    run.Begin();
    engine::World& world = client.app().world();
    // Up to the bot's start, then the game's time held still.
    for (int i = 0; i < 200000 && !run.botStarted() && run.Step(); ++i) {}
    ASSERT_TRUE(run.botStarted()) << run.stuckLine();
    // The bot may still upgrade items (on the real-time clock) for a while: that is progress.
    const BotTester* bot = BotTester::InstanceIfExists();
    ASSERT_NE(bot, nullptr);
    float lastAction = world.clock().RealTimeSeconds();
    std::uint64_t actions = bot->Actions();
    bool acted = false;
    for (int frames = 0; frames < 30 * 600; ++frames) {
        world.clock().SetTimeScale(0.0f);
        if (!run.Step()) break;
        if (bot->Actions() != actions) {
            actions = bot->Actions();
            lastAction = world.clock().RealTimeSeconds();
            acted = true;
        }
    }
    ASSERT_TRUE(run.stuck());
    // Stuck 20 s after the last progress the watchdog saw, within a frame; the bot's last action
    // was progress too, and the screens it compares a few times a second lag it by little.
    const float stuckAt = world.clock().RealTimeSeconds();
    EXPECT_GE(stuckAt - run.lastProgress(), 20.0f - 1.0f / 60.0f);
    EXPECT_LE(stuckAt - run.lastProgress(), 20.0f + 1.5f / 30.0f);
    if (acted) {
        EXPECT_GE(run.lastProgress(), lastAction - 1.0f / 60.0f);
    }
    EXPECT_LE(stuckAt - lastAction, 26.0f);
    EXPECT_EQ(run.stuckLine().rfind("quor: autoplay stuck: scene Lobby, screens [", 0), 0u)
        << run.stuckLine();
    EXPECT_NE(run.stuckLine().find("LobbyMainPanel"), std::string::npos) << run.stuckLine();
    EXPECT_EQ(bot->State(), -1);  // stopped
    EXPECT_NE(run.stuckLine().find("], state "), std::string::npos);

    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(run.Play(out), 1);
    std::rewind(out);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    EXPECT_EQ(std::string(line), run.stuckLine() + "\n");
    std::fclose(out);
}

}  // namespace
}  // namespace quor
