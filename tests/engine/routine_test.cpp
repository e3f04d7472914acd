/*
 * Exercises engine routines (coroutines) started on a Host component: when their waits end, how
 * one routine awaits another or an async operation, and what ends them early. Each test builds its
 * own TestWorld, starts routines through StartRoutine and then moves time on with the Step calls.
 * The routines report through pointers to the test's locals, which therefore have to outlive the
 * last resume. Tracker counts live coroutine frames, which shows that a stopped routine's locals
 * are really destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/test_world.h"

namespace {

struct Host : engine::Component {};

engine::Routine SetAfterGame(float s, bool* flag) {
    co_await engine::WaitSeconds(s);
    *flag = true;
}
engine::Routine SetAfterReal(float s, bool* flag) {
    co_await engine::WaitRealSeconds(s);
    *flag = true;
}

TEST(Routine, GameTimeWaitsHoldAtTimeScaleZeroRealTimeWaitsDoNot) {
    testsupport::TestWorld tw;
    auto* host = tw->CreateObject("H")->AddComponent<Host>();
    tw->clock().SetTimeScale(0.0f);
    bool game = false, real = false;
    host->StartRoutine(SetAfterGame(1.0f, &game));
    host->StartRoutine(SetAfterReal(1.0f, &real));
    tw.StepSeconds(0.9);
    EXPECT_FALSE(real);
    // 0.9 + 0.2 = 1.1 s of real time passes the 1 s wait, while game time has stood still at scale
    // 0.
    tw.StepSeconds(0.2);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    tw.StepSeconds(5.0);
    EXPECT_FALSE(game);
    tw->clock().SetTimeScale(1.0f);
    // The game wait still has its whole second left, because none of the 6.1 s stepped so far
    // counted.
    tw.StepSeconds(1.0);
    EXPECT_TRUE(game);
}

// Has no end of its own, so it runs until something stops it.
engine::Routine Counter(int* n, std::vector<std::uint64_t>* frames, engine::World* w) {
    for (;;) {
        ++*n;
        frames->push_back(w->clock().FrameCount());
        co_await engine::NextFrame();
    }
}

TEST(Routine, RunsAtOnceThenOncePerFrameAndStops) {
    testsupport::TestWorld tw;
    auto* host = tw->CreateObject("H")->AddComponent<Host>();
    int n = 0;
    std::vector<std::uint64_t> frames;
    engine::RoutineId id = host->StartRoutine(Counter(&n, &frames, &tw.world()));
    ASSERT_NE(id, 0u);
    // StartRoutine runs the body up to its first co_await, so the count is 1 before any step.
    EXPECT_EQ(n, 1);
    tw.StepFrames(3);
    // Frame 0 comes from the start itself, frames 1 to 3 from the three steps.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{0, 1, 2, 3}));
    host->StopRoutine(id);
    EXPECT_FALSE(tw->scheduler().IsRunning(id));
    tw.StepFrames(2);
    EXPECT_EQ(n, 4);
}

TEST(Routine, WaitUntilAndAsyncOperation) {
    testsupport::TestWorld tw;
    auto* host = tw->CreateObject("H")->AddComponent<Host>();
    bool gate = false;
    int stage = 0;
    auto op = std::make_shared<engine::AsyncOperation>();
    // State comes in as parameters, which the coroutine frame copies; captures would stay in the
    // closure object instead.
    auto routine = [](bool* g, int* st, engine::AsyncOperationPtr o) -> engine::Routine {
        co_await engine::WaitUntil([g] { return *g; });
        *st = 1;
        co_await o;
        *st = 2;
    };
    host->StartRoutine(routine(&gate, &stage, op));
    tw.StepFrames(3);
    EXPECT_EQ(stage, 0);
    gate = true;
    tw.Step();
    EXPECT_EQ(stage, 1);
    // Progress alone does not wake the routine; Finish does.
    op->SetProgress(0.5f);
    tw.Step();
    EXPECT_EQ(stage, 1);
    op->Finish();
    tw.Step();
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(tw->scheduler().RoutineCount(), 0u);
}

TEST(Routine, NestedRoutineIsAwaited) {
    testsupport::TestWorld tw;
    auto* host = tw->CreateObject("H")->AddComponent<Host>();
    std::vector<int> order;
    auto inner = [](std::vector<int>* o) -> engine::Routine {
        o->push_back(1);
        co_await engine::WaitSeconds(0.1f);
        o->push_back(2);
    };
    // The captured inner is read through the closure, so outer must stay alive until the routine
    // has called it.
    auto outer = [inner](std::vector<int>* o) -> engine::Routine {
        co_await inner(o);
        o->push_back(3);
    };
    host->StartRoutine(outer(&order));
    EXPECT_EQ(order, (std::vector<int>{1}));
    tw.StepSeconds(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Locals of a stopped routine are destroyed with it.
struct Tracker {
    int* alive;
    explicit Tracker(int* a) : alive(a) { ++*alive; }
    ~Tracker() { --*alive; }
};

engine::Routine Forever(int* alive) {
    Tracker t(alive);
    for (;;) co_await engine::NextFrame();
}

TEST(Routine, DiesWithItsOwnerAndWithItsObjectsActivity) {
    testsupport::TestWorld tw;
    int alive = 0;
    auto* a = tw->CreateObject("A")->AddComponent<Host>();
    auto* b = tw->CreateObject("B")->AddComponent<Host>();
    a->StartRoutine(Forever(&alive));
    b->StartRoutine(Forever(&alive));
    EXPECT_EQ(alive, 2);
    tw->Destroy(&a->object());
    tw.Step();
    EXPECT_EQ(alive, 1);
    b->object().SetActive(false);
    tw.Step();
    EXPECT_EQ(alive, 0);
    // Id 0 means the routine was refused.
    EXPECT_EQ(b->StartRoutine(Forever(&alive)), 0u);  // not on an inactive object
    EXPECT_EQ(alive, 0);
}

TEST(Routine, StopAllFromInsideTheRoutine) {
    testsupport::TestWorld tw;
    auto* host = tw->CreateObject("H")->AddComponent<Host>();
    int alive = 0;
    bool after = false;
    auto r = [](Host* h, int* al, bool* af) -> engine::Routine {
        Tracker t(al);
        co_await engine::NextFrame();
        // The body stops itself here, so its frame must last until the next co_await, which never
        // resumes.
        h->StopAllRoutines();
        co_await engine::NextFrame();
        *af = true;
    };
    host->StartRoutine(r(host, &alive, &after));
    tw.StepFrames(3);
    EXPECT_FALSE(after);
    EXPECT_EQ(alive, 0);
}

}  // namespace
