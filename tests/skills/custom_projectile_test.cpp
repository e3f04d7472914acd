/*
 * Flies GMCustomProjectile shots through a test world and checks, frame by frame, where they go,
 * which state they are in and how many hits their enemies take. The tests take a shot from
 * Fresh(), set its public fields, call Launch() with an enemy or a bare point, and then advance
 * the world with Step(), Steps() or FramesUntil(). Settings go in before Launch(); the one
 * exception cuts a duration to zero in mid-flight on purpose. A frame lasts 20 ms, so a flight of
 * 1.0 s takes about 50 frames. Where a shot's position is read after its crash, destroyTime_ is
 * raised first so that the object is still there.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/character_action_state.h"
#include "core/object_pool.h"
#include "engine/physics/collider.h"
#include "projectile_fixture.h"
#include "skills/projectiles/projectile_math.h"

namespace projectiletest {
namespace {

using quor::GMCustomProjectile;

// Adds nothing to the fixture; the derived name gives these tests a suite of their own in
// GoogleTest.
class CustomProjectileTest : public ProjectileFixture {};

TEST_F(CustomProjectileTest, AStraightShotMovesItsSpeedEachFrameAndHitsItsTargetOnArrival) {
    engine::Object* g = Enemy({1, 0, 7}, "Target");
    GMCustomProjectile* p = Fresh();
    const glm::vec3 start = p->object().Position();
    p->Launch(g, LaunchType::NORMAL, nullptr);
    EXPECT_EQ(p->Status(), Fly::MOVE);
    EXPECT_EQ(p->Target(), g);
    Step();
    EXPECT_NEAR(glm::distance(p->object().Position(), start), 0.5f, 1e-4f);
    EXPECT_NEAR(p->object().Position().z, start.z + 0.5f, 1e-4f);  // facing the target along +z
    // 6 units at 0.5 a frame: arrival (no step) once less than one step is left, the crash
    // (destroy time 0) in the frame after. The distance is read at the crash: the dead shot's
    // object is destroyed.
    const int flying = FramesUntil(p, Fly::SHOOTDOWN);
    ASSERT_GE(flying, 0);
    // The first Step() above is outside both counts, while the arrival frame, which moves nothing,
    // and the crash frame are inside. So frames - 1 is the number of moves: 12 moves make 6.0
    // units in 13 frames, and 11 moves, if rounding ends the flight early, make 5.5 in 12.
    const float flown = p->AccuDistance();
    const int frames = flying + FramesUntil(p, Fly::DEAD);
    EXPECT_EQ(Hits(g), 1);
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13);
    EXPECT_FLOAT_EQ(flown, 0.5f * static_cast<float>(frames - 1));
}

TEST_F(CustomProjectileTest, AHomingShotFollowsItsTargetAndASplashExplodesWhereItWasAimed) {
    engine::Object* g = Enemy({1, 0, 7}, "Target");
    GMCustomProjectile* p = Fresh();
    p->Launch(g, LaunchType::NORMAL, nullptr);
    Steps(3);
    g->SetPosition({4, 0, 7});
    // The agent, where the enemy has one, is warped to the same place, so that object and agent
    // agree before the next frame.
    if (auto* agent = g->GetComponent<engine::nav::NavMeshAgent>()) agent->Warp({4, 0, 7});
    Step();
    // One frame is enough for the target's new x of 4 to reach the aim point; the shot was
    // launched at x 1.
    EXPECT_NEAR(p->TargetPos().x, 4.0f, 1e-4f);
    FramesUntil(p, Fly::DEAD);
    EXPECT_EQ(Hits(g), 1);

    // A splash shot aims at the launch point: it explodes there after the target left.
    engine::Object* near = Enemy({-2, 0, 7}, "Near");
    GMCustomProjectile* s = Fresh();
    s->attackType_ = AttackType::SPLASH;
    s->expObject = Tpl(kExplosion);
    s->Launch(near, LaunchType::NORMAL, nullptr);
    // Read before the enemy moves, as the value to compare with after the flight.
    const glm::vec3 aim = s->OriginTargetPosition();
    near->SetPosition({-2, 0, 12});
    if (auto* agent = near->GetComponent<engine::nav::NavMeshAgent>()) agent->Warp({-2, 0, 12});
    FramesUntil(s, Fly::SHOOTDOWN);
    EXPECT_EQ(s->OriginTargetPosition(), aim);
    auto areas = world().FindComponents<quor::PassiveObjectAttackArea>();
    // ASSERT, because the next line reads areas[0], which an empty list does not have.
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_NEAR(glm::distance(areas[0]->object().Position(), aim), 0.0f, 1e-4f);
    // A few more frames give the explosion time to act; the enemy now stands 5 units further along
    // z and must stay unhurt.
    Steps(5);
    EXPECT_EQ(Hits(near), 0);
}

}  // namespace
}  // namespace projectiletest

namespace projectiletest {
namespace {

using quor::GMCustomProjectile;

class ProjectileFlightTest : public ProjectileFixture {
protected:
    // Two goblins in the line of fire, 3 and 5 units ahead of the caster.
    void TwoInLine() {
        first = Enemy({1, 0, 4}, "First");
        second = Enemy({1, 0, 6}, "Second");
    }
    // Set anew by each TwoInLine() call. The case that made the call destroys both enemies, so the
    // pointers must not be used again until the next call.
    engine::Object* first = nullptr;
    engine::Object* second = nullptr;
};

TEST_F(ProjectileFlightTest, ContactsStrikeOnlyInTimedFlightsEachCharacterOnceAndStopWithoutPenetration) {
    struct Case {
        const char* name;
        float duration;
        int penetration;
        quor::SkillInfo::eHitPosition hitPosition;
        int firstHits, secondHits;
        bool stopsAtFirst;
    };
    using HP = quor::SkillInfo::eHitPosition;
    // Contact strikes need a positive duration: the untimed row passes both enemies without a hit.
    // With HP::LAND contacts deal nothing either, but the last row shows that zero penetration
    // still ends the flight at the first enemy.
    const Case cases[] = {
        {"timed, piercing", 1.0f, 1, HP::CENTER, 1, 1, false},
        {"timed, stopping", 1.0f, 0, HP::CENTER, 1, 0, true},
        {"untimed, piercing", 0.0f, 1, HP::CENTER, 0, 0, false},
        {"landing, piercing", 1.0f, 1, HP::LAND, 0, 0, false},
        {"landing, stopping", 1.0f, 0, HP::LAND, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoInLine();
        GMCustomProjectile* p = Fresh();
        p->launchDuration_ = c.duration;
        p->launchPennetration_ = c.penetration;
        p->hitPosition_ = c.hitPosition;
        p->destroyTime_ = 5.0f;  // lingers: its place at the crash can be read
        // Aimed at a bare point 11 units ahead with no target object, so that a counted hit can
        // only come from contact on the way.
        p->Launch(glm::vec3(1, 0.7f, 12), LaunchType::NORMAL, nullptr, nullptr);
        FramesUntil(p, Fly::SHOOTDOWN, 60);
        EXPECT_EQ(Hits(first), c.firstHits);
        EXPECT_EQ(Hits(second), c.secondHits);
        if (c.stopsAtFirst) {
            // The enemies stand at z 4 and z 6, so a crash short of 5 lies on the first one's
            // side.
            EXPECT_LT(p->object().Position().z, 5.0f);
        }
        // With destroyTime_ at 5.0 the shot would linger for some 250 frames, well into the next
        // case, so it is destroyed by hand. The Step() after it runs a frame before new enemies
        // are put on the same spots.
        world().Destroy(&p->object());
        world().Destroy(first);
        world().Destroy(second);
        Step();
    }
}

TEST_F(ProjectileFlightTest, ArrowsHitOnArrivalRollTheirBonusOnlyAsFirstObjectAndMissASwitchedOffTarget) {
    struct Case {
        int objectIndex;
        int bonusRate;
        int hits;
    };
    // Rates of 100 and 0 take the chance out of the roll. Index 0 with rate 100 gives the normal
    // hit plus the bonus, 2 in all; index 1 with rate 100 gives 1, since only index 0 rolls; index
    // 0 with rate 0 gives 1.
    for (const Case c : {Case{0, 100, 2}, Case{1, 100, 1}, Case{0, 0, 1}}) {
        SCOPED_TRACE(c.objectIndex);
        engine::Object* g = Enemy({1, 0, 5}, "Target");
        GMCustomProjectile* p = Fresh();
        p->attackType_ = AttackType::TARGET_ARROW;
        p->launchPoint_ = LaunchPoint::ARROW;
        p->gameObjectIndex_ = c.objectIndex;
        p->bonusHitRate_ = c.bonusRate;
        p->Launch(g, LaunchType::NORMAL, nullptr);
        FramesUntil(p, Fly::DEAD);
        EXPECT_EQ(Hits(g), c.hits);
        world().Destroy(g);
        Step();
    }
    engine::Object* g = Enemy({1, 0, 5}, "Hidden");
    GMCustomProjectile* p = Fresh();
    p->attackType_ = AttackType::TARGET_ARROW;
    p->destroyTime_ = 5.0f;
    p->Launch(g, LaunchType::NORMAL, nullptr);
    Steps(2);
    // The arrow is already in the air when its target is switched off. It must still reach its
    // crash, which a frame count of at least 0 confirms, and deal nothing there.
    g->SetActive(false);
    EXPECT_GE(FramesUntil(p, Fly::SHOOTDOWN), 0);
    g->SetActive(true);
    EXPECT_EQ(Hits(g), 0);
}

TEST_F(ProjectileFlightTest, ThunderArrivesInItsFirstFrameAndATargetThatDiesOrIsReusedIsNotHit) {
    engine::Object* g = Enemy({1, 0, 9}, "Target");
    GMCustomProjectile* t = Fresh();
    t->launchPoint_ = LaunchPoint::THUNDER;
    t->Launch(g, LaunchType::NORMAL, nullptr);
    // The target is 8 units away, 16 frames at 0.5 a frame, so a crash after a single frame shows
    // that thunder does not travel there.
    Step();
    EXPECT_EQ(t->Status(), Fly::SHOOTDOWN);
    EXPECT_EQ(Hits(g), 1);

    // The target dies in flight: the homing shot arrives and deals nothing.
    GMCustomProjectile* p = Fresh();
    p->Launch(g, LaunchType::NORMAL, nullptr);
    Steps(3);
    Status(g)->Hp_ = 0;
    FramesUntil(p, Fly::DEAD);
    // Still the 1 from the thunder: Hits() adds up over the test, so a strike on the dead target
    // would read 2.
    EXPECT_EQ(Hits(g), 1);

    // The target is handed out again by its pool in flight: in its new life it is not the target.
    engine::Object* r = Enemy({3, 0, 9}, "Reused");
    GMCustomProjectile* q = Fresh();
    q->Launch(r, LaunchType::NORMAL, nullptr);
    Steps(3);
    // The object keeps its address, so comparing plain pointers would still match. Target() must
    // give null at once, before another frame has run.
    r->BeginNewLife();
    EXPECT_EQ(q->Target(), nullptr);
    FramesUntil(q, Fly::DEAD);
    EXPECT_EQ(Hits(r), 0);
}

TEST_F(ProjectileFlightTest, OnlyTheStraightAndBirdFlightsFollowTheirTarget) {
    struct Case {
        const char* name;
        LaunchType type;
        AttackType attack;
        LaunchPoint point;
        bool follows;
    };
    // The launch type alone does not decide: the METEOR and arrow rows use LaunchType::NORMAL like
    // the first row, yet do not take up the target's new place.
    const Case cases[] = {
        {"NORMAL", LaunchType::NORMAL, AttackType::TARGET, LaunchPoint::USER, true},
        {"RANDOM", LaunchType::RANDOM, AttackType::TARGET, LaunchPoint::USER, true},
        {"USER3", LaunchType::USER3, AttackType::SPLASH, LaunchPoint::USER, true},
        {"DISAPPEAR", LaunchType::DISAPPEAR, AttackType::TARGET, LaunchPoint::USER, true},
        {"BIRD", LaunchType::BIRD, AttackType::TARGET, LaunchPoint::USER, true},
        {"METEOR", LaunchType::NORMAL, AttackType::TARGET, LaunchPoint::METEOR, false},
        {"arrow", LaunchType::NORMAL, AttackType::TARGET_ARROW, LaunchPoint::ARROW, false},
        {"ACCEL", LaunchType::ACCEL, AttackType::TARGET, LaunchPoint::USER, false},
        {"BEZIER", LaunchType::BEZIER, AttackType::TARGET, LaunchPoint::USER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object* g = Enemy({1, 0, 12}, "Target");
        GMCustomProjectile* p = Fresh();
        p->attackType_ = c.attack;
        p->launchPoint_ = c.point;
        // Duration and values are given to all rows to keep the loop uniform. BEZIER needs both: a
        // positive duration to progress and at least three values to get control points.
        p->launchDuration_ = 1.0f;
        p->ValueList({10, 20, 30});
        p->Launch(g, c.type, nullptr);
        // Moved 4 units sideways after the launch, so the old and new aim points are far apart
        // against the tolerance of 1e-4.
        Place(g, {5, 0, 12});
        Step();
        const bool followed = glm::distance(p->TargetPos(), g->Position() + kChest) < 1e-4f;
        EXPECT_EQ(followed, c.follows);
        world().Destroy(&p->object());
        world().Destroy(g);
        Step();
    }
}

TEST_F(ProjectileFlightTest, TheEasedFlightDeceleratesOntoItsAimPointInItsDuration) {
    GMCustomProjectile* p = Fresh();
    p->launchDuration_ = 1.0f;
    p->destroyTime_ = 5.0f;
    const glm::vec3 start = p->object().Position();
    p->Launch(glm::vec3(1, 2.0f, 11), LaunchType::ACCEL, nullptr, nullptr);
    EXPECT_EQ(p->Status(), Fly::ACCEL_MOVE);
    // The shot is placed by the time before the frame's step, so the first frame puts it at time 0
    // and z is still that of the start.
    Step();
    EXPECT_NEAR(p->object().Position().z, start.z, 1e-4f);
    EXPECT_NEAR(p->object().Position().y, 2.0f, 1e-4f);  // the aim height from the first frame
    Steps(24);                                           // 25 frames: placed at 24 frames of 20 ms
    // 24 frames of 20 ms are 0.48 of the 1.0 s. The easing 2u - u*u gives 0.96 - 0.2304 = 0.7296,
    // so 7.296 of the 10 units are done, where an even speed would have covered 4.8.
    const float u = 0.48f;
    EXPECT_NEAR(p->object().Position().z, start.z + 10.0f * (2 * u - u * u), 1e-3f);
    // 25 frames are already used, so about 25 more complete the 50 of the whole flight.
    const int frames = FramesUntil(p, Fly::SHOOTDOWN);
    EXPECT_GE(frames, 24);
    EXPECT_LE(frames, 26);
    EXPECT_NEAR(p->object().Position().z, 11.0f, 1e-2f);
}

TEST_F(ProjectileFlightTest, BezierShotsCurveAlternatelyAndABoomerangComesBack) {
    // Three shots, Etc1 = 10, Etc2 = 20: the first straight, the second to the caster's right, the
    // third to its left (the caster faces +z; its right is +x).
    const glm::vec3 end(1, 0.7f, 11);
    std::vector<GMCustomProjectile*> shots;
    for (int order = 0; order < 3; ++order) {
        GMCustomProjectile* p = Fresh();
        p->launchDuration_ = 1.0f;
        p->ORDERINDEX(order);
        p->ValueList({10, 20, 0});
        p->Launch(end, LaunchType::BEZIER, nullptr, nullptr);
        // ASSERT, because both control points are read by index further down.
        ASSERT_EQ(p->BezierPoints().size(), 2u);
        shots.push_back(p);
    }
    const glm::vec3 start = caster->Position() + kChest;
    const glm::vec3 mid = (start + end) * 0.5f;
    const float sides[] = {0.0f, 1.0f, -1.0f};
    for (int order = 0; order < 3; ++order) {
        SCOPED_TRACE(order);
        // The list values act as tenths of a unit: 10 shifts the first control point 1 unit
        // sideways from the start, 20 shifts the second 2 units from the middle. For order 1 that
        // is x 2 and x 3, for order 2 it is x 0 and x -1.
        EXPECT_NEAR(glm::distance(shots[order]->BezierPoints()[0], start + glm::vec3(sides[order], 0, 0)), 0,
                    1e-4f);
        EXPECT_NEAR(glm::distance(shots[order]->BezierPoints()[1], mid + glm::vec3(2 * sides[order], 0, 0)),
                    0, 1e-4f);
    }
    Steps(25);
    // About half way, the straight shot is still on x 1, and the curved ones must be more than
    // half a unit to either side of it.
    EXPECT_NEAR(shots[0]->object().Position().x, 1.0f, 1e-4f);
    EXPECT_GT(shots[1]->object().Position().x, 1.5f);
    EXPECT_LT(shots[2]->object().Position().x, 0.5f);
    EXPECT_GE(FramesUntil(shots[0], Fly::DEAD, 40), 0);

    // A curved boomerang slows at the far end (RETURN_WAIT; without a fourth value for one frame),
    // then eases back to the caster and crashes there.
    GMCustomProjectile* b = Fresh();
    b->launchDuration_ = 0.5f;
    b->launchPoint_ = LaunchPoint::BOOMERANG;
    b->ValueList({10, 20, 0});
    b->destroyTime_ = 5.0f;
    b->Launch(end, LaunchType::BEZIER, nullptr, nullptr);
    EXPECT_GE(FramesUntil(b, Fly::RETURN_WAIT, 40), 0);
    Step();
    EXPECT_EQ(b->Status(), Fly::RETURN);
    EXPECT_GE(FramesUntil(b, Fly::SHOOTDOWN, 40), 0);
    // Placed at the time before the frame's step: one frame of the accelerating leg short.
    EXPECT_NEAR(b->object().Position().x, caster->Position().x, 1.0f);
    EXPECT_NEAR(b->object().Position().z, caster->Position().z, 1.0f);

    // A straight boomerang: out for its duration, back for as long.
    GMCustomProjectile* s = Fresh();
    s->launchDuration_ = 0.2f;
    s->launchPoint_ = LaunchPoint::BOOMERANG;
    s->destroyTime_ = 5.0f;
    s->Launch(end, LaunchType::NORMAL, nullptr, nullptr);
    // 0.2 s are 10 frames; the limits allow one frame either way.
    const int out = FramesUntil(s, Fly::RETURN, 40);
    EXPECT_GE(out, 9);
    EXPECT_LE(out, 11);
    // At 0.5 a frame even 9 moves from z 1 reach 5.5, so a shot short of 5 would have turned too
    // early.
    EXPECT_GT(s->object().Position().z, 5.0f);
    EXPECT_GE(FramesUntil(s, Fly::SHOOTDOWN, 40), 9);
    EXPECT_NEAR(s->object().Position().z, caster->Position().z, 1e-2f);
}

TEST_F(ProjectileFlightTest, LegsWithoutDurationNeverEndNorDivideByZeroAndACurveWithoutPointsIsStraight) {
    const glm::vec3 end(1, 0.7f, 11);
    // Fewer than three values: no control points, the flight goes straight to its end point.
    GMCustomProjectile* line = Fresh();
    line->launchDuration_ = 1.0f;
    line->ValueList({10});
    line->Launch(end, LaunchType::BEZIER, nullptr, nullptr);
    EXPECT_TRUE(line->BezierPoints().empty());
    const glm::vec3 from = line->object().Position();
    const glm::vec3 dir = glm::normalize(end - from);
    // Taking away the part of the way that lies along dir leaves the sideways drift, which must be
    // zero in each of the 30 frames and not just at the end.
    for (int i = 0; i < 30; ++i) {
        Step();
        const glm::vec3 v = line->object().Position() - from;
        EXPECT_NEAR(glm::length(v - dir * glm::dot(v, dir)), 0.0f, 1e-4f);
    }
    EXPECT_GE(FramesUntil(line, Fly::DEAD, 40), 0);

    // A curve and a straight boomerang without a positive duration.
    GMCustomProjectile* curve = Fresh();
    curve->ValueList({10, 20, 0});
    curve->Launch(end, LaunchType::BEZIER, nullptr, nullptr);
    GMCustomProjectile* back = Fresh();
    back->launchDuration_ = 0.2f;
    back->launchPoint_ = LaunchPoint::BOOMERANG;
    back->Launch(end, LaunchType::NORMAL, nullptr, nullptr);
    ASSERT_GE(FramesUntil(back, Fly::RETURN, 40), 0);
    // Cut only once the way back has begun, because the way out needs its 0.2 s to end at all.
    back->launchDuration_ = 0.0f;
    Steps(100);
    EXPECT_EQ(curve->Status(), Fly::BEZIER);
    EXPECT_EQ(back->Status(), Fly::RETURN);
    for (GMCustomProjectile* p : {curve, back}) {
        const glm::vec3 at = p->object().Position();
        // Dividing elapsed time by a zero duration would give infinity or NaN, which would spread
        // into the position; isfinite() is false for both.
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    }
    EXPECT_NEAR(back->object().Position().z, caster->Position().z, 1e-4f);  // snapped to the caster
}

TEST_F(ProjectileFlightTest, ASoulWandersPastItsAimPointExplodesThereAndCrashesHalfASecondLater) {
    engine::Object* g = Enemy({1, 0, 7}, "Target");
    GMCustomProjectile* p = Fresh();
    p->LaunchSpeed(0.3f);
    p->expObject = Tpl(kExplosion);
    p->destroyTime_ = 5.0f;
    p->Launch(g, LaunchType::SOUL, nullptr);
    EXPECT_EQ(p->Status(), Fly::SOUL_MOVE);
    int passFrame = -1;
    int crashFrame = -1;
    // Ends at the crash, or after 600 frames (12 s), so that a shot that keeps wandering fails the
    // test instead of hanging it.
    for (int i = 0; i < 600 && crashFrame < 0; ++i) {
        Step();
        // Only the first sighting of an attack area counts, since the delay until the crash is
        // measured from the explosion.
        if (passFrame < 0 && !world().FindComponents<quor::PassiveObjectAttackArea>().empty()) passFrame = i;
        if (p->Status() == Fly::SHOOTDOWN) crashFrame = i;
    }
    ASSERT_GE(passFrame, 0);
    ASSERT_GE(crashFrame, 0);
    EXPECT_GE(crashFrame - passFrame, 25);  // more than 0.5 s of 20 ms frames
    EXPECT_LE(crashFrame - passFrame, 27);
    Steps(5);
    // One hit in all: the extra frames would show a second one if the crash struck the target
    // again after the explosion.
    EXPECT_EQ(Hits(g), 1);
}

}  // namespace
}  // namespace projectiletest
