// The battle digest, our checksum of a battle: the same seed gives the same digest at every
// frame it is taken, another seed another, and one point of one character's HP changes it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/stage_run.h"
#include "battle/battle_digest.h"
#include "battle/character_status.h"
#include "engine/world.h"
#include "support/composed_client.h"

namespace {

// The digest every 300 frames of stage 1, from the battle's start to its end.
std::vector<std::string> Digests(std::uint32_t seed) {
    auto options = testsupport::ComposedClient::OfflineOptions();
    options.seed = seed;
    testsupport::ComposedClient client("battle-digest-" + std::to_string(seed), options);
    std::string error;
    EXPECT_TRUE(client.Start(&error)) << error;
    std::vector<std::string> out;
    client.app().afterFrame = [&](std::int64_t frames) {
        if (frames % 300 == 0) out.push_back(quor::BattleDigest(client.app().world()));
    };
    quor::StageRun run(client.app(), 1, true);
    EXPECT_TRUE(run.Begin(&error)) << error;
    run.Play(30 * 60 * 3);
    client.app().afterFrame = nullptr;
    out.push_back(quor::BattleDigest(client.app().world()));
    return out;
}

TEST(BattleDigest, TheSameSeedRepeatsItAtEveryFrameAndAnotherSeedChangesIt) {
    const auto first = Digests(7);
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(Digests(7), first);
    const auto other = Digests(8);
    ASSERT_FALSE(other.empty());
    EXPECT_NE(other.back(), first.back());
}

TEST(BattleDigest, OnePointOfOneCharactersHpChangesIt) {
    auto options = testsupport::ComposedClient::OfflineOptions();
    options.seed = 7;
    testsupport::ComposedClient client("battle-digest-hp", options);
    std::string error;
    ASSERT_TRUE(client.Start(&error)) << error;
    quor::StageRun run(client.app(), 1, true);
    ASSERT_TRUE(run.Begin(&error)) << error;
    run.Play(30 * 20);  // into the battle
    engine::World& world = client.app().world();
    const auto characters = world.FindComponents<quor::CharacterStatus>();
    ASSERT_GE(characters.size(), 2u);
    quor::CharacterStatus* one = characters.back();
    const std::string before = quor::BattleDigest(world);
    EXPECT_EQ(quor::BattleDigest(world), before);
    one->HP(one->HP() - 1);
    EXPECT_NE(quor::BattleDigest(world), before);
    one->HP(one->HP() + 1);
    EXPECT_EQ(quor::BattleDigest(world), before);
}

}  // namespace
