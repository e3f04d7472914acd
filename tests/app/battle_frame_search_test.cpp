// A battle frame searches nothing of the whole world: what runs every frame keeps what it needs by
// handle. Stage 1 played automatically on the real client, from the start of its battle to its
// result: the world's whole-world searches (Find, FindWithTag on a crowded tag, FindComponent ...)
// happen only at rare events (a wave's monsters taking their places, the result), never frame
// after frame.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "app/stage_run.h"
#include "battle/battle_area_manager.h"
#include "engine/world.h"
#include "support/composed_client.h"

namespace {

TEST(BattleFrame, SearchesNothingOfTheWholeWorldFrameAfterFrame) {
    auto options = testsupport::ComposedClient::OfflineOptions();
    options.seed = 3;
    testsupport::ComposedClient client("battle-frame-search", options);
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    quor::StageRun run(client.app(), 1);
    ASSERT_TRUE(run.Begin(&error)) << error;
    for (int i = 0; i < 30 * 60; ++i) {
        const auto* m = quor::BattleAreaManager::Current();
        if (m && m->battleState == quor::BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START) break;
        run.Step();
    }
    const engine::World& world = client.app().world();
    int frames = 0, searching = 0;
    for (bool more = true; more && frames < 30 * 60 * 5; ++frames) {
        const std::uint64_t before = world.SearchCount();
        more = run.Step();
        if (world.SearchCount() != before) ++searching;
    }
    ASSERT_TRUE(run.outcome().decided) << run.ResultLine();
    ASSERT_GT(frames, 300);
    EXPECT_LT(searching * 50, frames) << searching << " of " << frames << " battle frames searched the world";
}

}  // namespace
