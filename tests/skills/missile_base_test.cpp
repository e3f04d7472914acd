/*
 * Drives single projectiles through a hand-stepped battle world to check their enemy and ally
 * lists, their explosions and on-hit objects, and what survives a return to the pool; the last
 * tests time the hits of bat flocks. A test fills the pools it needs, sets the projectile's fields
 * and then launches it, or skips the flight and calls CreateSendPassiveObject directly. The id
 * given to PushObject has to match the one the projectile later asks for, since an id without a
 * pool yields no object. Time passes only through steps of 20 ms, so every duration is checked as
 * a frame count.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/character_action_state.h"
#include "core/log_sink.h"
#include "core/object_pool.h"
#include "projectile_fixture.h"
#include "skills/projectiles/gm_batflock_hit_obj.h"
#include "skills/projectiles/sence_search_area_object.h"

namespace projectiletest {
namespace {

using quor::GMCustomProjectile;
using quor::PassiveObjectAttackArea;

class MissileBaseTest : public ProjectileFixture {
protected:
    // A reference whose object no longer exists becomes "<gone>" instead of being skipped, so a
    // stale entry makes the comparison fail. The result keeps the list's order, which the tests
    // compare too.
    static std::vector<std::string> Names(const quor::TargetList& list) {
        std::vector<std::string> out;
        for (const auto& r : list) out.push_back(r ? r->name() : "<gone>");
        return out;
    }
    // Null means either no area or more than one, so a non-null result proves there is exactly
    // one. The tests count on areas that are back in their pool not being found: otherwise the
    // later checks in a test would still see the earlier ones.
    PassiveObjectAttackArea* OnlyArea() {
        auto areas = world().FindComponents<PassiveObjectAttackArea>();
        return areas.size() == 1 ? areas.front() : nullptr;
    }
};

TEST_F(MissileBaseTest, TheListsTakeLiveEnemiesWithAStatusAndAlliesWithAnActionState) {
    GMCustomProjectile* p = Fresh();
    engine::Object* g = Enemy({3, 0, 3}, "Goblin");
    engine::Object* bare = world().CreateObject("Bare");
    p->PushAttackTarget(nullptr);
    p->PushAttackTarget(bare);  // no status: never an enemy
    p->PushAttackTarget(g);
    p->PushAttackTarget(g);  // listed and live: unchanged
    EXPECT_EQ(Names(p->AttackTargets()), std::vector<std::string>{"Goblin"});
    ASSERT_TRUE(Kill(g));
    EXPECT_TRUE(p->IsDiedCharacter(g));
    // An object without a status does not count as dead, although it can't be listed as an enemy
    // either.
    EXPECT_FALSE(p->IsDiedCharacter(bare));
    p->PushAttackTarget(g);  // listed and dead: removed
    EXPECT_TRUE(p->AttackTargets().empty());
    p->PushAttackTarget(g);  // dead: not listed
    EXPECT_TRUE(p->AttackTargets().empty());

    p->PushMyTeam(bare);  // no action state: never an ally
    p->PushMyTeam(caster);
    // The second push must neither duplicate the ally nor remove it.
    p->PushMyTeam(caster);
    EXPECT_EQ(Names(p->MyTeams()), std::vector<std::string>{"Warrior"});
    p->RemoveMyTeam(caster);
    // The goblin left the list when it was pushed dead, so this removes an entry that is not
    // there.
    p->RemoveAttackTarget(g);
    EXPECT_TRUE(p->MyTeams().empty());

    // The value list is the projectile's own copy.
    std::vector<std::int32_t> values{1, 2, 3};
    // The caller's vector is changed after this call; a projectile that only referred to it would
    // read 9 as its first value.
    p->ValueList(values);
    values[0] = 9;
    EXPECT_EQ(p->ValueList(), (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(MissileBaseTest, TheSensingSphereReportsEnemiesAndAlliesWithOneSharedCountdown) {
    engine::Object* near = Enemy({1, 0, 3}, "Near");
    engine::Object* other = Enemy({2, 0, 2}, "Other");
    Enemy({1, 0, 12}, "Far");
    engine::Object* ally = Make("character/battle/BattleWarrior.tpl", {0, 0, 2}, "Ally");
    GMCustomProjectile* p = Fresh({{"sensing", {{"radius", 2.5}, {"check_time", 1.0}}}});
    p->LaunchSpeed(0.0f);  // stays where it is
    // From here Near, Other and Ally each stand about 1.2 units away, e.g. Near at sqrt(0.7² +
    // 1²), well inside the radius of 2.5. Far is about 10 units off and must not be listed.
    p->object().SetPosition({1, 0.7f, 2});
    Steps(2);
    EXPECT_EQ(Names(p->AttackTargets()), (std::vector<std::string>{"Near", "Other"}));
    EXPECT_EQ(Names(p->MyTeams()), (std::vector<std::string>{"Warrior", "Ally"}));
    // A target that dies inside is removed by a later push of the shared countdown (1 s).
    ASSERT_TRUE(Kill(near));
    // Dying alone does not remove the entry; it stays until the countdown pushes the target again.
    EXPECT_EQ(p->AttackTargets().size(), 2u);
    // 60 frames are 1.2 s, enough for the 1 s countdown to run out once.
    Steps(60);
    EXPECT_EQ(Names(p->AttackTargets()), std::vector<std::string>{"Other"});
    // Leaving the sphere removes.
    Place(other, {10, 0, 10});
    Place(ally, {-10, 0, 10});
    // Two frames are far less than the countdown, so these removals must come from leaving the
    // sphere.
    Steps(2);
    EXPECT_TRUE(p->AttackTargets().empty());
    EXPECT_EQ(Names(p->MyTeams()), std::vector<std::string>{"Warrior"});
}

TEST_F(MissileBaseTest, AnExplosionStrikesEachEnemyInItsAreaOnceWithoutItsOwnHitEffect) {
    engine::Object* a = Enemy({1, 0, 8}, "A");
    engine::Object* b = Enemy({2, 0, 8.5f}, "B");
    // Four units from the aim point, while B is only about 1.1 away: the two bracket the reach of
    // the blast.
    engine::Object* out = Enemy({5, 0, 8}, "Out");
    GMCustomProjectile* p = Fresh();
    p->attackType_ = AttackType::SPLASH;
    p->expObject = Tpl(kExplosion);
    p->Launch(glm::vec3(1, 0.7f, 8), LaunchType::NORMAL, nullptr, nullptr);
    ASSERT_GE(FramesUntil(p, Fly::SHOOTDOWN), 0);
    PassiveObjectAttackArea* area = OnlyArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->CurrentAttackInfo().attackKind, "");
    EXPECT_EQ(area->PassiveObjectParent(), caster);
    // The area must outlast its first contact, as it has two enemies to strike.
    EXPECT_FALSE(area->isDestoryAfterEnterTrigger);
    Steps(10);
    EXPECT_EQ(Hits(a), 1);
    EXPECT_EQ(Hits(b), 1);
    EXPECT_EQ(Hits(out), 0);
    // A fresh copy (no pool id) is destroyed after its particle time (0.5 s).
    Steps(25);
    EXPECT_EQ(OnlyArea(), nullptr);

    // From the pool (HitEffect 3): back in the pool after its particle time.
    auto* pool = quor::ObjectPoolMgr::Instance();
    pool->PushObject(kBundle, quor::eUnitType::HitEffect, 3, kExplosion, 1, false);
    GMCustomProjectile* q = Fresh();
    q->attackType_ = AttackType::SPLASH;
    q->expObject = Tpl(kExplosion);
    // Selects the pool filled above; the earlier projectile left this unset and got a fresh copy.
    q->hitIndex_ = 3;
    q->Launch(glm::vec3(1, 0.7f, 8), LaunchType::NORMAL, nullptr, nullptr);
    ASSERT_GE(FramesUntil(q, Fly::SHOOTDOWN), 0);
    ASSERT_NE(OnlyArea(), nullptr);
    // Kept because OnlyArea no longer finds the object once it is released, while the pooled
    // object itself still exists and can be asked for its active flag.
    engine::Object* pooled = &OnlyArea()->object();
    Steps(10);
    // Hits accumulate over the test: one from the fresh copy and one from the pooled one.
    EXPECT_EQ(Hits(a), 2);
    Steps(25);
    EXPECT_FALSE(pooled->ActiveSelf());
    // An empty pool: nothing, a line in the log.
    GMCustomProjectile* r = Fresh();
    r->attackType_ = AttackType::SPLASH;
    r->expObject = Tpl(kExplosion);
    // expObject is still set, so the missing area shows that an id without a pool does not fall
    // back to a fresh copy.
    r->hitIndex_ = 99;
    r->Launch(glm::vec3(1, 0.7f, 8), LaunchType::NORMAL, nullptr, nullptr);
    ASSERT_GE(FramesUntil(r, Fly::SHOOTDOWN), 0);
    EXPECT_EQ(OnlyArea(), nullptr);
}

TEST_F(MissileBaseTest, OnHitObjectsKeepTheAttackKindAndThoseWithoutDurationEndTheirOwnLife) {
    auto* pool = quor::ObjectPoolMgr::Instance();
    pool->PushObject(kBundle, quor::eUnitType::PassiveObject, 5, kPlainOnHit, 1, false);
    pool->PushObject(kBundle, quor::eUnitType::PassiveObject, 6, kExplosion, 1, false);
    engine::Object* g = Enemy({4, 0, 4}, "Goblin");
    GMCustomProjectile* p = Fresh();
    p->object().SetPosition({2, 0.7f, 2});
    // A zero point: at the projectile; facing away from the caster.
    p->CreateSendPassiveObject(5, glm::vec3(0.0f), false, g, 1, nullptr);
    PassiveObjectAttackArea* bats = OnlyArea();
    ASSERT_NE(bats, nullptr);
    EXPECT_EQ(bats->object().Position(), glm::vec3(2, 0.7f, 2));
    EXPECT_EQ(bats->object().layer(), p->Layer_);
    // Unlike an explosion, whose attack kind is emptied, an on-hit object keeps the projectile's.
    EXPECT_EQ(bats->CurrentAttackInfo().attackKind, "Fire");
    EXPECT_EQ(bats->TargetObject(), g);
    EXPECT_EQ(bats->objectIndex_, 1);
    const glm::vec3 away = glm::normalize(glm::vec3(2, 0.7f, 2) - caster->Position());
    EXPECT_NEAR(glm::dot(bats->object().Forward(), away), 1.0f, 1e-4f);
    // No positive duration: the projectile schedules no release; its own destroy duration (1 s)
    // ends it.
    Steps(30);
    EXPECT_EQ(Hits(g), 0);
    EXPECT_TRUE(bats->object().ActiveSelf());
    // 30 + 25 frames make 1.1 s, just past the destroy duration of 1 s; at 0.6 s the object had to
    // be active still.
    Steps(25);
    EXPECT_FALSE(bats->object().ActiveSelf());

    // With a duration: released after its particle time.
    p->CreateSendPassiveObject(6, glm::vec3(4, 0.7f, 4), false, nullptr, 0, nullptr);
    PassiveObjectAttackArea* hit = OnlyArea();
    ASSERT_NE(hit, nullptr);
    Steps(30);
    EXPECT_FALSE(hit->object().ActiveSelf());
    // No target was passed, so this hit comes from the goblin standing where the area was placed.
    EXPECT_EQ(Hits(g), 1);
    // Nothing in the pool for the id.
    p->CreateSendPassiveObject(77, glm::vec3(4, 0.7f, 4), false, nullptr, 0, nullptr);
    EXPECT_EQ(OnlyArea(), nullptr);
}

TEST_F(MissileBaseTest, BirdFlightsLeaveAtMostEtc1OnHitObjectsOnACharacterPerCast) {
    auto* pool = quor::ObjectPoolMgr::Instance();
    // Four copies for three projectiles, so the limit of two seen below comes from the value list
    // and not from an empty pool.
    pool->PushObject(kBundle, quor::eUnitType::PassiveObject, 5, kBatFlock, 4, false);
    engine::Object* g = Enemy({1, 0, 3}, "Goblin");
    // One list shared by all three projectiles: this is what makes the limit count per cast rather
    // than per projectile.
    auto castHits = std::make_shared<quor::SkillInfo::ObjectList>();
    quor::SkillInfo::SkillPassiveObject bats;
    bats.passiveObjectIndex = 5;
    bats.m_launchType = LaunchType::OBJECT;
    std::vector<GMCustomProjectile*> shots;
    for (int i = 0; i < 3; ++i) {
        GMCustomProjectile* p = Fresh();
        p->launchDuration_ = 0.6f;
        p->launchPennetration_ = 1;
        // The first value is the limit, here two on-hit objects on one character.
        p->ValueList({2});
        p->GetAttackInfo().multiHitNum = 1;  // each flock hits once, after 6 s
        p->CastHitObjectList(castHits);
        p->sendPassiveObjectArray = {bats};
        p->Launch(glm::vec3(1, 0.7f, 9), LaunchType::BIRD, nullptr, nullptr);
        EXPECT_EQ(p->Status(), Fly::BIRD_MOVE);
        shots.push_back(p);
    }
    // 0.4 s: long enough for all the flights to pass the goblin, far too short for a flock's hit
    // at 6 s.
    Steps(20);
    EXPECT_EQ(castHits->size(), 2u);
    std::vector<int> indices;
    for (auto* area : world().FindComponents<PassiveObjectAttackArea>()) {
        EXPECT_EQ(area->TargetObject(), g);
        indices.push_back(area->objectIndex_);
    }
    // Sorted because the order in which the world returns components is not part of what is
    // tested.
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<int>{0, 1}));
    // The contacts themselves deal nothing; the flocks only later.
    EXPECT_EQ(Hits(g), 0);
}

TEST_F(MissileBaseTest, APooledProjectileForgetsItsStrikesButKeepsItsDistanceAndAim) {
    engine::Object* g = Enemy({1, 0, 4}, "Goblin");
    GMCustomProjectile* p = Pooled();
    ASSERT_NE(p, nullptr);
    engine::Object* obj = &p->object();
    p->launchDuration_ = 0.5f;
    p->launchPennetration_ = 1;
    p->Launch(glm::vec3(1, 0.7f, 9), LaunchType::NORMAL, nullptr, nullptr);
    ASSERT_GE(FramesUntil(p, Fly::DEAD), 0);
    EXPECT_EQ(p->StruckNames(), std::vector<std::string>{"Goblin"});
    EXPECT_EQ(Hits(g), 1);
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_FALSE(obj->FindChild("Body")->ActiveSelf());
    // Read after the projectile has died, so these are the values that went back to the pool with
    // it.
    const float flown = p->AccuDistance();
    const glm::vec3 aim = p->OriginTargetPosition();
    EXPECT_GT(flown, 0.0f);

    // Reused: the same object; a launch at the zero point flies to the kept aim point.
    GMCustomProjectile* again = Pooled();
    // The pool hands out the same object, so what follows really tests reuse and not a new
    // projectile.
    ASSERT_EQ(again, p);
    again->launchDuration_ = 0.5f;
    again->launchPennetration_ = 1;
    again->Launch(glm::vec3(0.0f), LaunchType::NORMAL, nullptr, nullptr);
    EXPECT_TRUE(again->StruckNames().empty());
    EXPECT_EQ(again->OriginTargetPosition(), aim);
    // Its parts switched off at the last crash are on again.
    EXPECT_TRUE(obj->FindChild("Body")->ActiveSelf());
    Step();
    // One frame of flight adds 0.5 to the distance of the previous life; a reset on reuse would
    // give just 0.5.
    EXPECT_FLOAT_EQ(again->AccuDistance(), flown + 0.5f);
    ASSERT_GE(FramesUntil(again, Fly::DEAD), 0);
    EXPECT_EQ(Hits(g), 2);  // struck again in the new flight
}

}  // namespace
}  // namespace projectiletest

namespace projectiletest {
namespace {

using quor::GMBatflockHitObj;

class BatFlockTest : public ProjectileFixture {
protected:
    // A flock from the pool armed as a bird flight's contact arms it.
    GMBatflockHitObj* Flock(engine::Object* target, int index, int multiHitNum, int bonusRate = 0) {
        auto* pool = quor::ObjectPoolMgr::Instance();
        // Refills only when the pool reports no copies for the id, so a test can call Flock
        // several times.
        if (pool->GetPushObjectNum(kBundle, quor::eUnitType::PassiveObject, 5) == 0)
            pool->PushObject(kBundle, quor::eUnitType::PassiveObject, 5, kBatFlock, 2, false);
        GMCustomProjectile* p = Fresh();
        // The record has to be complete before CreateSendPassiveObject, which arms the flock from
        // it.
        p->GetAttackInfo().multiHitNum = multiHitNum;
        p->GetAttackInfo().bonusHitRate = bonusRate;
        p->GetAttackInfo().hitPos = target->Position() + kChest;
        p->object().SetPosition(target->Position() + kChest);
        p->CreateSendPassiveObject(5, target->Position() + kChest, false, target, index, nullptr);
        // The projectile was needed only to arm the flock, which must run its whole course without
        // it.
        world().Destroy(&p->object());
        GMBatflockHitObj* found = nullptr;
        // Index and target together tell apart two flocks on the same goblin. The result stays
        // null when the pool gave nothing, so callers check it first.
        for (auto* f : world().FindComponents<GMBatflockHitObj>())
            if (f->objectIndex_ == index && f->TargetObject() == target) found = f;
        return found;
    }
    // Frames until the flock's hit count reaches `n` (at most `max`), -1 when never.
    int FramesToHits(GMBatflockHitObj* f, int n, int max = 400) {
        // The count is tested before each step, so a number already reached returns 0. Successive
        // calls therefore measure the gap since the previous hit, not the time since the flock
        // began.
        for (int i = 0; i <= max; ++i) {
            if (f->HitCount() >= n) return i;
            Step();
        }
        return -1;
    }
};

TEST_F(BatFlockTest, AFlockHitsItsTargetEvenlyOverSixSecondsThenEnds) {
    engine::Object* g = Enemy({3, 0, 3}, "Goblin");
    GMBatflockHitObj* f = Flock(g, 0, 3);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Status(), GMBatflockHitObj::GMBatflockHitObjStatus::MOVE);
    // Hits at 2, 4 and 6 s (100, 200, 300 frames of 20 ms), the end one frame after the last.
    EXPECT_NEAR(FramesToHits(f, 1), 100, 1);
    EXPECT_EQ(Hits(g), 1);
    EXPECT_NEAR(FramesToHits(f, 2), 100, 1);
    EXPECT_NEAR(FramesToHits(f, 3), 100, 1);
    EXPECT_EQ(Hits(g), 3);
    EXPECT_EQ(f->Status(), GMBatflockHitObj::GMBatflockHitObjStatus::SHOOTDOWN);
    Step();
    EXPECT_FALSE(f->object().ActiveSelf());
    EXPECT_EQ(Hits(g), 3);
}

TEST_F(BatFlockTest, ABonusAddsAHitASecondFlockOnlyShowsAndADeadTargetEndsIt) {
    engine::Object* g = Enemy({3, 0, 3}, "Goblin");
    // A bonus rate of 100 turns the three hits into four.
    GMBatflockHitObj* first = Flock(g, 0, 3, 100);
    GMBatflockHitObj* second = Flock(g, 1, 3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->CurrentAttackInfo().multiHitNum, 4);
    EXPECT_NEAR(FramesToHits(first, 1), 75, 1);  // 6 s / 4
    // About 75 + 230 = 305 frames in all, just past the 300 at which both flocks make their last
    // hit: the first at 75, 150, 225 and 300, the second at 100, 200 and 300.
    Steps(230);
    EXPECT_EQ(first->HitCount(), 4);
    // The second flock still counts its hits although it deals none, and the count can be read
    // after the flock has ended.
    EXPECT_EQ(second->HitCount(), 3);
    EXPECT_EQ(Hits(g), 4);  // the second flock never deals damage

    engine::Object* h = Enemy({-3, 0, 3}, "Other");
    GMBatflockHitObj* f = Flock(h, 0, 3);
    ASSERT_NE(f, nullptr);
    ASSERT_NEAR(FramesToHits(f, 1), 100, 1);
    Status(h)->died = true;
    Step();
    // Accepts either ending: the flock is already released, or it is still active but has left
    // MOVE.
    EXPECT_FALSE(f->object().ActiveSelf() && f->Status() == GMBatflockHitObj::GMBatflockHitObjStatus::MOVE);
    // 3 s, beyond the 2 s after which the next hit would have been due.
    Steps(150);
    EXPECT_EQ(Hits(h), 1);
}

}  // namespace
}  // namespace projectiletest
