/*
 * Starts the client in-process through AppBootstrap, plays it for a bounded number of frames or
 * simulated seconds, and checks the world, configuration, log and data directory that result. The
 * fixture gives every test reset process state, a log listener that is in place before the client
 * starts, and a fresh directory for its files. A test fills in the options, constructs the app,
 * calls Start, and goes on to Run once that succeeded. The failure cases stop at Start and look at
 * its error text instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/app_bootstrap.h"
#include "core/app_mgr.h"
#include "core/game_world.h"
#include "core/log_sink.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "support/process_state.h"
#include "support/test_paths.h"

namespace quor {
namespace {

class AppBootstrapTest : public ::testing::Test {
protected:
    AppBootstrapTest() {
        testsupport::ResetProcessState();
        // The callback captures this, so the id is kept for the destructor to unregister it. The
        // text is copied because a string_view does not own its characters, and the lock guards
        // heard against messages from another thread.
        listener = LogSink::Instance().AddListener([this](std::string_view t, eLogLevel level, eSpecialLog) {
            std::lock_guard lock(mutex);
            heard.push_back({std::string(t), level});
        });
        dir = testsupport::FreshDir("bootstrap");
    }
    // The listener goes first, so nothing is recorded while the state is reset. The error_code
    // overload keeps a failed removal from throwing out of a destructor.
    ~AppBootstrapTest() override {
        LogSink::Instance().RemoveListener(listener);
        testsupport::ResetProcessState();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The level must match exactly; a message at a more or less severe level does not count.
    bool Heard(const std::string& needle, eLogLevel level) {
        std::lock_guard lock(mutex);
        for (const auto& [t, l] : heard)
            if (l == level && t.find(needle) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
        auto p = dir / name;
        // The temporary stream closes at the end of this statement, so the file is complete when
        // its path is returned. It creates no directories: a name with a subdirectory needs that
        // directory first.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    int listener = 0;
    std::mutex mutex;
    std::vector<std::pair<std::string, eLogLevel>> heard;
    std::filesystem::path dir;
};

TEST_F(AppBootstrapTest, RunsTheGivenFramesAndQuitsCleanly) {
    AppOptions o;
    o.offline = true;
    o.frames = 5;
    o.dataDir = dir / "data";
    AppBootstrap app(o);
    std::string err;
    ASSERT_TRUE(app.Start(&err)) << err;
    EXPECT_EQ(GameWorld::Get(), &app.world());
    AppMgr* mgr = AppMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->ConfigData()->ConnectServer, eServerType::None);
    app.Run();
    EXPECT_EQ(app.FramesRun(), 5);
    EXPECT_EQ(mgr->SceneType(), SCENETYPE::TITLE);  // the title scene is up and says so
    EXPECT_NE(app.world().Find("Title"), nullptr);
    EXPECT_TRUE(Heard("Config loaded", eLogLevel::Level3));
    // Quit is called explicitly so that its effects can be seen while app is still alive:
    // app.world() stays readable but empty, and the global pointer is cleared.
    app.Quit();
    EXPECT_EQ(app.world().ObjectCount(), 0u);
    EXPECT_EQ(GameWorld::Get(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "settings.db"));
}

TEST_F(AppBootstrapTest, SecondsAreSimulatedAtThirtyFramesASecond) {
    AppOptions o;
    // 3.0 s at 30 frames a second is 90 frames. The clock must reach exactly 3,000,000
    // microseconds; adding a rounded 33,333 per frame would give 2,999,970.
    o.seconds = 3.0;
    o.dataDir = dir / "data";
    AppBootstrap app(o);
    ASSERT_TRUE(app.Start(nullptr));
    app.Run();
    EXPECT_EQ(app.FramesRun(), 90);
    EXPECT_EQ(app.world().clock().RealTimeMicros(), 3000000);
}

TEST_F(AppBootstrapTest, ConfigurationFileWithTheOptionsOnTop) {
    // The file and the options disagree on both the server and the log level, so the values read
    // back show which of them wins.
    auto cfg =
        WriteFile("c.json", R"({"ConnectServer": "SocketServer", "PushLog": true, "LogLevel": "Level3"})");
    AppOptions o;
    o.configFile = cfg.string();
    o.offline = true;
    o.logLevel = eLogLevel::Level1;
    o.frames = 1;
    o.dataDir = dir / "data";
    AppBootstrap app(o);
    ASSERT_TRUE(app.Start(nullptr));
    const Config& c = *AppMgr::Instance()->ConfigData();
    EXPECT_EQ(c.ConnectServer, eServerType::None);
    EXPECT_EQ(c.LogLevel, eLogLevel::Level1);
    EXPECT_FALSE(Heard("Config loaded", eLogLevel::Level3));  // above the level asked for
}

TEST_F(AppBootstrapTest, ABadConfigurationFileIsAClearError) {
    struct Case {
        std::string text;
        const char* needle;
    };
    // The first text does not parse at all; the second is valid JSON with an unacceptable value,
    // and its error has to name the key.
    const Case cases[] = {{"not json", "not valid JSON"}, {R"({"GameType": "Chess"})", "GameType"}};
    for (const auto& c : cases) {
        AppOptions o;
        o.configFile = WriteFile("bad.json", c.text).string();
        o.dataDir = dir / "data";
        AppBootstrap app(o);
        std::string err;
        EXPECT_FALSE(app.Start(&err));
        EXPECT_NE(err.find(c.needle), std::string::npos) << err;
        // A failed Start must leave no global world behind, even while app still exists.
        EXPECT_EQ(GameWorld::Get(), nullptr);
    }
    AppOptions missing;
    missing.configFile = (dir / "nope.json").string();
    AppBootstrap app(missing);
    std::string err;
    EXPECT_FALSE(app.Start(&err));
    EXPECT_NE(err.find("cannot read"), std::string::npos);
}

TEST_F(AppBootstrapTest, ACorruptSettingsFileIsMovedAsideAndLogged) {
    std::filesystem::create_directories(dir / "data");
    WriteFile("data/settings.db", std::string(4096, '\x5a'));
    AppOptions o;
    o.frames = 2;
    o.dataDir = dir / "data";
    AppBootstrap app(o);
    std::string err;
    ASSERT_TRUE(app.Start(&err)) << err;
    app.Run();
    EXPECT_TRUE(Heard("moved to", eLogLevel::Level1));
    bool movedAside = false;
    // The search is for part of a name, so the test does not depend on the exact name the moved
    // file gets.
    for (const auto& e : std::filesystem::directory_iterator(dir / "data"))
        if (e.path().filename().string().find("corrupt") != std::string::npos) movedAside = true;
    EXPECT_TRUE(movedAside);
    // The client runs on an empty store, which it can write.
    engine::CurrentSettings().SetString("UDID", "x");
    EXPECT_TRUE(engine::CurrentSettings().Save());
}

}  // namespace
}  // namespace quor
