#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/stage_run.h"
#include "battle/battle_area_manager.h"
#include "battle/hit_display.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "engine/world.h"
#include "modes/battle_ui.h"
#include "modes/game_ui_manager.h"
#include "modes/ui_game_main_panel.h"
#include "modes/ui_skill_btn_unit.h"
#include "support/composed_client.h"
#include "support/test_world.h"

namespace {

// The thread's own processor time: the figures hold on a machine busy with other work.
double CpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// What one interval between two CpuMicros() reads counts of the reads themselves (the processor
// clock is a system call, on some machines above a microsecond): the mean of many empty intervals.
// Figures timed per frame take it off each interval; those timed over a whole run need not.
double ClockMicros() {
    constexpr int kReads = 2000;
    double sum = 0.0;
    for (int i = 0; i < kReads; ++i) {
        const double t0 = CpuMicros();
        sum += CpuMicros() - t0;
    }
    return sum / kReads;
}

// Mean processor microseconds of one frame of stage 5's battle (the real client, headless, played
// automatically from the battle's start for `frames` frames), without the world overlay: no HP bar
// or damage number is made (the hit display's calls into the screens are left empty). The HUD
// stays, since the automatic play drinks its potions through the HUD's buttons: without it the
// character fights another battle, which it loses.
double Stage5FrameMicros(int frames) {
    auto client = std::make_unique<testsupport::ComposedClient>("bench-overlay-stage5");
    std::string error;
    if (!client->Start(&error)) return 0.0;
    quor::HitDisplay::hooks() = {};
    quor::StageRun run(client->app(), 5);
    if (!run.Begin(&error)) return 0.0;
    for (int i = 0; i < 30 * 60; ++i) {
        const auto* m = quor::BattleAreaManager::Current();
        if (m && m->battleState == quor::BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START) break;
        run.Step();
    }
    int ran = 0;
    const double begin = CpuMicros();
    while (ran < frames && run.Step()) ++ran;
    return ran > 0 ? (CpuMicros() - begin) / ran : 0.0;
}

// The timed frames of OverlayFrameMicros, kept out of line so that a profiler can count them
// alone: valgrind --tool=callgrind --toggle-collect='*OverlayMeasuredFrames*'.
template <class Step>
[[gnu::noinline]] void OverlayMeasuredFrames(const Step& step, int frames) {
    for (int i = 0; i < frames; ++i) step();
}

// The overlay alone: 30 monsters moving on circles under the main camera, each with its HP bar,
// and 200 hits a second spread over them (a number and a bar refill each), so that about 200
// numbers are alive at once. Mean processor microseconds of a frame once that many are up.
double OverlayFrameMicros(int frames) {
    testsupport::TestWorld tw;
    engine::World& w = tw.world();
    quor::BattleUI::RegisterTemplates(w.templates());
    engine::Object* camera = w.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetPosition({0.0f, 12.0f, -12.0f});
    camera->SetRotation(glm::quat(glm::vec3(glm::radians(45.0f), 0.0f, 0.0f)));
    camera->AddComponent<engine::Camera>();
    std::vector<engine::Object*> monsters;
    for (int i = 0; i < 30; ++i) monsters.push_back(w.CreateObject("Monster" + std::to_string(i)));
    quor::BattleUI::Build(w, false);
    tw.Step();
    quor::GameUIManager* game = quor::GameUIManager::Instance();
    if (!game) return 0.0;

    // The monsters' places in every frame, worked out before the timing: the figure is the
    // overlay's (and its world's), not that of the circles' sines.
    constexpr int kWarmFrames = 60;
    std::vector<glm::vec3> places;
    places.reserve(static_cast<std::size_t>(kWarmFrames + frames) * monsters.size());
    for (int f = 0; f < kWarmFrames + frames; ++f) {
        const float t = static_cast<float>(f) / 30.0f;
        for (std::size_t i = 0; i < monsters.size(); ++i) {
            const float a = t + static_cast<float>(i) * 0.21f;
            places.push_back({8.0f * std::cos(a), 0.0f, 10.0f + 8.0f * std::sin(a)});
        }
    }

    double hitsDue = 0.0;
    int next = 0;
    int frame = 0;
    const auto step = [&] {
        const glm::vec3* at = places.data() + static_cast<std::size_t>(frame++) * monsters.size();
        // Roots: a monster's local place is its place.
        for (std::size_t i = 0; i < monsters.size(); ++i) monsters[i]->SetLocalPosition(at[i]);
        for (hitsDue += 200.0 / 30.0; hitsDue >= 1.0; hitsDue -= 1.0) {
            engine::Object* m = monsters[static_cast<std::size_t>(next++ % 30)];
            game->AddDamage(m, 1234, quor::HitDisplay::DamageType::Normal);
            game->AddHP(m, 500 - next % 500, 500, 0, m->name());
        }
        tw.Step();
    };
    for (int i = 0; i < kWarmFrames; ++i) step();  // two seconds: the numbers' count is steady
    const double begin = CpuMicros();
    OverlayMeasuredFrames(step, frames);
    return (CpuMicros() - begin) / frames;
}

// The HUD's own frame work in stage 5's battle with every screen on (the real client, played
// automatically): the main panel's frame (labels, gauges, the stage timer) and the skill buttons'
// frames (cool-time fills and countdowns), run once more after each frame and timed alone; both
// only redraw what the frame already set, so the battle is not changed by it. Mean processor
// microseconds per frame, and the whole frame's beside it; each interval less the clock's own
// reads (ClockMicros).
struct HudFigures {
    double hud = 0.0;
    double frame = 0.0;
};
HudFigures HudFrameMicros(int frames) {
    auto client = std::make_unique<testsupport::ComposedClient>("bench-hud-stage5");
    std::string error;
    if (!client->Start(&error)) return {};
    quor::StageRun run(client->app(), 5);
    if (!run.Begin(&error)) return {};
    for (int i = 0; i < 30 * 60; ++i) {
        const auto* m = quor::BattleAreaManager::Current();
        if (m && m->battleState == quor::BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START) break;
        run.Step();
    }
    quor::GameUIManager* game = quor::GameUIManager::Instance();
    quor::UIGameMainPanel* hud =
        game ? game->GetUI<quor::UIGameMainPanel>(quor::UIGameMainPanel::kName) : nullptr;
    if (!hud) return {};
    const double clock = ClockMicros();
    double inHud = 0.0, all = 0.0;
    int ran = 0;
    while (ran < frames) {
        const double t0 = CpuMicros();
        const bool more = run.Step();
        const double t1 = CpuMicros();
        hud->OnFrame();
        for (const auto& button : hud->kSkillBtnList)
            if (quor::UISkillBtnUnit* b = button.Get()) b->OnFrame();
        inHud += CpuMicros() - t1 - clock;
        all += t1 - t0 - clock;
        ++ran;
        if (!more) break;
    }
    return ran > 0 ? HudFigures{inHud / ran, all / ran} : HudFigures{};
}

void BM_HudInStage5(benchmark::State& state) {
    double hud = 0.0, frame = 0.0, bare = 0.0;
    int n = 0;
    for (auto _ : state) {
        const HudFigures f = HudFrameMicros(30 * 60);
        hud += f.hud;
        frame += f.frame;
        bare += Stage5FrameMicros(30 * 60);
        ++n;
    }
    hud /= n;
    frame /= n;
    bare /= n;
    state.counters["hud_us_per_frame"] = hud;
    state.counters["stage5_screens_us_per_frame"] = frame;
    state.counters["stage5_no_overlay_us_per_frame"] = bare;
    state.counters["hud_pct_of_stage5"] = bare > 0.0 ? 100.0 * hud / bare : 0.0;
    state.counters["overlay_pct_of_stage5"] = bare > 0.0 ? 100.0 * (frame - bare) / bare : 0.0;
}
BENCHMARK(BM_HudInStage5)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_OverlayBesideStage5(benchmark::State& state) {
    double overlay = 0.0, stage = 0.0;
    int n = 0;
    for (auto _ : state) {
        stage += Stage5FrameMicros(30 * 60);
        overlay += OverlayFrameMicros(30 * 20);
        ++n;
    }
    overlay /= n;
    stage /= n;
    state.counters["overlay_us_per_frame"] = overlay;
    state.counters["stage5_us_per_frame"] = stage;
    state.counters["overlay_pct_of_stage5"] = stage > 0.0 ? 100.0 * overlay / stage : 0.0;
}
BENCHMARK(BM_OverlayBesideStage5)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
