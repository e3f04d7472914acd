#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/stage_run.h"
#include "battle/battle_area_manager.h"
#include "engine/world.h"
#include "support/composed_client.h"

namespace {

// Stage 5 (three areas, thirty monsters) on the real client, headless, played automatically from
// the start of the battle to its result (or ten minutes of game time) by the test character of a
// class. Reports the game seconds played per wall second and the 99th percentile of the wall time
// of one frame (30 frames a second of game time).
void Stage5Played(benchmark::State& state, quor::eCLASS_TYPE cls) {
    double simulated = 0.0, wall = 0.0;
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
        for (int i = 0; i < 30 * 600; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const bool more = run.Step();
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (!more) break;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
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
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["game_s"] = simulated;
    state.SetLabel(line);
}
void BM_Stage5Played(benchmark::State& state) { Stage5Played(state, quor::eCLASS_TYPE::CLASS_Warrior); }
BENCHMARK(BM_Stage5Played)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same for every class, by its class number (0 the Sorcerer .. 9 the Reaver).
void BM_Stage5PlayedByClass(benchmark::State& state) {
    Stage5Played(state, static_cast<quor::eCLASS_TYPE>(state.range(0)));
}
BENCHMARK(BM_Stage5PlayedByClass)
    ->DenseRange(0, 9)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
