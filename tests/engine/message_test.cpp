/*
 * Follows messages and delayed calls from sender to handler by letting the handlers write into a
 * log that the test compares as a whole, so a missing, doubled or misordered call shows alike. The
 * Message tests cover who is reached: one object, its active descendants, or the handlers of one
 * name among many. The Invoke tests step the world through simulated time and check when a delayed
 * call runs and what stops it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace {

using Log = std::vector<std::string>;

// The log is borrowed from the test, so it must be alive whenever a handler runs. Entries begin
// with the object's name, which tells apart several Blinkers writing into one log.
class Blinker : public engine::Component {
public:
    explicit Blinker(Log* log) : log_(log) {
        OnMessage("StartBlink", &Blinker::StartBlink);
        OnMessage("Damage", &Blinker::Damage);
    }
    void StartBlink() { log_->push_back(object().name() + ":blink"); }
    void Damage(const engine::MessageArg& arg) {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a
        // wrong argument is logged as "?".
        const int* amount = std::any_cast<int>(&arg);
        log_->push_back(object().name() + ":damage " + (amount ? std::to_string(*amount) : "?"));
    }

private:
    Log* log_;
};

struct Silent : engine::Component {};
struct Copied : engine::Cloneable<Copied> {};

TEST(Message, SendCallsEveryHandlerOnTheObjectOnly) {
    testsupport::TestWorld tw;
    Log log;
    auto* p = tw->CreateObject("P");
    auto* c = tw->CreateObject("C", p);
    p->AddComponent<Silent>();
    p->AddComponent<Blinker>(&log);
    p->AddComponent<Blinker>(&log);
    c->AddComponent<Blinker>(&log);
    p->SendMessage("Damage", 12);
    // One entry for each of P's two Blinkers; Silent has no handler, and the child C is not
    // reached.
    EXPECT_EQ(log, (Log{"P:damage 12", "P:damage 12"}));
    log.clear();
    engine::SendMessage(p, "Damage", std::string("wrong type"));
    EXPECT_EQ(log, (Log{"P:damage ?", "P:damage ?"}));
    log.clear();
    engine::SendMessage(nullptr, "Damage");  // no target: nothing
    p->SendMessage("Unknown");               // nobody handles it: nothing
    EXPECT_TRUE(log.empty());
}

// Among many handlers of many names (more names than a key filter has bits), each message reaches
// the handlers of its name alone: ones registered before the component joined its object, ones
// registered after, and a copy's.
TEST(Message, AMessageAmongManyNamesReachesTheHandlersOfItsNameAlone) {
    testsupport::TestWorld tw;
    Log log;
    auto* o = tw->CreateObject("O");
    // Created outside any object, so that its handlers are registered before AddComponent takes it
    // over.
    auto early = std::make_unique<Copied>();
    const auto handle = [&log](const std::string& name) {
        // The name is captured by value because the string passed in is a temporary; the log is
        // shared by reference.
        return [&log, name](engine::Component&, const engine::MessageArg&) { log.push_back(name); };
    };
    for (int i = 0; i < 100; ++i)
        early->OnMessage("Early" + std::to_string(i), handle("early " + std::to_string(i)));
    o->AddComponent(std::move(early));
    auto* late = o->AddComponent<Copied>();
    for (int i = 0; i < 100; ++i)
        late->OnMessage("Late" + std::to_string(i), handle("late " + std::to_string(i)));
    auto* copy = tw->Instantiate(*o);
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i);
        log.clear();
        o->SendMessage("Early" + n);
        o->SendMessage("Late" + n);
        copy->SendMessage("Early" + n);
        o->SendMessage("Other" + n);
        // For i = 7 this is "early 7", "late 7", "early 7": the third entry comes from the copy,
        // and "Other7" adds nothing.
        EXPECT_EQ(log, (Log{"early " + n, "late " + n, "early " + n})) << i;
    }
}

TEST(Message, BroadcastReachesActiveDescendantsOnly) {
    testsupport::TestWorld tw;
    Log log;
    auto* p = tw->CreateObject("P");
    auto* c1 = tw->CreateObject("C1", p);
    auto* c2 = tw->CreateObject("C2", p);
    for (auto* o : {p, c1, c2}) o->AddComponent<Blinker>(&log);
    c2->SetActive(false);
    p->BroadcastMessage("StartBlink");
    EXPECT_EQ(log, (Log{"P:blink", "C1:blink"}));
    log.clear();
    // Being inactive also stops a message sent to the object directly, not just a broadcast from
    // above.
    c2->SendMessage("StartBlink");
    EXPECT_TRUE(log.empty());
}

TEST(Invoke, DelayedCallsRunWhenDueAndCanBeCancelled) {
    testsupport::TestWorld tw;
    Log log;
    auto* b = tw->CreateObject("B")->AddComponent<Blinker>(&log);
    b->Invoke("StartBlink", 0.5f);  // by name: the component's own handler
    b->Invoke(
        "later", [&] { log.push_back("later"); }, 1.0f);
    b->Invoke(
        "cancelled", [&] { log.push_back("cancelled"); }, 0.2f);
    b->CancelInvoke("cancelled");
    EXPECT_TRUE(b->IsInvoking("later"));
    EXPECT_FALSE(b->IsInvoking("cancelled"));
    // At 0.4 s the cancelled call would have been due since 0.2 s, so an empty log proves the
    // cancellation. At 0.6 s the blink has run, and "later" still waits for 1.0 s.
    tw.StepSeconds(0.4);
    EXPECT_TRUE(log.empty());
    tw.StepSeconds(0.2);
    EXPECT_EQ(log, (Log{"B:blink"}));
    // Without a name it drops whatever is still waiting, here "later"; by 1.6 s nothing more has
    // been logged.
    b->CancelInvoke();
    tw.StepSeconds(1.0);
    EXPECT_EQ(log, (Log{"B:blink"}));
}

TEST(Invoke, RunsInGameTimeAndDiesWithItsOwner) {
    testsupport::TestWorld tw;
    Log log;
    auto* b = tw->CreateObject("B")->AddComponent<Blinker>(&log);
    auto* b2 = tw->CreateObject("B2")->AddComponent<Blinker>(&log);
    b->Invoke("StartBlink", 0.1f);
    b2->Invoke("StartBlink", 0.1f);
    // With the scale at 0, a full second of steps brings neither 0.1 s call due.
    tw->clock().SetTimeScale(0.0f);
    tw.StepSeconds(1.0);
    EXPECT_TRUE(log.empty());
    tw->Destroy(&b2->object());
    // This step runs while game time still stands, so b2's object is destroyed before its call
    // could come due.
    tw.Step();
    tw->clock().SetTimeScale(1.0f);
    tw.StepSeconds(0.2);
    EXPECT_EQ(log, (Log{"B:blink"}));
}

TEST(Invoke, AnEarlierDueCallCancelsALaterOneOfTheSameFrame) {
    testsupport::TestWorld tw;
    Log log;
    auto* b = tw->CreateObject("B")->AddComponent<Blinker>(&log);
    b->Invoke(
        "first",
        [&] {
            log.push_back("first");
            // Both calls fall due in the same step, so a call must be checked for cancellation
            // just before it runs, not when the due ones are gathered.
            b->CancelInvoke("second");
        },
        0.1f);
    b->Invoke(
        "second", [&] { log.push_back("second"); }, 0.1f);
    tw.StepSeconds(0.5);
    EXPECT_EQ(log, (Log{"first"}));
}

}  // namespace
