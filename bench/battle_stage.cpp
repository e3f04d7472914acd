#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/stage_run.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_digest.h"
#include "battle/hit_display.h"
#include "battle/stage_scene.h"
#include "core/app_mgr.h"
#include "core/config.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "support/composed_client.h"

namespace {

// One battle frame, a function of its own so that a profiler can count the battle's frames alone
// (valgrind --tool=callgrind --toggle-collect='*BattleFrame*').
[[gnu::noinline]] bool BattleFrame(quor::StageRun& run) { return run.Step(); }

// The thread's own processor time: with and without the overlay compare on a busy machine too.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One played battle: the game seconds per wall second, the wall time of each frame, the world
// searches its frames made and the result line.
struct Played {
    double simulated = 0.0, wall = 0.0, cpu = 0.0;
    std::vector<double> frames;  // milliseconds
    std::uint64_t searches = 0;
    std::string line;
    std::string error;
};

// Stage 5 on the real client, headless, played automatically from the start of the battle to its
// result (or `gameSeconds` of game time) by the test character of a class, with the battle screens
// whole or without their world overlay (no HP bar or damage number is made: the hit display's
// calls into the screens are left empty). The HUD stays either way: the automatic play drinks its
// potions through the HUD's buttons, so both fight the same battle (the same result line and
// battle digest), and the pair shows what the overlay costs. With
// `sceneData` the stage's scene is built from that scene data instead (a bench scene fought as
// stage 5: its monster strength, its stage level), and the player's character never dies (it
// fights on at 1 HP), so that the battle goes on through the scene's waves.
Played PlayStage5(quor::eCLASS_TYPE cls, bool overlay, const char* sceneData = nullptr,
                  int gameSeconds = 600) {
    Played out;
    auto owned = std::make_unique<testsupport::ComposedClient>("bench-stage5");
    testsupport::ComposedClient& client = *owned;
    if (!client.Start(&out.error)) return out;
    if (!overlay) quor::HitDisplay::hooks() = {};
    if (sceneData) {
        const std::string data = sceneData;
        client.app().world().scenes().Register(
            "stage05", [data](engine::World& world) { quor::StageScene::BuildFromResource(world, data); });
        if (quor::AppMgr* app = quor::AppMgr::Instance(); app && app->ConfigData())
            app->ConfigData()->NeverDieMode = true;
    }
    auto ownedRun = std::make_unique<quor::StageRun>(client.app(), 5, true, cls);
    quor::StageRun& run = *ownedRun;
    if (!run.Begin(&out.error)) return out;
    // The load and the preparation are not the battle.
    for (int i = 0; i < 30 * 60; ++i) {
        const auto* m = quor::BattleAreaManager::Current();
        if (m && m->battleState == quor::BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START) break;
        run.Step();
    }
    engine::World& world = client.app().world();
    const double gameStart = world.clock().GameTimeSeconds();
    const std::uint64_t searchesBefore = world.SearchCount();
    const auto begin = std::chrono::steady_clock::now();
    const double cpuBegin = CpuSeconds();
    for (int i = 0; i < 30 * gameSeconds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool more = BattleFrame(run);
        out.frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!more) break;
    }
    out.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    out.cpu = CpuSeconds() - cpuBegin;
    out.simulated = world.clock().GameTimeSeconds() - gameStart;
    out.searches = world.SearchCount() - searchesBefore;
    // The result line and the battle's digest: two builds that fight the same battle print the same.
    out.line = run.ResultLine() + ", battle " + quor::BattleDigest(world);
    // An undecided run's line has no kills (they are counted at the result): where it stood.
    if (const auto* m = quor::BattleAreaManager::Current();
        m && out.line.find("undecided") != std::string::npos)
        out.line +=
            fmt::format(" (so far {} died, area {}, wave {}, {:.0f} game s)",
                        quor::StageRun::CountKills(m->EventLog()), m->area(), m->spawngroup(), out.simulated);
    ownedRun.reset();
    owned.reset();
    return out;
}

// Several runs of one battle as one set of figures.
struct Figures {
    double simulated = 0.0, wall = 0.0, cpu = 0.0;
    std::vector<double> frames;
    std::uint64_t searches = 0;
    std::string line;

    void Add(Played&& p) {
        simulated += p.simulated;
        wall += p.wall;
        cpu += p.cpu;
        frames.insert(frames.end(), p.frames.begin(), p.frames.end());
        searches += p.searches;
        line = std::move(p.line);
    }
    double Count() const { return static_cast<double>(frames.size()); }
    double SimPerWall() const { return wall > 0.0 ? simulated / wall : 0.0; }
    double UsPerFrame() const { return frames.empty() ? 0.0 : wall * 1e6 / Count(); }
    double CpuUsPerFrame() const { return frames.empty() ? 0.0 : cpu * 1e6 / Count(); }
    double P99Ms() {
        if (frames.empty()) return 0.0;
        std::sort(frames.begin(), frames.end());
        return frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    }
    double SearchesPerFrame() const { return frames.empty() ? 0.0 : static_cast<double>(searches) / Count(); }

    // The figures as counters, each name after `prefix`.
    void Report(benchmark::State& state, const std::string& prefix) {
        state.counters[prefix + "sim_per_wall"] = SimPerWall();
        state.counters[prefix + "us_per_frame"] = UsPerFrame();
        state.counters[prefix + "cpu_us_per_frame"] = CpuUsPerFrame();
        state.counters[prefix + "p99_frame_ms"] = P99Ms();
        state.counters[prefix + "frames"] = Count();
        state.counters[prefix + "game_s"] = simulated;
        state.counters[prefix + "searches_per_frame"] = SearchesPerFrame();
    }
};

// Reports the game seconds played per wall second, the mean and the 99th percentile of the wall
// time of one frame (30 frames a second of game time) and the world searches per frame.
void Stage5Played(benchmark::State& state, quor::eCLASS_TYPE cls, bool overlay) {
    Figures figures;
    for (auto _ : state) {
        state.PauseTiming();
        Played p = PlayStage5(cls, overlay);
        state.ResumeTiming();
        if (!p.error.empty()) {
            state.SkipWithError(p.error.c_str());
            return;
        }
        figures.Add(std::move(p));
    }
    figures.Report(state, "");
    state.SetLabel((overlay ? "with the battle screens: " : "without the world overlay: ") + figures.line);
}

// The Warrior's run; argument 1 with the battle screens whole, 0 without their world overlay.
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

// Stage 5 (thirty monsters) and the two bench scenes of three hundred in one run, the Warrior with
// the battle screens: Scenes/Bench/wave300 (ten areas of two waves of fifteen) and
// Scenes/Bench/pack300 (stage 5's three areas, every wave ten times as large). Each one's figures
// (s5_, w300_, p300_) and the ratios of their frame times to stage 5's (w300_per_s5, p300_per_s5).
// The bench scenes are played to their end: wave300's ten areas take the player some thirteen
// minutes of game time, longer than stage 5's ten-minute bound (it stood undecided in area 7).
constexpr int kBenchSceneSeconds = 1800;

void BM_Stage5And300(benchmark::State& state) {
    Figures stage5, wave300, pack300;
    for (auto _ : state) {
        Played p = PlayStage5(quor::eCLASS_TYPE::CLASS_Warrior, true);
        Played q =
            PlayStage5(quor::eCLASS_TYPE::CLASS_Warrior, true, "Scenes/Bench/wave300", kBenchSceneSeconds);
        Played r =
            PlayStage5(quor::eCLASS_TYPE::CLASS_Warrior, true, "Scenes/Bench/pack300", kBenchSceneSeconds);
        if (!p.error.empty() || !q.error.empty() || !r.error.empty()) {
            state.SkipWithError((p.error + q.error + r.error).c_str());
            return;
        }
        stage5.Add(std::move(p));
        wave300.Add(std::move(q));
        pack300.Add(std::move(r));
    }
    stage5.Report(state, "s5_");
    wave300.Report(state, "w300_");
    pack300.Report(state, "p300_");
    const double base = stage5.UsPerFrame();
    state.counters["w300_per_s5"] = base > 0.0 ? wave300.UsPerFrame() / base : 0.0;
    state.counters["p300_per_s5"] = base > 0.0 ? pack300.UsPerFrame() / base : 0.0;
    state.SetLabel("stage 5: " + stage5.line + "; wave300: " + wave300.line + "; pack300: " + pack300.line);
}
BENCHMARK(BM_Stage5And300)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// One bench scene alone, played once (0 wave300, 1 pack300): for a profiler's count of its frames.
void BM_Bench300Scene(benchmark::State& state) {
    const char* scene = state.range(0) == 0 ? "Scenes/Bench/wave300" : "Scenes/Bench/pack300";
    Figures figures;
    for (auto _ : state) {
        Played p = PlayStage5(quor::eCLASS_TYPE::CLASS_Warrior, true, scene, kBenchSceneSeconds);
        if (!p.error.empty()) {
            state.SkipWithError(p.error.c_str());
            return;
        }
        figures.Add(std::move(p));
    }
    figures.Report(state, "");
    state.SetLabel(figures.line);
}
BENCHMARK(BM_Bench300Scene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
