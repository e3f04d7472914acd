/*
 * Turns the command line into the client's options, builds and starts the client, and runs it in
 * one of five ways: the play bot, a single stage, input steps, a named scene or the plain loop.
 * Everything that shapes the options, the built-in patch site's address included, has to be
 * settled before the client is made from them. After a start, failed or not, control comes to one
 * shared ending that prints the summary, quits the app and returns the status. Status 2 stands for
 * a run refused or not started, 1 for a stage left undecided or input steps not completed.
 */
#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "app/app_bootstrap.h"
#include "app/autoplay_run.h"
#include "app/built_in_site.h"
#include "app/composition_root.h"
#include "app/input_run.h"
#include "app/screen_log.h"
#include "app/stage_run.h"
#include "battle/battle_digest.h"
#include "core/asset_bundle_mgr.h"
#include "core/build_info.h"
#include "devtools/input_steps.h"
#include "engine/engine_log.h"
#include "engine/number_parse.h"
#include "engine/scene_manager.h"
#include "engine/ui/immediate_gui.h"
#include "engine/world.h"
#include "title/title_auto_start.h"

namespace {

// "HOST:PORT" with a port of 1 to 65535.
std::optional<quor::AppOptions::Endpoint> ParseEndpoint(const std::string& text) {
    // The last colon splits the text, so a host may hold colons itself: "::1:80" gives host "::1"
    // and port 80. A text that starts with its only colon has no host and is refused.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    auto port = engine::TryParseUInt(std::string_view(text).substr(colon + 1));
    if (!port || *port == 0 || *port > 65535) return std::nullopt;
    quor::AppOptions::Endpoint e;
    e.host = text.substr(0, colon);
    e.port = static_cast<uint16_t>(*port);
    return e;
}

bool IsHttpUrl(const std::string& url) {
    return (url.rfind("http://", 0) == 0 && url.size() > 7) ||
           (url.rfind("https://", 0) == 0 && url.size() > 8);
}

// A floating-point option's value: a range lets NaN through and the clock would take it as 0 s, so
// NaN and the infinities are refused before the range is checked.
CLI::Validator FiniteNumber() {
    return CLI::Validator(
        [](std::string& v) {
            double d = 0.0;
            // Text that does not convert passes here, since this check is about NaN and the
            // infinities alone; the Range check that accompanies it at each use refuses such text.
            if (CLI::detail::lexical_cast(v, d) && !std::isfinite(d))
                return "Value " + v + " is not a finite number";
            return std::string();
        },
        "FINITE");
}

// A whole number of at least 1.
CLI::Validator PositiveWholeNumber() {
    return CLI::Validator(
        [](std::string& v) {
            std::int64_t n = 0;
            // A failed conversion counts as a refusal too, so text that does not fit a signed
            // 64-bit integer gets the same message as 0 or -5.
            if (!CLI::detail::lexical_cast(v, n) || n < 1)
                return std::string("must be a positive whole number");
            return std::string();
        },
        "POSITIVE");
}

// A path option: an empty one would quietly stand for the default.
CLI::Validator NonEmptyPath() {
    return CLI::Validator(
        [](std::string& v) { return v.empty() ? std::string("an empty path is refused") : std::string(); },
        "PATH");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Quor client (headless)"};
    quor::AppOptions opts;
    std::string configFile, dataDir;
    // The starting values of seconds, frames, seed and logLevel are not defaults of the run: each
    // is copied into opts only when its option was given, otherwise opts keeps its own.
    double seconds = -1.0;
    long long frames = -1;
    unsigned long long seed = 0;  // checked to fit 32 bits
    int logLevel = -1;
    std::string scene;

    auto* offlineOpt = cli.add_flag("--offline", opts.offline, "Run with the server connection off");
    cli.add_option("--config", configFile, "Configuration JSON file (default: the built-in System/Config)")
        ->check(CLI::ExistingFile);
    cli.add_option("--data-dir", dataDir,
                   "Directory of the persisted settings and caches (default: $XDG_DATA_HOME/quor, else "
                   "~/.local/share/quor)")
        ->check(NonEmptyPath());
    auto* secOpt =
        cli.add_option(
               "--seconds", seconds,
               "Run this many seconds (of the simulated clock; of the wall clock with --realtime), then quit")
            ->check(FiniteNumber())
            ->check(CLI::Range(0.0, 1e7));
    auto* frameOpt = cli.add_option("--frames", frames, "Run this many frames, then quit")
                         ->check(CLI::Range(0LL, 1000000000LL));
    // Only one length can be given; both together are a parse error.
    secOpt->excludes(frameOpt);
    cli.add_flag("--realtime", opts.realtime,
                 "Pace the loop to 30 frames a second (default: as fast as possible)");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator")
                        ->check(CLI::Range(0ULL, 4294967295ULL));
    auto* levelOpt =
        cli.add_option("--log-level", logLevel, "Highest debug-log level stored and printed (0-3)")
            ->check(CLI::Range(0, 3));
    cli.add_option("--scene", scene, "Developer option: open this scene after start (e.g. BrixaSample)");
    std::string patchUrl, server;
    bool autoStart = false;
    auto* patchOpt =
        cli.add_option("--patch-url", patchUrl,
                       "Patch server base address (http or https); bundles are then fetched from it")
            ->check([](const std::string& v) {
                return IsHttpUrl(v) ? std::string() : std::string("not an http or https address");
            });
    auto* serverOpt =
        cli.add_option("--server", server, "Main server as HOST:PORT (else the configuration's address)")
            ->check([](const std::string& v) {
                return ParseEndpoint(v) ? std::string() : std::string("not HOST:PORT");
            });
    cli.add_flag("--auto-start", autoStart,
                 "Answer the title's questions with yes and press start (a run without a player)");
    int stage = 0;
    auto* stageOpt =
        cli.add_option(
               "--stage", stage,
               "Play dungeon stage N at once, automatically, print its result line and quit (offline)")
            ->check(CLI::Range(1, 99))
            ->needs(offlineOpt);
    // Excluding by name looks the option up at once and throws when it is not there, so --scene
    // and --auto-start must be added to the parser before this line.
    stageOpt->excludes("--scene");
    stageOpt->excludes("--auto-start");
    bool autoplay = false;
    quor::AutoplayRun::Options autoplayOpts;
    auto* autoplayOpt =
        cli.add_flag("--autoplay", autoplay,
                     "Play with the play bot from the title on (offline), print a line per run and a summary")
            ->needs(offlineOpt)
            ->excludes(stageOpt)
            ->excludes("--scene")
            ->excludes("--auto-start");
    cli.add_option("--runs", autoplayOpts.runs, "With --autoplay: the number of runs (default 1)")
        ->check(CLI::Range(1, 100000))
        ->needs(autoplayOpt);
    cli.add_option("--speed", autoplayOpts.speed, "With --autoplay: the game speed the bot sets (default 1)")
        ->check(FiniteNumber())
        ->check(CLI::Range(0.1, 100.0))
        ->needs(autoplayOpt);
    cli.add_flag("--tower", autoplayOpts.tower,
                 "With --autoplay: the tower game type and the bot's tower routine")
        ->needs(autoplayOpt);
    cli.add_option("--watchdog", autoplayOpts.watchdogSeconds,
                   "With --autoplay: stop (exit 1) after this many seconds without progress (default 120)")
        ->check(FiniteNumber())
        ->check(CLI::Range(1.0, 1e6))
        ->needs(autoplayOpt);
    std::string playerClass;
    // The check calls ParseClass with null outputs, just to validate and get the reason; the class
    // itself is read from the same text again when the stage run is built.
    cli.add_option("--class", playerClass,
                   "Developer option: the class that plays --stage, with its skill set (e.g. Sorcerer:B); "
                   "the Warrior when absent")
        ->check([](const std::string& v) {
            std::string why;
            return quor::StageRun::ParseClass(v, nullptr, nullptr, &why) ? std::string() : why;
        })
        ->needs(stageOpt);
    std::int64_t digestEvery = 0;
    // 0 means no digest, which is why an explicit 0 is refused rather than taken as "off".
    cli.add_option("--digest-every", digestEvery,
                   "Developer option: print the battle digest every N frames (to find where two runs part)")
        ->check(PositiveWholeNumber());
    std::string input;
    // --auto-start is not excluded, so the title can be answered automatically while the steps
    // play.
    cli.add_option(
           "--input", input,
           "Play the input steps of FILE from the start of the run, then quit ('-': read them from the "
           "standard input as they come, paced to real time)")
        ->excludes(autoplayOpt)
        ->excludes(stageOpt)
        ->excludes("--scene");
    bool screens = false;
    cli.add_flag("--screens", screens, "Print a line each time a screen opens or closes");
    // The macro returns from main on a parse error and also after --help, so nothing below runs
    // then.
    CLI11_PARSE(cli, argc, argv);

    // A bad step is refused before the run starts.
    auto steps = quor::InputRun::Read(input);
    // Read gives an empty list for no --input and for "-", so only a file can fail here.
    if (!steps) {
        std::fprintf(stderr, "quor: %s\n", steps.error().c_str());
        return 2;
    }
    // Must stay ahead of settleDownloads, which is derived from realtime: with "-" the loop is
    // paced and downloads are not settled between frames.
    if (input == quor::InputRun::kStandardInput) opts.realtime = true;

    // Headless, every run of a seed takes the same course: downloads finish between frames.
    opts.settleDownloads = !opts.realtime;
    if (*patchOpt) {
        while (patchUrl.size() > 1 && patchUrl.back() == '/') patchUrl.pop_back();
        opts.patchUrl = patchUrl;
    }
    // The option's check ran the same parser on this text, so a bad endpoint has already ended the
    // program.
    if (*serverOpt) opts.server = ParseEndpoint(server);

    if (!configFile.empty()) opts.configFile = configFile;
    if (!dataDir.empty()) opts.dataDir = dataDir;
    if (*secOpt) opts.seconds = seconds;
    if (*frameOpt) opts.frames = frames;
    if (*seedOpt) opts.seed = static_cast<uint32_t>(seed);
    if (*levelOpt) opts.logLevel = static_cast<quor::eLogLevel>(logLevel);

    std::printf("%s\n", core::BuildLabel());
    std::fflush(stdout);

    // Offline without a patch server: the executable serves its own bundles to its title.
    std::optional<quor::BuiltInSite> site;
    // The site is declared before the client and so is destroyed after it, which keeps it there
    // for as long as the client may fetch from it. A --stage run does without it.
    if (opts.offline && !opts.patchUrl && !*stageOpt) {
        site.emplace(quor::AssetBundleMgr::DefaultLocalBundleDir());
        std::string siteError;
        if (site->Start(&siteError)) {
            // From here on the run looks as if --patch-url had been given. The client takes opts
            // by value, so the address must be in place before MakeClient.
            opts.patchUrl = site->BaseUrl();
        } else {
            std::fprintf(stderr, "quor: %s; the title reads the configuration's patch server\n",
                         siteError.c_str());
            // A site that did not start is no reason to stop: patchUrl stays unset and the run
            // goes on.
            site.reset();
        }
    }

    // What the engine reports (an exception caught at a component callback) is always shown on
    // the standard error; the debug log gets it too when the app manager's log hook is on.
    const int engineLog = engine::EngineLog::AddListener(
        [](const std::string&, const std::string& stackTrace, engine::EngineLog::Type type) {
            // Only the stack trace is printed; the listener's first argument is left unnamed and
            // unused.
            std::fprintf(stderr, "[engine:%s] %s\n", engine::EngineLog::TypeName(type), stackTrace.c_str());
        });

    // The client gets its own copy of opts, so changing opts after this line has no effect on it.
    auto app = quor::CompositionRoot::MakeClient(opts);
    std::optional<quor::ScreenLog> screenLog;
    if (screens) screenLog.emplace(stdout);
    // The hook is set only when there is something to print. It captures app and screenLog by
    // reference, which holds because the frames are run from within main, where both live.
    if (digestEvery > 0 || screenLog)
        app->afterFrame = [&app, &screenLog, digestEvery](std::int64_t frames) {
            if (screenLog) screenLog->Look();
            // The first test also guards the remainder against a division by zero when only
            // --screens is on. With --digest-every 30 the digest comes at frames 30, 60, 90 and so
            // on.
            if (digestEvery <= 0 || frames % digestEvery != 0) return;
            std::printf("quor: frame %lld battle %s\n", static_cast<long long>(frames),
                        quor::BattleDigest(app->world()).c_str());
        };
    // Every stored debug-log line goes to the standard output as it is pushed.
    app->PrintLogTo(stdout);
    std::string error;
    int status = 0;
    // A failed start does not return early: it sets the status and falls through to the summary,
    // Quit and the listener's removal.
    if (!app->Start(&error)) {
        std::fprintf(stderr, "quor: %s\n", error.c_str());
        status = 2;
    } else {
        if (autoStart) quor::TitleAutoStart::Install(app->world());
        if (autoplay) {
            // Real time is measured with the steady clock, because without --realtime the
            // simulated clock runs apart from it.
            const auto wallStart = std::chrono::steady_clock::now();
            quor::AutoplayRun run(*app, autoplayOpts);
            run.Begin();
            status = run.Play(stdout);
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
            std::printf("quor: autoplay wall time %.2f s\n", wall.count());
            std::fflush(stdout);
        } else if (*stageOpt) {
            // The Warrior with type 0 stands when --class is absent. Otherwise ParseClass
            // overwrites both, and its result can be ignored because the option's check accepted
            // the same text.
            quor::eCLASS_TYPE cls = quor::eCLASS_TYPE::CLASS_Warrior;
            std::int32_t classBType = 0;
            if (!playerClass.empty()) quor::StageRun::ParseClass(playerClass, &cls, &classBType, nullptr);
            quor::StageRun run(*app, stage, true, cls, classBType);
            if (!run.Begin(&error)) {
                std::fprintf(stderr, "quor: %s\n", error.c_str());
                status = 2;
            } else {
                run.Play(std::numeric_limits<std::int64_t>::max());
                std::printf("%s\n", run.ResultLine().c_str());
                std::printf("%s\n", run.OverlayLine().c_str());
                std::fflush(stdout);
                // The result and overlay lines are printed either way; only an undecided outcome
                // turns the status to 1.
                if (!run.outcome().decided) status = 1;
            }
        } else if (!input.empty()) {
            // The steps are moved out and not used again. For "-" the list is empty and the run
            // reads its steps as it plays.
            quor::InputRun run(*app, input, std::move(*steps), stdout);
            status = run.Play();
        } else if (scene.empty()) {
            app->Run();
        } else if (!app->world().scenes().IsRegistered(scene)) {
            // Asked once the start-up has registered every scene.
            std::fprintf(stderr, "quor: no scene named %s\n", scene.c_str());
            status = 2;
        } else {
            // The scene follows the title's load in the same frame. Its immediate-mode pages draw
            // one pass a frame.
            app->world().scenes().LoadSceneAsync(scene);
            auto& gui = engine::ui::ImmediateGui::Of(app->world());
            gui.BeginPass();
            // Each frame runs between a BeginPass and its EndPass. When StepFrame returns false
            // the loop leaves with a pass still open, and the EndPass after the loop closes it.
            while (app->StepFrame()) {
                gui.EndPass();
                gui.BeginPass();
            }
            gui.EndPass();
        }
    }
    // Whatever the log level, the run ends with one line that says how it went.
    const std::string summary = app->SummaryLine() + ", battle " + quor::BattleDigest(app->world());
    // The summary was built above, while the world was still as the run left it; it is printed
    // after Quit so that it follows whatever quitting logs.
    app->Quit();
    std::printf("%s\n", summary.c_str());
    std::fflush(stdout);
    // Removed only after Quit, so that errors reported while quitting still reach the standard
    // error.
    engine::EngineLog::RemoveListener(engineLog);
    return status;
}
