#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/config_types.h"

#include "engine/real_clock.h"

namespace engine {
class SceneManager;
class Settings;
class World;
}  // namespace engine

namespace quor {

class Config;

// What the executable's options ask for.
struct AppOptions {
    bool offline = false;                          // server connection off, whatever the configuration says
    std::optional<std::string> configFile;         // a configuration file instead of the built-in one
    std::optional<std::filesystem::path> dataDir;  // persisted settings and caches
    std::optional<double> seconds;  // stop after this much real time (simulated unless realtime)
    std::optional<int64_t> frames;  // stop after this many frames
    bool realtime = false;          // pace to the wall clock at the target frame rate
    // Headless (not realtime): each frame first waits for the web requests in flight, so that a
    // download takes the same frames, and the run the same course, every time.
    bool settleDownloads = false;
    std::optional<uint32_t> seed;       // reseeds the process-wide generator
    std::optional<eLogLevel> logLevel;  // overrides the configuration's LogLevel
    // The patch server's base address ("http://host:port"), instead of the configuration's.
    std::optional<std::string> patchUrl;
    // The main server, instead of the configuration's address for the edition.
    struct Endpoint {
        std::string host;
        uint16_t port = 0;
    };
    std::optional<Endpoint> server;
};

// The composition root: one world, its scenes, the app manager and the main loop. The executable
// and the tests wire the game through it.
class AppBootstrap {
public:
    // Without a clock source the world runs on a hand-driven clock (the headless run); with
    // realtime and no source it runs on the process's steady clock.
    explicit AppBootstrap(AppOptions options, std::unique_ptr<engine::RealClockSource> clock = nullptr);
    ~AppBootstrap();
    AppBootstrap(const AppBootstrap&) = delete;
    AppBootstrap& operator=(const AppBootstrap&) = delete;

    engine::World& world() { return *world_; }
    const AppOptions& options() const { return options_; }

    // Every stored debug-log line is written to `out` as it is pushed (from any thread).
    void PrintLogTo(std::FILE* out);

    // The wiring of the subsystems' seams (the executable's composition root); Start runs it
    // once the managers of subsystems 1 to 3 are wired and before the first scene loads.
    using Wiring = std::function<void(AppBootstrap&)>;
    void SetWiring(Wiring wiring) { wiring_ = std::move(wiring); }

    // Registers the scenes, makes this world the game's, creates the app manager (which loads
    // the configuration) and starts loading "Title". False with a message when the options
    // cannot be honoured (an unreadable or invalid --config file).
    bool Start(std::string* error);

    // One frame. False once the run is over (its length reached or a quit requested).
    bool StepFrame();
    // Frames until the run is over.
    void Run();
    // Application quit: the quit callbacks, the teardown, the world's objects. Runs once.
    void Quit();

    int64_t FramesRun() const { return frames_; }
    bool Done() const;

    // One line that says how the run went: frames, game time, the scene reached, the seed and a
    // digest of the player state, e.g.
    //   quor: run ended: 90 frames, game time 3.000 s, scene "Lobby" (LOBBY), seed 7,
    //   player state 3f2a9c0e1b7d4465
    std::string SummaryLine() const;
    // Called after every frame with the count of frames run (a developer option prints a digest
    // of the battle with it).
    std::function<void(int64_t frames)> afterFrame;
    // A digest (64-bit FNV-1a, as 16 hex digits) of the player state: the account slots, the
    // current character's classes, levels, coins, equipment and inventory.
    static std::string PlayerStateDigest();

    // The scenes this build knows.
    static void RegisterScenes(engine::SceneManager& scenes);

private:
    // The managers of the later subsystems: pool and sound hooks, local bundles, tables, the
    // database folder, and the offline accounts when the server connection is off.
    void WireGame(const Config& config);

    AppOptions options_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::Settings> settings_;
    std::filesystem::path dataDir_;
    int listenerId_ = 0;
    int64_t frames_ = 0;
    bool started_ = false;
    bool quit_ = false;
    struct Pacer;
    std::unique_ptr<Pacer> pacer_;
    Wiring wiring_;
};

}  // namespace quor
