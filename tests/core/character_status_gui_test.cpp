/*
 * Checks the on-screen log from push to drawing. CharacterStatusGui filters pushes by the app
 * manager's configuration, LogSink holds the accepted lines, and the overlay pass draws them. The
 * split matters for lifetime: the gui object goes away with its scene, while the lines outlast it
 * and can arrive from other threads. A small countdown component is tested at the end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/app_mgr.h"
#include "core/character_status_gui.h"
#include "core/log_sink.h"
#include "core/qlog.h"
#include "core/timer.h"
#include "engine/platform.h"
#include "engine/scene_manager.h"
#include "support/app_fixture.h"

namespace quor {
namespace {

// Two scenes with one object apiece are enough to make a scene change destroy what belongs to the
// old one.
class CharacterStatusGuiTest : public testsupport::AppFixture {
protected:
    CharacterStatusGuiTest() {
        world().scenes().Register("A", [](engine::World& w) { w.CreateObject("a"); });
        world().scenes().Register("B", [](engine::World& w) { w.CreateObject("b"); });
    }
};

// The early line is dropped, not queued: after the app manager exists the sink holds one line, the
// later one.
TEST_F(CharacterStatusGuiTest, NothingIsStoredBeforeTheAppManagerHasItsConfiguration) {
    CharacterStatusGui::Instance()->pushLog("early", eLogLevel::Level1);
    EXPECT_TRUE(LogSink::Instance().Lines().empty());
    AppMgr::Instance();
    CharacterStatusGui::Instance()->pushLog("later", eLogLevel::Level1);
    ASSERT_EQ(LogSink::Instance().Lines().size(), 1u);
}

TEST_F(CharacterStatusGuiTest, SwitchesAreTheConfigurationsAtTheTimeOfThePush) {
    AppMgr* app = AppMgr::Instance();
    auto* gui = CharacterStatusGui::Instance();
    app->ConfigData()->PushLog = false;
    gui->pushLog("off", eLogLevel::Level1);
    app->ConfigData()->PushLog = true;
    // With the level at Level1 a Level2 line is refused, and with AutoPlay chosen a DamageInfo
    // line is refused. Of the five pushes in this test, one ordinary and one special line remain.
    app->ConfigData()->LogLevel = eLogLevel::Level1;
    gui->pushLog("level2", eLogLevel::Level2);
    gui->pushLog("level1", eLogLevel::Level1);
    app->ConfigData()->SpecialLog = eSpecialLog::AutoPlay;
    gui->pushSpecialLog("damage", eSpecialLog::DamageInfo);
    gui->pushSpecialLog("auto", eSpecialLog::AutoPlay);
    ASSERT_EQ(LogSink::Instance().Lines().size(), 1u);
    EXPECT_EQ(LogSink::Instance().Lines()[0].log, "level1");
    ASSERT_EQ(LogSink::Instance().SpecialLines().size(), 1u);
    EXPECT_EQ(LogSink::Instance().SpecialLines()[0].log, "auto");
}

TEST_F(CharacterStatusGuiTest, DrawsInTheOverlayPassAndFadesByTheFrameStep) {
    engine::Platform platform;
    platform.set_screen_size(1000, 600);
    engine::SetCurrentPlatform(&platform);
    AppMgr::Instance();
    auto* gui = CharacterStatusGui::Instance();
    EXPECT_EQ(gui->nameRectWidth(), 750.0f);
    gui->pushLog("white", eLogLevel::Level3);
    // Frame takes microseconds, so this is half a second. The line has 9.5 s left after it, which
    // means it started with 10.
    Frame(500000);
    world().DebugDraw();
    ASSERT_EQ(gui->LastDrawn().size(), 1u);
    // 750 is three quarters of the 1000 pixel screen width set above.
    EXPECT_EQ(gui->LastDrawn()[0].width, 750.0f);
    EXPECT_EQ(gui->LastDrawn()[0].height, 24.0f);
    EXPECT_FLOAT_EQ(LogSink::Instance().Lines()[0].duration, 9.5f);
    // Drawing with the switch off shows nothing and leaves the line as it is.
    AppMgr::Instance()->ConfigData()->PushLog = false;
    world().DebugDraw();
    EXPECT_TRUE(gui->LastDrawn().empty());
    EXPECT_FLOAT_EQ(LogSink::Instance().Lines()[0].duration, 9.5f);
    // The platform is a local of this test, so the global pointer is cleared before it goes out of
    // scope.
    engine::SetCurrentPlatform(nullptr);
}

TEST_F(CharacterStatusGuiTest, SmoothedFrameTime) {
    AppMgr::Instance();
    CharacterStatusGui::Instance();
    Frame(100000);  // the first frame also begins the component
    const float after1 = CharacterStatusGui::deltaTime;
    // A tenth of the difference is added per frame. From 0 with a 0.1 s frame that gives 0.01, and
    // the second frame gives 0.01 + 0.09 * 0.1 = 0.019.
    EXPECT_NEAR(after1, 0.01f, 1e-6);
    Frame(100000);
    EXPECT_NEAR(CharacterStatusGui::deltaTime, after1 + (0.1f - after1) * 0.1f, 1e-6);
    // The value is static and would otherwise keep its last reading while the component is off.
    CharacterStatusGui::Instance()->object().SetActive(false);
    EXPECT_EQ(CharacterStatusGui::deltaTime, 0.0f);
}

TEST_F(CharacterStatusGuiTest, LivesWithItsSceneWhileTheLinesStay) {
    AppMgr::Instance();
    world().scenes().LoadSceneAsync("A");
    Frame();
    auto* first = CharacterStatusGui::Instance();
    // A raw pointer cannot tell that its object was destroyed, and a new object may even get the
    // same address, so the old one is followed through a Ref.
    engine::Ref<CharacterStatusGui> firstRef = first;
    EXPECT_FALSE(first->kept());
    QLOG(Level2, "before the load");
    world().scenes().LoadSceneAsync("B");
    Frame();
    EXPECT_TRUE(firstRef.IsGone());
    auto* second = CharacterStatusGui::Instance();
    EXPECT_NE(second, nullptr);
    EXPECT_TRUE(second != firstRef.Get());
    ASSERT_EQ(LogSink::Instance().Lines().size(), 1u);
}

// Logging from another thread must not create the gui object, since the world is being stepped on
// the main thread meanwhile. The 600 pushed lines fill the sink up to its cap.
TEST_F(CharacterStatusGuiTest, OtherThreadsPushWithoutMakingObjects) {
    AppMgr::Instance();
    Frame();
    const size_t objects = world().ObjectCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) QLOG(Level1, "socket {} line {}", t, i);
        });
    for (int i = 0; i < 50; ++i) {
        Frame();
        world().DebugDraw();
    }
    // Joined first, so the counts below are read when no thread is still pushing.
    for (auto& th : threads) th.join();
    EXPECT_EQ(world().ObjectCount(), objects);
    EXPECT_FALSE(CharacterStatusGui::Exists());
    EXPECT_EQ(LogSink::Instance().Lines().size(), LogSink::kMaxLines);
    // The scene's log object, once made on the main thread, draws what the threads stored.
    CharacterStatusGui::Instance();
    world().DebugDraw();
    EXPECT_EQ(CharacterStatusGui::Instance()->LastDrawn().size(), LogSink::kMaxLines);
}

TEST_F(CharacterStatusGuiTest, CountdownComponent) {
    auto* t = world().CreateObject("t")->AddComponent<Timer>();
    t->time = 0.1f;
    EXPECT_FALSE(t->IsTimeOver());
    Frame(50000);
    EXPECT_FALSE(t->IsTimeOver());
    // 0.1 s less 0.05 s and 0.06 s is about -0.01 s. The first frame counts too: without it 0.04 s
    // would be left here.
    Frame(60000);
    EXPECT_TRUE(t->IsTimeOver());
    const float after = t->time;
    Frame(50000);
    EXPECT_EQ(t->time, after);  // not lowered once at or below 0
}

}  // namespace
}  // namespace quor
