#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/random.h"
#include "support/test_world.h"

namespace {

using engine::Contact;
using engine::Object;
using engine::physics::PhysicsWorld;
using engine::physics::SphereCollider;

enum Kind { kEnter, kStay, kExit };
using Pair = std::pair<int, int>;         // sphere indices, lower first
using Event = std::tuple<int, int, int>;  // lower index, higher index, kind
constexpr float kField = 5.0f;            // spheres stay in [-5, 5] on x and z

// The contacts its object hears, as events of the pair of sphere indices.
class EventLog : public engine::Component {
public:
    EventLog(int index, const std::map<const engine::Component*, int>* index_of, std::set<Event>* out)
        : index_(index), index_of_(index_of), out_(out) {}
    void OnContactEnter(const Contact& c) override { Add(c, kEnter); }
    void OnContactStay(const Contact& c) override { Add(c, kStay); }
    void OnContactExit(const Contact& c) override { Add(c, kExit); }

private:
    void Add(const Contact& c, int kind) {
        auto it = index_of_->find(c.other_collider.Get());
        ASSERT_NE(it, index_of_->end());
        out_->insert(Event{std::min(index_, it->second), std::max(index_, it->second), kind});
    }
    int index_;
    const std::map<const engine::Component*, int>* index_of_;
    std::set<Event>* out_;
};

// Moves its sphere in its physics steps, by a pattern: each step, every second or third step
// (as colliders moved once a frame while the steps run faster), resting a while and then jumping
// across the field, standing still, or walking every second step and switched off now and then.
class Wander : public engine::Component {
public:
    Wander(int pattern, std::uint32_t seed) : pattern_(pattern), rng_(seed) {}
    void OnPhysicsStep() override {
        ++step_;
        auto* sphere = object().GetComponent<SphereCollider>();
        switch (pattern_) {
            case 0:
                Walk();
                break;
            case 1:
                if (step_ % 2 == 0) Walk();
                break;
            case 2:
                if (step_ % 3 == 0) Walk();
                break;
            case 3:
                if (--rest_ <= 0) {
                    object().SetPosition(
                        glm::vec3(rng_.Range(-kField, kField), 0.0f, rng_.Range(-kField, kField)));
                    rest_ = rng_.Range(4, 20);
                }
                break;
            case 4:
                break;
            case 5:
                if (step_ % 2 == 0) Walk();
                if (step_ % 25 == 0) sphere->SetEnabled(false);
                if (step_ % 25 == 4) sphere->SetEnabled(true);
                break;
        }
    }

private:
    void Walk() {
        const float a = rng_.Range(0.0f, 6.2831853f);
        const float d = rng_.Range(0.05f, 0.4f);
        glm::vec3 p = object().Position() + glm::vec3(std::sin(a) * d, 0.0f, std::cos(a) * d);
        p = glm::clamp(p, glm::vec3(-kField, 0.0f, -kField), glm::vec3(kField, 0.0f, kField));
        object().SetPosition(p);
    }
    int pattern_;
    engine::Random rng_;
    int step_ = 0;
    int rest_ = 0;
};

// The broad phase only narrows the search: whatever moves on which steps (each step, some steps,
// after long rests, by jumps, switched off and on), the contacts after each step are exactly the
// trigger pairs whose spheres touch, at the points where they stand, and enter, stay and exit
// follow the touching step by step.
TEST(PhysicsBroadPhase, ContactsFollowTheShapesWhateverMovesWhen) {
    testsupport::TestWorld tw;
    PhysicsWorld& physics = tw->AddSystem<PhysicsWorld>();
    engine::Random rng(21);
    constexpr int kSpheres = 48;
    std::vector<Object*> objects;
    std::vector<SphereCollider*> spheres;
    std::map<const engine::Component*, int> index_of;
    std::set<Event> heard;
    for (int i = 0; i < kSpheres; ++i) {
        Object* o = tw->CreateObject("S" + std::to_string(i));
        o->SetPosition(glm::vec3(rng.Range(-kField, kField), 0.0f, rng.Range(-kField, kField)));
        auto* s = o->AddComponent<SphereCollider>();
        s->SetRadius(rng.Range(0.3f, 1.2f));
        s->SetTrigger(i % 2 == 0);
        o->AddComponent<EventLog>(i, &index_of, &heard);
        o->AddComponent<Wander>(i % 6, static_cast<std::uint32_t>(100 + i));
        objects.push_back(o);
        spheres.push_back(s);
        index_of[s] = i;
    }
    // Touching pairs with a trigger, and those too near the touching distance to call.
    auto touching = [&](std::set<Pair>* near) {
        std::set<Pair> out;
        for (int i = 0; i < kSpheres; ++i)
            for (int j = i + 1; j < kSpheres; ++j) {
                const SphereCollider* a = spheres[static_cast<std::size_t>(i)];
                const SphereCollider* b = spheres[static_cast<std::size_t>(j)];
                if (!a->IsRegistered() || !b->IsRegistered() || (!a->is_trigger() && !b->is_trigger()))
                    continue;
                const float d = glm::length(objects[static_cast<std::size_t>(i)]->Position() -
                                            objects[static_cast<std::size_t>(j)]->Position());
                const float reach = a->radius() + b->radius();
                if (std::abs(d - reach) < 1e-3f) near->insert(Pair{i, j});
                if (d <= reach) out.insert(Pair{i, j});
            }
        return out;
    };
    std::set<Pair> near, before;  // no contact stage yet
    int enters = 0, stays = 0, exits = 0;
    for (int step = 0; step < 600; ++step) {
        heard.clear();
        tw.Step(0.02);  // one physics step
        std::set<Pair> near_now;
        const std::set<Pair> now = touching(&near_now);
        near.insert(near_now.begin(), near_now.end());
        // Kept in delivery order, by the trigger's id and then the other's, as pairs come and go.
        const auto& list = physics.Contacts();
        for (std::size_t k = 1; k < list.size(); ++k)
            ASSERT_LT(std::tie(list[k - 1].id_a, list[k - 1].id_b), std::tie(list[k].id_a, list[k].id_b))
                << "step " << step;
        std::set<Pair> contacts;
        for (const auto& p : physics.Contacts()) {
            const int a = index_of.at(p.a.Get()), b = index_of.at(p.b.Get());
            if (near.count(Pair{std::min(a, b), std::max(a, b)})) continue;
            contacts.insert(Pair{std::min(a, b), std::max(a, b)});
            // The point is where the spheres stand now (midway between their surfaces), also for
            // pairs of which only one side moved or neither did.
            const glm::vec3 ca = objects[static_cast<std::size_t>(a)]->Position();
            const glm::vec3 cb = objects[static_cast<std::size_t>(b)]->Position();
            const float d = glm::length(cb - ca);
            if (d < 1e-3f) continue;
            const glm::vec3 u = (cb - ca) / d;
            const glm::vec3 mid = ((ca + u * spheres[static_cast<std::size_t>(a)]->radius()) +
                                   (cb - u * spheres[static_cast<std::size_t>(b)]->radius())) *
                                  0.5f;
            ASSERT_LT(glm::length(p.point - mid), 1e-3f) << "step " << step << " pair " << a << " " << b;
        }
        std::set<Pair> expected;
        for (const Pair& p : now)
            if (!near.count(p)) expected.insert(p);
        ASSERT_EQ(contacts, expected) << "step " << step;
        std::set<Event> want, got;
        for (const Event& e : heard)
            if (!near.count(Pair{std::get<0>(e), std::get<1>(e)})) got.insert(e);
        for (const Pair& p : now)
            if (!near.count(p)) want.insert(Event{p.first, p.second, before.count(p) ? kStay : kEnter});
        for (const Pair& p : before)
            if (!near.count(p) && !now.count(p)) want.insert(Event{p.first, p.second, kExit});
        ASSERT_EQ(got, want) << "step " << step;
        for (const Event& e : want)
            (std::get<2>(e) == kEnter ? enters : std::get<2>(e) == kStay ? stays : exits)++;
        before = now;
        near = near_now;
    }
    // The run meets every case many times over.
    EXPECT_GT(enters, 100);
    EXPECT_GT(stays, 1000);
    EXPECT_GT(exits, 100);
}

// One contact as heard: the step, the receiver's sphere, the kind, the other's sphere and the point.
struct Heard {
    int step, self, kind, other;
    glm::vec3 point;
    bool operator==(const Heard&) const = default;
};

// Logs the contacts its object hears in the order heard. Every `drop_every`th stay it hears
// switches its own sphere off in the handler (its later pairs of the step are dropped); it
// switches the sphere on again two steps later.
class OrderLog : public engine::Component {
public:
    OrderLog(int index, const std::map<const engine::Component*, int>* index_of, const int* step,
             std::vector<Heard>* out, int drop_every)
        : index_(index), index_of_(index_of), step_(step), out_(out), drop_every_(drop_every) {}
    void OnContactEnter(const Contact& c) override { Add(c, kEnter); }
    void OnContactStay(const Contact& c) override { Add(c, kStay); }
    void OnContactExit(const Contact& c) override { Add(c, kExit); }
    void OnPhysicsStep() override {
        auto* sphere = object().GetComponent<SphereCollider>();
        if (!sphere->enabled() && ++off_ > 2) {
            sphere->SetEnabled(true);
            off_ = 0;
        }
    }

private:
    void Add(const Contact& c, int kind) {
        auto it = index_of_->find(c.other_collider.Get());
        out_->push_back(Heard{*step_, index_, kind, it == index_of_->end() ? -1 : it->second, c.point});
        if (kind == kStay && drop_every_ > 0 && ++stays_ % drop_every_ == 0)
            object().GetComponent<SphereCollider>()->SetEnabled(false);
    }
    int index_;
    const std::map<const engine::Component*, int>* index_of_;
    const int* step_;
    std::vector<Heard>* out_;
    int drop_every_;
    int stays_ = 0;
    int off_ = 0;
};

// Changes its sphere's size every 11th step and whether it is a trigger every 29th; its object
// begins a new life every 13th (as a pool hands it out again, its sphere still in the world).
class Reshape : public engine::Component {
public:
    void OnPhysicsStep() override {
        auto* sphere = object().GetComponent<SphereCollider>();
        ++step_;
        if (step_ % 11 == 0) sphere->SetRadius(sphere->radius() * (step_ % 22 == 0 ? 0.7f : 1.0f / 0.7f));
        if (step_ % 29 == 0) sphere->SetTrigger(!sphere->is_trigger());
        if (step_ % 13 == 0) object().BeginNewLife();
    }

private:
    int step_ = 0;
};

// Switches its sphere (far from the others) off and on again each step: a collider back in the
// world it left since the last contact stage makes the next stage walk all of the broad phase's
// pairs and sort them anew.
class Flicker : public engine::Component {
public:
    void OnPhysicsStep() override {
        auto* sphere = object().GetComponent<SphereCollider>();
        sphere->SetEnabled(false);
        sphere->SetEnabled(true);
    }
};

// A crowd whose pairs come and go in the middle of a trigger's run of contacts (colliders moving
// on some steps, jumping, growing and shrinking, becoming triggers or not, beginning new lives,
// switched off by the
// step or by a handler amid the stays) hears, step
// by step and in order, exactly what the same crowd hears when every contact stage walks all
// pairs anew; and each stage delivers exits, then enters, then stays, each by the trigger's id
// and then the other's.
TEST(PhysicsBroadPhase, PatchedDeliveryOrderIsThatOfAWholeWalk) {
    constexpr int kSpheres = 40;
    std::vector<std::uint64_t> ids(kSpheres);
    std::vector<std::vector<char>> triggers;  // after each step
    auto run = [&](bool whole) {
        testsupport::TestWorld tw;
        tw->AddSystem<PhysicsWorld>();
        engine::Random rng(5);
        std::map<const engine::Component*, int> index_of;
        std::vector<Heard> heard;
        int step = 0;
        std::vector<SphereCollider*> spheres;
        for (int i = 0; i < kSpheres; ++i) {
            Object* o = tw->CreateObject("S" + std::to_string(i));
            o->SetPosition(glm::vec3(rng.Range(-kField, kField), 0.0f, rng.Range(-kField, kField)));
            auto* s = o->AddComponent<SphereCollider>();
            s->SetRadius(rng.Range(0.6f, 1.6f));
            s->SetTrigger(i % 3 != 2);
            o->AddComponent<OrderLog>(i, &index_of, &step, &heard, i % 4 == 1 ? 7 : 0);
            o->AddComponent<Wander>(i % 6, static_cast<std::uint32_t>(300 + i));
            if (i % 5 == 3) o->AddComponent<Reshape>();
            index_of[s] = i;
            spheres.push_back(s);
        }
        if (whole) {
            Object* far = tw->CreateObject("Far");
            far->SetPosition(glm::vec3(100.0f, 0.0f, 100.0f));
            far->AddComponent<SphereCollider>()->SetTrigger(true);
            far->AddComponent<Flicker>();
        }
        triggers.clear();
        for (step = 0; step < 400; ++step) {
            tw.Step(0.02);  // one physics step
            triggers.emplace_back();
            for (const SphereCollider* s : spheres) triggers.back().push_back(s->is_trigger());
        }
        for (int i = 0; i < kSpheres; ++i)
            ids[static_cast<std::size_t>(i)] = spheres[static_cast<std::size_t>(i)]->id();
        return heard;
    };
    const std::vector<Heard> walked = run(true);
    const std::vector<Heard> patched = run(false);
    ASSERT_EQ(patched.size(), walked.size());
    for (std::size_t k = 0; k < patched.size(); ++k)
        ASSERT_EQ(patched[k], walked[k]) << "contact " << k << " of step " << patched[k].step;
    // The triggers' side (the lower id's where both are triggers) hears each step's contacts in
    // delivery order (a trigger's stays in the order of the other ids turned round to start
    // anywhere); an exit heard after the enters and stays began is that of a pair dropped by a
    // handler, heard as it drops.
    auto rank = [](int kind) { return kind == kExit ? 0 : kind == kEnter ? 1 : 2; };
    std::map<int, int> count;
    std::tuple<int, int, std::uint64_t, std::uint64_t> last{-1, 0, 0, 0};
    bool begun = false;
    bool wrapped = false;  // the trigger's stays came back below the first one's other id
    std::uint64_t first_other = 0;
    for (const Heard& h : patched) {
        ++count[h.kind];
        if (h.step != std::get<0>(last)) {
            last = {h.step, -1, 0, 0};
            begun = false;
        }
        // An exit about a collider that began a new life since the pair came names none.
        if (h.other < 0) {
            ASSERT_EQ(h.kind, kExit);
            continue;
        }
        const std::uint64_t self = ids[static_cast<std::size_t>(h.self)];
        const std::uint64_t other = ids[static_cast<std::size_t>(h.other)];
        // The pair's trigger as it was found (an exit's in the step before).
        const auto& trigger = triggers[static_cast<std::size_t>(h.kind == kExit ? h.step - 1 : h.step)];
        if (!trigger[static_cast<std::size_t>(h.self)] ||
            (trigger[static_cast<std::size_t>(h.other)] && other < self))
            continue;
        if (h.kind == kExit && begun) continue;
        begun = begun || h.kind != kExit;
        const std::tuple<int, int, std::uint64_t, std::uint64_t> now{h.step, rank(h.kind), self, other};
        if (h.kind == kStay && std::get<1>(last) == rank(kStay) && std::get<0>(last) == h.step &&
            std::get<2>(last) == self) {
            // The same trigger's next stay: the next other id up, or once, from the first one's
            // place on, back below the first one.
            if (other < std::get<3>(last)) {
                ASSERT_FALSE(wrapped) << "step " << h.step;
                wrapped = true;
            }
            if (wrapped) {
                ASSERT_LT(other, first_other) << "step " << h.step;
            }
        } else {
            ASSERT_LT(last, now) << "step " << h.step;
            wrapped = false;
            first_other = other;
        }
        last = now;
    }
    // The run meets every case many times over.
    EXPECT_GT(count[kEnter], 200);
    EXPECT_GT(count[kStay], 2000);
    EXPECT_GT(count[kExit], 200);
}

}  // namespace
