/*
 * Times the engine's collision and navigation work: a physics step of a moving crowd, raycasts,
 * path queries, the build of a navigation mesh, and the combined step of a battle in two layouts.
 * The benches that need a world set it up untimed and then call the systems' own methods in the
 * loop instead of stepping the world, so the rest of a frame stays out of the figures. The
 * navigation benches share one stage geometry and the battle benches one timed loop. Places come
 * from formulas or fixed seeds, so the layouts repeat from run to run.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/random.h"
#include "support/test_world.h"

namespace {

using engine::Object;
using engine::physics::CapsuleCollider;
using engine::physics::PhysicsWorld;
using engine::physics::SphereCollider;

// Counts contacts so the delivery does real work.
class Sink : public engine::Component {
public:
    void OnContactEnter(const engine::Contact&) override { ++n; }
    void OnContactStay(const engine::Contact&) override { ++n; }
    void OnContactExit(const engine::Contact&) override { ++n; }
    int n = 0;
};

// A 60 x 60 stage with 150 bodies and 50 triggers (radius 3) that all move each step.
struct Crowd {
    testsupport::TestWorld tw;
    // Members are initialized in the order they are declared, so tw has to stay above this one,
    // whose initializer uses it.
    PhysicsWorld& physics = tw->AddSystem<PhysicsWorld>();
    std::vector<Object*> movers;
    std::vector<glm::vec3> base;
    int step = 0;

    Crowd() {
        for (int i = 0; i < 200; ++i) {
            Object* o = tw->CreateObject(i < 50 ? "Trigger" : "Body");
            // Two different strides wrapped at 60 scatter the objects without a random generator:
            // i = 10 gives 73 and 137, which wrap to 13 and 17, so the place is (-17, 0, -13).
            const glm::vec3 at(std::fmod(static_cast<float>(i) * 7.3f, 60.0f) - 30.0f, 0.0f,
                               std::fmod(static_cast<float>(i) * 13.7f, 60.0f) - 30.0f);
            o->SetPosition(at);
            if (i < 50) {
                auto* s = o->AddComponent<SphereCollider>();
                s->SetRadius(3.0f);
                s->SetTrigger(true);
            } else {
                auto* c = o->AddComponent<CapsuleCollider>();
                c->SetRadius(0.5f);
                c->SetHeight(2.0f);
            }
            o->AddComponent<Sink>();
            movers.push_back(o);
            base.push_back(at);
        }
        // One whole step lets the new components begin before the benches call the physics system
        // directly.
        tw.Step(0.02);
    }
    void Move() {
        ++step;
        const float t = static_cast<float>(step) * 0.02f;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            // The index shifts the phase, so the movers don't swing in lockstep, and the slower z
            // term keeps the path from being a plain circle. Each place is worked out from base
            // and not from the last position, so a mover stays within 2 of its base on each axis
            // however long the bench runs.
            const float a = t + static_cast<float>(i);
            movers[i]->SetPosition(base[i] + glm::vec3(std::sin(a) * 2.0f, 0.0f, std::cos(a * 0.7f) * 2.0f));
        }
    }
};

void BM_PhysicsStep200Colliders50Triggers(benchmark::State& state) {
    Crowd crowd;
    double contacts = 0.0;
    for (auto _ : state) {
        // The position writes are inside the timing, so the figure is for moving the crowd as well
        // as for stepping it.
        crowd.Move();
        crowd.physics.OnPhysicsStep();
        crowd.physics.OnContacts();
        contacts += static_cast<double>(crowd.physics.Contacts().size());
    }
    // kAvgIterations divides the sum by the iterations, so the counter shows the mean contacts of
    // a step, not a total that grows with the run's length.
    state.counters["contacts"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep200Colliders50Triggers)->Unit(benchmark::kMicrosecond);

void BM_10000Raycasts(benchmark::State& state) {
    Crowd crowd;
    // The rays are drawn once, before the timing, so every iteration casts the same set. Move() is
    // not called in this bench: the crowd stands where its constructor left it.
    engine::Random rng(7);
    std::vector<std::pair<glm::vec3, glm::vec3>> rays;
    for (int i = 0; i < 10000; ++i) {
        const glm::vec3 o(rng.Range(-30.0f, 30.0f), 1.0f, rng.Range(-30.0f, 30.0f));
        const float a = rng.Range(0.0f, 6.2831853f);
        // The sine and cosine of one angle make a direction of length 1 in the ground plane.
        rays.emplace_back(o, glm::vec3(std::sin(a), 0.0f, std::cos(a)));
    }
    int hits = 0;
    for (auto _ : state) {
        for (const auto& [o, d] : rays) hits += crowd.physics.Raycast(o, d, nullptr, 5.0f) ? 1 : 0;
    }
    // Using the count keeps the compiler from dropping the casts as work without a result.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_10000Raycasts)->Unit(benchmark::kMillisecond);

// A 100 x 100 stage floor with 24 blocks.
engine::nav::NavMeshSource Stage() {
    engine::nav::NavMeshSource src;
    src.AddQuad(glm::vec3(-50, 0, -50), glm::vec3(50, 0, -50), glm::vec3(50, 0, 50), glm::vec3(-50, 0, 50));
    for (int i = 0; i < 24; ++i) {
        // Six columns 15 apart and four rows 22 apart, both centred on the origin: i = 8 is column
        // 2, row 1, at (-7.5, -11). BM_BattleStepStage30Monsters writes out the same places and
        // sizes for its box colliders, so a change here has to be made there too.
        const float x = static_cast<float>(i % 6) * 15.0f - 37.5f;
        const float z = static_cast<float>(i / 6) * 22.0f - 33.0f;
        src.AddBox(glm::vec3(x, 1.0f, z), glm::vec3(4.0f, 2.0f, 8.0f));
    }
    return src;
}

void BM_1000PathQueries(benchmark::State& state) {
    testsupport::TestWorld tw;
    tw->CreateObject("Stage")->AddComponent<engine::nav::NavMeshSurface>()->SetSource(Stage());
    // Looked up, not added: nothing in this bench adds Navigation itself, so it has to exist once
    // the surface has been given its source.
    auto* nav = tw->GetSystem<engine::nav::Navigation>();
    engine::Random rng(11);
    std::vector<std::pair<glm::vec3, glm::vec3>> ends;
    // Both ends stay within 48 of the centre, 2 short of the floor's edge at 50.
    for (int i = 0; i < 1000; ++i)
        ends.emplace_back(glm::vec3(rng.Range(-48.0f, 48.0f), 0.0f, rng.Range(-48.0f, 48.0f)),
                          glm::vec3(rng.Range(-48.0f, 48.0f), 0.0f, rng.Range(-48.0f, 48.0f)));
    engine::nav::NavMeshPath path;
    int found = 0;
    for (auto _ : state)
        for (const auto& [a, b] : ends) found += nav->CalculatePath(a, b, &path) ? 1 : 0;
    benchmark::DoNotOptimize(found);
    state.counters["polygons"] = nav->mesh()->PolygonCount();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_1000PathQueries)->Unit(benchmark::kMillisecond);

void BM_BuildStageMesh(benchmark::State& state) {
    const auto src = Stage();
    // The source is made once outside the loop, so only Build is timed, together with the release
    // of its result at the end of each pass.
    for (auto _ : state) benchmark::DoNotOptimize(engine::nav::NavMesh::Build(src));
}
BENCHMARK(BM_BuildStageMesh)->Unit(benchmark::kMillisecond);

// The timed loop of the battle benches: navigation and collision steps with their contacts,
// new destinations sent (untimed) every `legSteps` steps; reports the contacts per step.
template <class Send>
void RunBattleSteps(benchmark::State& state, engine::nav::Navigation& nav, PhysicsWorld& physics,
                    int legSteps, Send&& send) {
    // The first destinations go out before the loop, so the agents already have somewhere to walk
    // in the first timed step.
    send();
    int steps = 0;
    double contacts = 0.0;
    for (auto _ : state) {
        // Agents first, then collision, then delivery, so the contacts counted belong to the
        // places the agents have just taken.
        nav.OnPhysicsStep();
        physics.OnPhysicsStep();
        physics.OnContacts();
        contacts += static_cast<double>(physics.Contacts().size());
        // The count is raised before the test, so with legSteps 500 the next send follows the
        // 500th step and not the first.
        if (++steps % legSteps == 0) {
            state.PauseTiming();
            send();
            state.ResumeTiming();
        }
    }
    state.counters["contacts"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
}

// The collision, trigger and agent work of one physics step of a battle: a player and 30 monsters,
// each with a body capsule, a sensing sphere (radius 5) on a child and an agent walking across the
// stage, in a block 8 wide with the given spacing (3 m: a crowd, about 10 bodies in each sphere).
void BM_BattleStep30Monsters(benchmark::State& state) {
    testsupport::TestWorld tw;
    tw->CreateObject("Stage")->AddComponent<engine::nav::NavMeshSurface>()->SetSource(Stage());
    auto& physics = tw->AddSystem<PhysicsWorld>();
    auto* nav = tw->GetSystem<engine::nav::Navigation>();
    // Sensing spheres meet the bodies, not each other.
    auto& layers = physics.layers();
    layers.SetName(9, "PlayerHit");
    layers.SetName(10, "EnemyHit");
    layers.SetName(11, "Sense");
    layers.SetCollide(11, 11, false);
    std::vector<engine::nav::NavMeshAgent*> agents;
    for (int i = 0; i < 31; ++i) {
        Object* o = tw->CreateObject(i == 0 ? "Player" : "Monster");
        o->SetTag(i == 0 ? "Player" : "Enemy");
        const float gap = static_cast<float>(state.range(0));
        // Rows of eight starting near the stage's low z edge, the player in the corner: with a gap
        // of 3, i = 10 is column 2, row 1, at (-6, -42). Thirty-one objects fill three rows and
        // seven places of the fourth.
        o->SetPosition(glm::vec3(static_cast<float>(i % 8) * gap - 12.0f, 0.0f,
                                 static_cast<float>(i / 8) * gap - 45.0f));
        o->SetLayer(i == 0 ? 9 : 10);
        auto* body = o->AddComponent<CapsuleCollider>();
        // The object's origin is on the floor, so the capsule's centre is raised above it.
        body->SetCenter(glm::vec3(0.0f, 1.0f, 0.0f));
        Object* sense = tw->CreateObject("SenceAreaCollider", o);
        sense->SetLayer(11);
        auto* s = sense->AddComponent<SphereCollider>();
        s->SetRadius(5.0f);
        s->SetTrigger(true);
        sense->AddComponent<Sink>();
        agents.push_back(o->AddComponent<engine::nav::NavMeshAgent>());
    }
    tw.Step(0.02);
    int leg = 0;
    auto send = [&] {
        // An agent keeps the x of its starting column and only z changes: 45 on even legs, -45 on
        // odd ones. Agents of one column therefore share a destination and crowd together at the
        // end of a leg.
        for (std::size_t i = 0; i < agents.size(); ++i)
            agents[i]->SetDestination(
                glm::vec3(static_cast<float>(i % 8) * static_cast<float>(state.range(0)) - 12.0f, 0.0f,
                          leg % 2 ? -45.0f : 45.0f));
        ++leg;
    };
    RunBattleSteps(state, *nav, physics, 1500, send);
}
BENCHMARK(BM_BattleStep30Monsters)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

// The same work on a stage as a battle sets it out: the player walks across the stage while 30
// monsters in six groups of five walk to and fro around their spawn points (about 2 m apart, so
// a sensing sphere holds its group and, near a group, the player), among the stage's 24 blocks
// and 4 walls as standing box colliders. Sensing spheres meet the bodies, not each other or walls.
void BM_BattleStepStage30Monsters(benchmark::State& state) {
    testsupport::TestWorld tw;
    tw->CreateObject("Stage")->AddComponent<engine::nav::NavMeshSurface>()->SetSource(Stage());
    auto& physics = tw->AddSystem<PhysicsWorld>();
    auto* nav = tw->GetSystem<engine::nav::Navigation>();
    auto& layers = physics.layers();
    layers.SetName(8, "Wall");
    layers.SetName(9, "PlayerHit");
    layers.SetName(10, "EnemyHit");
    layers.SetName(11, "Sense");
    layers.SetCollide(11, 11, false);
    // Only the sensing layer is cut off from the walls; the player's and monsters' body layers are
    // left as they were.
    layers.SetCollide(11, 8, false);
    for (int i = 0; i < 28; ++i) {
        Object* o = tw->CreateObject("Wall");
        o->SetLayer(8);
        auto* box = o->AddComponent<engine::physics::BoxCollider>();
        // The first 24 boxes repeat the blocks of Stage(), so the colliders stand where the
        // navigation mesh was given its blocks.
        if (i < 24) {
            o->SetPosition(glm::vec3(static_cast<float>(i % 6) * 15.0f - 37.5f, 1.0f,
                                     static_cast<float>(i / 6) * 22.0f - 33.0f));
            box->SetSize(glm::vec3(4.0f, 2.0f, 8.0f));
        } else {
            // Sides 0 and 1 are the walls at x = -50 and 50, sides 2 and 3 those at z = -50 and
            // 50: i = 27 is side 3, at z = 50, 100 long in x and 1 thick. These walls are
            // colliders only and are not in the mesh's source.
            const int side = i - 24;
            const float at = side % 2 ? 50.0f : -50.0f;
            o->SetPosition(side < 2 ? glm::vec3(at, 1.0f, 0.0f) : glm::vec3(0.0f, 1.0f, at));
            box->SetSize(side < 2 ? glm::vec3(1.0f, 2.0f, 100.0f) : glm::vec3(100.0f, 2.0f, 1.0f));
        }
    }
    // The two ends of a walk; a is also where the walker is placed at the start.
    struct Walker {
        engine::nav::NavMeshAgent* agent;
        glm::vec3 a, b;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < 31; ++i) {
        Object* o = tw->CreateObject(i == 0 ? "Player" : "Monster");
        o->SetTag(i == 0 ? "Player" : "Enemy");
        glm::vec3 from(-45.0f, 0.0f, -45.0f), to(45.0f, 0.0f, 45.0f);
        if (i > 0) {
            // The player is index 0, so monsters count from i - 1. For i = 9 that is group 1,
            // member 3: spawn (0, -20), offset (-2, 1), and so a walk from z = -24 to z = -14 at x
            // = -2.
            const int group = (i - 1) / 5, member = (i - 1) % 5;
            const glm::vec3 spawn(static_cast<float>(group % 3) * 30.0f - 30.0f, 0.0f,
                                  group < 3 ? -20.0f : 20.0f);
            const glm::vec3 offset(static_cast<float>(member % 3) * 2.0f - 2.0f, 0.0f,
                                   static_cast<float>(member / 3) * 2.0f - 1.0f);
            from = spawn + offset - glm::vec3(0.0f, 0.0f, 5.0f);
            to = spawn + offset + glm::vec3(0.0f, 0.0f, 5.0f);
        }
        o->SetPosition(from);
        o->SetLayer(i == 0 ? 9 : 10);
        auto* body = o->AddComponent<CapsuleCollider>();
        body->SetCenter(glm::vec3(0.0f, 1.0f, 0.0f));
        Object* sense = tw->CreateObject("SenceAreaCollider", o);
        sense->SetLayer(11);
        auto* s = sense->AddComponent<SphereCollider>();
        s->SetRadius(5.0f);
        s->SetTrigger(true);
        sense->AddComponent<Sink>();
        auto* agent = o->AddComponent<engine::nav::NavMeshAgent>();
        agent->set_speed(i == 0 ? 5.0f : 2.0f);
        walkers.push_back(Walker{agent, from, to});
    }
    tw.Step(0.02);
    int leg = 0;
    auto send = [&] {
        // Walkers start at a, so the even legs, the first among them, send them to b and the odd
        // ones back.
        for (const Walker& w : walkers) w.agent->SetDestination(leg % 2 ? w.a : w.b);
        ++leg;
    };
    RunBattleSteps(state, *nav, physics, 500, send);
}
BENCHMARK(BM_BattleStepStage30Monsters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
