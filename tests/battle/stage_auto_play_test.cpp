// The small stage fought by the automatically played Warrior against the goblins' own AI: won
// once, every landed hit worth at least 1.

#include <vector>

#include "battle/ai_ctrl.h"
#include "battle/hit_display.h"
#include "battle/self_ctrl.h"
#include "stage_flow_fixture.h"

namespace battletest {
namespace {

using DamageType = quor::HitDisplay::DamageType;

class StageAutoPlayTest : public StageFlowFixture {
protected:
    StageAutoPlayTest() {
        quor::HitDisplay::hooks().addDamage = [this](engine::Object*, std::int32_t n, DamageType k) {
            if (k != DamageType::Miss) dealt.push_back(n);
        };
    }
    ~StageAutoPlayTest() override { quor::HitDisplay::hooks() = {}; }
    std::vector<std::int32_t> dealt;
};

TEST_F(StageAutoPlayTest, TheAutoPlayedWarriorWinsTheSmallStage) {
    player = Warrior(glm::vec3(0, 0, -5));
    // The automatic play: its AI on in mission mode, the player's controller off.
    player->GetComponent<quor::SelfCtrl>()->SetEnabled(false);
    auto* ai = player->GetComponent<quor::AICtrl>();
    ASSERT_NE(ai, nullptr);
    ai->SetEnabled(true);
    ai->AIMODE(quor::AICtrl::AIMode::Mission);
    Status(player)->nDamageMin = 120;
    Status(player)->nDamageMax = 160;
    Status(player)->MAX_HP(100000);
    SmallStage();
    Select();
    const auto slots = Slots();
    // At most 90 s of game time.
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 4500));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].dungeonWin, quor::eDungeonWin::Win);
    EXPECT_EQ(results[0].rewards.size(), 22u);
    EXPECT_EQ(manager->Missions[0].nowmisstion(), 4);
    EXPECT_GT(Status(player)->HP(), 0);
    for (auto* s : slots) EXPECT_EQ(s->kMonsterObj(), nullptr);
    // A fight, not a sweep: the goblins took several blows each and struck back.
    ASSERT_GE(dealt.size(), 8u);
    EXPECT_LT(Status(player)->HP(), Status(player)->MAX_HP());
    for (std::int32_t n : dealt) EXPECT_GE(n, 1);
    Steps(200);
    EXPECT_EQ(results.size(), 1u);
}

}  // namespace
}  // namespace battletest
