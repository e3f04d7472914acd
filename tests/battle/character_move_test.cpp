#include <gtest/gtest.h>

#include <any>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/ai_ctrl.h"
#include "battle/self_ctrl.h"
#include "support/battle_fixture.h"

namespace battletest {
namespace {

using MoveTest = BattleFixture;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(MoveTest, DestinationsAreSnappedToTheMeshWithinOneUnitOrIgnored) {
    engine::Object* w = Warrior();
    Steps(2);
    quor::CharacterMove* m = Move(w);
    auto* agent = w->GetComponent<engine::nav::NavMeshAgent>();
    auto* nav = world().GetSystem<engine::nav::Navigation>();
    const auto snapped = [&](const glm::vec3& p) {
        engine::nav::NavMeshHit hit;
        EXPECT_TRUE(nav->SamplePosition(p, 1.0f, &hit));
        return hit.position;
    };
    // Half a unit above the floor: snapped onto it.
    const glm::vec3 first = snapped({3.0f, 0.5f, 0.0f});
    m->SetDestination({3.0f, 0.5f, 0.0f});
    ExpectNear(m->TargetPos(), first);
    EXPECT_NEAR(first.y, 0.0f, 0.2f);
    EXPECT_FALSE(agent->is_stopped());
    EXPECT_EQ(agent->destination(), m->TargetPos());
    // Beyond the edge or above the floor by more than a unit: ignored, the old destination kept.
    for (const glm::vec3 off : {glm::vec3(22.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.5f, 0.0f)}) {
        m->SetDestination(off);
        EXPECT_EQ(m->TargetPos(), first);
        EXPECT_EQ(agent->destination(), first);
    }
    // Just past the edge: the nearest mesh point, and the character gets there.
    const glm::vec3 edge = snapped({20.3f, 0.0f, 0.0f});
    EXPECT_GT(edge.x, 19.0f);
    m->SetDestination({20.3f, 0.0f, 0.0f});
    EXPECT_EQ(m->TargetPos(), edge);
    ASSERT_TRUE(StepUntil([&] { return m->IsArrived() && agent->remaining_distance() == 0.0f; }, 400));
    ExpectNear(w->Position(), edge);

    // Stop keeps the place where it stopped as the target.
    m->SetDestination({10.0f, 0.0f, 0.0f});
    Steps(5);
    w->SendMessage("StopMove");
    EXPECT_TRUE(agent->is_stopped());
    EXPECT_EQ(m->TargetPos(), w->Position());
}

TEST_F(MoveTest, SpeedFacingAndTheStepMoves) {
    engine::Object* w = Warrior();
    Steps(2);
    quor::CharacterMove* m = Move(w);
    EXPECT_FLOAT_EQ(m->Speed(), 5.0f);
    w->SendMessage("MoveSpeed", 2.5f);
    EXPECT_FLOAT_EQ(m->Speed(), 2.5f);
    EXPECT_FLOAT_EQ(w->GetComponent<engine::nav::NavMeshAgent>()->speed(), 2.5f);

    // Facing: the direction flattened to the ground.
    m->SetDirection({1.0f, 5.0f, 0.0f}, true);
    const glm::vec3 fwd = w->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(fwd.x, 1.0f, 1e-5f);
    EXPECT_NEAR(fwd.y, 0.0f, 1e-5f);
    m->SetDirection({0.0f, 1.0f, 0.0f});  // nothing on the ground: the facing stays
    EXPECT_NEAR((w->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f)).x, 1.0f, 1e-5f);

    // The step moves go WalkSpeed along the world axis, whatever the size of v.
    m->MoveForward(7.0f);
    EXPECT_NEAR(w->Position().z, 0.1f, 1e-4f);
    m->MoveRight(-0.3f);
    EXPECT_NEAR(w->Position().x, -0.1f, 1e-4f);
    EXPECT_EQ(m->TargetPos(), w->Position());
    m->MoveForward(0.0f);
    EXPECT_NEAR(w->Position().z, 0.1f, 1e-4f);
}

TEST_F(MoveTest, WithoutAnAgentTheMoverDoesNothing) {
    engine::Object* o = world().CreateObject("Bare");
    auto* m = o->AddComponent<quor::CharacterMove>();
    Step();
    m->SetDestination({1.0f, 0.0f, 0.0f});
    m->StopMove();
    m->Speed(3.0f);
    m->MoveForward(1.0f);
    EXPECT_EQ(m->TargetPos(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(m->Speed(), 0.0f);
    EXPECT_TRUE(m->IsArrived());  // a zero target counts as arrived
}

TEST_F(MoveTest, TheArrivalTest) {
    engine::Object* w = Warrior();
    engine::Object* g = Goblin({5.0f, 0.0f, 5.0f});
    g->GetComponent<quor::AICtrl>()->SetEnabled(false);  // the test moves it by hand
    Steps(2);
    // A fresh mover's target is zero: arrived, wherever it stands.
    EXPECT_TRUE(Move(g)->IsArrived());
    EXPECT_TRUE(Move(w)->IsArrived());

    // A monster (no enabled player controller) counts within 0.5 units even while still walking.
    Move(g)->SetDestination({5.0f, 0.0f, 8.0f});
    ASSERT_TRUE(StepUntil([&] { return glm::distance(g->Position(), Move(g)->TargetPos()) <= 0.5f; }, 200));
    EXPECT_TRUE(Move(g)->IsArrived());

    // The player's character with its running agent waits for the agent's remaining distance.
    Move(w)->SetDestination({0.0f, 0.0f, 3.0f});
    ASSERT_TRUE(StepUntil([&] { return glm::distance(w->Position(), Move(w)->TargetPos()) <= 0.5f; }, 200));
    EXPECT_FALSE(Move(w)->IsArrived());
    ASSERT_TRUE(StepUntil([&] { return Move(w)->IsArrived(); }, 200));
    // Counted as arrived once the remaining distance rounds to 0 (below 0.05).
    EXPECT_LT(glm::distance(w->Position(), Move(w)->TargetPos()), 0.05f);
    // Disabled, the player's controller no longer holds the test back.
    Move(w)->SetDestination({0.0f, 0.0f, 6.0f});
    ASSERT_TRUE(StepUntil([&] { return glm::distance(w->Position(), Move(w)->TargetPos()) <= 0.5f; }, 200));
    w->GetComponent<quor::SelfCtrl>()->SetEnabled(false);
    EXPECT_TRUE(Move(w)->IsArrived());
}

// Arrived within 0.5 units; within 0.005 (rounding to 0 at two decimal places) the character is
// also put on its target and the agent's velocity cleared.
TEST_F(MoveTest, TheArrivalSnapsOnlyWhatRoundsToZero) {
    engine::Object* g = Goblin({5.0f, 0.0f, 5.0f});
    g->GetComponent<quor::AICtrl>()->SetEnabled(false);  // the test moves it by hand
    Steps(2);
    quor::CharacterMove* m = Move(g);
    auto* agent = g->GetComponent<engine::nav::NavMeshAgent>();
    m->SetDestination({5.0f, 0.0f, 8.0f});
    const glm::vec3 target = m->TargetPos();
    const struct {
        float offset;
        bool snapped, arrived;
    } cases[] = {{0.0f, true, true},   {0.0049f, true, true}, {0.0051f, false, true},
                 {0.03f, false, true}, {0.49f, false, true},  {0.6f, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        const glm::vec3 at = target + glm::vec3(c.offset, 0.0f, 0.0f);
        g->SetPosition(at);
        agent->set_velocity(glm::vec3(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(m->IsArrived(), c.arrived);
        EXPECT_EQ(g->Position(), c.snapped ? target : at);
        EXPECT_EQ(agent->velocity(), c.snapped ? glm::vec3(0.0f) : glm::vec3(1.0f, 0.0f, 0.0f));
    }
}

}  // namespace
}  // namespace battletest
