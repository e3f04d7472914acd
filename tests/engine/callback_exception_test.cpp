// An exception thrown by a component callback, a routine or a delayed call is caught at that
// call and reported to the engine's log with the object, the component and the callback; the
// frame goes on.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine_log.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/world.h"
#include "support/test_world.h"

namespace {

// One logged report: condition holds the exception's message, and trace says where it was thrown.
struct Entry {
    std::string condition, trace;
    engine::EngineLog::Type type;
};

// Collects log reports for as long as it lives. The listener captures this, so the object must
// stay where it was built, and the destructor must remove the listener or the log would call into
// a dead object.
class EngineLogRecorder {
public:
    EngineLogRecorder() {
        id_ = engine::EngineLog::AddListener(
            [this](const std::string& c, const std::string& t, engine::EngineLog::Type type) {
                entries.push_back({c, t, type});
            });
    }
    ~EngineLogRecorder() { engine::EngineLog::RemoveListener(id_); }
    std::vector<Entry> entries;

private:
    int id_ = 0;
};

// Throws from the callback named in `throwIn`, counts the frames it sees.
class Thrower : public engine::Component {
public:
    explicit Thrower(std::string where) : throwIn(std::move(where)) {}
    std::string throwIn;
    int frames = 0, lates = 0;
    void OnCreate() override { Maybe("OnCreate"); }
    void OnBegin() override { Maybe("OnBegin"); }
    void OnFrame() override {
        // Counted before the throw, so the number shows that the callback was entered even in the
        // frames where it fails.
        ++frames;
        Maybe("OnFrame");
    }
    void OnPhysicsStep() override { Maybe("OnPhysicsStep"); }
    void OnLateFrame() override {
        ++lates;
        Maybe("OnLateFrame");
    }

private:
    void Maybe(const char* where) {
        if (throwIn == where) throw std::runtime_error(std::string("bad ") + where);
    }
};

class Counter : public engine::Component {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

TEST(CallbackException, EachCallbackIsCaughtAtItsCallAndTheFrameGoesOn) {
    for (const char* where : {"OnCreate", "OnBegin", "OnPhysicsStep", "OnFrame", "OnLateFrame"}) {
        SCOPED_TRACE(where);
        testsupport::TestWorld tw;
        // In place before the first object exists, so a throw during creation is recorded too.
        // Being declared after the world, it is destroyed first and stops listening before the
        // world goes.
        EngineLogRecorder log;
        auto* root = tw->CreateObject("Stage");
        auto* thrower = tw->CreateObject("Monster", root)->AddComponent<Thrower>(where);
        // Created after the thrower, so it stands for the components that an escaping exception
        // would cut off.
        auto* after = tw->CreateObject("After")->AddComponent<Counter>();
        tw.Step();
        tw.Step();
        EXPECT_EQ(after->frames, 2) << "the components after it still run";
        EXPECT_EQ(thrower->frames, 2);
        EXPECT_EQ(thrower->lates, 2) << "the thrower's other callbacks still run";
        ASSERT_FALSE(log.entries.empty());
        // Only the first report is checked, because a callback such as OnFrame throws again in the
        // second step and adds more.
        const Entry& e = log.entries.front();
        EXPECT_EQ(e.type, engine::EngineLog::Type::Exception);
        EXPECT_EQ(e.condition, std::string("bad ") + where);
        EXPECT_NE(e.trace.find("Thrower"), std::string::npos) << e.trace;
        EXPECT_NE(e.trace.find(where), std::string::npos) << e.trace;
        // The trace gives the object's path from its root, which tells apart objects with the same
        // name.
        EXPECT_NE(e.trace.find("Stage/Monster"), std::string::npos) << e.trace;
    }
}

class RoutineOwner : public engine::Component {
public:
    int steady = 0, thrown = 0;
    // Counts once when started and once for each later resume, so the total shows whether it
    // missed a frame.
    engine::Routine Steady() {
        for (;;) {
            ++steady;
            co_await engine::NextFrame();
        }
    }
    // Suspends before it throws, so the exception comes out while the scheduler resumes the
    // routine, not inside StartRoutine. A count of 2 proves it got past the wait.
    engine::Routine Throwing() {
        ++thrown;
        co_await engine::NextFrame();
        ++thrown;
        throw std::logic_error("routine broke");
    }
};

TEST(CallbackException, AThrowingRoutineEndsAloneAndADelayedCallIsCaught) {
    testsupport::TestWorld tw;
    EngineLogRecorder log;
    auto* owner = tw->CreateObject("Owner")->AddComponent<RoutineOwner>();
    owner->StartRoutine(owner->Steady());
    const engine::RoutineId id = owner->StartRoutine(owner->Throwing());
    int later = 0;
    owner->Invoke(
        "Explode", [] { throw std::runtime_error("delayed call broke"); }, 0.0f);
    owner->Invoke(
        "Later", [&] { ++later; }, 0.0f);
    // Starting a routine runs it up to its first wait, so Steady counts 1 + 3 frames = 4. Throwing
    // reaches its throw in the first of these frames.
    tw.StepFrames(3);

    EXPECT_EQ(owner->thrown, 2);
    EXPECT_FALSE(tw->scheduler().IsRunning(id)) << "the throwing routine has ended";
    EXPECT_EQ(owner->steady, 4) << "the other routine of the same component goes on";
    EXPECT_EQ(later, 1) << "the next delayed call still runs";
    // Exactly two reports: each throw is logged once, and the delayed call's comes before the
    // routine's.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].condition, "delayed call broke");
    // The name passed to Invoke appears after the component type, while a routine has no name of
    // its own and shows up as "routine".
    EXPECT_NE(log.entries[0].trace.find("RoutineOwner.Explode on \"Owner\""), std::string::npos)
        << log.entries[0].trace;
    EXPECT_EQ(log.entries[1].condition, "routine broke");
    EXPECT_NE(log.entries[1].trace.find("RoutineOwner.routine on \"Owner\""), std::string::npos)
        << log.entries[1].trace;
}

TEST(CallbackException, AThrowingMessageHandlerLeavesTheOtherHandlers) {
    testsupport::TestWorld tw;
    EngineLogRecorder log;
    auto* o = tw->CreateObject("Target");
    auto* a = o->AddComponent<Counter>();
    auto* b = o->AddComponent<Counter>();
    // Registered on the first of two components of the same type, so an exception that escaped
    // would keep the second handler from being reached.
    a->OnMessage("Damage",
                 [](engine::Component&, const engine::MessageArg&) { throw std::runtime_error("no"); });
    int reached = 0;
    b->OnMessage("Damage", [&](engine::Component&, const engine::MessageArg&) { ++reached; });
    o->SendMessage("Damage");
    // Checked without stepping the world, since SendMessage runs the handlers before it returns.
    EXPECT_EQ(reached, 1);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_NE(log.entries[0].trace.find("Counter.Damage on \"Target\""), std::string::npos)
        << log.entries[0].trace;
}

}  // namespace
