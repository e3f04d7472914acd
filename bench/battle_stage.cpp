#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/stage_run.h"
#include "battle/battle_area_manager.h"
#include "battle/stage_scene.h"
#include "engine/world.h"
#include "support/composed_client.h"

namespace {

// The thread's own processor time: with and without the screens compare on a busy machine too.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Stage 5 (three areas, thirty monsters) on the real client, headless, played automatically from
// the start of the battle to its result (or ten minutes of game time) by the test character of a
// class, with the battle screens (the overlay's bars and numbers) or without them (the stage
// scenes get no screens). Reports the game seconds played per wall second, the mean and the 99th
// percentile of the wall time of one frame (30 frames a second of game time).
void Stage5Played(benchmark::State& state, quor::eCLASS_TYPE cls, bool screens) {
    double simulated = 0.0, wall = 0.0, cpu = 0.0;
    std::vector<double> frames;
    std::string line;
    for (auto _ : state) {
        state.PauseTiming();
        auto owned = std::make_unique<testsupport::ComposedClient>("bench-stage5");
        testsupport::ComposedClient& client = *owned;
        std::string error;
        if (!client.Start(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (!screens) quor::StageScene::SetScreenBuilder(nullptr);
        auto ownedRun = std::make_unique<quor::StageRun>(client.app(), 5, true, cls);
        quor::StageRun& run = *ownedRun;
        if (!run.Begin(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The load and the preparation are not the battle.
        for (int i = 0; i < 30 * 60; ++i) {
            const auto* m = quor::BattleAreaManager::Current();
            if (m && m->battleState == quor::BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START) break;
            run.Step();
        }
        const double gameStart = client.app().world().clock().GameTimeSeconds();
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        const double cpuBegin = CpuSeconds();
        for (int i = 0; i < 30 * 600; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const bool more = run.Step();
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (!more) break;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        cpu += CpuSeconds() - cpuBegin;
        simulated += client.app().world().clock().GameTimeSeconds() - gameStart;
        line = run.ResultLine();
        state.PauseTiming();
        ownedRun.reset();
        owned.reset();
        state.ResumeTiming();
    }
    std::sort(frames.begin(), frames.end());
    const double p99 = frames.empty() ? 0.0 : frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["p99_frame_ms"] = p99;
    state.counters["us_per_frame"] = frames.empty() ? 0.0 : wall * 1e6 / static_cast<double>(frames.size());
    state.counters["cpu_us_per_frame"] =
        frames.empty() ? 0.0 : cpu * 1e6 / static_cast<double>(frames.size());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["game_s"] = simulated;
    state.SetLabel((screens ? "with the battle screens: " : "without the battle screens: ") + line);
}
// The Warrior's run; argument 1 with the battle screens, 0 without them.
void BM_Stage5Played(benchmark::State& state) {
    Stage5Played(state, quor::eCLASS_TYPE::CLASS_Warrior, state.range(0) != 0);
}
BENCHMARK(BM_Stage5Played)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same for every class, by its class number (0 the Sorcerer .. 9 the Reaver).
void BM_Stage5PlayedByClass(benchmark::State& state) {
    Stage5Played(state, static_cast<quor::eCLASS_TYPE>(state.range(0)), true);
}
BENCHMARK(BM_Stage5PlayedByClass)
    ->DenseRange(0, 9)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
