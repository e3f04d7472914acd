#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/character_information.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/random.h"
#include "engine/world.h"
#include "skills/projectiles/gm_custom_projectile.h"
#include "skills/projectiles/projectile_template.h"
#include "support/test_world.h"

namespace {

using quor::GMCustomProjectile;
using LaunchType = quor::GMissileBase::GMissileBaseLaunchType;

// 200 projectiles of the table-driven kind in flight over a 100 x 100 field, each with its contact
// sphere, a quarter of each flight pattern that keeps flying: straight homing shots, bird flights,
// eased flights and curves, all with durations long enough never to end.
struct Volley {
    testsupport::TestWorld tw;
    engine::Object* caster = nullptr;
    std::vector<GMCustomProjectile*> shots;
    std::vector<engine::Object*> targets;

    Volley() {
        engine::SeedDefaultRandom(7);
        quor::ProjectileTemplate::Register(tw->templates());
        caster = tw->CreateObject("Caster");
        caster->SetTag("Player");
        caster->SetPosition({0.5f, 0, 0.5f});
        caster->AddComponent<quor::CharacterInformation>()->ReadTeam();
        for (int i = 0; i < 20; ++i) {
            engine::Object* t = tw->CreateObject("Target");
            t->SetPosition({static_cast<float>(i * 5 - 50), 1, 50});
            targets.push_back(t);
        }
        const LaunchType kinds[] = {LaunchType::NORMAL, LaunchType::BIRD, LaunchType::ACCEL,
                                    LaunchType::BEZIER};
        for (int i = 0; i < 200; ++i) {
            engine::Object* o = tw->Instantiate(quor::ProjectileTemplate::kProjectileBuilder,
                                                nlohmann::json::parse(R"({"radius": 0.3, "body": true})"));
            o->SetPosition({static_cast<float>(i % 20) - 10.0f, 1.0f, static_cast<float>(i / 20) - 40.0f});
            auto* p = o->GetComponent<GMCustomProjectile>();
            p->AttackerObject(caster);
            p->LaunchSpeed(0.001f);
            p->launchDuration_ = 1.0e6f;
            p->launchPennetration_ = 1;
            p->attackType_ = quor::GMissileBase::eAttackType::TARGET;
            p->launchPoint_ = quor::SkillInfo::eLaunchPoint::USER;
            p->ValueList({10, 20, 0});
            p->ORDERINDEX(i % 3);
            p->Launch(targets[static_cast<std::size_t>(i % 20)], kinds[i % 4], nullptr);
            shots.push_back(p);
        }
        tw.Step();
    }
};

// The flight step alone: one frame of every projectile's state machine.
void BM_200ProjectilesFlightStep(benchmark::State& state) {
    Volley v;
    for (auto _ : state) {
        for (GMCustomProjectile* p : v.shots) p->OnFrame();
        benchmark::DoNotOptimize(v.shots.front()->object().Position());
    }
}
BENCHMARK(BM_200ProjectilesFlightStep)->Unit(benchmark::kMicrosecond);

// One whole world frame at 30 frames a second: physics step with their triggers, then the flights.
void BM_200ProjectilesWorldFrame(benchmark::State& state) {
    Volley v;
    for (auto _ : state) v.tw.Step();
}
BENCHMARK(BM_200ProjectilesWorldFrame)->Unit(benchmark::kMicrosecond);

// Walks to and fro on each physics step, as an agent does.
class Walker : public engine::Component {
public:
    void OnPhysicsStep() override {
        ++steps_;
        object().SetPosition(home +
                             glm::vec3(std::sin(static_cast<float>(steps_) * 0.05f) * 3.0f, 0.0f, 0.0f));
    }
    glm::vec3 home{0.0f};

private:
    int steps_ = 0;
};

// The same frame with 30 bodies walking on each physics step among the targets: the projectiles
// move once a frame, the bodies on each of the frame's one or two steps.
void BM_200ProjectilesWorldFrameAmongWalkers(benchmark::State& state) {
    Volley v;
    for (int i = 0; i < 30; ++i) {
        engine::Object* o = v.tw->CreateObject("Walker");
        auto* body = o->AddComponent<engine::physics::CapsuleCollider>();
        body->SetCenter(glm::vec3(0.0f, 1.0f, 0.0f));
        auto* w = o->AddComponent<Walker>();
        w->home = glm::vec3(static_cast<float>(i % 10) * 4.0f - 18.0f, 0.0f,
                            static_cast<float>(i / 10) * 8.0f - 20.0f);
        o->SetPosition(w->home);
    }
    v.tw.Step();
    for (auto _ : state) v.tw.Step();
}
BENCHMARK(BM_200ProjectilesWorldFrameAmongWalkers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
