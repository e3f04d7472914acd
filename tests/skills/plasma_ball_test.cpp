#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "projectile_fixture.h"
#include "skills/projectiles/custom_projectile_skill.h"
#include "skills/projectiles/gm_chain_lightning.h"
#include "skills/projectiles/gm_plasma_ball_projectile.h"
#include "skills/projectiles/plasma_ball_skill.h"

namespace projectiletest {
namespace {

using quor::GMChainLightning;
using quor::GMPlasmaBallProjectile;
using quor::PlasmaBallSkill;
using Ball = GMPlasmaBallProjectile::GMFireBallStatus;
using Mode = quor::SkillInfo::eLaunchMode;
using Term = quor::SkillInfo::eLaunchTermType;

// The plasma-ball skill cast by hand: the data set's ball, link and disappear templates in their
// pools, the caster's right weapon point, and standing goblins.
class PlasmaBallTest : public ProjectileFixture {
protected:
    PlasmaBallTest() {
        socket = world().CreateObject("WeaponR", caster);
        socket->SetLocalPosition({0.3f, 1.2f, 0.0f});
        quor::CustomProjectileSkill::WeaponSocket([this](engine::Object* owner, int part) {
            return owner == caster && part == 1 ? socket : nullptr;
        });
        targets = std::make_shared<quor::TargetList>();
        skill = std::make_unique<PlasmaBallSkill>();
        skill->ParentObject(caster);
        skill->InTargetObjects(targets);
        skill->SkillIndex = 284;
        skill->AttackType = AttackType::TARGET;
        skill->LaunchSpeed = 0.1f;
        skill->LaunchDuration = 1.5f;
        skill->DestroyTime = 2.0f;
        skill->LaunchPennetration = 1;
        skill->MultiHitNum = 3;
        skill->MultiHitTerm = 0.3f;
        Add(41, "skill/sorcerer/PlasmaBall.tpl", LaunchType::NORMAL);
        Add(42, "skill/sorcerer/PlasmaLink.tpl", LaunchType::USER8);
        Add(43, "skill/sorcerer/PlasmaVanish.tpl", LaunchType::DISAPPEAR);
    }
    ~PlasmaBallTest() override { quor::CustomProjectileSkill::WeaponSocket(nullptr); }

    void Add(int id, const char* path, LaunchType type) {
        quor::ObjectPoolMgr::Instance()->PushObject(kBundle, quor::eUnitType::PassiveObject, id, path, 2,
                                                    false);
        quor::SkillInfo::SkillPassiveObject spo;
        spo.passiveObjectIndex = id;
        spo.passiveObject1 = Tpl(path);
        spo.m_launchType = type;
        skill->passiveObjectArray.push_back(spo);
    }
    void Plan(Mode mode, LaunchPoint point, int n, float angle = 0.0f, float term = 0.0f) {
        skill->LaunchMode = mode;
        skill->LaunchPoint = point;
        skill->LaunchNum = n;
        skill->LaunchAngle = angle;
        skill->LaunchTerm = term;
        skill->LaunchTermType = term > 0.0f ? Term::NORMAL : Term::NONE;
        skill->InitState();
        skill->OnStartSkill(0);
    }
    // Physics steps with the skill's own step after each, as its controller runs it.
    void Run(int n) {
        for (int i = 0; i < n; ++i) {
            Step();
            skill->StepSkill();
        }
    }
    std::vector<GMPlasmaBallProjectile*> Balls() {
        std::vector<GMPlasmaBallProjectile*> out;
        for (auto* b : world().FindComponents<GMPlasmaBallProjectile>())
            if (b->Status() != Ball::DEAD) out.push_back(b);
        return out;
    }
    int RunningLinks() {
        int n = 0;
        for (auto* l : world().FindComponents<GMChainLightning>())
            if (l->Status() == GMChainLightning::GMChainLightningStatus::SHOOTDOWN) ++n;
        return n;
    }
    bool LinkedTo(GMPlasmaBallProjectile* ball, engine::Object* o) {
        for (GMChainLightning* l : ball->Links())
            if (l->Target() == o) return true;
        return false;
    }

    engine::Object* socket = nullptr;
    std::shared_ptr<quor::TargetList> targets;
    std::unique_ptr<PlasmaBallSkill> skill;
};

// An angled ball aims away from the caster's facing by its angle, a positive angle to the
// caster's left, whichever way the caster faces: four balls of a 30-degree fan at -30, -15, 0, 15.
TEST_F(PlasmaBallTest, APositiveAngleAimsToTheCastersLeft) {
    quor::ObjectPoolMgr::Instance()->PushObject(kBundle, quor::eUnitType::PassiveObject, 41,
                                                "skill/sorcerer/PlasmaBall.tpl", 8, false);
    for (float yaw : {0.0f, 90.0f, -135.0f}) {
        SCOPED_TRACE("caster yaw " + std::to_string(yaw));
        for (auto* b : Balls()) b->object().SetActive(false);
        FaceYaw(yaw);
        Plan(Mode::JUST_ONE_TARGET, LaunchPoint::ARROW, 4, 30.0f);
        Run(1);
        int angled = 0;
        for (auto* b : Balls()) {
            if (!b->object().ActiveInHierarchy()) continue;
            const float angle = b->LaunchAngle();
            if (angle == 0.0f) continue;
            ++angled;
            EXPECT_NEAR(YawDifference(YawTowards(b->TargetPos()), yaw), -angle, 0.01f) << "angle " << angle;
            const float side = glm::dot(b->TargetPos() - caster->Position(), caster->Right());
            EXPECT_EQ(side<0.0f, angle> 0.0f) << "angle " << angle;
        }
        EXPECT_EQ(angled, 3);
    }
}

TEST_F(PlasmaBallTest, ThePlanFollowsTheLaunchModeAndEachShotTakesOneBall) {
    engine::Object* a = Enemy({1, 0, 9}, "A");
    engine::Object* b = Enemy({4, 0, 9}, "B");

    // Nothing planned: no shots, NONE.
    Plan(Mode::NONE, LaunchPoint::ARROW, 3);
    EXPECT_TRUE(skill->ShotList().empty());
    EXPECT_EQ(skill->StepSkill(), quor::SkillInfo::SkillState::NONE);
    Plan(Mode::JUST_ONE_TARGET, LaunchPoint::ARROW, 0);
    EXPECT_EQ(skill->StepSkill(), quor::SkillInfo::SkillState::NONE);

    // One target: a fan of -LA + 2 LA / n steps, from the weapon point, aimed at its chest.
    skill->InTargetObject = a;
    Plan(Mode::JUST_ONE_TARGET, LaunchPoint::ARROW, 3, 30.0f, 10.0f);
    ASSERT_EQ(skill->ShotList().size(), 3u);
    const float angles[] = {-30, -10, 10};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& s = skill->ShotList()[i];
        EXPECT_NEAR(s.angle, angles[i], 1e-4f);
        EXPECT_NEAR(s.delay, 0.1f * static_cast<float>(i), 1e-5f);
        EXPECT_EQ(s.startPos, socket->Position());
        EXPECT_EQ(s.target.Get(), a);
        EXPECT_EQ(s.objectIndex, static_cast<int>(i));
    }
    // Released as they fall due, one ball each.
    EXPECT_EQ(skill->StepSkill(), quor::SkillInfo::SkillState::LOCK);
    EXPECT_EQ(Balls().size(), 1u);
    Run(12);
    EXPECT_EQ(Balls().size(), 3u);
    EXPECT_EQ(skill->LaunchIndex(), 3);
    Steps(120);
    EXPECT_TRUE(Balls().empty());

    // All targets in turn.
    skill->AttackType = AttackType::SPLASH;
    targets->Assign({engine::Ref<engine::Object>(a), engine::Ref<engine::Object>(b)});
    Plan(Mode::ALL_TARGET, LaunchPoint::ARROW, 3);
    std::vector<engine::Object*> order;
    for (const auto& s : skill->ShotList()) order.push_back(s.target.Get());
    EXPECT_EQ(order, (std::vector<engine::Object*>{a, b, a}));
    // Equal delays: all three in the same step.
    skill->StepSkill();
    EXPECT_EQ(Balls().size(), 3u);
    EXPECT_TRUE(skill->ShotList().empty());
    Steps(120);

    // A direct arrow at the targets: one shot, one ball, although the cap is the passive count.
    skill->AttackType = AttackType::TARGET;
    Plan(Mode::ALL_TARGET, LaunchPoint::ARROW, 4);
    ASSERT_EQ(skill->ShotList().size(), 1u);
    EXPECT_EQ(skill->MaxLaunchNum(), 3);
    Run(3);
    EXPECT_EQ(Balls().size(), 1u);
    Steps(120);

    // No target: a fan on the ground 20 units out, at yaw, yaw - a, yaw + a.
    Plan(Mode::NONE_TARGET, LaunchPoint::LAND, 3, 30.0f);
    ASSERT_EQ(skill->ShotList().size(), 3u);
    const glm::vec3 P = caster->Position();
    const float yaw[] = {0.0f, -30.0f, 30.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        const glm::vec3 dir(std::sin(glm::radians(yaw[i])), 0.0f, std::cos(glm::radians(yaw[i])));
        EXPECT_NEAR(glm::distance(skill->ShotList()[i].endPos, P + 20.0f * dir), 0.0f, 1e-3f) << i;
    }
}

// The skill controller passes by a skill while it is idle (StepIsIdle). Balls still planned after
// the cool time ran out are its step's work: the skill is not idle until the last one left.
TEST_F(PlasmaBallTest, BallsPlannedPastTheCoolTimeKeepTheSkillStepping) {
    skill->InTargetObject = Enemy({1, 0, 9}, "A");
    skill->MaxCoolTime = 0.01f;
    Plan(Mode::JUST_ONE_TARGET, LaunchPoint::ARROW, 3, 30.0f, 10.0f);
    skill->StepCoolTime(0.0f, 1.0f);  // the cool time is over before the second ball is due
    ASSERT_FALSE(skill->IsCoolTime());
    ExpectAwakeWhileShotsArePlanned(*skill);
    EXPECT_EQ(Balls().size(), 3u);
}

TEST_F(PlasmaBallTest, TheBallLinksToEnemiesInRangeForItsFlightTimeThenLingersAndEnds) {
    engine::Object* main = Enemy({1, 0, 20}, "Main");  // never in range
    engine::Object* side = Enemy({3, 0, 4}, "Side");   // passed on the way
    engine::Object* late = Enemy({-1, 0, 8}, "Late");  // reached at the end of the flight
    skill->InTargetObject = main;
    Plan(Mode::JUST_ONE_TARGET, LaunchPoint::ARROW, 1);
    skill->StepSkill();
    ASSERT_EQ(Balls().size(), 1u);
    GMPlasmaBallProjectile* ball = Balls().front();
    EXPECT_EQ(ball->Status(), Ball::MOVE);
    const float launched = Now();

    // Side is sensed (again every check period) and linked once.
    ASSERT_TRUE(StepUntil([&] { return LinkedTo(ball, side); }, 40));
    Steps(10);
    EXPECT_EQ(ball->Links().size(), 1u);
    EXPECT_EQ(RunningLinks(), 1);
    EXPECT_FALSE(LinkedTo(ball, main));
    // Left behind: its link ends; it took its hits every 0.3 s meanwhile, three at most.
    ASSERT_TRUE(StepUntil([&] { return !LinkedTo(ball, side); }, 60));
    EXPECT_GE(Hits(side), 1);
    EXPECT_LE(Hits(side), 3);
    const int sideHits = Hits(side);
    ASSERT_TRUE(StepUntil([&] { return LinkedTo(ball, late); }, 40));

    // The flight stops at 1.5 s; the ball lingers with its links until 2 s, then ends.
    ASSERT_TRUE(StepUntil([&] { return ball->Status() == Ball::SHOOTDOWN; }, 60));
    EXPECT_NEAR(Now() - launched, 1.5f, 0.03f);
    const glm::vec3 stopped = ball->object().Position();
    Steps(5);
    EXPECT_EQ(ball->object().Position(), stopped);
    ASSERT_TRUE(StepUntil([&] { return ball->Status() == Ball::DEAD; }, 40));
    EXPECT_NEAR(Now() - launched, 2.0f, 0.03f);
    EXPECT_FALSE(ball->object().ActiveSelf());
    EXPECT_EQ(RunningLinks(), 0);
    // Its disappear effect shows where it ended.
    bool vanish = false;
    for (auto* area : world().FindComponents<quor::PassiveObjectAttackArea>())
        if (area->object().name().find("PlasmaVanish") != std::string::npos &&
            glm::distance(area->object().Position(), stopped) < 1e-3f)
            vanish = true;
    EXPECT_TRUE(vanish);
    Steps(30);
    EXPECT_EQ(Hits(side), sideHits);
    EXPECT_GE(Hits(late), 1);
    EXPECT_EQ(Hits(main), 0);
}

TEST_F(PlasmaBallTest, AnEnemyThatDiesOrIsHandedOutAgainLosesItsLinkAndTakesNoMoreHits) {
    engine::Object* main = Enemy({1, 0, 20}, "Main");
    engine::Object* a = Enemy({2.5f, 0, 3}, "A");
    engine::Object* b = Enemy({-0.5f, 0, 3}, "B");
    skill->InTargetObject = main;
    skill->MultiHitNum = 10;
    Plan(Mode::JUST_ONE_TARGET, LaunchPoint::ARROW, 1);
    skill->StepSkill();
    ASSERT_EQ(Balls().size(), 1u);
    GMPlasmaBallProjectile* ball = Balls().front();
    ASSERT_TRUE(StepUntil([&] { return LinkedTo(ball, a) && LinkedTo(ball, b); }, 20));

    ASSERT_TRUE(Kill(a));
    EXPECT_FALSE(LinkedTo(ball, a));
    const int aHits = Hits(a);
    // Handed out again by its pool as a character of another side: the link of its last life
    // ends and its new life is not struck.
    b->BeginNewLife();
    for (auto* c : b->GetComponentsInChildren<engine::physics::Collider>(true))
        c->object().SetTag("Untagged");
    Step();
    EXPECT_FALSE(LinkedTo(ball, b));
    const int bHits = Hits(b);
    Steps(40);
    EXPECT_EQ(Hits(a), aHits);
    EXPECT_EQ(Hits(b), bHits);
}

}  // namespace
}  // namespace projectiletest

namespace projectiletest {
namespace {

TEST_F(PlasmaBallTest, ContactsStrikeEachCharacterOnceAndWithoutPenetrationStopTheBall) {
    skill->passiveObjectArray.resize(1);  // the ball alone: no links
    struct Case {
        int penetration;
        float destroyTime;
        int firstHits, secondHits;
    };
    int round = 0;
    for (const Case& k : {Case{1, 2.0f, 1, 1}, Case{0, 1.0f, 1, 0}}) {
        SCOPED_TRACE(k.penetration);
        ++round;
        engine::Object* first = Enemy({1.3f, 0, 3.5f}, "First" + std::to_string(round));
        engine::Object* second = Enemy({1.3f, 0, 5.5f}, "Second" + std::to_string(round));
        engine::Object* main = Enemy({1.3f, 0, 12}, "Main" + std::to_string(round));
        skill->LaunchPennetration = k.penetration;
        skill->DestroyTime = k.destroyTime;
        skill->InTargetObject = main;
        Plan(Mode::JUST_ONE_TARGET, LaunchPoint::ARROW, 1);
        skill->StepSkill();
        ASSERT_EQ(Balls().size(), 1u);
        GMPlasmaBallProjectile* ball = Balls().front();
        const float launched = Now();
        ASSERT_TRUE(StepUntil([&] { return ball->Status() != Ball::MOVE; }, 100));
        // With penetration it flies its whole time and, its life (2 s) still running, lingers;
        // without, it stops at the first character and lingers until its life (1 s) is over.
        if (k.penetration != 0) {
            EXPECT_NEAR(Now() - launched, 1.5f, 0.03f);
        } else {
            EXPECT_LT(Now() - launched, 0.8f);  // before reaching the second
        }
        ASSERT_TRUE(StepUntil([&] { return ball->Status() == Ball::DEAD; }, 100));
        EXPECT_NEAR(Now() - launched, k.destroyTime, 0.03f);
        EXPECT_EQ(Hits(first), k.firstHits);
        EXPECT_EQ(Hits(second), k.secondHits);
        for (engine::Object* o : {first, second, main}) world().Destroy(o);
        Step();
    }
}

}  // namespace
}  // namespace projectiletest
