#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/animation_system.h"
#include "engine/animator.h"
#include "engine/object.h"
#include "support/anim_test_util.h"
#include "support/test_world.h"

namespace {

// The animation step of a battle's characters: each with the test character controller (two
// layers, eight states, any-state and exit-time transitions, clip events and state hooks), driven
// through moving, attacking and being hit on a schedule that differs per character. One iteration
// is one frame's animation step (with the parameter writes of that frame).
void BM_AnimatorStep(benchmark::State& state) {
    testsupport::TestWorld tw;
    engine::AnimationSystem& sys = engine::Animation(tw.world());
    sys.RegisterBehaviour("Hook", [] { return std::make_shared<engine::StateBehaviour>(); });
    auto controller = *engine::AnimatorController::FromJson(animtest::CharacterController());
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < count; ++i) {
        engine::Object* o = tw->CreateObject("Character");
        o->AddComponent<animtest::EventRecorder>(std::vector<std::string>{
            "Step", "StartAnimSwitch", "StartAttackHit", "EndAttackHit", "OnPlaySoundClip"});
        auto* a = o->AddComponent<engine::Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    tw.Step(1.0 / 30.0);  // sets the frame delta the steps below use
    const std::int32_t speed = engine::AnimHash("Speed"), attacking = engine::AnimHash("Attacking"),
                       damage = engine::AnimHash("Damage");
    std::int64_t frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const std::int64_t t = (frame + i * 7) % 90;  // a 3 s cycle per character
            engine::Animator* a = animators[static_cast<std::size_t>(i)];
            a->SetFloat(speed, t < 30 ? 1.0f : 0.0f);
            a->SetBool(attacking, t >= 40 && t < 60);
            if (t == 75) a->SetTrigger(damage);
        }
        sys.OnAnimation();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorStep)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
