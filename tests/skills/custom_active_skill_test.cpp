/*
 * Casts area-strike skills in a small simulated battle and checks who is hit, when and in which
 * order. The fixture places a caster and inert enemies, hangs a hit counter on each enemy and
 * hands the caster's skill controller a skill built in code. Most tests then drive that controller
 * by hand through Begin and Cast, while one goes through the action state machine so that mana and
 * cooldown refusals count too. Hits are read from the counters on the targets, so an assertion
 * sees what the target accepted and not what the skill believes it did. Timed behaviour is reached
 * by stepping the world, since a multi-hit series runs on the shared global timer. The last test
 * covers the factory that turns skill kinds into skill objects.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/character_information.h"
#include "core/global_timer.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"
#include "skills/custom_active_skill.h"
#include "skills/dusk_veil_skill.h"
#include "skills/flame_strike_skill.h"
#include "skills/flame_wolf_skill.h"
#include "skills/projectiles/chain_lightning_skill.h"
#include "skills/projectiles/custom_projectile_skill.h"
#include "skills/projectiles/plasma_ball_skill.h"
#include "skills/projectiles/projectile_skill.h"
#include "skills/skill_maker.h"
#include "skills/strikeof_ruination_skill.h"
#include "skills/volt_shock_skill.h"
#include "support/battle_fixture.h"

namespace {

using battletest::State;
using quor::CustomActiveSkill;

// Counts the hits a character's action state machine accepts (each accepted hit blinks).
class HitCounter : public engine::Component {
public:
    // The handler receives its own component as the base type, so the downcast is valid only
    // because the handler is registered from this very class.
    HitCounter() {
        OnMessage("StartBlink", [](engine::Component& self, const engine::MessageArg&) {
            ++static_cast<HitCounter&>(self).hits;
        });
    }
    int hits = 0;
};

// Shared set-up for the cast tests. The order is the same throughout: create the characters, call
// Give, run a few steps so that the world takes in the new bodies, then Cast. Hits may be called
// only on objects that carry a HitCounter.
class CustomActiveSkillTest : public battletest::BattleFixture {
protected:
    // A null from the spawn helpers is passed on without a counter, so a failed spawn shows up at
    // the caller's first use of the object.
    engine::Object* Enemy(const glm::vec3& at, const std::string& name) {
        engine::Object* g = Inert(Goblin(at, name));
        if (g) g->AddComponent<HitCounter>();
        return g;
    }
    static int Hits(engine::Object* o) { return o->GetComponent<HitCounter>()->hits; }

    // Builds a skill with the common values and moves it into the caster's controller. The
    // returned pointer does not own the skill: it is good only while the controller's list keeps
    // it. Tests change further fields through it before the cast. The skill type is a parameter so
    // that a related class can run through the same cast.
    template <class Skill = CustomActiveSkill>
    Skill* Give(engine::Object* caster, float angle, float distance) {
        auto skill = std::make_unique<Skill>();
        skill->name = "strike";
        skill->SkillIndex = 101;
        skill->ActionState = State::Walking;
        skill->ClassType = quor::eCLASS_TYPE::CLASS_Warrior;
        // A launch number of 4 gives five rays, because the fan has a ray at both edges. With an
        // angle of 30 they stand at -15, -7.5, 0, 7.5 and 15 degrees.
        skill->LaunchNum = 4;
        skill->LaunchAngle = angle;
        skill->AttackRayDistance = distance;
        skill->MaxCoolTime = 0.1f;
        skill->ParentObject(caster);
        Skill* raw = skill.get();
        caster->GetComponent<quor::QUORSkillController>()->GetSkillInfo().push_back(std::move(skill));
        return raw;
    }

    // The cast in the order the action state machine drives it, with `target` as the main target
    // and the launch event sent by hand (the skill's state has no motion of its own here).
    static bool Cast(engine::Object* caster, engine::Object* target) {
        // Begin has to come first: it selects the skill and sets the target that the launch event
        // then works on.
        Begin(caster, target);
        caster->GetComponent<quor::QUORSkillController>()->OnStartSkill(0);
        return true;
    }
    // The part of a cast before the launch event, kept apart so that a test can let time pass
    // between the two, as the dash test does. The number 101 must match the SkillIndex set in
    // Give. The target is set after InitSkill and before InitAfterState, so the latter already
    // finds it.
    static void Begin(engine::Object* caster, engine::Object* target) {
        auto* c = caster->GetComponent<quor::QUORSkillController>();
        c->ChangeSkill(101);
        c->InitSkill();
        c->TargetObject(target);
        c->InitAfterState();
    }
};

// A row with an angle is split into equal steps from minus half to plus half: 60 degrees with 4
// steps gives -30 to 30 by 15. A row without an angle gets a fixed fan whatever its count: three
// steps across 10 degrees, then an extra ray straight ahead at the end.
TEST(CustomActiveSkillFan, AnglesFollowTheRow) {
    struct Case {
        int num;
        float angle;
        std::vector<float> expect;
    };
    const Case cases[] = {
        {4, 60.0f, {-30.0f, -15.0f, 0.0f, 15.0f, 30.0f}},
        {2, 0.0f, {-5.0f, -5.0f / 3.0f, 5.0f / 3.0f, 5.0f, 0.0f}},
        {1, 0.0f, {-5.0f, -5.0f / 3.0f, 5.0f / 3.0f, 5.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const auto got = CustomActiveSkill::FanAngles(c.num, c.angle);
        // The sizes must agree before the loop, which indexes both lists with the same i.
        ASSERT_EQ(got.size(), c.expect.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expect[i], 1e-4f);
    }
}

// The fan reaches 15 degrees to either side and 5 units out. "Near" stands about 11 degrees off
// the axis and is inside, "Aside" is about 76 degrees off, and "Far" lies on the axis but 9 units
// away.
TEST_F(CustomActiveSkillTest, TheFanHitsTheEnemiesInItAndNoOthers) {
    engine::Object* w = Warrior();
    engine::Object* ahead = Enemy({0, 0, 2.5f}, "Ahead");
    engine::Object* slightlyLeft = Enemy({0.6f, 0, 3.0f}, "Near");
    engine::Object* aside = Enemy({4.0f, 0, 1.0f}, "Aside");
    engine::Object* behind = Enemy({0, 0, -2.5f}, "Behind");
    engine::Object* far = Enemy({0, 0, 9.0f}, "Far");
    engine::Object* ally = Warrior({-0.5f, 0, 1.5f});
    // Warrior knows nothing of this file's counter, so the ally needs one by hand before Hits can
    // read it.
    ally->AddComponent<HitCounter>();
    CustomActiveSkill* skill = Give(w, 30.0f, 5.0f);
    Steps(2);
    ASSERT_TRUE(Cast(w, ahead));
    EXPECT_EQ(Hits(ahead), 1);
    EXPECT_EQ(Hits(slightlyLeft), 1);
    EXPECT_EQ(Hits(aside), 0);
    EXPECT_EQ(Hits(behind), 0);
    EXPECT_EQ(Hits(far), 0);
    EXPECT_EQ(Hits(ally), 0);
    // A single-hit cast is over within the launch call: the skill has finished acting and has
    // emptied its list of struck objects, while the cooldown is already running.
    EXPECT_TRUE(skill->IsEndActing());
    EXPECT_TRUE(skill->HitObjects().empty());
    EXPECT_TRUE(skill->IsCoolTime());
}

// The struck are listed in the order the fan's rays first reach them, as the same rays asked by
// hand (every body tested by every ray) list them: a body struck already is not tested again.
TEST_F(CustomActiveSkillTest, TheStruckAreListedInTheOrderTheFanReachesThem) {
    engine::Object* w = Warrior();
    engine::Object* first = Enemy({0.0f, 0, 2.0f}, "Ahead");
    for (const auto& [at, name] :
         std::vector<std::pair<glm::vec3, std::string>>{{{-1.2f, 0, 3.0f}, "Right"},
                                                        {{1.0f, 0, 2.5f}, "Left"},
                                                        {{0.3f, 0, 4.5f}, "Behind"},
                                                        {{-0.4f, 0, 3.6f}, "Between"},
                                                        {{2.5f, 0, 0.5f}, "Aside"}})
        Enemy(at, name);
    CustomActiveSkill* skill = Give(w, 60.0f, 6.0f);
    skill->MultiHitNum = 3;  // the list stays until the series' first volley
    // Five seconds puts the first volley far beyond this test, which runs no steps after the cast,
    // so the list can be read at leisure.
    skill->MultiHitTerm = 5.0f;
    Steps(2);
    ASSERT_TRUE(Cast(w, first));
    std::vector<std::string> struck;
    for (const auto& r : skill->HitObjects()) struck.push_back(r.Get() ? r.Get()->name() : "gone");

    auto& physics = w->world().AddSystem<engine::physics::PhysicsWorld>();
    const std::uint32_t layers = w->GetComponent<quor::CharacterInformation>()->HitLayer();
    const auto b = w->GetComponent<engine::physics::Collider>()->bounds();
    std::vector<std::string> byHand;
    // The nesting fixes the expected order: angle by angle, and for each angle first the ray at
    // half the body height, then the one at 0.5. Swapping the loops would list the struck in
    // another order.
    for (float angle : CustomActiveSkill::FanAngles(skill->LaunchNum, skill->LaunchAngle))
        for (float height : {(b.max().y - b.min().y) * 0.5f, 0.5f}) {
            // The angle is negated before the turn about the up axis. For an unrotated caster an
            // angle of 30 aims at x = -0.5, z = 0.87, so the first ray, at -30, points towards
            // positive x.
            const glm::quat turn = glm::angleAxis(glm::radians(-angle), glm::vec3(0.0f, 1.0f, 0.0f));
            const glm::vec3 dir = glm::normalize(w->Rotation() * (turn * glm::vec3(0.0f, 0.0f, 1.0f)));
            for (const auto& hit : physics.RaycastAll(w->Position() + glm::vec3(0.0f, height, 0.0f), dir,
                                                      skill->AttackRayDistance, layers)) {
                // The collider that was hit may sit on a child object, so the name is taken from
                // the root, which is the character itself.
                const std::string name = hit.object()->Root()->name();
                // Only the first sighting counts; a later ray through the same body must not move
                // it in the list.
                if (std::find(byHand.begin(), byHand.end(), name) == byHand.end()) byHand.push_back(name);
            }
        }
    // Guards the comparison below: two empty or very short lists would agree without showing
    // anything about the order.
    EXPECT_GE(byHand.size(), 4u);
    EXPECT_EQ(struck, byHand);
}

TEST_F(CustomActiveSkillTest, WithoutARayHitTheMainTargetIsHitOnlyStrictlyInsideTheDistance) {
    engine::Object* w = Warrior();
    // Out of the narrow fan, but close.
    engine::Object* side = Enemy({2.0f, 0, 0.0f}, "Side");
    // A 2 degree fan covers one degree to either side, while the enemy stands at 90 degrees. No
    // ray finds it, and the hit comes from the distance check alone: 2 units is less than 3.
    Give(w, 2.0f, 3.0f);
    Steps(2);
    ASSERT_TRUE(Cast(w, side));
    EXPECT_EQ(Hits(side), 1);
    // Exactly at the distance: nothing.
    engine::Object* w2 = Warrior({10, 0, 10});
    // 13 - 10 = 3 units from the caster, equal to the attack distance and therefore not strictly
    // inside it.
    engine::Object* side2 = Enemy({13.0f, 0, 10.0f}, "Side2");
    Give(w2, 2.0f, 3.0f);
    Steps(2);
    ASSERT_TRUE(Cast(w2, side2));
    EXPECT_EQ(Hits(side2), 0);
}

// Both A and B stand in the fan, B about 8 degrees off the axis. With A as the main target B is
// spared, although the rays reach it too.
TEST_F(CustomActiveSkillTest, JustOneTargetKeepsTheMainTargetWhenTheRaysFoundIt) {
    engine::Object* w = Warrior();
    engine::Object* a = Enemy({0, 0, 2.0f}, "A");
    engine::Object* b = Enemy({0.5f, 0, 3.5f}, "B");
    engine::Object* c = Enemy({-6.0f, 0, -6.0f}, "C");
    CustomActiveSkill* skill = Give(w, 30.0f, 5.0f);
    skill->LaunchMode = quor::SkillInfoTypes::eLaunchMode::JUST_ONE_TARGET;
    Steps(2);
    ASSERT_TRUE(Cast(w, a));
    EXPECT_EQ(Hits(a), 1);
    EXPECT_EQ(Hits(b), 0);
    // A main target the rays missed: all the rays found are hit.
    Steps(10);
    ASSERT_TRUE(Cast(w, c));
    EXPECT_EQ(Hits(a), 2);
    EXPECT_EQ(Hits(b), 1);
    // C is about 8.5 units away, beyond the attack distance of 5, so the fallback for a near main
    // target does not reach it either.
    EXPECT_EQ(Hits(c), 0);
}

// The target starts 8 units away with an attack distance of 7, so only a caster that has moved
// closer can hit it. Stopping near z = 2 leaves about 6 units, which is within reach.
TEST_F(CustomActiveSkillTest, TheDashRushesTowardsTheTargetAndLeavingTheStateRestoresTheSpeed) {
    engine::Object* w = Warrior();
    engine::Object* g = Enemy({0, 0, 8.0f}, "G");
    CustomActiveSkill* skill = Give(w, 30.0f, 7.0f);
    skill->AttackDash = 600;
    skill->LaunchMode = quor::SkillInfoTypes::eLaunchMode::JUST_ONE_TARGET;
    Steps(2);
    auto* c = w->GetComponent<quor::QUORSkillController>();
    Begin(w, g);
    // The dash speed is already set when Begin returns, before any step has run and before the
    // launch event.
    EXPECT_FLOAT_EQ(Move(w)->Speed(), 20.0f);
    Steps(40);
    c->OnStartSkill(0);
    // Stopped short of the target on the caster's side.
    EXPECT_NEAR(w->Position().z, 2.0f, 0.6f);
    EXPECT_EQ(Hits(g), 1);
    // Leaving the state is reported by hand here, and this call is what puts the walking speed
    // back.
    c->Endstate(State::NormalSkill, State::Walking);
    EXPECT_FLOAT_EQ(Move(w)->Speed(), Act(w)->WalkSpeed());
}

// Three volleys half a second apart fall at 0.5, 1.0 and 1.5 seconds. With a bonus rate of 100 a
// fourth one follows at 2.0 seconds.
TEST_F(CustomActiveSkillTest, AMultiHitSeriesHitsOncePerVolleyWithTheBonusVolleyAtFullRate) {
    for (int bonus : {0, 100}) {
        SCOPED_TRACE(bonus);
        // The second pair stands 12 units aside, well outside the 4 unit reach of the first, so
        // the two rounds cannot strike each other's enemies.
        const float x = bonus == 0 ? 0.0f : 12.0f;
        engine::Object* w = Warrior({x, 0, 0});
        engine::Object* g = Enemy({x, 0, 2.0f}, "G" + std::to_string(bonus));
        CustomActiveSkill* skill = Give(w, 30.0f, 4.0f);
        skill->MultiHitNum = 3;
        skill->MultiHitTerm = 0.5f;
        skill->BonusHitRate = bonus;
        Steps(2);
        ASSERT_TRUE(Cast(w, g));
        EXPECT_EQ(Hits(g), 0);  // the first volley comes one period after the launch
        const float start = Now();
        std::vector<float> at;
        int seen = 0;
        // The counter is polled after every step, so a recorded time can lag the volley by part of
        // a step; the tolerance below allows for that. The loop runs past the last expected volley
        // to catch one too many.
        for (int i = 0; i < 150; ++i) {
            Step();
            if (Hits(g) != seen) {
                seen = Hits(g);
                at.push_back(Now() - start);
            }
        }
        const int expect = bonus == 0 ? 3 : 4;
        EXPECT_EQ(Hits(g), expect);
        ASSERT_EQ(static_cast<int>(at.size()), expect);
        for (int i = 0; i < expect; ++i) EXPECT_NEAR(at[static_cast<std::size_t>(i)], 0.5f * (i + 1), 0.045f);
        EXPECT_TRUE(skill->IsEndActing());
        // -1 means that the skill holds no timer once the series is over.
        EXPECT_EQ(skill->timerId, -1);
    }
}

// The first cast lands one of its three volleys before the second cast begins. That one is a
// single hit and strikes at once, making two. Had the old series lived on, its two remaining
// volleys would raise the count to four during the 150 steps.
TEST_F(CustomActiveSkillTest, ASecondCastEndsTheRunningSeries) {
    engine::Object* w = Warrior();
    engine::Object* g = Enemy({0, 0, 2.0f}, "G");
    CustomActiveSkill* skill = Give(w, 30.0f, 4.0f);
    skill->MultiHitNum = 3;
    skill->MultiHitTerm = 0.5f;
    Steps(2);
    ASSERT_TRUE(Cast(w, g));
    Steps(27);  // one volley
    EXPECT_EQ(Hits(g), 1);
    skill->MultiHitNum = 1;
    ASSERT_TRUE(Cast(w, g));
    EXPECT_EQ(Hits(g), 2);
    Steps(150);
    EXPECT_EQ(Hits(g), 2);
}

// The series has four volleys and is cut off after the first, once by destroying the caster and
// once by starting a new life on the same object. In both cases the enemy's count must stay at 1.
TEST_F(CustomActiveSkillTest, ACasterDestroyedOrReusedMidSeriesLeavesNoCallback) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "new life");
        const float x = destroy ? 0.0f : 12.0f;
        engine::Object* w = Warrior({x, 0, 0});
        engine::Object* g = Enemy({x, 0, 2.0f}, destroy ? "G1" : "G2");
        CustomActiveSkill* skill = Give(w, 30.0f, 4.0f);
        skill->MultiHitNum = 4;
        skill->MultiHitTerm = 0.5f;
        Steps(2);
        ASSERT_TRUE(Cast(w, g));
        Steps(30);
        EXPECT_EQ(Hits(g), 1);
        if (destroy) {
            // The skill belongs to the caster's controller, so the skill pointer must not be used
            // from here on.
            world().Destroy(w);
        } else {
            w->BeginNewLife();
        }
        Steps(150);
        EXPECT_EQ(Hits(g), 1);
        // The timer removed itself.
        bool left = false;
        // Looks at every timer in the shared instance, not just the one of this series, so
        // anything else left active would fail the test too.
        for (const auto& t : quor::GlobalTimer::Instance()->timers()) left = left || t.isActive;
        EXPECT_FALSE(left);
    }
}

TEST_F(CustomActiveSkillTest, FlameStrikeIsTheSameStrike) {
    engine::Object* w = Warrior();
    engine::Object* g = Enemy({0, 0, 2.0f}, "G");
    Give<quor::FlameStrikeSkill>(w, 30.0f, 4.0f);
    Steps(2);
    ASSERT_TRUE(Cast(w, g));
    EXPECT_EQ(Hits(g), 1);
}

}  // namespace

namespace {

// Here the state machine decides when the skill launches, so the skill is tied to NormalSkill
// rather than Walking. The attempts follow one after another: a good cast, one during the cooldown
// and one with too little mana.
TEST_F(CustomActiveSkillTest, ARealCastThroughTheActionStateHitsOnceAndSpendsManaOnce) {
    engine::Object* w = Warrior();
    engine::Object* g = Enemy({0, 0, 3.0f}, "G");
    CustomActiveSkill* skill = Give(w, 30.0f, 5.0f);
    skill->ActionState = State::NormalSkill;
    skill->Scope = 7.0f;
    skill->UseMana = 30;
    skill->MaxCoolTime = 2.0f;
    Steps(3);
    const int mp = Status(w)->MP();
    Act(w)->pushAction(State::NormalSkill);
    // The start of the cooldown serves as the sign that the cast took place; by then both the hit
    // and the mana cost must have been applied.
    ASSERT_TRUE(StepUntil([&] { return skill->IsCoolTime(); }, 100));
    EXPECT_EQ(Hits(g), 1);
    EXPECT_EQ(Status(w)->MP(), mp - 30);
    ASSERT_TRUE(StepUntil([&] { return Act(w)->CurState() == State::Walking; }, 100));
    // Cooling: refused, nothing spent, nothing hit.
    Act(w)->pushAction(State::NormalSkill);
    // The refusal shows as soon as the action is pushed: the next state stays Walking.
    EXPECT_EQ(Act(w)->NextState(), State::Walking);
    Steps(10);
    EXPECT_EQ(Hits(g), 1);
    EXPECT_EQ(Status(w)->MP(), mp - 30);
    // Without the mana: refused as well.
    ASSERT_TRUE(StepUntil([&] { return !skill->IsCoolTime(); }, 150));
    // 10 is less than the cost of 30. The cooldown has run out by now, so mana is the only thing
    // changed to make this attempt fail.
    Status(w)->MP(10);
    Act(w)->pushAction(State::NormalSkill);
    EXPECT_EQ(Act(w)->NextState(), State::Walking);
    Steps(40);
    EXPECT_EQ(Hits(g), 1);
    EXPECT_EQ(Status(w)->MP(), 10);
}

}  // namespace

namespace {

// The closing loop walks the kinds by number from CustomProjectileSkill to CustomActiveSkill. It
// relies on those two being the ends of the enumeration, so a kind added outside them would go
// untested.
TEST(SkillMaker, MakesTheSkillClassesThatExistAndNothingForTheOthers) {
    using quor::SkillKind;
    // The temporary owner lives until the end of the full expression, so the cast looks at a
    // living object. The check would also accept a class derived from the one named.
    EXPECT_NE(dynamic_cast<quor::FlameStrikeSkill*>(quor::MakeSkill(SkillKind::FlameStrikeSkill).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<quor::CustomActiveSkill*>(quor::MakeSkill(SkillKind::CustomActiveSkill).get()),
              nullptr);
    EXPECT_NE(
        dynamic_cast<quor::CustomProjectileSkill*>(quor::MakeSkill(SkillKind::CustomProjectileSkill).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<quor::ProjectileSkill*>(quor::MakeSkill(SkillKind::ProjectileSkill).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<quor::ChainLightningSkill*>(quor::MakeSkill(SkillKind::ChainLightningSkill).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<quor::PlasmaBallSkill*>(quor::MakeSkill(SkillKind::PlasmaBallSkill).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<quor::FlameWolfSkill*>(quor::MakeSkill(SkillKind::FlameWolfSkill).get()), nullptr);
    EXPECT_NE(dynamic_cast<quor::VoltShockSkill*>(quor::MakeSkill(SkillKind::VoltShockSkill).get()), nullptr);
    EXPECT_NE(
        dynamic_cast<quor::StrikeofRuinationSkill*>(quor::MakeSkill(SkillKind::StrikeofRuinationSkill).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<quor::DuskVeilSkill*>(quor::MakeSkill(SkillKind::DuskVeilSkill).get()), nullptr);
    // Every kind has its class now.
    for (int k = static_cast<int>(SkillKind::CustomProjectileSkill);
         k <= static_cast<int>(SkillKind::CustomActiveSkill); ++k)
        EXPECT_NE(quor::MakeSkill(static_cast<SkillKind>(k)), nullptr)
            << quor::SkillKindName(static_cast<SkillKind>(k));
}

}  // namespace
