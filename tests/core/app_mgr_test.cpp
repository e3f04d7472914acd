/*
 * Tests AppMgr, the singleton that loads the configuration, switches scenes, keeps the loop
 * mission state, picks the battle area and the stage music, and passes engine errors to the log.
 * AppMgr copies the configuration when the first Instance call of a world creates it, so tests
 * edit config before that call and ConfigData after it. Hooks stand in for audio, characters and
 * battle areas and record what they were asked. Scene loads advance only as frames run, and tests
 * that need a fresh AppMgr make a second World and must point GameWorld back before it goes away.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/app_mgr.h"
#include "core/character_status_gui.h"
#include "core/log_sink.h"
#include "engine/scene_manager.h"
#include "support/app_fixture.h"

namespace quor {
namespace {

// Registers small scenes that count their builds and create one marker object named "scene:" plus
// the scene name, so a test can tell whether a scene was really built and whether its objects
// still exist.
class AppMgrTest : public testsupport::AppFixture {
protected:
    AppMgrTest() {
        for (const char* name : {"Title", "Lobby", "Inventory", "stage01", "tower01", "tower02", "tower03"}) {
            world().scenes().Register(name, [this, name](engine::World& w) {
                ++built[name];
                w.CreateObject(std::string("scene:") + name);
            });
        }
        // The three audio hooks write to one list, so a test can check that the stop comes before
        // the new music as well as what was played.
        AppMgr::hooks().playBGM = [this](const std::string& n) { music.push_back("bgm:" + n); };
        AppMgr::hooks().playEnv = [this](const std::string& n) { music.push_back("env:" + n); };
        AppMgr::hooks().stopBGM = [this] { music.push_back("stop"); };
    }

    AppMgr* App() { return AppMgr::Instance(); }

    // LoadScene and run frames until it has finished (bounded).
    void LoadAndWait(const std::string& name, SCENETYPE type, float basetime = 0.1f) {
        // A failed ASSERT leaves only this helper, not the calling test, so the callers still
        // check the scene type or other results afterwards.
        ASSERT_TRUE(App()->LoadScene(name, type, basetime));
        // The limit of 300 frames turns a load that never finishes into a failed check instead of
        // an endless loop.
        for (int i = 0; i < 300 && App()->IsLoading(); ++i) Frame();
        ASSERT_FALSE(App()->IsLoading());
    }

    std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        for (const auto& l : LogSink::Instance().Lines()) out.push_back(l.log);
        return out;
    }

    std::map<std::string, int> built;
    std::vector<std::string> music;
};

TEST_F(AppMgrTest, CreationLoadsTheConfigurationAndSetsTheFrameSettings) {
    // Has to come before App(), because creating the AppMgr reads the configuration.
    config.Nation = eNationType::GLOBAL;
    AppMgr* app = App();
    ASSERT_NE(app->ConfigData(), nullptr);
    EXPECT_EQ(app->ConfigData()->Nation, eNationType::GLOBAL);
    EXPECT_TRUE(app->ConfigError().empty());
    EXPECT_EQ(world().clock().TargetFrameRate(), 30);
    EXPECT_EQ(world().app().VSyncCount(), 0);
    EXPECT_TRUE(world().app().RunInBackground());
    EXPECT_EQ(app->SceneType(), SCENETYPE::NONE);
    EXPECT_EQ(app->loopMissionPopupState_, LoopMissionPopup::NONE);
    EXPECT_FALSE(app->FreeMode);
    // The keep list starts with AppMgr's own object, which is what carries it through scene loads.
    ASSERT_EQ(app->listSaveObj().size(), 1u);
    EXPECT_EQ(app->listSaveObj()[0].Get(), &app->object());
}

TEST_F(AppMgrTest, ABadConfigurationStartsOnTheDefaultsAndSaysWhy) {
    AppMgr::SetConfigLoader([](std::string* err) -> std::optional<Config> {
        // The text breaks off after the key, so parsing gives no configuration and writes the
        // reason to err. AppMgr then starts on default values and keeps the reason in ConfigError.
        std::optional<Config> c = Config::FromJson("{\"Nation\": ", err);
        return c;
    });
    AppMgr* app = App();
    ASSERT_NE(app->ConfigData(), nullptr);
    EXPECT_NE(app->ConfigError().find("not valid JSON"), std::string::npos);
    EXPECT_FALSE(app->ConfigData()->PushLog);
    EXPECT_EQ(app->ConfigData()->GameType, eGameType::DivazudeDevud);
}

TEST_F(AppMgrTest, BuiltInConfigurationIsTheShippedOne) {
    // Without a loader of the test's own, AppMgr falls back to the built-in configuration.
    AppMgr::SetConfigLoader(nullptr);
    AppMgr* app = App();
    EXPECT_TRUE(app->ConfigError().empty()) << app->ConfigError();
    EXPECT_EQ(app->ConfigData()->ConnectServer, eServerType::None);
    EXPECT_EQ(app->GetBasicAssetBundleCount(),
              static_cast<int>(app->ConfigData()->listAssetBundleNameAOS.size()));
}

TEST_F(AppMgrTest, PatchServerAddressByNationAndServerChoice) {
    struct Case {
        eNationType nation;
        bool real;
        const char* expected;
    };
    const Case cases[] = {{eNationType::KOREA, true, "kr-real"},
                          {eNationType::KOREA, false, "kr-alpha"},
                          {eNationType::GLOBAL, true, "gl-real"},
                          {eNationType::GLOBAL, false, "gl-alpha"}};
    for (const auto& c : cases) {
        // The nation and server choice are read from the configuration at creation, so a case
        // needs its own world and with it a new AppMgr.
        engine::World w;
        GameWorld::Set(&w);
        config.Nation = c.nation;
        config.ConnectRealServer = c.real;
        config.RealPatchServerAddr = "kr-real";
        config.AlphaPatchServerAddr = "kr-alpha";
        config.GL_RealPatchServerAddr = "gl-real";
        config.GL_AlphaPatchServerAddr = "gl-alpha";
        AppMgr* app = AppMgr::Instance();
        // One frame runs before the address is read.
        w.ManualClock()->AdvanceMicros(33333);
        w.Step();
        EXPECT_EQ(app->PatchServerAddr(), c.expected);
        config.resLoadType = eResLoadType::AssetBundle_Server;
        EXPECT_EQ(app->GetDataPath("ui", false), "");  // the loaded copy keeps its own value
        app->ConfigData()->resLoadType = eResLoadType::AssetBundle_Server;
        EXPECT_EQ(app->GetDataPath("ui", false), std::string(c.expected) + "/Android/ui");
        // In Folder mode there is no bundle path, even when the second argument is true.
        app->ConfigData()->resLoadType = eResLoadType::Folder;
        EXPECT_EQ(app->GetDataPath("ui", true), "");
        app->ConfigData()->resLoadType = eResLoadType::AssetBundle_Local;
        // In local mode the second argument decides: true gives the server path, false a path
        // inside the installed package.
        EXPECT_EQ(app->GetDataPath("ui", true), std::string(c.expected) + "/Android/ui");
        EXPECT_EQ(app->GetDataPath("ui", false).rfind("jar:file://", 0), 0u);
        // Without this reset the next AppMgr would start with the server load type set above, and
        // its first GetDataPath check would no longer give an empty string.
        config = {};
        // The local world ends with this iteration, so the global pointer must go back to the
        // fixture's world first.
        GameWorld::Set(&world());
    }
}

TEST_F(AppMgrTest, BundleNamesByIndex) {
    config.listAssetBundleNameAOS = {"system", "ui"};
    config.listAssetBundleNameNotice = {"notice"};
    AppMgr* app = App();
    EXPECT_EQ(app->GetBasicAssetBundleCount(), 2);
    EXPECT_EQ(app->GetNoticeAssetBundleCount(), 1);
    EXPECT_EQ(app->GetBasicAssetBundleName(1), "ui");
    // With two names the valid indexes are 0 and 1; an index past the end or below zero gives an
    // empty name instead of a failure.
    EXPECT_EQ(app->GetBasicAssetBundleName(2), "");
    EXPECT_EQ(app->GetBasicAssetBundleName(-1), "");
}

TEST_F(AppMgrTest, LoadIsHeldAtNinetyPercentUntilTheMinimumTime) {
    App()->SetSceneType(SCENETYPE::TITLE);
    ASSERT_TRUE(App()->LoadScene("Lobby", SCENETYPE::LOBBY, 1.0f));
    EXPECT_EQ(App()->LoadingSceneType(), SCENETYPE::LOBBY);
    ASSERT_TRUE(App()->Async());
    // A separate reference is kept because Async() is empty once the load has finished, while the
    // test still asks this operation whether it is done.
    engine::AsyncOperationPtr op = App()->Async();
    EXPECT_EQ(music, (std::vector<std::string>{"stop"}));

    // A second switch while this one runs is ignored: no second routine, no second EndLoad.
    EXPECT_FALSE(App()->LoadScene("Inventory", SCENETYPE::INVENTORY, 0.0f));

    // The two values of 0.9 are unrelated: 0.9 s is just short of the 1.0 s minimum, and 0.9 is
    // the progress at which the load is held. Until the minimum has passed, the scene is not built
    // and the scene type stays TITLE.
    RunSeconds(0.9);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(App()->SceneType(), SCENETYPE::TITLE);
    EXPECT_EQ(world().Find("scene:Lobby"), nullptr);

    // The total is now 1.1 s, past the minimum, so the held scene may be built and the types move
    // on.
    RunSeconds(0.2);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(App()->IsLoading());
    EXPECT_EQ(App()->SceneType(), SCENETYPE::LOBBY);
    EXPECT_EQ(App()->BeForeSceneType(), SCENETYPE::TITLE);
    EXPECT_EQ(App()->LoadingSceneType(), SCENETYPE::LOBBY);
    EXPECT_FALSE(App()->Async());
    EXPECT_NE(world().Find("scene:Lobby"), nullptr);
    EXPECT_EQ(built["Lobby"], 1);
    EXPECT_EQ(built["Inventory"], 0);

    // After it finished, the next switch is taken.
    RunSeconds(1.0);
    // A further second changes nothing, which shows that the refused Inventory switch was dropped
    // and not queued.
    EXPECT_EQ(App()->SceneType(), SCENETYPE::LOBBY);
    LoadAndWait("Inventory", SCENETYPE::INVENTORY);
    EXPECT_EQ(App()->SceneType(), SCENETYPE::INVENTORY);
    EXPECT_EQ(App()->BeForeSceneType(), SCENETYPE::LOBBY);
}

TEST_F(AppMgrTest, KeepListSurvivesSceneLoadsAndTheSceneDoesNot) {
    App();
    LoadAndWait("Title", SCENETYPE::TITLE);
    // A Ref and not a plain pointer, because the next load destroys the object and the test then
    // asks whether it is gone.
    engine::Ref<engine::Object> titleObj = world().Find("scene:Title");
    ASSERT_TRUE(titleObj);
    LoadAndWait("Lobby", SCENETYPE::LOBBY);
    EXPECT_TRUE(titleObj.IsGone());
    EXPECT_EQ(AppMgr::Instance(), App());
    ASSERT_TRUE(App()->listSaveObj()[0]);
}

TEST_F(AppMgrTest, AnUnknownSceneChangesNothing) {
    App()->SetSceneType(SCENETYPE::LOBBY);
    // The call itself returns true; that the scene does not exist only shows when the load runs in
    // the next frame.
    ASSERT_TRUE(App()->LoadScene("NoSuchScene", SCENETYPE::GAME, 0.1f));
    Frame();
    EXPECT_FALSE(App()->IsLoading());
    EXPECT_EQ(App()->SceneType(), SCENETYPE::LOBBY);
    // Back to the current scene's type, so GAME from the failed request does not linger.
    EXPECT_EQ(App()->LoadingSceneType(), SCENETYPE::LOBBY);
    auto lines = LogTexts();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("NoSuchScene"), std::string::npos);
    // The failed load must also have released the loading state, or this one would be refused.
    LoadAndWait("Title", SCENETYPE::TITLE);
    EXPECT_EQ(App()->SceneType(), SCENETYPE::TITLE);
}

TEST_F(AppMgrTest, ALoadThatCannotStartDoesNotBlockTheNextOne) {
    // On an inactive object the load cannot start. LoadScene must then return false without
    // leaving IsLoading set, since that would make it refuse later loads.
    App()->object().SetActive(false);
    EXPECT_FALSE(App()->LoadScene("Title", SCENETYPE::TITLE, 0.1f));
    EXPECT_FALSE(App()->IsLoading());
    App()->object().SetActive(true);
    LoadAndWait("Title", SCENETYPE::TITLE);
    EXPECT_EQ(App()->SceneType(), SCENETYPE::TITLE);
}

TEST_F(AppMgrTest, LoopMissionStateAtTheEndOfARun) {
    struct Case {
        std::optional<int32_t> win;
        std::optional<int32_t> loopNum, loopIndex;
        LoopMissionPopup before, expected;
    };
    // A win value of 0 is success, 1 is failure, and a missing or other value counts as leaving
    // the run. Success with LoopNum 3 and LoopIndex 1 has runs left and gives MISSION_SUCCESS_OUT;
    // with index 3, or with no loop at all, it gives MISSION_SUCCESS. NOT_ENOUGH_KEY, when already
    // set, is kept whatever the result.
    const Case cases[] = {
        {0, std::nullopt, std::nullopt, LoopMissionPopup::NONE, LoopMissionPopup::MISSION_SUCCESS},
        {0, 3, 3, LoopMissionPopup::NONE, LoopMissionPopup::MISSION_SUCCESS},
        {0, 3, 1, LoopMissionPopup::NONE, LoopMissionPopup::MISSION_SUCCESS_OUT},
        {1, 3, 1, LoopMissionPopup::NONE, LoopMissionPopup::MISSION_FAILED},
        {std::nullopt, 3, 1, LoopMissionPopup::NONE, LoopMissionPopup::PAUSE_EXIT},
        {2, std::nullopt, std::nullopt, LoopMissionPopup::NONE, LoopMissionPopup::PAUSE_EXIT},
        {1, 3, 1, LoopMissionPopup::NOT_ENOUGH_KEY, LoopMissionPopup::NOT_ENOUGH_KEY},
    };
    for (const auto& c : cases) {
        // Values of the previous case would otherwise stand in for the ones this case leaves out
        // on purpose.
        params.clear();
        if (c.win) params["Dungeon_Win"] = *c.win;
        if (c.loopNum) params["LoopNum"] = *c.loopNum;
        if (c.loopIndex) params["LoopIndex"] = *c.loopIndex;
        // The run result is judged only on the way from the game to the lobby; the loop below
        // shows that other starting scenes give NONE.
        App()->SetSceneType(SCENETYPE::GAME);
        App()->loopMissionPopupState_ = c.before;
        LoadAndWait("Lobby", SCENETYPE::LOBBY);
        EXPECT_EQ(App()->loopMissionPopupState_, c.expected) << (c.win ? *c.win : -1);
        EXPECT_EQ(params["Dungeon_Win"], 2);  // every load resets the run result
    }
    // Loading the lobby from the title or the inventory sets NONE.
    for (SCENETYPE from : {SCENETYPE::TITLE, SCENETYPE::INVENTORY}) {
        App()->SetSceneType(from);
        App()->loopMissionPopupState_ = LoopMissionPopup::MISSION_FAILED;
        LoadAndWait("Lobby", SCENETYPE::LOBBY);
        EXPECT_EQ(App()->loopMissionPopupState_, LoopMissionPopup::NONE);
    }
}

TEST_F(AppMgrTest, RemainingLoopRuns) {
    EXPECT_EQ(App()->GET_REMAIN_LOOP_NUM(), 0);
    params["LoopNum"] = 5;
    EXPECT_EQ(App()->GET_REMAIN_LOOP_NUM(), 5);
    params["LoopIndex"] = 2;
    // The result is LoopNum minus LoopIndex with a missing value taken as 0: 5 - 2 = 3, and after
    // the erase below 0 - 2 = -2, so it may be negative.
    EXPECT_EQ(App()->GET_REMAIN_LOOP_NUM(), 3);
    params.erase("LoopNum");
    EXPECT_EQ(App()->GET_REMAIN_LOOP_NUM(), -2);
    // This difference does not fit in 32 bits. A wrapping subtraction would give 1; the expected
    // result is held at the lowest value instead.
    params["LoopNum"] = INT32_MIN;
    params["LoopIndex"] = INT32_MAX;
    EXPECT_EQ(App()->GET_REMAIN_LOOP_NUM(), INT32_MIN);
}

TEST_F(AppMgrTest, GameLoadAdvancesTheLoopAndSelectsTheBattleAreaOfTheStageLevel) {
    config.GameType = eGameType::ZyrQira2;
    engine::Component* chosen = nullptr;
    std::vector<int32_t> levels;
    // Stands in for the search by level and knows only level 5. It attaches the area to the
    // scene's marker object, so the selection succeeds only if AppMgr asks after the scene has
    // been built.
    AppMgr::hooks().selectBattleArea = [&](int32_t level, eGameType type) -> engine::Component* {
        levels.push_back(level);
        EXPECT_EQ(type, eGameType::ZyrQira2);
        if (level != 5) return nullptr;
        engine::Object* o = world().Find("scene:stage01");
        chosen = o ? o->AddComponent<engine::Component>() : nullptr;
        return chosen;
    };
    int selectedCalls = 0;
    AppMgr::hooks().battleAreaSelected = [&] { ++selectedCalls; };
    AppMgr::hooks().findBattleArea = [&] { return chosen; };
    int poolCleared = 0;
    AppMgr::hooks().clearPool = [&] { ++poolCleared; };

    // Loading a GAME scene moves LoopIndex from 1 to 2, and the level asked for is one above the
    // selected value: 4 becomes 5 here, and 6 becomes 7 in the second load.
    params["LoopNum"] = 3;
    params["LoopIndex"] = 1;
    params["Select_StageLevel"] = 4;
    LoadAndWait("stage01", SCENETYPE::GAME);
    EXPECT_EQ(params["LoopIndex"], 2);
    EXPECT_EQ(levels, (std::vector<int32_t>{5}));
    EXPECT_TRUE(App()->IS_BATTLE_MANAGER_SELECTED());
    EXPECT_EQ(selectedCalls, 1);
    EXPECT_EQ(poolCleared, 1);
    EXPECT_EQ(App()->CURRENT_BATTLE_MANAGER(), chosen);

    // No manager of the level: the battle runs without one, and the log says so.
    params["Select_StageLevel"] = 6;
    LoadAndWait("stage01", SCENETYPE::GAME);
    EXPECT_FALSE(App()->IS_BATTLE_MANAGER_SELECTED());
    // The area of the first load must not be carried over when the second search finds nothing.
    EXPECT_EQ(App()->GetBattleAreaManager(), nullptr);
    auto lines = LogTexts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), " not find battlemanager stage level:7");
    EXPECT_EQ(LogSink::Instance().Lines().back().m_color, (LogString::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(AppMgrTest, StageLevelFromThePlayerGeneratorWhenNoneIsSelected) {
    struct Case {
        std::optional<int32_t> generator;
        int32_t expected;
    };
    // The generator's level is used as it is when it is at least 1, 0 and -2 are raised to 1, and
    // with no generator the level is 0.
    const Case cases[] = {{3, 3}, {0, 1}, {-2, 1}, {std::nullopt, 0}};
    for (const auto& c : cases) {
        // No case expects -99, so the check also fails if the hook is never called.
        int32_t seen = -99;
        AppMgr::hooks().generatorStageLevel = [&] { return c.generator; };
        AppMgr::hooks().selectBattleArea = [&](int32_t level, eGameType) -> engine::Component* {
            seen = level;
            return nullptr;
        };
        // Called directly, without a scene load and with no selected stage level, so the generator
        // is the only source of the level.
        App()->SetBattleAreaManager();
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(AppMgrTest, StageMusicByTableRowOrTowerScene) {
    AppMgr::hooks().stageMusic =
        [](const std::string& scene) -> std::optional<std::pair<std::string, std::string>> {
        // A row holds the background music first and the ambient sound second. Other scenes have
        // no row, which sends tower02 to the choice by scene name.
        if (scene == "stage01") return std::make_pair(std::string("BGM_STAGE"), std::string("ENV_WIND"));
        return std::nullopt;
    };
    LoadAndWait("stage01", SCENETYPE::GAME);
    EXPECT_EQ(music, (std::vector<std::string>{"stop", "bgm:BGM_STAGE", "env:ENV_WIND"}));
    music.clear();
    LoadAndWait("tower02", SCENETYPE::GAME);
    EXPECT_EQ(music, (std::vector<std::string>{"stop", "bgm:BGM_FIELD_MARSHOFSHADOWS"}));
    music.clear();
    // Changed on the loaded copy, as AppMgr already exists and no longer looks at config. With
    // this game type tower02 has no track of its own, so the old music is only stopped.
    App()->ConfigData()->GameType = eGameType::ZyrQira2;
    LoadAndWait("tower02", SCENETYPE::GAME);
    EXPECT_EQ(music, (std::vector<std::string>{"stop"}));
}

TEST_F(AppMgrTest, LobbyFromTheInventoryDoesNotPauseCharacters) {
    int pausedAll = 0;
    std::vector<engine::Object*> paused;
    AppMgr::hooks().pauseAllCharacters = [&] { ++pausedAll; };
    AppMgr::hooks().pauseCharacter = [&](engine::Object* o) { paused.push_back(o); };
    engine::Object* player = world().CreateObject("player");
    CharacterStatusGui::Instance()->myCtrlObject = player;

    // The way back from the inventory scene: the lobby sets INVENTORY before it loads the lobby.
    App()->SetSceneType(SCENETYPE::LOBBY);
    LoadAndWait("Inventory", SCENETYPE::INVENTORY);
    // The first player was not on the keep list and went with the load, so a new one is needed to
    // show that it is left alone.
    player = world().CreateObject("player");
    CharacterStatusGui::Instance()->myCtrlObject = player;
    App()->SetSceneType(SCENETYPE::INVENTORY);
    LoadAndWait("Lobby", SCENETYPE::LOBBY);
    EXPECT_EQ(pausedAll, 0);
    EXPECT_TRUE(paused.empty());

    player = world().CreateObject("player2");
    CharacterStatusGui::Instance()->myCtrlObject = player;
    App()->SetSceneType(SCENETYPE::GAME);
    // No frame is run after this call, so the checks below see what LoadScene does at once. The
    // player still exists, as the old scene is removed only later in the load.
    ASSERT_TRUE(App()->LoadScene("Lobby", SCENETYPE::LOBBY, 0.1f));
    // Paused at the start of the load: the control object is stopped, deactivated and forgotten.
    EXPECT_EQ(pausedAll, 1);
    EXPECT_EQ(paused, (std::vector<engine::Object*>{player}));
    EXPECT_FALSE(player->ActiveSelf());
    EXPECT_FALSE(CharacterStatusGui::Instance()->myCtrlObject);
}

TEST_F(AppMgrTest, DelayCallWaitsInGameTime) {
    App();
    int calls = 0;
    AppMgr::DelayCall(0.5f, [&] { ++calls; });
    // An empty function falls due within the first 0.4 s and must pass without being called.
    AppMgr::DelayCall(0.1f, nullptr);
    RunSeconds(0.4);
    EXPECT_EQ(calls, 0);
    // With the time scale at 0 the next second adds nothing to the wait. The game time that counts
    // is 0.4 s before and 0.2 s after, which together pass the 0.5 s delay.
    world().clock().SetTimeScale(0.0f);
    RunSeconds(1.0);
    EXPECT_EQ(calls, 0);
    world().clock().SetTimeScale(1.0f);
    RunSeconds(0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(AppMgrTest, EngineErrorsReachTheLogOnlyWithASocketOrAlphaServer) {
    struct Case {
        eServerType server;
        bool logged;
    };
    const Case cases[] = {{eServerType::None, false},
                          {eServerType::SocketServer, true},
                          {eServerType::AlphaMOPIServer, true},
                          {eServerType::LiveMOPIServer, false}};
    for (const auto& c : cases) {
        engine::World w;
        GameWorld::Set(&w);
        // The log is shared by all worlds, so lines from the previous case would be counted here.
        LogSink::Instance().Clear();
        config.ConnectServer = c.server;
        AppMgr* app = AppMgr::Instance();
        app->LogCallback("boom", "at frame 1", AppMgr::LogType::Exception);
        // A warning is dropped whichever server is set, so even the logging cases expect lines
        // from two calls only.
        app->LogCallback("warn", "ignored", AppMgr::LogType::Warning);
        app->LogCallback("assert", "at frame 2", AppMgr::LogType::Assert);
        auto lines = LogTexts();
        if (c.logged) {
            // A logged call gives two lines, a heading and the stack text; the message itself is
            // not among them. An assert goes under the Error heading.
            EXPECT_EQ(lines,
                      (std::vector<std::string>{"LogCallback Exception -----------------", "at frame 1",
                                                "LogCallback Error -----------------", "at frame 2"}));
        } else {
            EXPECT_TRUE(lines.empty());
        }
        GameWorld::Set(&world());
    }
}

// Throws from its frame callback.
class FaultyComponent : public engine::Component {
public:
    int frames = 0;
    void OnFrame() override {
        // Throws in the first frame only. A count of 2 later shows that the engine caught the
        // exception and kept calling the component.
        if (++frames == 1) throw std::runtime_error("broken frame");
    }
};

TEST_F(AppMgrTest, AnExceptionCaughtByTheEngineReachesTheDebugLogThroughTheHook) {
    for (eServerType server : {eServerType::SocketServer, eServerType::None}) {
        SCOPED_TRACE(static_cast<int>(server));
        engine::World w;
        GameWorld::Set(&w);
        LogSink::Instance().Clear();
        config.ConnectServer = server;
        // Creating the AppMgr is what connects the engine's error hook to the log, so it has to
        // exist before the faulty component runs.
        ASSERT_NE(AppMgr::Instance(), nullptr);
        auto* faulty = w.CreateObject("Boss")->AddComponent<FaultyComponent>();
        for (int i = 0; i < 2; ++i) {
            w.ManualClock()->AdvanceMicros(33333);
            w.Step();
        }
        EXPECT_EQ(faulty->frames, 2) << "the frame went on";
        const auto lines = LogSink::Instance().Lines();
        if (server == eServerType::SocketServer) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].log, "LogCallback Exception -----------------");
            // The logged text names the component, the callback and the object besides the
            // exception's message.
            EXPECT_NE(lines[1].log.find("FaultyComponent.OnFrame on \"Boss\": broken frame"),
                      std::string::npos)
                << lines[1].log;
            EXPECT_FLOAT_EQ(lines[1].m_color.g, 0.0f) << "stored at level 1 (red)";
        } else {
            EXPECT_TRUE(lines.empty()) << "without the hook engine errors stay out of the debug log";
        }
        // The local world is shut down while it is still the current one, so quit callbacks that
        // look up GameWorld find their own world.
        w.Quit();
        GameWorld::Set(&world());
    }
}

// Records the order of quit callbacks and destruction.
std::vector<std::string> g_events;
// Writes its quit and destruction to the shared event list, so the order across several objects
// can be read from one place.
class Probe : public engine::Component {
public:
    explicit Probe(std::string n) : name(std::move(n)) {}
    void OnAppQuit() override { g_events.push_back("quit:" + name); }
    void OnDestroyed() override { g_events.push_back("destroyed:" + name); }
    std::string name;
};

// A singleton that puts itself on the keep list when created. Its overrides note the event first
// and then call the base class, which has its own work to do at both points.
class KeptProbe : public FSceneSingleton<KeptProbe> {
public:
    static constexpr const char* kClassName = "KeptProbe";
    void OnCreate() override { KeepAlive(); }
    void OnAppQuit() override {
        g_events.push_back("quit:kept");
        FSceneSingleton::OnAppQuit();
    }
    void OnDestroyed() override {
        g_events.push_back("destroyed:kept");
        FSceneSingleton::OnDestroyed();
    }
};

TEST_F(AppMgrTest, QuitDestroysEverythingElseBeforeTheKeepList) {
    // The list is global and outlives a test, so it has to start empty.
    g_events.clear();
    KeptProbe::Instance();  // kept, and made before the scene's objects
    App();
    world().CreateObject("a")->AddComponent<Probe>("a");
    world().CreateObject("b")->AddComponent<Probe>("b");
    Frame();
    world().Quit();
    // Every component hears of the quit before anything is destroyed.
    const auto firstDestroyed = std::find_if(
        g_events.begin(), g_events.end(), [](const std::string& e) { return e.rfind("destroyed", 0) == 0; });
    // The first destruction splits the list in two. Only quit events may stand before it, and the
    // counts below require exactly one for each of the three probes.
    for (auto it = g_events.begin(); it != firstDestroyed; ++it) EXPECT_EQ(it->rfind("quit:", 0), 0u) << *it;
    EXPECT_EQ(std::count(g_events.begin(), firstDestroyed, "quit:kept"), 1);
    EXPECT_EQ(std::count(g_events.begin(), firstDestroyed, "quit:a"), 1);
    EXPECT_EQ(std::count(g_events.begin(), firstDestroyed, "quit:b"), 1);
    // The kept object goes after every other object.
    std::vector<std::string> destroyed(firstDestroyed, g_events.end());
    // The kept probe was created first and still goes last, so its place comes from the keep list
    // and not from the order of creation.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"destroyed:a", "destroyed:b", "destroyed:kept"}));
    // AppMgr is on the keep list as well, and by the end of Quit it is gone too, with no object
    // left in the world.
    EXPECT_FALSE(AppMgr::InstanceIfExists());
    EXPECT_EQ(world().ObjectCount(), 0u);
}

}  // namespace
}  // namespace quor
