#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ai_ctrl.h"
#include "battle/character_ctrl.h"
#include "battle/self_ctrl.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "support/battle_fixture.h"

namespace battletest {
namespace {

using quor::CharacterCtrl;

// A controller that records which state handler the dispatch called.
class ProbeCtrl : public CharacterCtrl {
public:
    void Walking() override { calls.push_back("Walking"); }
    void Chasing() override { calls.push_back("Chasing"); }
    void Attacking() override { calls.push_back("Attacking"); }
    void Skill(int index) override { calls.push_back("Skill " + std::to_string(index)); }
    void Hit() override { calls.push_back("Hit"); }
    void Down() override { calls.push_back("Down"); }
    void Died() override { calls.push_back("Died"); }
    void EndOfHit(State s) override { calls.push_back("EndOfHit " + std::to_string(static_cast<int>(s))); }
    using CharacterCtrl::Dispatch;
    Strings calls;
};

class CharacterCtrlTest : public BattleFixture {
protected:
    // A warrior worked by a probe controller alone.
    engine::Object* Probed(ProbeCtrl*& probe) {
        engine::Object* w = Warrior();
        w->GetComponent<quor::SelfCtrl>()->SetEnabled(false);
        w->GetComponent<quor::AICtrl>()->SetEnabled(false);
        probe = w->AddComponent<ProbeCtrl>();
        return w;
    }
    // A ground slab on the layer "Ground" whose top is at `top`, under x, z in [-5, 5].
    void Ground(float top) {
        quor::BattleCharacterTemplate::EnsureLayers(world());
        engine::Object* g = world().CreateObject("Ground");
        g->SetLayer(world().GetSystem<engine::physics::PhysicsWorld>()->layers().FromName("Ground"));
        g->SetPosition({0.0f, top - 0.5f, 0.0f});
        g->AddComponent<engine::physics::BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
    }
};

TEST(CharacterCtrlTimer, IsTimeOutLowersOnlyARunningTimer) {
    struct Case {
        float timer, step;
        bool out;
        float after;
    } cases[] = {
        {0.5f, 0.02f, false, 0.48f},   // running
        {0.01f, 0.02f, true, -0.01f},  // runs out in this step
        {0.02f, 0.02f, true, 0.0f},    // exactly at 0 reads as run out
        {0.0f, 0.02f, true, 0.0f},     // already out: unchanged
        {-1.0f, 0.02f, true, -1.0f},
    };
    for (const Case& c : cases) {
        float t = c.timer;
        EXPECT_EQ(CharacterCtrl::IsTimeOut(t, c.step), c.out) << c.timer;
        EXPECT_NEAR(t, c.after, 1e-6f) << c.timer;
    }
}

TEST_F(CharacterCtrlTest, TheDispatchCallsTheHandlerOfTheCurrentState) {
    ProbeCtrl* probe = nullptr;
    engine::Object* w = Probed(probe);
    Steps(2);
    ASSERT_FALSE(probe->calls.empty());
    EXPECT_EQ(probe->calls.back(), "Walking");
    probe->calls.clear();
    Act(w)->ChangeState(State::Chasing);  // confirmed at once: the bridge shows Move or Idle
    Step();
    EXPECT_EQ(probe->calls, Strings{"Chasing"});
    Act(w)->ChangeState(State::Walking);
    Step();

    struct Case {
        State state;
        const char* handler;
    } cases[] = {
        {State::Chasing, "Chasing"},
        {State::Attacking, "Attacking"},
        {State::NormalSkill, "Skill 0"},
        {State::Skill3, "Skill 3"},
        {State::Hit, "Hit"},
        {State::Down, "Down"},
        {State::Died, "Died"},
        {State::Nothing, nullptr},
        {State::Waiting, nullptr},
    };
    for (const Case& c : cases) {
        probe->calls.clear();
        probe->Dispatch(c.state);
        if (c.handler)
            EXPECT_EQ(probe->calls, Strings{c.handler}) << static_cast<int>(c.state);
        else
            EXPECT_TRUE(probe->calls.empty()) << static_cast<int>(c.state);
    }

    // A disabled controller gets no steps; the named message still reaches it.
    probe->SetEnabled(false);
    probe->calls.clear();
    Steps(3);
    EXPECT_TRUE(probe->calls.empty());
    w->SendMessage("EndOfHit", State::Down);
    EXPECT_EQ(probe->calls, Strings{"EndOfHit 8"});
}

TEST_F(CharacterCtrlTest, AttackDistanceTakesTheStatesSkillThenTheCurrentSkillThenTheRange) {
    ProbeCtrl* probe = nullptr;
    engine::Object* w = Probed(probe);
    Step();
    auto* skills = w->GetComponent<quor::QUORSkillController>();
    skills->GetSkillInfo().clear();
    EXPECT_FLOAT_EQ(probe->AttackDistance(State::Skill1), 2.0f);  // no skills: the range

    AddSkill(w, State::NormalSkill, "Normal", 1)->AttackDistance = 3.0f;
    AddSkill(w, State::Skill1, "SkillB", 2, quor::eCLASS_TYPE::CLASS_Warrior, 1)->AttackDistance = 9.0f;
    AddSkill(w, State::Skill1, "SkillA", 3)->AttackDistance = 6.0f;
    AddSkill(w, State::Skill1, "SkillA2", 4)->AttackDistance = 7.0f;
    skills->m_skillIndex = 0;
    struct Case {
        State state;
        int current;
        float reach;
    } cases[] = {
        {State::Skill1, 0, 6.0f},       // the first of that state and class B type
        {State::NormalSkill, 2, 3.0f},  // its own skill whatever is current
        {State::Skill2, 2, 6.0f},       // no such skill: the current one's
        {State::Skill2, 9, 2.0f},       // the current index past the list: the range
    };
    for (const Case& c : cases) {
        skills->m_skillIndex = c.current;
        EXPECT_FLOAT_EQ(probe->AttackDistance(c.state), c.reach) << static_cast<int>(c.state);
    }
    Act(w)->CharacterClassBType(quor::CharacterActionState::ClassBType::BType);
    skills->m_skillIndex = 0;
    EXPECT_FLOAT_EQ(probe->AttackDistance(State::Skill1), 9.0f);

    // Without an action state: 0.
    ProbeCtrl lone;
    EXPECT_FLOAT_EQ(lone.AttackDistance(State::Skill1), 0.0f);
}

TEST_F(CharacterCtrlTest, TheBasePositionStandsOnTheGround) {
    Ground(0.25f);
    ProbeCtrl* probe = nullptr;
    engine::Object* w = Probed(probe);
    w->SetPosition({1.0f, 3.0f, 2.0f});
    Step();
    EXPECT_FLOAT_EQ(probe->BasePosition().x, 1.0f);
    EXPECT_NEAR(probe->BasePosition().y, 0.25f, 1e-4f);
    EXPECT_NEAR(CharacterCtrl::GetFloorYPoisition(w), 0.25f, 1e-4f);

    // Off the slab the ray meets nothing: -1, and CheckHeight leaves the height.
    w->SetPosition({8.0f, 3.0f, 0.0f});
    EXPECT_FLOAT_EQ(CharacterCtrl::GetFloorYPoisition(w), -1.0f);
    probe->BasePosition({8.0f, 3.0f, 0.0f});
    probe->CheckHeight();
    EXPECT_FLOAT_EQ(probe->BasePosition().y, 3.0f);
    EXPECT_FLOAT_EQ(CharacterCtrl::GetFloorYPoisition(nullptr), -1.0f);

    // Activation takes the current position again.
    probe->SetEnabled(false);
    w->SetPosition({-2.0f, 0.0f, -3.0f});
    probe->SetEnabled(true);
    EXPECT_EQ(probe->BasePosition(), glm::vec3(-2.0f, 0.0f, -3.0f));
}

}  // namespace
}  // namespace battletest
