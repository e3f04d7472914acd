/*
 * Measures how quickly the play bot gets through its runs at two game speeds. Setup starts a site
 * and a client that downloads from it, then steps untimed until the bot has begun; the steps after
 * that are timed to the end. A failed start or a stuck bot ends the benchmark with its message
 * instead of a figure.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/autoplay_run.h"
#include "app/built_in_site.h"
#include "core/asset_bundle_mgr.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "support/composed_client.h"

namespace {

// Ten runs of the play bot on the real client, offline, from the lobby on (the title and the
// account list are not timed), at the game speed of the argument (1 or 4). Reports the runs per
// wall minute and the wall time of a frame that loads a scene, per scene load.
void BM_AutoplayRuns(benchmark::State& state) {
    const float speed = static_cast<float>(state.range(0));
    constexpr int kRuns = 10;
    double wall = 0.0, loadWall = 0.0;
    long runs = 0, loads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        quor::BuiltInSite site(quor::AssetBundleMgr::DefaultLocalBundleDir());
        std::string error;
        if (!site.Start(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        quor::AppOptions options = testsupport::ComposedClient::OfflineOptions();
        options.patchUrl = site.BaseUrl();
        options.settleDownloads = true;
        auto client = std::make_unique<testsupport::ComposedClient>("bench-autoplay", options);
        if (!client->Start(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        quor::AutoplayRun::Options o;
        o.runs = kRuns;
        o.speed = speed;
        quor::AutoplayRun run(client->app(), o);
        run.Begin();
        // Ends when the bot starts, or when the run is over before that.
        while (!run.botStarted() && run.Step()) {}
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        engine::World& world = client->app().world();
        // A copy, because the name has to outlast the step it is compared across.
        std::string scene = world.scenes().ActiveSceneName();
        for (;;) {
            const auto t0 = std::chrono::steady_clock::now();
            const bool more = run.Step();
            const std::string& now = world.scenes().ActiveSceneName();
            // A changed name marks the step that switched scenes, and that step's whole time
            // counts as load time.
            if (now != scene) {
                scene = now;
                ++loads;
                loadWall +=
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            }
            if (!more) break;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        runs += static_cast<long>(run.runs().size());
        state.PauseTiming();
        if (run.stuck()) {
            state.SkipWithError(run.stuckLine().c_str());
            return;
        }
        state.ResumeTiming();
    }
    // Ten runs in 50 seconds give 12 per minute; zero time or zero loads report 0 instead of
    // dividing.
    state.counters["runs_per_wall_minute"] = wall > 0.0 ? static_cast<double>(runs) * 60.0 / wall : 0.0;
    state.counters["wall_ms_per_scene_load"] = loads > 0 ? loadWall / static_cast<double>(loads) : 0.0;
    state.counters["scene_loads"] = static_cast<double>(loads);
}
// One iteration is enough, as it already plays all ten runs.
BENCHMARK(BM_AutoplayRuns)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
