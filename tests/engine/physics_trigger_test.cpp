#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine_log.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "support/test_world.h"

namespace {

using engine::Contact;
using engine::Object;
using engine::physics::BoxCollider;
using engine::physics::CapsuleCollider;
using engine::physics::PhysicsWorld;
using engine::physics::SphereCollider;
using Log = std::vector<std::string>;

// Writes "receiver enter other" for every contact its object hears.
class ContactLog : public engine::Cloneable<ContactLog> {
public:
    explicit ContactLog(Log* log) : log_(log) {}
    void OnContactEnter(const Contact& c) override { Add("enter", c); }
    void OnContactStay(const Contact& c) override { Add("stay", c); }
    void OnContactExit(const Contact& c) override { Add("exit", c); }
    std::function<void(const std::string& what, const Contact&)> on_contact;

private:
    void Add(const char* what, const Contact& c) {
        log_->push_back(object().name() + " " + what + " " +
                        (c.other ? c.other->name() : std::string("(gone)")));
        if (on_contact) on_contact(what, c);
    }
    Log* log_;
};

// Lets every `period`th stay its object hears through to OnContactStay; logs "label due other"
// for those and "label exit other" for exits.
class StayGate : public engine::Cloneable<StayGate> {
public:
    StayGate(int period, std::string label, Log* log)
        : period_(period), label_(std::move(label)), log_(log) {}
    bool ContactStayDue() override {
        if (by_countdown) return Countdown().Due();
        return ++asked % period_ == 0;
    }
    // With `by_runs` the gate answers a run of stays at once and records each run's length; else
    // the engine's default asks ContactStayDue one by one.
    std::size_t ContactStaysPassed(std::size_t n) override {
        if (!by_runs) return engine::Component::ContactStaysPassed(n);
        runs.push_back(n);
        for (std::size_t i = 0; i < n; ++i)
            if (++asked % period_ == 0) return i;
        return n;
    }
    // With `by_countdown` the gate is a countdown of `period` stays, which it hands out (as a
    // sensing sphere does), so the physics world counts it down itself.
    // With `hand_out` false the countdown is kept to itself and asked stay by stay.
    engine::StayCountdown ContactStayCountdown() override {
        return by_countdown && hand_out ? Countdown() : engine::StayCountdown{};
    }
    engine::StayCountdown Countdown() { return engine::StayCountdown{&timer, step, &restart}; }
    bool by_runs = false;
    bool by_countdown = false;
    bool hand_out = true;
    float timer = 0.0f, restart = 0.0f, step = 1.0f;
    std::vector<std::size_t> runs;
    void OnContactStay(const Contact& c) override {
        log_->push_back(label_ + " due " + c.other->name());
        if (on_due) on_due(c);
    }
    void OnContactExit(const Contact& c) override {
        log_->push_back(label_ + " exit " + (c.other ? c.other->name() : std::string("(gone)")));
    }
    std::function<void(const Contact&)> on_due;
    int asked = 0;

private:
    int period_;
    std::string label_;
    Log* log_;
};

struct TriggerFixture : ::testing::Test {
    Log log;  // outlives the world
    testsupport::TestWorld tw;
    PhysicsWorld& physics = tw->AddSystem<PhysicsWorld>();

    Object* Trigger(const char* name, const glm::vec3& at, float radius = 2.0f) {
        Object* o = tw->CreateObject(name);
        o->SetPosition(at);
        auto* s = o->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        s->SetTrigger(true);
        o->AddComponent<ContactLog>(&log);
        triggers_.insert(name);
        return o;
    }
    Object* Body(const char* name, const glm::vec3& at, bool with_log = true) {
        Object* o = tw->CreateObject(name);
        o->SetPosition(at);
        auto* c = o->AddComponent<CapsuleCollider>();
        c->SetRadius(0.5f);
        c->SetHeight(2.0f);
        if (with_log) o->AddComponent<ContactLog>(&log);
        return o;
    }
    // A sphere trigger "Sense" whose stays reach its object through a gate labelled "gate".
    StayGate* GatedSense(float radius, int period) {
        Object* sense = tw->CreateObject("Sense");
        auto* s = sense->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        s->SetTrigger(true);
        return sense->AddComponent<StayGate>(period, "gate", &log);
    }
    // Bodies B0, B1 .. in a row along x from -0.6, `spacing` apart; the `listening` one hears its
    // contacts.
    std::vector<Object*> Row(int count, float spacing, int listening) {
        std::vector<Object*> bodies;
        for (int i = 0; i < count; ++i)
            bodies.push_back(Body(("B" + std::to_string(i)).c_str(),
                                  glm::vec3(spacing * static_cast<float>(i) - 0.6f, 0.0f, 0.0f),
                                  i == listening));
        return bodies;
    }
    void Step() { tw.Step(0.02); }  // exactly one physics step

    // The log with each trigger's stays of one step (a run of "T stay X" lines of one trigger T
    // made by Trigger, each with the other side's "X stay T" after it where that side hears it)
    // turned back to start at the least of them: two logs are alike so when they differ only in
    // where each trigger's stays start (see PhysicsWorld::StayTurn).
    Log Unturned(const Log& heard) const {
        struct Unit {
            std::string trigger;
            Log lines;
        };
        std::vector<Unit> units;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            std::istringstream words(heard[i]);
            std::string self, kind, other;
            words >> self >> kind >> other;
            Unit unit{kind == "stay" && triggers_.count(self) ? self : std::string(), {heard[i]}};
            if (!unit.trigger.empty() && i + 1 < heard.size() && heard[i + 1] == other + " stay " + self)
                unit.lines.push_back(heard[++i]);
            units.push_back(unit);
        }
        Log out;
        for (std::size_t from = 0; from < units.size();) {
            // One trigger's stays of one step: none of them twice.
            std::size_t end = from + 1;
            auto same = [&](std::size_t k) {
                for (std::size_t j = from; j < k; ++j)
                    if (units[j].lines == units[k].lines) return true;
                return false;
            };
            while (!units[from].trigger.empty() && end < units.size() &&
                   units[end].trigger == units[from].trigger && !same(end))
                ++end;
            auto least = units.begin() + static_cast<std::ptrdiff_t>(from);
            for (auto u = least; u != units.begin() + static_cast<std::ptrdiff_t>(end); ++u)
                if (u->lines < least->lines) least = u;
            std::rotate(units.begin() + static_cast<std::ptrdiff_t>(from), least,
                        units.begin() + static_cast<std::ptrdiff_t>(end));
            for (; from < end; ++from)
                out.insert(out.end(), units[from].lines.begin(), units[from].lines.end());
        }
        return out;
    }
    std::set<std::string> triggers_;  // the names Trigger gave

    // A change made before a step and what that step is to be heard saying.
    struct Change {
        std::function<void()> apply;
        Log heard;
    };
    // Each change in turn with a step after it: the step hears what the change says.
    template <std::size_t N>
    void ExpectEachHeard(const Change (&changes)[N]) {
        for (std::size_t k = 0; k < N; ++k) {
            SCOPED_TRACE(k);
            log.clear();
            changes[k].apply();
            Step();
            EXPECT_EQ(Unturned(log), Unturned(changes[k].heard));
        }
    }
};

TEST_F(TriggerFixture, EnterStayOncePerStepThenExit) {
    Trigger("Sense", glm::vec3(0.0f));
    Object* a = Body("A", glm::vec3(10.0f, 0.0f, 0.0f));
    Object* b = Body("B", glm::vec3(-10.0f, 0.0f, 0.0f));
    Step();
    EXPECT_TRUE(log.empty());
    a->SetPosition(glm::vec3(1.0f, 0.0f, 0.0f));
    b->SetPosition(glm::vec3(-1.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(log, (Log{"Sense enter A", "A enter Sense", "Sense enter B", "B enter Sense"}));
    log.clear();
    tw.Step(0.04);  // two physics steps: one stay each, for each collider inside
    EXPECT_EQ(Unturned(log), Unturned(Log{"Sense stay A", "A stay Sense", "Sense stay B", "B stay Sense",
                                          "Sense stay A", "A stay Sense", "Sense stay B", "B stay Sense"}));
    log.clear();
    a->SetPosition(glm::vec3(20.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(log, (Log{"Sense exit A", "A exit Sense", "Sense stay B", "B stay Sense"}));
    EXPECT_EQ(physics.Contacts().size(), 1u);
    // Two solid colliders never report to each other.
    log.clear();
    a->SetPosition(glm::vec3(-1.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(log, (Log{"Sense enter A", "A enter Sense", "Sense stay B", "B stay Sense"}));
}

// Pairs that come and go while others stay (the delivery order patched from the slots that
// changed, not sorted anew) leave the others' stays in order, and those that came stay with
// them from the next step on.
TEST_F(TriggerFixture, PairsThatComeAndGoAmongStaysKeepTheOrder) {
    Trigger("Sense", glm::vec3(0.0f));
    for (const char* name : {"A", "B", "C", "D", "E"}) Body(name, glm::vec3(0.0f, 0.0f, 1.0f), false);
    Object* f = Body("F", glm::vec3(0.0f, 0.0f, 10.0f), false);
    Step();
    Step();
    log.clear();
    f->SetPosition(glm::vec3(0.0f, 0.0f, -1.0f));
    Step();
    EXPECT_EQ(Unturned(log), Unturned(Log{"Sense enter F", "Sense stay A", "Sense stay B", "Sense stay C",
                                          "Sense stay D", "Sense stay E"}));
    log.clear();
    Step();
    EXPECT_EQ(Unturned(log), Unturned(Log{"Sense stay A", "Sense stay B", "Sense stay C", "Sense stay D",
                                          "Sense stay E", "Sense stay F"}));
    log.clear();
    f->SetPosition(glm::vec3(0.0f, 0.0f, 10.0f));
    Step();
    Step();
    EXPECT_EQ(Unturned(log), Unturned(Log{"Sense exit F", "Sense stay A", "Sense stay B", "Sense stay C",
                                          "Sense stay D", "Sense stay E", "Sense stay A", "Sense stay B",
                                          "Sense stay C", "Sense stay D", "Sense stay E"}));
}

// Among many standing pairs, pairs come and go at several places of the delivery order in one
// step (the order before a change moves down, up or not at all): each step's exits, enters and
// stays, and the contacts after it, are those of the bodies inside, in the bodies' order.
TEST_F(TriggerFixture, PairsComingAndGoingAtSeveralPlacesAtOnceKeepTheOrder) {
    Trigger("Sense", glm::vec3(0.0f));
    constexpr int kBodies = 24;
    std::vector<Object*> bodies;
    std::vector<bool> inside(kBodies);
    auto place = [&](int k) {
        const float x = -1.5f + 0.125f * static_cast<float>(k);
        bodies[static_cast<std::size_t>(k)]->SetPosition(glm::vec3(x, 0.0f, inside[k] ? 0.0f : 30.0f));
    };
    for (int k = 0; k < kBodies; ++k) {
        bodies.push_back(Body(("B" + std::to_string(k)).c_str(), glm::vec3(0.0f), false));
        inside[k] = k % 3 != 0;
        place(k);
    }
    Step();
    Step();
    for (int step = 0; step < 24; ++step) {
        SCOPED_TRACE(step);
        std::vector<bool> before = inside;
        // A few at once, spread over the order (some steps only come, some only go).
        for (int k : {(step * 5) % kBodies, (step * 7 + 3) % kBodies, (step * 11 + 1) % kBodies}) {
            if (step % 4 == 1 && inside[k]) continue;
            if (step % 4 == 3 && !inside[k]) continue;
            inside[k] = !inside[k];
            place(k);
        }
        log.clear();
        Step();
        Log expected, contacts;
        for (const char* kind : {"exit", "enter", "stay"})
            for (int k = 0; k < kBodies; ++k) {
                const bool was = before[k], is = inside[k];
                const bool listed = kind[1] == 'x' ? was && !is : kind[1] == 'n' ? !was && is : was && is;
                if (listed) expected.push_back(std::string("Sense ") + kind + " B" + std::to_string(k));
            }
        EXPECT_EQ(Unturned(log), Unturned(expected));
        for (const auto& pair : physics.Contacts()) contacts.push_back(pair.b->object().name());
        Log inside_now;
        for (int k = 0; k < kBodies; ++k)
            if (inside[k]) inside_now.push_back("B" + std::to_string(k));
        EXPECT_EQ(contacts, inside_now);
    }
}

// A sphere meets a capsule when its centre lies within the two radii of the capsule's segment,
// whatever way the capsule is turned; the contact point lies midway between the two surfaces.
TEST_F(TriggerFixture, ASphereMeetsACapsuleWithinTheirRadiiOfItsSegment) {
    struct Case {
        glm::vec3 sphere;
        float roll;  // the capsule's turn about z, degrees
        bool meets;
    };
    // Radii 2 and 0.5, segment half-length 0.5 along the capsule's axis.
    const Case cases[] = {
        {{2.49f, 0, 0}, 0, true},    {{2.51f, 0, 0}, 0, false}, {{0, 2.99f, 0}, 0, true},
        {{0, 3.01f, 0}, 0, false},   {{2.99f, 0, 0}, 90, true}, {{3.01f, 0, 0}, 90, false},
        {{0, 2.49f, 0}, 90, true},   {{0, 0, 0}, 0, true},      {{1.9f, 1.9f, 0}, 0, true},
        {{2.0f, 2.2f, 0}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sphere.x) + "," + std::to_string(c.sphere.y) + " roll " +
                     std::to_string(c.roll));
        Object* body = Body("Body", glm::vec3(0.0f), false);
        body->SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, c.roll))));
        Object* sense = Trigger("Sense", c.sphere);
        log.clear();
        Step();
        EXPECT_EQ(!log.empty(), c.meets);
        if (c.meets && c.sphere == glm::vec3(2.49f, 0, 0)) {
            ASSERT_EQ(physics.Contacts().size(), 1u);
            EXPECT_NEAR(physics.Contacts().front().point.x, (0.49f + 0.5f) * 0.5f, 1e-4f);
        }
        tw->Destroy(body);
        tw->Destroy(sense);
        Step();
    }
}

// A pair of colliders that stand still keeps its last answer; a new size of either one (the
// objects not moved, or only scaled) is a new answer at the next step.
TEST_F(TriggerFixture, StillPairsFollowANewSizeOfEitherSide) {
    Object* sense = Trigger("Sense", glm::vec3(0.0f), 2.0f);
    Object* other = Trigger("Other", glm::vec3(3.0f, 0.0f, 0.0f), 0.5f);
    Object* body = Body("A", glm::vec3(-3.0f, 0.0f, 0.0f));
    Step();
    EXPECT_TRUE(log.empty());
    const Change changes[] = {
        {[&] { sense->GetComponent<SphereCollider>()->SetRadius(2.6f); },
         {"Sense enter Other", "Other enter Sense", "Sense enter A", "A enter Sense"}},
        {[] {}, {"Sense stay Other", "Other stay Sense", "Sense stay A", "A stay Sense"}},
        {[&] { body->GetComponent<CapsuleCollider>()->SetRadius(0.1f); },
         {"Sense exit A", "A exit Sense", "Sense stay Other", "Other stay Sense"}},
        {[&] { other->GetComponent<SphereCollider>()->SetRadius(0.3f); },
         {"Sense exit Other", "Other exit Sense"}},
        {[&] { body->GetComponent<CapsuleCollider>()->SetRadius(0.5f); }, {"Sense enter A", "A enter Sense"}},
        {[&] { sense->SetLocalScale(glm::vec3(1.2f)); },
         {"Sense enter Other", "Other enter Sense", "Sense stay A", "A stay Sense"}},
    };
    ExpectEachHeard(changes);
}

// A capsule lying along x beside a sensing sphere meets it or leaves as its length changes, in place
// or together with a move: its segment is the one of its shape and pose at each step, whether the
// sphere, the capsule or neither moved.
TEST_F(TriggerFixture, ALyingCapsuleFollowsItsLengthWhereverItStands) {
    Object* sense = Trigger("Sense", glm::vec3(0.0f), 2.0f);
    // Radius 0.5, height 2: its segment ends 2.7 from the sensing sphere's centre, apart.
    Object* body = Body("A", glm::vec3(3.2f, 0.0f, 0.0f));
    body->SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, 90.0f))));
    Step();
    EXPECT_TRUE(log.empty());
    auto* capsule = body->GetComponent<CapsuleCollider>();
    const Log enter = {"Sense enter A", "A enter Sense"}, stay = {"Sense stay A", "A stay Sense"};
    const Log exit = {"Sense exit A", "A exit Sense"};
    const Change changes[] = {
        {[&] { capsule->SetHeight(3.0f); }, enter},  // its end 2.2 away, its surface 1.7
        {[] {}, stay},
        {[&] { capsule->SetHeight(2.0f); }, exit},
        {[&] { sense->SetPosition(glm::vec3(0.6f, 0.0f, 0.0f)); }, enter},  // the sphere comes to it
        {[&] { capsule->SetHeight(1.0f); }, exit},                          // its end 2.6 away
        {[&] {
             body->SetPosition(glm::vec3(2.9f, 0.0f, 0.0f));  // placed now, then grown in place
             physics.SyncTransforms();
             capsule->SetHeight(2.0f);
         },
         enter},
        {[&] {
             capsule->SetHeight(1.2f);  // shorter, and moved closer in the same step: its end 1.9 away
             body->SetPosition(glm::vec3(2.6f, 0.0f, 0.0f));
         },
         stay},
        {[&] { body->SetPosition(glm::vec3(3.3f, 0.0f, 0.0f)); }, exit},  // its end 2.6 away
    };
    ExpectEachHeard(changes);
}

// A turn of a collider is heard where it moves what its pairs' tests read: a capsule turned off
// its axis (about either other axis) or a sphere whose centre lies off its object's pivot meets or
// leaves, a capsule turned about its own axis stays where it touched. (The pairs apart are pairs
// of the broad phase: their bounds meet.)
TEST_F(TriggerFixture, TurnsAreHeardWhereTheyMoveACentreOrAnAxis) {
    Trigger("Sense", glm::vec3(0.0f), 2.0f);
    Object* a = Body("A", glm::vec3(1.8f, 0.0f, 1.8f));  // upright, 2.55 from the centre: apart
    Object* b = Body("B", glm::vec3(2.3f, 0.0f, 0.0f));  // upright, 2.3 from the centre: touching
    Object* other = Trigger("Other", glm::vec3(-1.3f, 0.0f, -1.3f), 0.5f);
    other->GetComponent<SphereCollider>()->SetCenter(glm::vec3(-0.5f, 0.0f, -0.5f));  // 2.55 away: apart
    Step();
    EXPECT_EQ(log, (Log{"Sense enter B", "B enter Sense"}));
    auto turn = [](Object* o, float degrees, const glm::vec3& axis) {
        o->SetRotation(glm::angleAxis(glm::radians(degrees), axis) * o->Rotation());
    };
    const Log stay_a = {"Sense stay A", "A stay Sense"}, stay_b = {"Sense stay B", "B stay Sense"};
    const Log stay_other = {"Sense stay Other", "Other stay Sense"};
    auto join = [](std::initializer_list<Log> parts) {
        Log out;
        for (const Log& part : parts) out.insert(out.end(), part.begin(), part.end());
        return out;
    };
    const Change changes[] = {
        {[&] { turn(a, 90.0f, glm::vec3(1, 0, 0)); },  // along z: its nearer end 2.22 from the centre
         join({{"Sense enter A", "A enter Sense"}, stay_b})},
        {[&] { turn(b, 40.0f, glm::vec3(0, 1, 0)); }, join({stay_a, stay_b})},
        {[&] { turn(other, 180.0f, glm::vec3(0, 1, 0)); },  // its centre 1.13 from the sensing one
         join({{"Sense enter Other", "Other enter Sense"}, stay_a, stay_b})},
        {[&] { turn(a, 90.0f, glm::vec3(1, 0, 0)); },  // upright again
         join({{"Sense exit A", "A exit Sense"}, stay_b, stay_other})},
        {[&] { turn(a, 90.0f, glm::vec3(0, 1, 0)); }, join({stay_b, stay_other})},
        {[&] { turn(a, 90.0f, glm::vec3(0, 0, 1)); },  // along x: its nearer end 2.22 from the centre
         join({{"Sense enter A", "A enter Sense"}, stay_b, stay_other})},
    };
    const float b_touches_at = (2.0f + 1.8f) * 0.5f;  // midway between the surfaces
    for (std::size_t k = 0; k < std::size(changes); ++k) {
        SCOPED_TRACE(k);
        const std::vector<engine::physics::ContactPair> before = physics.Contacts();
        log.clear();
        changes[k].apply();
        Step();
        EXPECT_EQ(Unturned(log), Unturned(changes[k].heard));
        if (k == 1) {  // B turned about its own axis: it touches at the very same point
            ASSERT_EQ(before.size(), 2u);
            ASSERT_EQ(physics.Contacts().size(), 2u);
            EXPECT_EQ(physics.Contacts()[1].point, before[1].point);
            EXPECT_NEAR(physics.Contacts()[1].point.x, b_touches_at, 1e-4f);
        }
    }
}

TEST_F(TriggerFixture, LayersThatDoNotMeetNeverReport) {
    physics.layers().SetName(8, "PlayerHit");
    physics.layers().SetName(9, "EnemyAttack");
    physics.layers().SetCollide(8, 9, false);
    Object* t = Trigger("Area", glm::vec3(0.0f));
    t->SetLayer(9);
    Object* a = Body("A", glm::vec3(0.0f));
    a->SetLayer(8);
    Step();
    EXPECT_TRUE(log.empty());
    a->SetLayer(0);  // a layer change is seen at the next step
    Step();
    EXPECT_EQ(log, (Log{"Area enter A", "A enter Area"}));
    // So is a change of the matrix for a pair already in contact, both ways.
    log.clear();
    physics.layers().SetCollide(0, 9, false);
    Step();
    EXPECT_EQ(log, (Log{"Area exit A", "A exit Area"}));
    log.clear();
    physics.layers().SetCollide(0, 9, true);
    Step();
    EXPECT_EQ(log, (Log{"Area enter A", "A enter Area"}));
    // A pair that stood still inside while its layers did not meet enters once they do.
    Object* b = Body("B", glm::vec3(0.5f, 0.0f, 0.0f));
    b->SetLayer(8);
    for (int i = 0; i < 5; ++i) Step();
    log.clear();
    physics.layers().SetCollide(8, 9, true);
    Step();
    EXPECT_EQ(log, (Log{"Area enter B", "B enter Area", "Area stay A", "A stay Area"}));
}

TEST_F(TriggerFixture, EnableActivateAndTeleportInsideEnter) {
    Trigger("Sense", glm::vec3(0.0f));
    Object* a = Body("A", glm::vec3(0.5f, 0.0f, 0.0f));
    auto* collider = a->GetComponent<CapsuleCollider>();
    collider->SetEnabled(false);
    Step();
    EXPECT_TRUE(log.empty());
    collider->SetEnabled(true);
    Step();
    EXPECT_EQ(log, (Log{"Sense enter A", "A enter Sense"}));
    log.clear();
    // Off and on again within one frame: it left and came back.
    collider->SetEnabled(false);
    collider->SetEnabled(true);
    Step();
    EXPECT_EQ(log, (Log{"Sense exit A", "A exit Sense", "Sense enter A", "A enter Sense"}));
    log.clear();
    // Switched off: the exit reaches both sides (the collider's own object is still active).
    collider->SetEnabled(false);
    Step();
    EXPECT_EQ(log, (Log{"Sense exit A", "A exit Sense"}));
    log.clear();
    // Deactivated outside, placed inside, activated: enter.
    collider->SetEnabled(true);
    a->SetActive(false);
    a->SetPosition(glm::vec3(40.0f, 0.0f, 0.0f));
    Step();
    a->SetPosition(glm::vec3(0.0f));
    a->SetActive(true);
    Step();
    EXPECT_EQ(log, (Log{"Sense enter A", "A enter Sense"}));
    log.clear();
    // A teleport from inside one trigger into another within one frame.
    Trigger("Far", glm::vec3(100.0f, 0.0f, 0.0f));
    Step();
    log.clear();
    a->SetPosition(glm::vec3(100.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(log, (Log{"Sense exit A", "A exit Sense", "Far enter A", "A enter Far"}));
}

TEST_F(TriggerFixture, ExitOnDestroyAndOnPoolReturn) {
    Trigger("Sense", glm::vec3(0.0f));
    Object* a = Body("A", glm::vec3(0.0f));
    Object* b = Body("B", glm::vec3(0.0f));
    Step();
    log.clear();
    tw->Destroy(a);  // freed at the end of the frame; its contacts end at once (A's stay, where it
                     // comes among the trigger's stays, is its exit)
    Step();
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (Log{"B stay Sense", "Sense exit A", "Sense stay B"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"Sense stay B", "B stay Sense"}));
    log.clear();

    // Returned to a pool: deactivated (the object keeps its place), then reused in a new life.
    engine::Ref<Object> before = b;
    b->SetActive(false);
    Step();
    EXPECT_EQ(log, (Log{"Sense exit B"}));  // the inactive object hears nothing
    log.clear();
    b->BeginNewLife();
    b->SetActive(true);
    EXPECT_FALSE(before);
    Step();
    EXPECT_EQ(log, (Log{"Sense enter B", "B enter Sense"}));
}

TEST_F(TriggerFixture, HandlersThatDestroyOrSwitchOffDuringDelivery) {
    Object* sense = Trigger("Sense", glm::vec3(0.0f));
    Object* a = Body("A", glm::vec3(20.0f, 0.0f, 0.0f));
    Object* b = Body("B", glm::vec3(20.0f, 0.0f, 0.0f));
    Object* c = Body("C", glm::vec3(20.0f, 0.0f, 0.0f));
    Step();
    // On its first enter the trigger destroys B and switches C's collider off.
    sense->GetComponent<ContactLog>()->on_contact = [&](const std::string& what, const Contact& contact) {
        if (what == "enter" && contact.other.Get() == a) {
            tw->Destroy(b);
            c->GetComponent<CapsuleCollider>()->SetEnabled(false);
        }
    };
    for (Object* o : {a, b, c}) o->SetPosition(glm::vec3(0.0f));
    Step();
    EXPECT_EQ(log, (Log{"Sense enter A", "A enter Sense"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"Sense stay A", "A stay Sense"}));
    log.clear();

    // A handler that destroys its own trigger on D's enter: the trigger hears nothing more, A's
    // stay becomes its exit, and D's exit follows once the trigger is gone.
    sense->GetComponent<ContactLog>()->on_contact = [&](const std::string&, const Contact&) {
        tw->Destroy(sense);
    };
    Body("D", glm::vec3(0.0f));
    Step();
    EXPECT_EQ(log, (Log{"Sense enter D", "D enter Sense", "A exit Sense"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"D exit (gone)"}));
}

TEST_F(TriggerFixture, HandlerThatSwitchesOffDuringSteadyStays) {
    Object* sense = Trigger("Sense", glm::vec3(0.0f));
    const std::vector<Object*> bodies = {Body("A", glm::vec3(0.0f)), Body("B", glm::vec3(0.0f)),
                                         Body("C", glm::vec3(0.0f))};
    for (int i = 0; i < 3; ++i) Step();  // settled: nothing but stays
    log.clear();
    // The first stay heard switches off the collider of the body after it in the trigger's order
    // and destroys the one after that (the stays of a trigger come in their order turned round).
    Object *first = nullptr, *off = nullptr;
    std::string x, y, z;  // the names of the first heard, the one switched off and the one destroyed
    sense->GetComponent<ContactLog>()->on_contact = [&](const std::string& what, const Contact& contact) {
        if (what != "stay" || first) return;
        first = contact.other.Get();
        const auto at = std::find(bodies.begin(), bodies.end(), first) - bodies.begin();
        off = bodies[static_cast<std::size_t>(at + 1) % 3];
        Object* gone = bodies[static_cast<std::size_t>(at + 2) % 3];
        x = first->name();
        y = off->name();
        z = gone->name();
        off->GetComponent<CapsuleCollider>()->SetEnabled(false);
        tw->Destroy(gone);
    };
    Step();
    ASSERT_NE(first, nullptr);
    // The trigger hears the two gone at once; the two gone hear nothing more.
    EXPECT_EQ(log, (Log{"Sense stay " + x, x + " stay Sense", "Sense exit " + y, "Sense exit " + z}));
    sense->GetComponent<ContactLog>()->on_contact = nullptr;
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"Sense stay " + x, x + " stay Sense"}));
    log.clear();
    off->GetComponent<CapsuleCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(log, (Log{"Sense enter " + y, y + " enter Sense", "Sense stay " + x, x + " stay Sense"}));
    EXPECT_EQ(physics.Contacts().size(), 2u);
}

// A stay gate is asked once for each stay its component would hear, in delivery order, and only
// the due stays reach OnContactStay; what a handler changes in the middle of a trigger's run of
// stays holds for the rest of the run. (The bodies are named #1, #2, #3 in their delivery order:
// the trigger's first stays start where PhysicsWorld::StayTurn(0, 3) says.)
TEST_F(TriggerFixture, StayGatesAreAskedPerStayAndHandlersChangeTheRestOfTheRun) {
    struct Case {
        const char* name;
        // Installs the change, given the trigger, its gate and the three bodies in delivery order.
        std::function<void(Object* sense, StayGate* gate, Object* a, Object* b, Object* c)> change;
        Log heard;
        int asked;
    };
    const Case cases[] = {
        {"nothing changes",
         [](Object*, StayGate*, Object*, Object*, Object*) {},
         {"#1 stay Sense", "gate due #2", "#2 stay Sense", "#3 stay Sense"},
         3},
        {"the first body's handler switches the gate off",
         [](Object*, StayGate* gate, Object* a, Object*, Object*) {
             a->GetComponent<ContactLog>()->on_contact = [gate](const std::string&, const Contact&) {
                 gate->SetEnabled(false);
             };
         },
         {"#1 stay Sense", "#2 stay Sense", "#3 stay Sense"},
         1},
        {"the first body's handler adds a second gate",
         [this](Object* sense, StayGate*, Object* a, Object*, Object*) {
             a->GetComponent<ContactLog>()->on_contact = [this, sense](const std::string&, const Contact&) {
                 if (!sense->GetComponent<StayGate>()->on_due) sense->AddComponent<StayGate>(1, "late", &log);
                 sense->GetComponent<StayGate>()->on_due = [](const Contact&) {};
             };
         },
         {"#1 stay Sense", "gate due #2", "late due #2", "#2 stay Sense", "late due #3", "#3 stay Sense"},
         3},
        {"a due stay adds a gate beside its own, which hears from the next stay on",
         [this](Object* sense, StayGate* gate, Object*, Object*, Object*) {
             gate->on_due = [this, sense, gate](const Contact&) {
                 sense->AddComponent<StayGate>(1, "late", &log);
                 gate->on_due = nullptr;
             };
         },
         {"#1 stay Sense", "gate due #2", "#2 stay Sense", "late due #3", "#3 stay Sense"},
         3},
        {"a due stay switches on a second gate beside its own, which hears that stay",
         [this](Object* sense, StayGate* gate, Object*, Object*, Object*) {
             auto* late = sense->AddComponent<StayGate>(1, "late", &log);
             late->SetEnabled(false);
             gate->on_due = [late, gate](const Contact&) {
                 late->SetEnabled(true);
                 gate->on_due = nullptr;
             };
         },
         {"#1 stay Sense", "gate due #2", "late due #2", "#2 stay Sense", "late due #3", "#3 stay Sense"},
         3},
        {"a due stay switches the last body's collider off",
         [](Object*, StayGate* gate, Object*, Object*, Object* c) {
             gate->on_due = [c](const Contact&) { c->GetComponent<CapsuleCollider>()->SetEnabled(false); };
         },
         {"#1 stay Sense", "gate due #2", "#2 stay Sense", "gate exit #3"},
         2},
        {"a due stay deactivates the trigger",
         [](Object* sense, StayGate* gate, Object*, Object*, Object*) {
             gate->on_due = [sense](const Contact&) { sense->SetActive(false); };
         },
         {"#1 stay Sense", "gate due #2", "#2 stay Sense", "#3 exit Sense"},
         2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        StayGate* gate = GatedSense(2.0f, 2);
        Object* sense = &gate->object();
        std::vector<Object*> bodies = {Body("A", glm::vec3(0.5f, 0.0f, 0.0f)), Body("B", glm::vec3(0.0f)),
                                       Body("C", glm::vec3(-0.5f, 0.0f, 0.0f))};
        Step();
        EXPECT_EQ(log, (Log{"A enter Sense", "B enter Sense", "C enter Sense"}));
        EXPECT_EQ(gate->asked, 0);
        log.clear();
        std::rotate(bodies.begin(),
                    bodies.begin() + static_cast<std::ptrdiff_t>(PhysicsWorld::StayTurn(0, 3)), bodies.end());
        k.change(sense, gate, bodies[0], bodies[1], bodies[2]);
        Step();
        Log heard = k.heard;
        for (std::string& line : heard)
            for (int i = 0; i < 3; ++i)
                if (const auto at = line.find("#" + std::to_string(i + 1)); at != std::string::npos)
                    line.replace(at, 2, bodies[static_cast<std::size_t>(i)]->name());
        EXPECT_EQ(log, heard);
        EXPECT_EQ(gate->asked, k.asked);
        tw->Destroy(sense);
        for (Object* o : bodies) tw->Destroy(o);
        Step();
        log.clear();
    }
}

// A gate that answers runs of stays at once is asked for the stays between those whose other
// side hears stays, up to its due one, and one that hands out its countdown is counted down by
// the physics world; the battle goes exactly as with the gate asked stay by stay, also where a
// due stay's handler changes the rest of the run.
TEST_F(TriggerFixture, StayGateAskedByRunsHearsWhatItHearsStayByStay) {
    struct Case {
        const char* name;
        // Installs the change on the gate, given the bodies (in delivery order).
        std::function<void(StayGate* gate, const std::vector<Object*>& bodies)> change;
    };
    const Case cases[] = {
        {"nothing changes", [](StayGate*, const std::vector<Object*>&) {}},
        {"a due stay switches the next body's collider off",
         [](StayGate* gate, const std::vector<Object*>& bodies) {
             gate->on_due = [gate, bodies](const Contact& c) {
                 for (std::size_t i = 0; i + 1 < bodies.size(); ++i)
                     if (bodies[i] == c.other.Get())
                         bodies[i + 1]->GetComponent<CapsuleCollider>()->SetEnabled(false);
                 gate->on_due = nullptr;
             };
         }},
        {"a due stay makes its other side hear stays",
         [this](StayGate* gate, const std::vector<Object*>&) {
             gate->on_due = [this](const Contact& c) {
                 if (!c.other->GetComponent<ContactLog>()) c.other->AddComponent<ContactLog>(&log);
             };
         }},
        {"a due stay switches the gate off",
         [](StayGate* gate, const std::vector<Object*>&) {
             gate->on_due = [gate](const Contact&) { gate->SetEnabled(false); };
         }},
        {"the listening body's handler adds a log to a quiet body",
         [this](StayGate*, const std::vector<Object*>& bodies) {
             bodies[2]->GetComponent<ContactLog>()->on_contact = [this, bodies](const std::string&,
                                                                                const Contact&) {
                 if (!bodies[4]->GetComponent<ContactLog>()) bodies[4]->AddComponent<ContactLog>(&log);
             };
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Log heard[3];
        int asked[2] = {0, 0};
        for (int by_runs = 0; by_runs < 3; ++by_runs) {
            StayGate* gate = GatedSense(3.0f, 3);
            Object* sense = &gate->object();
            gate->by_runs = by_runs == 1;
            gate->by_countdown = by_runs == 2;
            gate->timer = gate->restart = 3.0f;
            // Only the third one hears its stays.
            const std::vector<Object*> bodies = Row(7, 0.2f, 2);
            k.change(gate, bodies);
            for (int step = 0; step < 5; ++step) Step();
            heard[by_runs] = log;
            if (gate->by_countdown) {
                // Counted down as often as the gate asked stay by stay was asked.
                EXPECT_EQ(gate->asked, 0);
                EXPECT_EQ(gate->timer, static_cast<float>(3 - asked[0] % 3));
            } else {
                asked[by_runs] = gate->asked;
            }
            if (gate->by_runs) {
                // Runs of more than one stay were asked at once.
                EXPECT_FALSE(gate->runs.empty());
                EXPECT_GT(*std::max_element(gate->runs.begin(), gate->runs.end()), 1u);
            }
            tw->Destroy(sense);
            for (Object* o : bodies) tw->Destroy(o);
            Step();
            log.clear();
        }
        EXPECT_EQ(heard[1], heard[0]);
        EXPECT_EQ(heard[2], heard[0]);
        EXPECT_EQ(asked[1], asked[0]);
        EXPECT_GT(asked[0], 0);
    }
}

// Countdowns of a fraction of a second handed out to the physics world run out where they run
// out asked stay by stay, to the last bit of the timer, while colliders come and go, some of them
// hear their stays and the triggers stay inside each other (the last one's two spheres share
// its gate), and each due stay's handler sets the next trigger's timer back a little (a
// handler that changes a timer the walk is counting down, without any switch).
TEST_F(TriggerFixture, HandedOutCountdownsRunOutWhereTheyDoAskedStayByStay) {
    auto run = [this](bool hand_out, Log& out, std::vector<float>& timers) {
        log.clear();
        std::vector<Object*> objects;
        std::vector<StayGate*> gates;
        for (int i = 0; i < 3; ++i) {
            Object* sense = tw->CreateObject("S" + std::to_string(i));
            sense->SetPosition(glm::vec3(1.5f * static_cast<float>(i), 0.0f, 0.0f));
            for (int k = 0; k < (i == 2 ? 2 : 1); ++k) {
                auto* s = sense->AddComponent<SphereCollider>();
                s->SetRadius(2.0f - 0.5f * static_cast<float>(k));
                s->SetTrigger(true);
            }
            auto* gate = sense->AddComponent<StayGate>(1, sense->name(), &log);
            gate->by_countdown = true;
            gate->hand_out = hand_out;
            gate->step = 0.02f * static_cast<float>(i + 1);
            gate->restart = 0.25f;
            objects.push_back(sense);
            gates.push_back(gate);
        }
        for (std::size_t i = 0; i < gates.size(); ++i) {
            StayGate* next = gates[(i + 1) % gates.size()];
            gates[i]->on_due = [next](const Contact&) { next->timer += 0.03f; };
        }
        std::vector<Object*> movers;
        for (int i = 0; i < 9; ++i) {
            movers.push_back(Body(("M" + std::to_string(i)).c_str(), glm::vec3(0.0f), i % 4 == 1));
            objects.push_back(movers.back());
        }
        for (int f = 0; f < 60; ++f) {
            for (std::size_t i = 0; i < movers.size(); ++i)
                movers[i]->SetPosition(
                    glm::vec3(1.5f + std::sin(0.21f * static_cast<float>(f) + static_cast<float>(i)) * 4.0f,
                              0.0f, 0.3f * static_cast<float>(i) - 1.2f));
            Step();
            for (StayGate* gate : gates) timers.push_back(gate->timer);
        }
        out = log;
        for (Object* o : objects) tw->Destroy(o);
        Step();
    };
    Log by_stay, handed;
    std::vector<float> by_stay_timers, handed_timers;
    run(false, by_stay, by_stay_timers);
    run(true, handed, handed_timers);
    EXPECT_EQ(handed, by_stay);
    EXPECT_EQ(handed_timers, by_stay_timers);
    // Dues met in the middle of the triggers' stays, among stays the bodies hear.
    auto count = [&](const char* what) {
        return std::count_if(by_stay.begin(), by_stay.end(),
                             [&](const std::string& line) { return line.find(what) != std::string::npos; });
    };
    EXPECT_GT(count(" due M"), 20);
    EXPECT_GT(count(" due S"), 5);
    EXPECT_GT(count("S2 due S2"), 5);
    EXPECT_GT(count(" stay S"), 20);
    EXPECT_GT(count(" enter S"), 5);
}

// A handed-out countdown due at every stay, its trigger among bodies that hear none: where a due
// stay's handler moves a switch, the rest of the trigger's run is heard as with the countdown asked
// stay by stay (what the walk found of each side before the handler no longer holds).
TEST_F(TriggerFixture, ADueStayThatMovesASwitchChangesTheRestOfACountedRun) {
    using Bodies = std::vector<Object*>;
    struct Case {
        const char* name;
        // Made in the trigger's first due stay, given its gate and the bodies.
        std::function<void(StayGate* gate, const Bodies& bodies)> change;
        // A line the change makes heard (or silent) and how often it is heard in the two steps.
        const char* line;
        long times;
    };
    const Case cases[] = {
        {"the gate is switched off", [](StayGate* gate, const Bodies&) { gate->SetEnabled(false); },
         "gate due", 1},
        {"the trigger is deactivated", [](StayGate* gate, const Bodies&) { gate->object().SetActive(false); },
         "gate due", 1},
        {"a second gate joins the trigger",
         [this](StayGate* gate, const Bodies&) { gate->object().AddComponent<StayGate>(1, "late", &log); },
         "late due", 11},
        {"the last body comes to hear its stays",
         [this](StayGate*, const Bodies& bodies) { bodies.back()->AddComponent<ContactLog>(&log); },
         "B5 stay Sense", 2},
        {"the last body's collider is switched off",
         [](StayGate*, const Bodies& bodies) {
             bodies.back()->GetComponent<CapsuleCollider>()->SetEnabled(false);
         },
         "gate due B5", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Log heard[2];
        for (int hand_out = 0; hand_out < 2; ++hand_out) {
            StayGate* gate = GatedSense(3.0f, 1);
            gate->by_countdown = true;
            gate->hand_out = hand_out == 1;
            gate->timer = gate->restart = gate->step = 1.0f;
            const Bodies bodies = Row(6, 0.2f, -1);
            Step();
            log.clear();
            bool changed = false;
            gate->on_due = [&](const Contact&) {
                if (!changed) k.change(gate, bodies);
                changed = true;
            };
            Step();
            Step();
            heard[hand_out] = log;
            tw->Destroy(&gate->object());
            for (Object* o : bodies) tw->Destroy(o);
            Step();
            log.clear();
        }
        EXPECT_EQ(heard[1], heard[0]);
        EXPECT_EQ(
            std::count_if(heard[0].begin(), heard[0].end(),
                          [&](const std::string& line) { return line.find(k.line) != std::string::npos; }),
            k.times);
    }
}

// A handed-out countdown among long rows of bodies that hear none of their stays runs out at the
// same stays, to the last bit of the timer, as asked stay by stay: whatever the row's length, the
// countdown's period and where a body that hears its stays cuts the row. Each body's stay comes
// due within a few dozen of the countdown's periods, also where the period is a multiple of the
// row's length or shares a factor with it (in one fixed order of the stays those fell due on the
// same bodies at every period).
TEST_F(TriggerFixture, ACountdownRunsOutAtEachPlaceOfALongRowOfQuietBodies) {
    struct Case {
        int bodies;
        float period;   // in steps of the countdown
        int listening;  // the body that hears its stays (-1: none)
    };
    const Case cases[] = {
        {1, 1.0f, -1},  {3, 2.0f, -1}, {4, 1.0f, -1},  {4, 3.0f, -1},  {5, 2.0f, -1},  {7, 3.0f, -1},
        {8, 5.0f, -1},  {9, 4.0f, -1}, {11, 3.0f, -1}, {13, 6.0f, -1}, {13, 7.5f, -1}, {16, 9.0f, -1},
        {17, 4.0f, -1}, {9, 2.0f, 4},  {12, 5.0f, 6},  {13, 3.0f, 0},  {13, 4.0f, 12}, {21, 4.5f, 10},
        {5, 5.0f, -1},  {4, 8.0f, -1}, {6, 3.0f, -1},  {8, 4.0f, -1},  {3, 6.0f, 1},   {10, 25.0f, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.bodies << " bodies, period " << k.period << ", listening " << k.listening);
        Log heard[2];
        std::vector<float> timers[2];
        for (int hand_out = 0; hand_out < 2; ++hand_out) {
            log.clear();
            StayGate* gate = GatedSense(4.0f, 1);
            gate->by_countdown = true;
            gate->hand_out = hand_out == 1;
            // Steps of a power of two: the countdown runs out after ceil(period) stays exactly.
            gate->step = 0.125f;
            gate->restart = 0.125f * k.period;
            gate->timer = 0.0625f;
            const std::vector<Object*> bodies = Row(k.bodies, 0.15f, k.listening);
            // About eight dues for each body.
            const int steps = 12 + 8 * static_cast<int>(std::ceil(k.period));
            for (int step = 0; step < steps; ++step) {
                Step();
                timers[hand_out].push_back(gate->timer);
            }
            heard[hand_out] = log;
            tw->Destroy(&gate->object());
            for (Object* o : bodies) tw->Destroy(o);
            Step();
        }
        EXPECT_EQ(heard[1], heard[0]);
        EXPECT_EQ(timers[1], timers[0]);
        // Every body's stay came due at least once.
        for (int i = 0; i < k.bodies && k.period > 1.0f; ++i) {
            const std::string due = "gate due B" + std::to_string(i);
            EXPECT_TRUE(std::find(heard[1].begin(), heard[1].end(), due) != heard[1].end()) << due;
        }
    }
}

// Two triggers inside each other among bodies that hear none of their stays, both with handed-out
// countdowns: the inner one, as the other side of the outer one's stays, has its countdown lowered
// with the step it hands out in that step. Its step changes between two steps, without any switch,
// and its timer (never run out) shows every stay it was lowered by, as when asked stay by stay.
TEST_F(TriggerFixture, ATriggerAsTheOtherSideIsCountedDownWithTheStepItHandsOutNow) {
    std::vector<float> timers[2];
    Log heard[2];
    for (int hand_out = 0; hand_out < 2; ++hand_out) {
        log.clear();
        StayGate* outer = GatedSense(4.0f, 1);
        Object* inner_sense = tw->CreateObject("Inner");
        auto* s = inner_sense->AddComponent<SphereCollider>();
        s->SetRadius(3.0f);
        s->SetTrigger(true);
        StayGate* inner = inner_sense->AddComponent<StayGate>(1, "inner", &log);
        for (StayGate* gate : {outer, inner}) {
            gate->by_countdown = true;
            gate->hand_out = hand_out == 1;
            gate->step = 0.125f;
        }
        outer->restart = 0.5f;
        outer->timer = 0.25f;
        inner->restart = inner->timer = 100.0f;
        const std::vector<Object*> bodies = Row(6, 0.2f, -1);
        for (int step = 0; step < 10; ++step) {
            if (step == 4) inner->step = 0.375f;
            if (step == 7) inner->step = 0.25f;
            Step();
            timers[hand_out].push_back(outer->timer);
            timers[hand_out].push_back(inner->timer);
        }
        heard[hand_out] = log;
        tw->Destroy(&outer->object());
        tw->Destroy(inner_sense);
        for (Object* o : bodies) tw->Destroy(o);
        Step();
    }
    EXPECT_EQ(heard[1], heard[0]);
    EXPECT_EQ(timers[1], timers[0]);
    EXPECT_TRUE(std::find(heard[1].begin(), heard[1].end(), "gate due Inner") != heard[1].end());
}

// While the pairs stand (nothing moves), what the physics world found of each side is kept from
// step to step until a switch moves; a countdown is asked again in each step. Whatever changes
// between two steps, the stays are heard and counted down as with the gate asked stay by stay,
// and what the change makes heard (or silent) is heard (or not) from the next step on.
TEST_F(TriggerFixture, ChangesBetweenStepsAmongStandingPairsAreHeardAsStayByStay) {
    struct Case {
        const char* name;
        // Made between two steps, given the trigger, its gate and the bodies (the second hears
        // its stays).
        std::function<void(Object* sense, StayGate* gate, const std::vector<Object*>& bodies)> change;
        // A line heard after the change, and one never heard after it (or none).
        const char* heard_after;
        const char* not_after;
    };
    const Case cases[] = {
        {"nothing changes", [](Object*, StayGate*, const std::vector<Object*>&) {}, "B1 stay Sense", nullptr},
        {"the countdown's step changes",
         [](Object*, StayGate* gate, const std::vector<Object*>&) { gate->step = 0.75f; }, "gate due B",
         nullptr},
        {"a quiet body gains a log",
         [this](Object*, StayGate*, const std::vector<Object*>& bodies) {
             bodies[3]->AddComponent<ContactLog>(&log);
         },
         "B3 stay Sense", nullptr},
        {"the listening body's log is switched off",
         [](Object*, StayGate*, const std::vector<Object*>& bodies) {
             bodies[1]->GetComponent<ContactLog>()->SetEnabled(false);
         },
         "gate due B1", "B1 stay Sense"},
        {"a quiet body is deactivated",
         [](Object*, StayGate*, const std::vector<Object*>& bodies) { bodies[2]->SetActive(false); },
         "gate exit B2", "gate due B2"},
        {"the gate is switched off",
         [](Object*, StayGate* gate, const std::vector<Object*>&) { gate->SetEnabled(false); },
         "B1 stay Sense", "gate due"},
        {"the trigger gains a second gate",
         [this](Object* sense, StayGate*, const std::vector<Object*>&) {
             sense->AddComponent<StayGate>(2, "second", &log);
         },
         "second due B4", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Log heard[2], after[2];  // before the change and after it
        std::vector<float> timers[2];
        for (int hand_out = 0; hand_out < 2; ++hand_out) {
            log.clear();
            StayGate* gate = GatedSense(3.0f, 1);
            Object* sense = &gate->object();
            gate->by_countdown = true;
            gate->hand_out = hand_out == 1;
            gate->timer = gate->restart = 2.5f;
            const std::vector<Object*> bodies = Row(5, 0.3f, 1);
            for (int step = 0; step < 8; ++step) {
                if (step == 4) {
                    heard[hand_out] = log;
                    log.clear();
                    k.change(sense, gate, bodies);
                }
                Step();
                timers[hand_out].push_back(gate->timer);
            }
            after[hand_out] = log;
            tw->Destroy(sense);
            for (Object* o : bodies) tw->Destroy(o);
            Step();
        }
        EXPECT_EQ(heard[1], heard[0]);
        EXPECT_EQ(after[1], after[0]);
        EXPECT_EQ(timers[1], timers[0]);
        auto has = [&](const char* what) {
            return std::any_of(after[1].begin(), after[1].end(),
                               [&](const std::string& line) { return line.find(what) == 0; });
        };
        EXPECT_TRUE(has(k.heard_after));
        if (k.not_after) {
            EXPECT_FALSE(has(k.not_after));
        }
        // The countdown ran out among the standing pairs before the change too.
        EXPECT_GT(std::count_if(heard[1].begin(), heard[1].end(),
                                [](const std::string& line) { return line.find("gate due") == 0; }),
                  1);
    }
}

TEST_F(TriggerFixture, SameRunTwiceGivesTheSameLog) {
    auto run = [](Log& out) {
        testsupport::TestWorld w;
        w->AddSystem<PhysicsWorld>();
        std::vector<Object*> movers;
        Object* t = w->CreateObject("T");
        auto* s = t->AddComponent<BoxCollider>();
        s->SetSize(glm::vec3(4.0f));
        s->SetTrigger(true);
        t->AddComponent<ContactLog>(&out);
        for (int i = 0; i < 6; ++i) {
            Object* o = w->CreateObject("M" + std::to_string(i));
            o->AddComponent<SphereCollider>()->SetRadius(0.3f);
            o->AddComponent<ContactLog>(&out);
            movers.push_back(o);
        }
        for (int f = 0; f < 40; ++f) {
            for (int i = 0; i < 6; ++i)
                movers[static_cast<std::size_t>(i)]->SetPosition(
                    glm::vec3(std::sin(0.3f * static_cast<float>(f + i)) * 4.0f, 0.0f,
                              0.5f * static_cast<float>(i - 3)));
            w.Step(1.0 / 30.0);
        }
    };
    Log first, second;
    run(first);
    run(second);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST(BallisticBody, FallsUnderGravityAndRestsOnTheGround) {
    testsupport::TestWorld tw;
    Object* item = tw->CreateObject("Drop");
    item->SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
    auto* body = item->AddComponent<engine::physics::RigidBody>();
    body->set_velocity(glm::vec3(1.0f, 8.0f, 0.0f));
    tw.Step(0.02);
    EXPECT_NEAR(body->velocity().y, 8.0f - 9.81f * 0.02f, 1e-4f);
    EXPECT_GT(item->Position().y, 1.0f);
    tw.StepSeconds(3.0);
    EXPECT_TRUE(body->grounded());
    EXPECT_EQ(item->Position().y, 0.0f);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    const float x = item->Position().x;
    EXPECT_GT(x, 1.0f);
    tw.StepSeconds(1.0);
    EXPECT_EQ(item->Position().x, x);

    // A kinematic body is left where its transform puts it.
    Object* still = tw->CreateObject("Kinematic");
    still->SetPosition(glm::vec3(0.0f, 5.0f, 0.0f));
    auto* k = still->AddComponent<engine::physics::RigidBody>();
    k->set_is_kinematic(true);
    k->set_use_gravity(false);
    tw.StepSeconds(1.0);
    EXPECT_EQ(still->Position().y, 5.0f);
}

}  // namespace

namespace {

TEST_F(TriggerFixture, CopiesOfATemplateCarryTheirCollidersAndTwoTriggersMeet) {
    Object* original = Trigger("Area", glm::vec3(50.0f, 0.0f, 0.0f), 1.0f);
    original->SetActive(false);
    Object* copy = tw->Instantiate(*original);
    copy->SetName("Copy");
    copy->SetPosition(glm::vec3(0.0f));
    copy->SetActive(true);
    auto* sphere = copy->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->is_trigger());
    EXPECT_FLOAT_EQ(sphere->radius(), 1.0f);
    EXPECT_TRUE(sphere->IsRegistered());
    EXPECT_FALSE(original->GetComponent<SphereCollider>()->IsRegistered());
    Trigger("Other", glm::vec3(1.5f, 0.0f, 0.0f), 1.0f);
    Step();
    // Trigger against trigger: one contact, the older trigger first.
    EXPECT_EQ(log, (Log{"Copy enter Other", "Other enter Copy"}));
    EXPECT_EQ(physics.Contacts().size(), 1u);
    // Shrunk apart: an exit.
    log.clear();
    sphere->SetRadius(0.25f);
    Step();
    EXPECT_EQ(log, (Log{"Copy exit Other", "Other exit Copy"}));
}

}  // namespace

TEST_F(TriggerFixture, AThrowingContactHandlerIsCaughtAndTheOthersStillHear) {
    std::vector<std::string> reported;
    const int listener =
        engine::EngineLog::AddListener([&](const std::string&, const std::string& trace,
                                           engine::EngineLog::Type) { reported.push_back(trace); });
    Object* sense = Trigger("Sense", glm::vec3(0.0f));
    Body("A", glm::vec3(1.0f, 0.0f, 0.0f));
    sense->GetComponent<ContactLog>()->on_contact = [](const std::string&, const Contact&) {
        throw std::runtime_error("bad trigger");
    };
    Step();
    Step();
    engine::EngineLog::RemoveListener(listener);
    EXPECT_EQ(log, (Log{"Sense enter A", "A enter Sense", "Sense stay A", "A stay Sense"}));
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(reported[0].find("ContactLog.OnContactEnter on \"Sense\": bad trigger"), std::string::npos)
        << reported[0];
    EXPECT_NE(reported[1].find("ContactLog.OnContactStay"), std::string::npos) << reported[1];
}
