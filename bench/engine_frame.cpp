/*
 * Times a whole world frame with many small objects alive. Each unit carries one component that
 * overrides the frame and physics hooks and one that overrides neither, so the world holds as many
 * idle components as working ones.
 */
#include <benchmark/benchmark.h>

#include "support/test_world.h"

namespace {

class Spinner : public engine::Component {
public:
    void OnFrame() override { angle_ += world().clock().DeltaSeconds(); }
    void OnPhysicsStep() override { ++steps_; }

private:
    float angle_ = 0.0f;
    int steps_ = 0;
};

// Inert components: never in the per-frame lists.
class Inert : public engine::Component {};

void BM_FrameWith10kComponents(benchmark::State& state) {
    testsupport::TestWorld tw;
    const int count = static_cast<int>(state.range(0));
    // The argument 10000 gives 1000 roots of ten units, so 10,000 Spinners and 10,000 Inerts; the
    // items figure counts units.
    for (int i = 0; i < count / 10; ++i) {
        auto* root = tw->CreateObject("Group");
        for (int j = 0; j < 10; ++j) {
            auto* o = tw->CreateObject("Unit", root);
            o->AddComponent<Spinner>();
            o->AddComponent<Inert>();
        }
    }
    tw.Step();                                 // begin everything, build the lists
    for (auto _ : state) tw.Step(1.0 / 30.0);  // 1 or 2 physics steps a frame
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWith10kComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
