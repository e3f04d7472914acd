/*
 * Sets up and drives runs of the title scene for tests. The constructor gives the test its own
 * directory, starts the loopback server on its "www" folder, and points both the process-wide
 * settings and `config` at local endpoints; the destructor undoes this. Between them, Start and
 * Stop create and end worlds, while settings and bundle cache live on. Time moves only when Frame
 * or Skip advances the manual clock, and the scene queries go through a UiDriver on the current
 * world, so they need a Start first.
 */
#include "title_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/app_bootstrap.h"
#include "core/app_mgr.h"
#include "core/asset_bundle_mgr.h"
#include "core/game_world.h"
#include "core/log_sink.h"
#include "core/ui/screen_framework.h"
#include "engine/bundle_cache.h"
#include "engine/bundle_writer.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "net/net_manager.h"
#include "support/test_paths.h"
#include "support/ui_driver.h"
#include "title/title.h"
#include "title/title_notice_popup.h"

namespace titletest {

namespace {

// Names of parameterised tests contain a slash, which would split the path: "Case/0" becomes
// "title-Case_0". Needs a running test, since current_test_info() is null outside one.
std::filesystem::path TestDir() {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (auto& c : test)
        if (c == '/') c = '_';
    return testsupport::FreshDir("title-" + test);
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace

// `server` is built from `dir`, so `dir` must stay declared before it in the class.
TitleFixture::TitleFixture() : dir(TestDir()), server(dir / "www") {
    EXPECT_TRUE(server.Start());
    scopedPlatform_ = std::make_unique<engine::ScopedPlatform>(platform);
    settings_ = std::make_unique<engine::Settings>();
    engine::SetCurrentSettings(settings_.get());
    quor::AssetBundleMgr::SetCacheDir(dir / "cache");
    engine::WebRequestSettings rs;
    rs.connectTimeout = std::chrono::milliseconds(3000);
    rs.idleTimeout = std::chrono::milliseconds(5000);
    quor::AssetBundleMgr::SetRequestSettings(rs);
    quor::Title::SetDownloadBounds({});

    config.PushLog = true;
    config.LogLevel = quor::eLogLevel::Level3;
    config.Nation = quor::eNationType::KOREA;
    config.BuildVersion = "t1";
    // Every patch address leads to the loopback server, so a test can switch nation or server type
    // without leaving it.
    config.AlphaPatchServerAddr = config.RealPatchServerAddr = config.GL_AlphaPatchServerAddr =
        config.GL_RealPatchServerAddr = server.BaseUrl();
    config.ConnectServer = quor::eServerType::SocketServer;
    config.SocketAddr = {peer.Host(), peer.Host()};
    config.SocketPort = {peer.Port(), peer.Port()};
    config.resLoadType = quor::eResLoadType::AssetBundle_Server;
    config.listAssetBundleNameAOS = {"system", "ui", "sound"};
    config.LiveVersion = config.GLLiveVersion = 3;

    quor::LogSink::Instance().Clear();
    listener_ =
        quor::LogSink::Instance().AddListener([this](std::string_view t, quor::eLogLevel, quor::eSpecialLog) {
            std::lock_guard lock(logMutex_);
            log_.emplace_back(t);
            // The view need not end in a null character, so its length is passed to the print.
            if (std::getenv("QUOR_TEST_LOG"))
                std::fprintf(stderr, "[log] %.*s\n", static_cast<int>(t.size()), t.data());
        });
    SetStatus(OpenStatus());
}

TitleFixture::~TitleFixture() {
    // The run ends first, while the server, the peer, the settings and the platform it uses still
    // exist.
    Stop();
    server.Stop();
    peer.Stop();
    // The listener captures `this`, so it has to go before the log and its mutex are destroyed.
    quor::LogSink::Instance().RemoveListener(listener_);
    quor::LogSink::Instance().Clear();
    quor::LogSink::Instance().SetSwitches({});
    quor::AssetBundleMgr::SetCacheDir({});
    quor::AssetBundleMgr::SetRequestSettings({});
    quor::Title::SetDownloadBounds({});
    engine::SetCurrentSettings(nullptr);
    scopedPlatform_.reset();
    // With an error code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void TitleFixture::Publish(const std::vector<Package>& packages, int manifestVersion) {
    nlohmann::json manifest = {{"version", manifestVersion}, {"packages", nlohmann::json::array()}};
    for (const auto& p : packages) {
        engine::Bytes image = p.image;
        // A given image is served as it is, which lets a test publish a damaged bundle; otherwise
        // a bundle with a text and a JSON entry is built.
        if (image.empty()) {
            engine::BundleWriter w;
            EXPECT_TRUE(w.Add(p.name + ".txt", engine::AsBytes(p.content)));
            const std::string named = "{\"bundle\": \"" + p.name + "\"}";
            EXPECT_TRUE(w.Add(p.name + ".json", engine::AsBytes(named)));
            auto built = w.Build();
            EXPECT_TRUE(built) << built.error();
            if (built) image = *built;
        }
        const std::string bytes(image.begin(), image.end());
        WriteFile(dir / "www" / "Android" / p.name, bytes);
        published[p.name] = image;
        manifest["packages"].push_back({{"name", p.name}, {"version", p.version}, {"size", bytes.size()}});
    }
    // Replaces the manifest as a whole. Bundles of an earlier call that are not named again stay
    // on disk and in `published`, but are no longer listed.
    server.SetBody("/Android/patch.json", manifest.dump());
}

void TitleFixture::SetStatus(const std::string& json) { server.SetBody("/server_KOR.json", json); }

void TitleFixture::Start() {
    Stop();
    quor::AppMgr::hooks() = {};
    // The loader gets its own copy, so a later change to `config` takes effect at the next Start
    // only.
    const quor::Config c = config;
    quor::AppMgr::SetConfigLoader([c](std::string*) -> std::optional<quor::Config> { return c; });
    world_ = std::make_unique<engine::World>();
    quor::GameWorld::Set(world_.get());
    quor::AppBootstrap::RegisterScenes(world_->scenes());
    quor::ScreenFramework::Install();
    quor::ScreenFramework::RegisterTemplates(world_->templates());
    world_->scenes().LoadSceneAsync("Title");
    Frame();  // the scene is made at the end of this frame ...
    Frame();  // ... and starts in this one
}

void TitleFixture::Stop() {
    // Makes a repeated call harmless; Start and the destructor both call this whether or not a run
    // is going.
    if (!world_) return;
    if (auto* net = quor::NetManager::InstanceIfExists()) {
        net->ForceStopGameServer();
        net->ForceStopMainServer();
    }
    // Quit runs while the world is still the global one; the global pointer is cleared after the
    // world is destroyed.
    world_->Quit();
    world_.reset();
    quor::GameWorld::Set(nullptr);
    quor::AppMgr::hooks() = {};
    quor::AppMgr::SetConfigLoader(nullptr);
}

void TitleFixture::Frame() {
    world_->ManualClock()->AdvanceMicros(33333);
    world_->Step();
    // A real pause that does not move the game clock.
    std::this_thread::sleep_for(std::chrono::microseconds(300));
}

// The limit counts real time, not game time. A frame runs before the first check, so with a
// positive limit `done` normally sees a state after the call; with a zero limit no frame runs and
// `done` is asked once.
bool TitleFixture::Pump(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        Frame();
        if (done()) return true;
    }
    return done();
}

void TitleFixture::RunSeconds(double seconds) {
    // Rounds to the nearest frame: 0.6 s gives 18.5, cut to 18 frames.
    const int frames = static_cast<int>(seconds * 30.0 + 0.5);
    for (int i = 0; i < frames; ++i) Frame();
}

void TitleFixture::Skip(double seconds) {
    // Half-second steps without a pause: 999 s takes 1998 steps, so the network gets hardly any
    // real time here.
    for (int i = 0; i < static_cast<int>(seconds * 2.0 + 0.5); ++i) {
        world_->ManualClock()->AdvanceMicros(500000);
        world_->Step();
    }
}

quor::Title* TitleFixture::title() const { return world_ ? world_->FindComponent<quor::Title>() : nullptr; }

bool TitleFixture::Shown(const std::string& path) const {
    return testsupport::UiDriver(*world_).IsActive(std::string(kTitlePath) + "/" + path);
}

std::string TitleFixture::Text(const std::string& path) const {
    return testsupport::UiDriver(*world_).Text(std::string(kTitlePath) + "/" + path).value_or("<none>");
}

testing::AssertionResult TitleFixture::Press(const std::string& path) {
    return testsupport::UiDriver(*world_).Press(std::string(kTitlePath) + "/" + path);
}

bool TitleFixture::PopupOpen(const std::string& popup) const {
    engine::Object* o = testsupport::UiDriver(*world_).Find(std::string(kTitlePath) + "/" + popup);
    auto* p = o ? o->GetComponent<quor::TitleNoticePopup>() : nullptr;
    // Both are needed: the popup's own open flag, and an object that is active along with its
    // parents.
    return p && p->IsPreActive && o->ActiveInHierarchy();
}

bool TitleFixture::PopupShows(const std::string& popup, const std::string& text) const {
    // Checking for an open popup first keeps text left in a hidden one from matching.
    return PopupOpen(popup) && Text(popup + "/Text") == text;
}

bool TitleFixture::Cached(const std::string& name, int32_t version) const {
    // Opens the cache directory separately from the bundle manager, so it also works between runs.
    engine::BundleCache cache(dir / "cache");
    return cache.Has(name, version);
}

bool TitleFixture::LogHas(const std::string& part) const {
    // Start does not clear the log, so a match may come from an earlier run of the same test.
    std::lock_guard lock(logMutex_);
    for (const auto& l : log_)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace titletest
