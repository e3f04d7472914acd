/*
 * Checks how projectile skills plan their shots and turn them into flying projectiles. For the
 * custom skill, starting a cast only fills a list of shots with positions, angles, delays and
 * targets; stepping the skill afterwards launches those that are due. The plain projectile skill
 * has no such second stage in its test and launches directly when started. Both fixtures supply
 * the weapon socket through one static hook, which outlives a test and so must be cleared at its
 * end. Projectiles come from the shared object pool and are found again by searching the whole
 * world, so leftovers of an earlier cast have to be removed or filtered out.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "projectile_fixture.h"
#include "skills/projectiles/custom_projectile_skill.h"
#include "skills/projectiles/projectile_skill.h"

namespace projectiletest {
namespace {

using quor::CustomProjectileSkill;
using Mode = quor::SkillInfo::eLaunchMode;
using Term = quor::SkillInfo::eLaunchTermType;

// Holds one caster with a weapon socket and one skill that lives outside any controller, so the
// tests call its start and step functions themselves.
class CustomProjectileSkillTest : public ProjectileFixture {
protected:
    CustomProjectileSkillTest() {
        socket = world().CreateObject("WeaponR", caster);
        socket->SetLocalPosition({0.3f, 1.2f, 0.0f});
        // The hook captures this fixture, and it answers only for this caster and part 1; anything
        // else gets null, which stands for no weapon.
        CustomProjectileSkill::WeaponSocket([this](engine::Object* owner, int part) {
            return owner == caster && part == 1 ? socket : nullptr;
        });
        // The skill and the test share this list, so a test can assign or clear targets later
        // without handing it over again.
        targets = std::make_shared<quor::TargetList>();
        skill = std::make_unique<CustomProjectileSkill>();
        skill->ParentObject(caster);
        skill->InTargetObjects(targets);
        skill->SkillIndex = 25;
        skill->LaunchSpeed = 0.5f;
        skill->AttackType = AttackType::TARGET;
    }
    // The hook is static and holds a pointer to this fixture; left in place, it would be called in
    // a later test with a dead object.
    ~CustomProjectileSkillTest() override { CustomProjectileSkill::WeaponSocket(nullptr); }

    // Plans a cast without launching anything yet. All five launch settings are written each time,
    // so none carries over from the previous call. The main target, the target list,
    // AttackDistance and the value list are not touched and do carry over. The term is given in
    // hundredths of a second: 10 means 0.1 s.
    void Launch(Mode mode, LaunchPoint point, int n, float angle = 0.0f, Term term = Term::NONE,
                float launchTerm = 0) {
        skill->LaunchMode = mode;
        skill->LaunchPoint = point;
        skill->LaunchNum = n;
        skill->LaunchAngle = angle;
        skill->LaunchTermType = term;
        skill->LaunchTerm = launchTerm;
        skill->InitState();
        skill->OnStartSkill(0);
    }
    // The same id goes to the pool and to the skill's launch object, which ties the two together.
    // Each call adds one more projectile per shot.
    void AddLaunchObject(int poolId) {
        auto* pool = quor::ObjectPoolMgr::Instance();
        pool->PushObject(kBundle, quor::eUnitType::PassiveObject, poolId, kFireBall, 3, false);
        quor::SkillInfo::SkillPassiveObject spo;
        spo.passiveObjectIndex = poolId;
        spo.passiveObject1 = Tpl(kFireBall);
        skill->passiveObjectArray.push_back(spo);
    }
    // Counts over the whole world, so projectiles from an earlier cast are included as long as
    // they have not died.
    int Flying() {
        int n = 0;
        for (auto* p : world().FindComponents<quor::GMCustomProjectile>())
            if (p->Status() != Fly::READY && p->Status() != Fly::DEAD) ++n;
        return n;
    }

    engine::Object* socket = nullptr;
    std::shared_ptr<quor::TargetList> targets;
    std::unique_ptr<CustomProjectileSkill> skill;
};

// The cases run on one skill and build on each other, so their order matters: settings made for
// one case stay for the next. The weapon is taken away last because nothing can be planned after
// that.
TEST_F(CustomProjectileSkillTest, ShotPlansOfEachLaunchMode) {
    engine::Object* a = Enemy({1, 0, 8}, "A");
    engine::Object* b = Enemy({4, 0, 8}, "B");
    const glm::vec3 P = caster->Position();
    const glm::vec3 F(0, 0, 1);

    // All shots at the main target, fanned from -LA in steps of 2 LA / n, one term apart.
    skill->InTargetObject = a;
    Launch(Mode::JUST_ONE_TARGET, LaunchPoint::USER, 3, 30.0f, Term::NORMAL, 10.0f);
    ASSERT_EQ(skill->ShotList().size(), 3u);
    // The step is 2 * 30 / 3 = 20 degrees, so the fan starts at -30 and ends at 10. It does not
    // reach +30, and a shot flies straight ahead only when n is even.
    const float angles[] = {-30, -10, 10};
    for (int j = 0; j < 3; ++j) {
        const auto& s = skill->ShotList()[static_cast<std::size_t>(j)];
        EXPECT_NEAR(s.angle, angles[j], 1e-4f);
        EXPECT_NEAR(s.delay, 0.1f * static_cast<float>(j), 1e-5f);
        EXPECT_EQ(s.target.Get(), a);
        EXPECT_TRUE(s.guideMode);
        EXPECT_EQ(s.objectIndex, j);
    }
    // With a fan angle of 0 the start and the step are both 0, so all the shots share one
    // direction.
    Launch(Mode::JUST_ONE_TARGET, LaunchPoint::USER, 3);
    for (const auto& s : skill->ShotList()) EXPECT_EQ(s.angle, 0.0f);

    // One shot per target in turn.
    targets->Assign({engine::Ref<engine::Object>(a), engine::Ref<engine::Object>(b)});
    // Five shots over two targets wrap round the list, which gives the first target three and the
    // second two.
    Launch(Mode::ALL_TARGET, LaunchPoint::USER, 5);
    std::vector<engine::Object*> order;
    for (const auto& s : skill->ShotList()) order.push_back(s.target.Get());
    EXPECT_EQ(order, (std::vector<engine::Object*>{a, b, a, b, a}));

    // No targets, thunder: 20 units ahead, 6 up, guided but without a target.
    targets->Clear();
    // The main target is still set from the first case, yet the shots carry no target: this mode
    // goes by the list alone.
    Launch(Mode::ALL_TARGET, LaunchPoint::THUNDER, 2);
    ASSERT_EQ(skill->ShotList().size(), 2u);
    for (const auto& s : skill->ShotList()) {
        EXPECT_NEAR(glm::distance(s.startPos, P + 20.0f * F + glm::vec3(0, 6, 0)), 0.0f, 1e-4f);
        EXPECT_EQ(s.startPos, s.endPos);
        EXPECT_TRUE(s.guideMode);
        EXPECT_EQ(s.target.Get(), nullptr);
    }

    // A boomerang fan from the weapon socket: 0, +2, -2, +4 units to the right.
    skill->AttackDistance = 6.0f;
    Launch(Mode::NONE_TARGET, LaunchPoint::BOOMERANG, 4, 20.0f);
    ASSERT_EQ(skill->ShotList().size(), 4u);
    // The offsets alternate sides and widen every second shot. The end points lie 6 units straight
    // ahead of each start, so the shots run parallel even though an angle of 20 was passed.
    const float sides[] = {0, 2, -2, 4};
    for (int i = 0; i < 4; ++i) {
        const auto& s = skill->ShotList()[static_cast<std::size_t>(i)];
        EXPECT_NEAR(glm::distance(s.startPos, socket->Position() + glm::vec3(sides[i], 0, 0)), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(s.endPos, s.startPos + F * 6.0f), 0.0f, 1e-4f);
        EXPECT_FALSE(s.guideMode);
    }

    // Meteors around the owner: one in each quarter circle, at 3 to 5 units, 10 units above.
    skill->ValueList({0, 300, 500});
    Launch(Mode::RANDOM, LaunchPoint::METEOR, 4, 0.0f, Term::NORMAL, 50.0f);
    ASSERT_EQ(skill->ShotList().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto& s = skill->ShotList()[static_cast<std::size_t>(i)];
        const glm::vec3 d = s.endPos - P;
        // The arc tangent returns -180 to 180 degrees, while the quarters are counted from 0 to
        // 360. A meteor at -135 becomes 225 and so falls in the third quarter, 180 to 270.
        float theta = glm::degrees(std::atan2(d.z, d.x));
        if (theta < 0) theta += 360.0f;
        EXPECT_GE(theta, 90.0f * static_cast<float>(i));
        EXPECT_LT(theta, 90.0f * static_cast<float>(i + 1));
        const float rho = std::hypot(d.x, d.z);
        EXPECT_GE(rho, 3.0f);
        EXPECT_LE(rho, 5.0f);
        EXPECT_NEAR(s.startPos.y - s.endPos.y, 10.0f, 1e-4f);
        // The term of 50 is the upper bound of the delay, half a second. No fixed spacing is
        // expected here, unlike in the fan above.
        EXPECT_LE(s.delay, 0.5f);
    }

    // Without equipment nothing is planned.
    CustomProjectileSkill::WeaponSocket(nullptr);
    Launch(Mode::ALL_TARGET, LaunchPoint::USER, 3);
    EXPECT_TRUE(skill->ShotList().empty());
}

// An angled shot aims away from the caster's facing by its angle, a positive angle to the
// caster's left (the yaw of the caster minus the angle), whichever way the caster faces. Four
// shots at the main-target fan of 30 degrees: -30, -15, 0 and 15.
TEST_F(CustomProjectileSkillTest, APositiveAngleAimsToTheCastersLeft) {
    // Registers id 1 directly instead of through AddLaunchObject, with a larger number for the
    // pool, as this test launches four shots for each of three yaws.
    quor::ObjectPoolMgr::Instance()->PushObject(kBundle, quor::eUnitType::PassiveObject, 1, kFireBall, 8,
                                                false);
    quor::SkillInfo::SkillPassiveObject spo;
    spo.passiveObjectIndex = 1;
    spo.passiveObject1 = Tpl(kFireBall);
    skill->passiveObjectArray.push_back(spo);
    for (float yaw : {0.0f, 90.0f, -135.0f}) {
        SCOPED_TRACE("caster yaw " + std::to_string(yaw));
        // Switches off what the previous yaw launched, so that the loop below sees only the shots
        // of the current cast.
        for (auto* p : world().FindComponents<quor::GMCustomProjectile>()) p->object().SetActive(false);
        FaceYaw(yaw);
        Launch(Mode::JUST_ONE_TARGET, LaunchPoint::USER, 4, 30.0f);
        // Without a launch term no shot has to wait, so a single step sends off all four.
        skill->StepSkill();
        int angled = 0;
        for (auto* p : world().FindComponents<quor::GMCustomProjectile>()) {
            if (!p->object().ActiveInHierarchy() || p->Status() == Fly::READY || p->Status() == Fly::DEAD)
                continue;
            const float angle = p->LaunchAngle();
            // The straight shot has no side to check. Its angle is exactly 0, as -30 + 2 * 15
            // leaves no rounding error.
            if (angle == 0.0f) continue;
            ++angled;
            // With the caster at yaw 90, a shot at angle 15 must aim at yaw 75, a difference of
            // -15.
            EXPECT_NEAR(YawDifference(YawTowards(p->TargetPos()), yaw), -angle, 0.01f) << "angle " << angle;
            // Measures the same thing without angles: a negative product with the right direction
            // means that the aim point lies to the left. This guards against a sign mistake shared
            // by the yaw helpers.
            const float side = glm::dot(p->TargetPos() - caster->Position(), caster->Right());
            EXPECT_EQ(side<0.0f, angle> 0.0f) << "angle " << angle << ": left is against the right direction";
        }
        EXPECT_EQ(angled, 3);
    }
}

TEST_F(CustomProjectileSkillTest, TheShotCountCapsTheProjectilesOfACast) {
    // Two launch objects and three shots: the first shot launches two, the second one, the third
    // is dropped.
    engine::Object* a = Enemy({1, 0, 8}, "A");
    AddLaunchObject(1);
    AddLaunchObject(2);
    skill->InTargetObject = a;
    Launch(Mode::JUST_ONE_TARGET, LaunchPoint::USER, 3, 0.0f, Term::NORMAL, 10.0f);
    // Only the first shot has no delay, so one step launches its two projectiles and reports LOCK,
    // because shots are still waiting.
    EXPECT_EQ(skill->StepSkill(), quor::SkillInfo::SkillState::LOCK);
    EXPECT_EQ(Flying(), 2);
    EXPECT_EQ(skill->LaunchIndex(), 2);
    // The remaining shots are due at 0.1 and 0.2 seconds. The limit of ten rounds keeps the test
    // from hanging if the list never empties.
    for (int i = 0; i < 10 && !skill->ShotList().empty(); ++i) {
        Step();
        skill->StepSkill();
    }
    EXPECT_TRUE(skill->ShotList().empty());
    // Three shots with two launch objects would make six projectiles, but the index stops at the
    // shot count of 3.
    EXPECT_EQ(skill->LaunchIndex(), 3);
    EXPECT_EQ(Flying(), 3);
    EXPECT_EQ(skill->StepSkill(), quor::SkillInfo::SkillState::NONE);
    // The projectiles carry the cast: order, homing target, values.
    std::vector<int> orders;
    for (auto* p : world().FindComponents<quor::GMCustomProjectile>()) {
        if (p->Status() == Fly::READY || p->Status() == Fly::DEAD) continue;
        orders.push_back(p->ORDERINDEX());
        EXPECT_EQ(p->Target(), a);
        EXPECT_EQ(p->AttackerObject(), caster);
        // Every projectile refers to the hit list of the cast itself, so they share one record of
        // who was struck.
        EXPECT_EQ(p->CastHitObjectList(), skill->HitObjectList());
    }
    // The search returns the projectiles in no promised order, so the numbers are sorted before
    // they are compared.
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(orders, (std::vector<int>{0, 1, 2}));

    // A new cast replaces the pending list; the cap counts from 0 again.
    Launch(Mode::JUST_ONE_TARGET, LaunchPoint::USER, 3, 0.0f, Term::NORMAL, 10.0f);
    EXPECT_EQ(skill->LaunchIndex(), 0);
    EXPECT_EQ(skill->ShotList().size(), 3u);
}

// The skill controller passes by a skill while it is idle (StepIsIdle). Shots still planned after
// the cool time ran out are its step's work: the skill is not idle until the last one left.
TEST_F(CustomProjectileSkillTest, ShotsPlannedPastTheCoolTimeKeepTheSkillStepping) {
    engine::Object* a = Enemy({1, 0, 8}, "A");
    AddLaunchObject(1);
    skill->InTargetObject = a;
    skill->MaxCoolTime = 0.01f;
    Launch(Mode::JUST_ONE_TARGET, LaunchPoint::USER, 3, 0.0f, Term::NORMAL, 10.0f);
    // Uses up the cooldown in one call while two shots are still waiting, the state in which an
    // idle check based on the cooldown alone would drop them.
    skill->StepCoolTime(0.0f, 1.0f);  // the cool time is over before the second shot is due
    ASSERT_FALSE(skill->IsCoolTime());
    ExpectAwakeWhileShotsArePlanned(*skill);
    EXPECT_EQ(Flying(), 3);
}

}  // namespace
}  // namespace projectiletest

namespace projectiletest {
namespace {

using quor::ProjectileSkill;

// Set-up for the plain projectile skill. It has no socket hook of its own and reads the one of
// CustomProjectileSkill. Two launch objects, ids 1 and 2, are registered, so each cast is expected
// to produce two projectiles.
class ProjectileSkillTest : public ProjectileFixture {
protected:
    ProjectileSkillTest() {
        socket = world().CreateObject("WeaponR", caster);
        socket->SetLocalPosition({0.3f, 1.2f, 0.0f});
        quor::CustomProjectileSkill::WeaponSocket([this](engine::Object* owner, int part) {
            return owner == caster && part == 1 ? socket : nullptr;
        });
        skill = std::make_unique<ProjectileSkill>();
        skill->ParentObject(caster);
        skill->SkillIndex = 20;
        skill->AttackType = AttackType::TARGET;
        auto* pool = quor::ObjectPoolMgr::Instance();
        for (int id : {1, 2}) {
            pool->PushObject(kBundle, quor::eUnitType::PassiveObject, id, kFireBall, 1, false);
            quor::SkillInfo::SkillPassiveObject spo;
            spo.passiveObjectIndex = id;
            skill->passiveObjectArray.push_back(spo);
        }
    }
    // Clears the static hook for the same reason as above: it captures this fixture.
    ~ProjectileSkillTest() override { quor::CustomProjectileSkill::WeaponSocket(nullptr); }
    engine::Object* socket = nullptr;
    std::unique_ptr<ProjectileSkill> skill;
};

TEST_F(ProjectileSkillTest, EveryLaunchObjectLeavesTheSocketAtTheMainTargetOrStraightAhead) {
    engine::Object* a = Enemy({1, 0, 8}, "A");
    skill->InTargetObject = a;
    skill->OnStartSkill(0);
    auto flying = world().FindComponents<quor::GMCustomProjectile>();
    std::vector<quor::GMCustomProjectile*> shots;
    // Projectiles that are READY sit in the pool and have not been launched, so they are left out.
    for (auto* p : flying)
        if (p->Status() != Fly::READY) shots.push_back(p);
    ASSERT_EQ(shots.size(), 2u);
    for (auto* p : shots) {
        EXPECT_EQ(p->Target(), a);
        EXPECT_EQ(p->AttackerObject(), caster);
        // No step has run since the start, so the projectiles must still be exactly at the socket.
        EXPECT_NEAR(glm::distance(p->object().Position(), socket->Position()), 0.0f, 1e-4f);
    }
    // Without a main target: 20 units ahead of the projectile's start.
    for (auto* p : shots) world().Destroy(&p->object());
    // Lets the world finish removing the first pair before the second cast, so that they are not
    // counted again.
    Step();
    skill->InTargetObject = nullptr;
    // The first pair was destroyed rather than handed back, so both ids are registered anew before
    // the next cast.
    quor::ObjectPoolMgr::Instance()->PushObject(kBundle, quor::eUnitType::PassiveObject, 1, kFireBall, 1,
                                                false);
    quor::ObjectPoolMgr::Instance()->PushObject(kBundle, quor::eUnitType::PassiveObject, 2, kFireBall, 1,
                                                false);
    skill->OnStartSkill(0);
    int ahead = 0;
    for (auto* p : world().FindComponents<quor::GMCustomProjectile>()) {
        if (p->Status() == Fly::READY) continue;
        ++ahead;
        EXPECT_EQ(p->Target(), nullptr);
        // The caster faces along positive z, so 20 units ahead shows up as 20 added to the z of
        // the socket.
        EXPECT_NEAR(p->TargetPos().z, socket->Position().z + 20.0f, 1e-4f);
    }
    EXPECT_EQ(ahead, 2);
}

}  // namespace
}  // namespace projectiletest
