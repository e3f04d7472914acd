/*
 * Wires a run of the client together and drives its frame loop. Start settles the configuration
 * and data directory, installs the screens, opens the settings, connects the managers and requests
 * the Title scene; StepFrame then advances the world one frame per call until Done reports an end.
 * Quit undoes the process-wide registrations and saves the settings, and the destructor calls it
 * too. The current world, the current settings and the configuration loader are shared by the
 * whole process, so two started instances would compete for them, and the order of steps inside
 * Start matters.
 */
#include "app/app_bootstrap.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>

#include "core/app_mgr.h"
#include "core/asset_bundle_mgr.h"
#include "core/config.h"
#include "core/game_world.h"
#include "core/log_sink.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "core/resource_mgr.h"
#include "core/sound_go_manager.h"
#include "core/ui/screen_framework.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/mobile_item_data.h"
#include "data/sqlite_test.h"
#include "data/zyr_account_data.h"
#include "engine/digest.h"
#include "engine/frame_pacer.h"
#include "engine/platform.h"
#include "engine/private_files.h"
#include "engine/random.h"
#include "engine/real_clock.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "lobby/item_screens.h"
#include "lobby/lobby_screen_templates.h"
#include "net/net_item_upgrade_requests.h"
#include "skills/character_effect_show.h"
#include "title/accounts/account_screen_templates.h"
#include "title/accounts/account_screens.h"
#include "title/title_scene.h"

namespace quor {

namespace {

// Simulated frames per second when the world's clock is driven by hand; StepFrame derives the
// start time of a frame from it.
constexpr int64_t kHeadlessFps = 30;

const char* Name(eNationType n) { return n == eNationType::KOREA ? "KOREA" : "GLOBAL"; }

const char* Name(eServerType s) {
    switch (s) {
        case eServerType::None:
            return "None";
        case eServerType::SocketServer:
            return "SocketServer";
        case eServerType::AlphaMOPIServer:
            return "AlphaMOPIServer";
        case eServerType::LiveMOPIServer:
            return "LiveMOPIServer";
    }
    return "?";
}

const char* Name(eResLoadType r) {
    switch (r) {
        case eResLoadType::Folder:
            return "Folder";
        case eResLoadType::AssetBundle_Local:
            return "AssetBundle_Local";
        case eResLoadType::AssetBundle_Server:
            return "AssetBundle_Server";
    }
    return "?";
}

// An unreadable file and a rejected one both give nullopt, and the message names the path in
// either case. `error` may be null.
std::optional<Config> LoadConfigFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read configuration file " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string err;
    auto config = Config::FromJson(ss.str(), &err);
    if (!config && error) *error = "configuration file " + path + ": " + err;
    return config;
}

// The addresses given as options take the place of the configuration's: the patch server of
// every edition (its bundles are then fetched from it), and the main server of the configured
// server type (the socket server when the configuration has the connection on none). The server
// connection switched off stays off.
void ApplyAddresses(const AppOptions& opts, Config& c) {
    if (opts.patchUrl) {
        c.AlphaPatchServerAddr = c.RealPatchServerAddr = c.GL_AlphaPatchServerAddr =
            c.GL_RealPatchServerAddr = *opts.patchUrl;
        c.resLoadType = eResLoadType::AssetBundle_Server;
    }
    // The offline test is needed here: the loader has already set ConnectServer to None for an
    // offline run, and the next line would turn that None back into SocketServer.
    if (opts.server && !opts.offline) {
        if (c.ConnectServer == eServerType::None) c.ConnectServer = eServerType::SocketServer;
        // The socket lists are the starting choice, so they also serve a server type that neither
        // test below matches.
        auto* hosts = &c.SocketAddr;
        auto* ports = &c.SocketPort;
        if (c.ConnectServer == eServerType::AlphaMOPIServer) hosts = &c.AlphaAddr, ports = &c.AlphaPort;
        if (c.ConnectServer == eServerType::LiveMOPIServer) hosts = &c.LiveAddr, ports = &c.LivePort;
        // The edition's enum value indexes both lists. A configuration may list fewer editions, so
        // the lists grow first: index 1 against a one-entry list resizes it to 2 before the write.
        const auto i = static_cast<size_t>(c.Nation);
        if (hosts->size() <= i) hosts->resize(i + 1);
        if (ports->size() <= i) ports->resize(i + 1);
        (*hosts)[i] = opts.server->host;
        (*ports)[i] = opts.server->port;
    }
}

}  // namespace

// Defined here so that the header needs only a forward declaration. The destructor has to stay in
// this file as well, where unique_ptr can see the complete type.
struct AppBootstrap::Pacer {
    engine::FramePacer pacer;
};

AppBootstrap::AppBootstrap(AppOptions options, std::unique_ptr<engine::RealClockSource> clock)
    : options_(std::move(options)) {
    // A clock passed in wins over the realtime option. With neither, the null goes on to the
    // world, which then gets the hand-driven clock that StepFrame advances.
    if (!clock && options_.realtime) clock = std::make_unique<engine::SteadyRealClock>();
    world_ = std::make_unique<engine::World>(std::move(clock));
    pacer_ = std::make_unique<Pacer>();
}

AppBootstrap::~AppBootstrap() {
    // Quit comes before the listener is removed, so the lines it logs still reach the output.
    Quit();
    if (listenerId_) LogSink::Instance().RemoveListener(listenerId_);
}

void AppBootstrap::PrintLogTo(std::FILE* out) {
    // An id of 0 means no listener. Dropping the earlier one keeps a second call from printing
    // each line twice; the newest `out` takes over.
    if (listenerId_) LogSink::Instance().RemoveListener(listenerId_);
    // The callback keeps the raw FILE pointer, so `out` must stay open until this listener is
    // removed, by the destructor or by another call.
    listenerId_ =
        LogSink::Instance().AddListener([out](std::string_view text, eLogLevel level, eSpecialLog special) {
            // A special mark takes precedence and its number is printed in place of the level. The
            // text is a string_view without a guaranteed terminator, hence the explicit length.
            if (special != eSpecialLog::None)
                std::fprintf(out, "[log:special%d] %.*s\n", static_cast<int>(special),
                             static_cast<int>(text.size()), text.data());
            else
                std::fprintf(out, "[log:%d] %.*s\n", static_cast<int>(level), static_cast<int>(text.size()),
                             text.data());
            // Flushing after each line keeps the log complete up to the last message if the
            // process dies.
            std::fflush(out);
        });
}

void AppBootstrap::RegisterScenes(engine::SceneManager& scenes) {
    TitleScene::Register(scenes);
    LobbyScreenTemplates::RegisterScenes(scenes);
    ItemScreens::RegisterScenes(scenes);
}

// A repeated call after success does nothing and returns true. The two failures, a bad
// configuration file and a data directory that can't be made, return before started_ is set, so
// Quit then skips the teardown.
bool AppBootstrap::Start(std::string* error) {
    if (started_) return true;

    // The configuration: the given file or the built-in resource, with the options on top.
    std::optional<Config> fromFile;
    // The file is read before any process-wide state is touched, so a bad one fails Start cleanly.
    // An error in the built-in configuration is handled differently: it shows up in ConfigError
    // below and the run goes on with defaults.
    if (options_.configFile) {
        std::string err;
        fromFile = LoadConfigFile(*options_.configFile, &err);
        if (!fromFile) {
            if (error) *error = err;
            return false;
        }
    }
    // The loader holds copies of the options and the parsed file, not `this`, so calling it
    // doesn't depend on this object still existing.
    const AppOptions opts = options_;
    AppMgr::SetConfigLoader([opts, fromFile](std::string* err) -> std::optional<Config> {
        std::optional<Config> c = fromFile ? fromFile : AppMgr::LoadBuiltInConfig(err);
        if (!c) return c;
        // Offline is applied before the addresses, which must see the final None.
        if (opts.offline) c->ConnectServer = eServerType::None;
        if (opts.logLevel) c->LogLevel = *opts.logLevel;
        ApplyAddresses(opts, *c);
        return c;
    });

    dataDir_ = options_.dataDir ? *options_.dataDir : engine::DefaultDataDir();
    std::error_code ec;
    engine::CreatePrivateDirectories(dataDir_, ec);
    if (ec) {
        if (error) *error = "cannot create the data directory " + dataDir_.string() + ": " + ec.message();
        return false;
    }
    AppMgr::SetDataPath(dataDir_.string());

    GameWorld::Set(world_.get());
    RegisterScenes(world_->scenes());
    ScreenFramework::Install();
    ScreenFramework::RegisterTemplates(world_->templates());
    ItemScreens::Install();
    LobbyScreenTemplates::Install();
    ItemScreens::RegisterTemplates(world_->templates());
    AccountScreens::InstallDispatchHooks();
    AccountScreenTemplates::Register(world_->templates());
    // From here on Quit performs the full teardown, because the world and the screen hooks are now
    // registered.
    started_ = true;

    // The first call creates the manager, which reads the configuration through the loader. That
    // is why the loader and the data path are set earlier.
    AppMgr* app = AppMgr::Instance();
    if (!app->ConfigError().empty()) {
        // The debug log is off with the defaults, so say it where it is seen.
        std::fprintf(stderr, "quor: %s; running with the default configuration\n",
                     app->ConfigError().c_str());
    }
    const Config& c = *app->ConfigData();
    QLOG(Level3, "Config loaded: {} (nation {}, server {}, resources {}, log level {})",
         options_.configFile ? *options_.configFile : std::string("System/Config"), Name(c.Nation),
         Name(c.ConnectServer), Name(c.resLoadType), static_cast<int>(c.LogLevel));

    // The persisted settings. The store moves a damaged file aside and starts empty, and says so
    // through its log (a Level1 line here); a normal open is noted at Level3.
    settings_ =
        engine::Settings::Open(dataDir_, [](const std::string& line) { PushLog(line, eLogLevel::Level1); });
    const auto& report = settings_->report();
    if (report.status == engine::Settings::OpenStatus::Opened ||
        report.status == engine::Settings::OpenStatus::Created)
        QLOG(Level3, "Settings: {}", report.message);
    // Only a pointer is registered; settings_ remains the owner, so Quit has to withdraw it before
    // the object goes away.
    engine::SetCurrentSettings(settings_.get());

    // Seeding comes before the wiring and the first scene, so that their random draws also follow
    // from the seed. The seed is logged even when none was given, which lets a run's draws be
    // reproduced later.
    if (options_.seed) engine::SeedDefaultRandom(*options_.seed);
    QLOG(Level3, "Random seed: {}", engine::DefaultRandom().seed());

    WireGame(c);
    if (wiring_) wiring_(*this);

    world_->scenes().LoadSceneAsync("Title");
    return true;
}

// Expects the configuration with the options already applied. The table source depends on the
// bundles loaded here, so the bundles come first and the player state is requested last.
void AppBootstrap::WireGame(const Config& config) {
    // Scene switches clear the pool and stop and start the music.
    ObjectPoolMgr::InstallAppHooks();
    SoundGOManager::InstallAppHooks();
    // The item upgrade planner sends through the connection manager.
    NetItemUpgradeRequests::InstallPlanner();
    // Battle characters get their character-effect player.
    CharacterEffectShow::Install();

    // The client's own bundles, then the tables read from the "system" bundle.
    const std::vector<std::string> bundles = ResourceMgr::LoadLocalBundles();
    QLOG(Level3, "Local bundles loaded: {}", bundles.size());
    // The manager is looked up at each request instead of being captured. A missing manager and a
    // missing asset both come back as nullopt.
    GameInfo::SetTableAssetSource([](std::string_view path) -> std::optional<std::string> {
        ResourceMgr* mgr = ResourceMgr::Instance();
        AssetPtr asset = mgr ? mgr->LoadFromAssetBundle("system", std::string(path)) : nullptr;
        if (!asset) return std::nullopt;
        return std::string(asset->text());
    });

    // The optional SQLite source sits beside the bundles (both are made by the build).
    const auto databases = AssetBundleMgr::DefaultLocalBundleDir().parent_path() / "StreamingAssets";
    // The folder is a sibling of the bundle directory: bundles in `x/Bundles` would give
    // `x/StreamingAssets`.
    SqliteTest::SetDatabaseFolder(databases);

    GameInfo* info = GameInfo::Instance();
    // Tests the resolved connection, not the offline option, so a configuration that has the
    // server on none gets the offline set-up too, unless a server address given as an option has
    // switched it to the socket server.
    if (info && config.ConnectServer == eServerType::None) info->SetupOffline();
}

namespace {

const char* Name(SCENETYPE t) {
    switch (t) {
        case SCENETYPE::NONE:
            return "NONE";
        case SCENETYPE::TITLE:
            return "TITLE";
        case SCENETYPE::LOBBY:
            return "LOBBY";
        case SCENETYPE::GAME:
            return "GAME";
        case SCENETYPE::INVENTORY:
            return "INVENTORY";
        case SCENETYPE::TEST:
            return "TEST";
    }
    return "?";
}

using engine::Digest;

}  // namespace

// The values are fed in a fixed order that is part of the result: adding, dropping or moving a
// field changes the digest of an unchanged state. InstanceIfExists keeps the query from creating a
// player state as a side effect.
std::string AppBootstrap::PlayerStateDigest() {
    Digest d;
    const GameInfo* info = GameInfo::InstanceIfExists();
    if (!info) {
        d.Add("no player state");
        return d.Hex();
    }
    d.Add(info->ZyrAccountIndex);
    d.Add(info->EnableAccountCount);
    for (const ZyrAccountData& a : info->ZyrAccountList) {
        d.Add(a.AccountID);
        d.Add(a.MainCharName);
        d.Add(a.MainCharLevel);
        d.Add(a.MainCharCharClass);
    }
    if (const CharData* c = info->CharData.get()) {
        d.Add(c->HanName);
        d.Add(static_cast<int64_t>(c->BaseClass));
        d.Add(static_cast<int64_t>(c->Class));
        d.Add(c->Level);
        d.Add(c->MobileLevel);
        d.Add(c->MobileExp);
        d.Add(c->CoinStage);
        d.Add(c->CoinRaid);
        d.Add(c->MaxClearStage);
        for (const auto& item : c->Inven) {
            // Empty entries add nothing, so two inventories that differ only in their gaps give
            // the same digest.
            if (!item) continue;
            d.Add(item->InvenNum);
            d.Add(item->ItemNum);
            d.Add(item->ItemLevel);
            d.Add(item->ItemCount);
            d.Add(item->Use);
        }
    } else {
        d.Add("no character");
    }
    return d.Hex();
}

std::string AppBootstrap::SummaryLine() const {
    // Without a started run or a living app manager the scene type prints as NONE.
    const AppMgr* app = started_ ? AppMgr::InstanceIfExists() : nullptr;
    const std::string& scene = world_->scenes().ActiveSceneName();
    return fmt::format(
        "quor: run ended: {} frames, game time {:.3f} s, scene \"{}\" ({}), seed {}, player state {}",
        frames_, engine::Clock::ToSeconds(world_->clock().GameTimeMicros()), scene,
        Name(app ? app->SceneType() : SCENETYPE::NONE), engine::DefaultRandom().seed(), PlayerStateDigest());
}

bool AppBootstrap::Done() const {
    if (quit_ || world_->app().QuitRequested() || engine::CurrentPlatform().quit_requested()) return true;
    // The count is compared before a frame runs as well as after it, so a limit of 0 runs no frame
    // at all.
    if (options_.frames && frames_ >= *options_.frames) return true;
    if (options_.seconds && world_->clock().RealTimeMicros() >= engine::Clock::ToMicros(*options_.seconds))
        return true;
    return false;
}

// Done is tested at both ends: a call after the end runs nothing, and the result already says
// whether another frame should follow.
bool AppBootstrap::StepFrame() {
    if (Done()) return false;
    if (engine::ManualRealClock* manual = world_->ManualClock()) {
        // Headless: frame n starts at n / 30 s, exactly.
        const int64_t now = frames_ * 1000000 / kHeadlessFps;
        // The step is the difference of two computed start times, because 1000000 / 30 is not
        // whole. Frames 0, 1 and 2 advance 33333, 33333 and 33334 microseconds, which makes
        // exactly 100000; a constant 33333 would drift.
        const int64_t next = (frames_ + 1) * 1000000 / kHeadlessFps;
        // A stalled request holds the run at most this long; the title's own bounds then end it.
        if (options_.settleDownloads) engine::WebRequest::WaitForAll(std::chrono::seconds(30));
        manual->AdvanceMicros(next - now);
    } else if (options_.realtime) {
        // A clock that is neither hand-driven nor run with realtime gets no wait here, so its
        // frames follow each other as fast as the caller steps.
        pacer_->pacer.Wait(world_->clock().TargetFrameRate());
    }
    world_->Step();
    world_->DebugDraw();
    ++frames_;
    if (afterFrame) afterFrame(frames_);
    return !Done();
}

void AppBootstrap::Run() {
    while (StepFrame()) {}
}

void AppBootstrap::Quit() {
    if (quit_) return;
    // Set before the teardown, so a quit callback that calls Quit again returns at once.
    quit_ = true;
    if (!started_) return;
    QLOG(Level3, "Quit after {} frames", frames_);
    world_->Quit();
    // Withdrawn only if this world is still the current one; another instance may have put its own
    // in place. The settings below follow the same rule.
    if (GameWorld::Get() == world_.get()) GameWorld::Set(nullptr);
    if (settings_) {
        // Saved after the world has quit, so that values written by the quit callbacks are kept.
        settings_->Save();
        if (&engine::CurrentSettings() == settings_.get()) engine::SetCurrentSettings(nullptr);
    }
}

}  // namespace quor
