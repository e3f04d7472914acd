/*
 * Holds the client's configuration, its scene state and the table of hooks through which it
 * reaches music, pools, parameters and battle areas. OnCreate obtains the configuration, OnBegin
 * picks the patch server from it, and OnFrame keeps the log switches in step. A scene change
 * starts in LoadScene, runs in the Load routine and is released by the timed EndLoad; the three
 * share loading_ and Async_. On quit, a teardown object takes over the keep list and queues the
 * loaded objects for destruction.
 */
#include "core/app_mgr.h"

#include <algorithm>
#include <limits>

#include "core/character_status_gui.h"
#include "core/log_sink.h"
#include "core/qlog.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/world.h"

namespace quor {

namespace {

AppMgr::ConfigLoader& Loader() {
    static AppMgr::ConfigLoader loader;
    return loader;
}

std::string& DataPath() {
    static std::string path;
    return path;
}

constexpr const char* kDungeonWin = "Dungeon_Win";
constexpr const char* kLoopNum = "LoopNum";
constexpr const char* kLoopIndex = "LoopIndex";
constexpr const char* kSelectStageLevel = "Select_StageLevel";

// An empty result means either that no hook is set or that the hook has no value for the key;
// callers treat both alike.
std::optional<int32_t> Param(const char* key) {
    auto& h = AppMgr::hooks();
    return h.getParam ? h.getParam(key) : std::nullopt;
}

void SetParam(const char* key, int32_t value) {
    auto& h = AppMgr::hooks();
    if (h.setParam) h.setParam(key, value);
}

void Call(const std::function<void()>& fn) {
    if (fn) fn();
}

}  // namespace

void AddToKeepList(engine::Object* object) {
    if (AppMgr* app = AppMgr::Instance()) app->AddSaveObj(object);
}

// One table serves the whole process and can be filled before a manager exists. Hooks that are not
// set are skipped or count as giving no result.
AppMgr::Hooks& AppMgr::hooks() {
    static Hooks h;
    return h;
}

void AppMgr::SetConfigLoader(ConfigLoader loader) { Loader() = std::move(loader); }

// Both failures, a missing text and text that does not parse, reach *error with the resource's
// name in front.
std::optional<Config> AppMgr::LoadBuiltInConfig(std::string* error) {
    std::string err;
    const std::optional<std::string> text = engine::Resources().LoadText("System/Config", &err);
    if (!text) {
        if (error) *error = "built-in resource \"System/Config\": " + err;
        return std::nullopt;
    }
    auto config = Config::FromJson(*text, &err);
    if (!config && error) *error = "built-in resource \"System/Config\": " + err;
    return config;
}

void AppMgr::SetDataPath(std::string path) { DataPath() = std::move(path); }

// ---------------------------------------------------------------- configuration

eResLoadType AppMgr::GetResLoadType() const { return config_->resLoadType; }

int32_t AppMgr::GetBasicAssetBundleCount() const {
    return static_cast<int32_t>(config_->LISTASSETBUNDLENAME().size());
}

int32_t AppMgr::GetNoticeAssetBundleCount() const {
    return static_cast<int32_t>(config_->listAssetBundleNameNotice.size());
}

std::string AppMgr::GetBasicAssetBundleName(int32_t index) const {
    const auto& list = config_->LISTASSETBUNDLENAME();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return {};
    return list[static_cast<size_t>(index)];
}

std::string AppMgr::GetDataPath(const std::string& name, bool directNet) const {
    switch (config_->resLoadType) {
        case eResLoadType::Folder:
            return {};
        case eResLoadType::AssetBundle_Server:
            return PatchServerAddr_ + "/Android/" + name;
        default:
            if (directNet) return PatchServerAddr_ + "/Android/" + name;
            return "jar:file://" + DataPath() + "!/assets/AssetBundles/" + name;
    }
}

void AppMgr::SyncLogSwitches() const {
    LogSink::Switches s;
    // Before a configuration exists the default switches apply.
    if (config_) s = {true, config_->PushLog, config_->LogLevel, config_->SpecialLog};
    LogSink::Instance().SetSwitches(s);
}

// ---------------------------------------------------------------- engine callbacks

AppMgr::AppMgr() = default;

// Made on first request. While no factory hook is set the result is null and the next call tries
// again.
quor::ItemAnalysis* AppMgr::ItemAnalysis() const {
    if (!itemAnalysis_ && hooks().makeItemAnalysis) itemAnalysis_ = hooks().makeItemAnalysis();
    return itemAnalysis_.get();
}

AppMgr::~AppMgr() {
    if (logListenerId_) engine::EngineLog::RemoveListener(logListenerId_);
}

void AppMgr::OnCreate() {
    // A configuration that is already there is kept, and its own OnCreate is not run again.
    if (!config_) {
        std::string err;
        std::optional<Config> loaded = Loader() ? Loader()(&err) : LoadBuiltInConfig(&err);
        if (loaded) {
            config_ = std::make_shared<Config>(std::move(*loaded));
        } else {
            // Without its configuration the client still starts, on the defaults, and says why.
            config_ = std::make_shared<Config>();
            configError_ = err.empty() ? "configuration could not be loaded" : err;
        }
        config_->OnCreate();
    }
    MyControlObject.Reset();
    world().clock().SetTargetFrameRate(30);
    world().app().SetVSyncCount(0);
    world().app().SetRunInBackground(true);
    isBattleManagerSelected_ = false;
    currentBattleManager_.Reset();
    isNoticeView_ = false;
    loopMissionPopupState_ = LoopMissionPopup::NONE;
    FreeMode = false;
    KeepAlive();
    logHookRegistered_ = config_->ConnectServer == eServerType::SocketServer ||
                         config_->ConnectServer == eServerType::AlphaMOPIServer;
    if (logHookRegistered_ && !logListenerId_) {
        // The listener holds a reference instead of a bare `this`, so a message that arrives after
        // the manager is gone finds null and is dropped.
        engine::Ref<AppMgr> self = engine::Ref<AppMgr>::Lasting(this);
        logListenerId_ = engine::EngineLog::AddListener(
            [self](const std::string& condition, const std::string& stackTrace, LogType type) {
                if (AppMgr* app = self.Get()) app->LogCallback(condition, stackTrace, type);
            });
    }
    SyncLogSwitches();
}

void AppMgr::OnBegin() {
    // A nation outside these two cases leaves the patch address as it was.
    switch (config_->Nation) {
        case eNationType::KOREA:
            PatchServerAddr_ =
                config_->ConnectRealServer ? config_->RealPatchServerAddr : config_->AlphaPatchServerAddr;
            break;
        case eNationType::GLOBAL:
            PatchServerAddr_ = config_->ConnectRealServer ? config_->GL_RealPatchServerAddr
                                                          : config_->GL_AlphaPatchServerAddr;
            break;
    }
}

void AppMgr::OnFrame() {
    // Repeated each frame so that a log setting changed in the configuration at run time takes
    // effect by the next frame.
    SyncLogSwitches();
    Call(hooks().onFrame);
}

namespace {

// Runs the app manager's quit teardown once every component has had OnAppQuit: the world
// destroys the objects queued for destruction after the quit callbacks, and this component's
// object is queued first, so its OnDestroyed comes before any other object goes.
class QuitTeardown : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> keep;

    void OnDestroyed() override {
        engine::World& w = object().world();
        auto kept = [&](const engine::Object* o) {
            return std::any_of(keep.begin(), keep.end(), [o](const auto& r) { return r.Get() == o; });
        };
        // Every loaded object outside the keep list, then the keep list in its order; the world
        // destroys them in the order they were queued.
        const std::vector<engine::Object*> roots = w.Roots();
        for (engine::Object* root : roots)
            if (root != &object() && !kept(root)) w.Destroy(root);
        for (auto& r : keep) w.Destroy(r.Get());
    }
};

}  // namespace

// Can be called repeatedly: the id is set to zero, so the later calls from OnDestroyed and the
// destructor find nothing to remove. Clearing the flag also makes LogCallback ignore a message
// still on its way.
void AppMgr::RemoveLogHook() {
    logHookRegistered_ = false;
    if (logListenerId_) engine::EngineLog::RemoveListener(logListenerId_);
    logListenerId_ = 0;
}

void AppMgr::OnAppQuit() {
    RemoveLogHook();
    engine::World& w = world();
    engine::Object* teardown = w.CreateObject("AppMgr Teardown");
    // The references move to the teardown component, which needs them in its OnDestroyed, after
    // this callback has returned.
    teardown->AddComponent<QuitTeardown>()->keep = std::move(listSaveObj_);
    listSaveObj_.clear();
    // Queued at once, before other objects can be, since its OnDestroyed has to run first and
    // queue the rest.
    w.Destroy(teardown);
    FSceneSingleton<AppMgr>::OnAppQuit();
}

void AppMgr::OnDestroyed() {
    RemoveLogHook();
    FSceneSingleton<AppMgr>::OnDestroyed();
    // Back to the default switches, as no OnFrame of this manager will update them any more.
    LogSink::Instance().SetSwitches({});
}

// ---------------------------------------------------------------- keep list

void AppMgr::AddSaveObj(engine::Object* object) {
    if (object) listSaveObj_.emplace_back(object);
}

// ---------------------------------------------------------------- scenes

void AppMgr::SetSceneType(SCENETYPE e) {
    // Moves the scene state on without loading anything. The old type has to be saved before the
    // next line overwrites it.
    BeForeSceneType_ = SceneType_;
    SceneType_ = LoadingSceneType_ = e;
    currentBattleManager_.Reset();
}

bool AppMgr::LoadScene(const std::string& strSceneName, SCENETYPE scene, float basetime) {
    if (loading_) {
        // One switch at a time: a second load would run a second routine and a second EndLoad.
        QLOG(Level2, "LoadScene {} ignored: a scene load is running", strSceneName);
        return false;
    }
    loading_ = true;
    Call(hooks().stopBGM);
    // `basetime` is the least time the change takes: the scene is held back until EndLoad runs,
    // however quickly it loads.
    Invoke(
        "EndLoad", [this] { EndLoad(); }, basetime);
    StartRoutine(Load(strSceneName, scene));
    // A routine that started has already run to its first wait and set Async_, or has finished and
    // cleared loading_. Loading with no Async_ therefore means that it never ran.
    if (loading_ && !Async_) {
        // The routine could not start (the manager's object is inactive): nothing is loading.
        QLOG(Level1, "LoadScene {} could not start", strSceneName);
        CancelInvoke("EndLoad");
        loading_ = false;
        return false;
    }
    return true;
}

// The name is taken by value because the routine outlives LoadScene's caller: after a wait, a
// reference could point to a string that is gone. LoadScene sets loading_ beforehand, and both
// ways out of this routine clear it.
engine::Routine AppMgr::Load(std::string strSceneName, SCENETYPE scene) {
    auto& h = hooks();
    isBattleManagerSelected_ = false;

    // BeForeSceneType_ moves on only after a successful load, so at this point it still names the
    // scene before the present one.
    if (scene == SCENETYPE::LOBBY && BeForeSceneType_ != SCENETYPE::INVENTORY) {
        if (CharacterStatusGui* gui = CharacterStatusGui::InstanceIfExists()) {
            CharacterPause(gui->myCtrlObject.Get());
            gui->myCtrlObject.Reset();
        }
        AllCharacterPause();
    }
    if (scene == SCENETYPE::GAME || scene == SCENETYPE::LOBBY) {
        Call(h.clearPool);
        Call(h.collectFormulas);
        Call(h.releaseMemory);
    }

    // The dungeon result must be read here, before it is reset to None below.
    const auto win =
        static_cast<eDungeonWin>(Param(kDungeonWin).value_or(static_cast<int32_t>(eDungeonWin::None)));
    if (SceneType_ == SCENETYPE::GAME && scene == SCENETYPE::LOBBY) {
        // A NOT_ENOUGH_KEY state set earlier outranks the dungeon result and is kept for the
        // lobby.
        if (loopMissionPopupState_ != LoopMissionPopup::NOT_ENOUGH_KEY) {
            switch (win) {
                // With LoopNum 5 and LoopIndex 5 nothing remains and the state is MISSION_SUCCESS;
                // with LoopIndex 3 two loops remain and it is MISSION_SUCCESS_OUT.
                case eDungeonWin::Win:
                    loopMissionPopupState_ = GET_REMAIN_LOOP_NUM() <= 0
                                                 ? LoopMissionPopup::MISSION_SUCCESS
                                                 : LoopMissionPopup::MISSION_SUCCESS_OUT;
                    break;
                case eDungeonWin::Lose:
                    loopMissionPopupState_ = LoopMissionPopup::MISSION_FAILED;
                    break;
                default:
                    loopMissionPopupState_ = LoopMissionPopup::PAUSE_EXIT;
                    break;
            }
        }
    } else {
        loopMissionPopupState_ = LoopMissionPopup::NONE;
    }
    // Each result counts once. Without this reset, leaving the next dungeon early would show the
    // old win or loss instead of PAUSE_EXIT.
    SetParam(kDungeonWin, static_cast<int32_t>(eDungeonWin::None));

    Async_ = world().scenes().LoadSceneAsync(strSceneName, engine::LoadSceneMode::kSingle);
    // Set right after the load begins, so that the scene waits for EndLoad to allow its
    // activation.
    Async_->SetAllowSceneActivation(false);
    LoadingSceneType_ = scene;

    while (!Async_->IsDone()) co_await engine::NextFrame();

    if (Async_->Failed()) {
        // An unknown or broken scene changes nothing: the current scene stays.
        QLOG(Level1, "LoadScene {} failed: {}", strSceneName, Async_->Error());
        // A pending EndLoad would otherwise fire during a later load and release that scene too
        // early.
        CancelInvoke("EndLoad");
        Async_.reset();
        LoadingSceneType_ = SceneType_;
        loading_ = false;
        co_return;
    }

    if (scene == SCENETYPE::GAME) {
        // Entering a game scene uses up one loop: LoopNum 5 with LoopIndex 2 becomes LoopIndex 3,
        // leaving 2. Nothing is counted unless both values exist, and the limit test keeps the
        // addition from overflowing.
        const auto loopNum = Param(kLoopNum);
        const auto loopIndex = Param(kLoopIndex);
        if (loopNum && loopIndex && *loopIndex < std::numeric_limits<int32_t>::max())
            SetParam(kLoopIndex, *loopIndex + 1);
        // The flag was cleared when this routine began, so if it is set now, an area was chosen
        // while the scene was loading and is kept.
        if (!isBattleManagerSelected_) SetBattleAreaManager();
    }

    // "UI Game Root" is only looked for when there is no "UI Root"; a scene with neither skips the
    // hook.
    engine::Object* uiRoot = world().Find("UI Root");
    if (!uiRoot) uiRoot = world().Find("UI Game Root");
    if (uiRoot && h.prepareUiRoot) h.prepareUiRoot(uiRoot);

    Async_.reset();
    loading_ = false;
    // The selected flag stays set, so the next CURRENT_BATTLE_MANAGER call looks the manager up
    // afresh through the findBattleArea hook.
    currentBattleManager_.Reset();
    BeForeSceneType_ = SceneType_;
    SceneType_ = LoadingSceneType_ = scene;

    PlaySceneMusic(strSceneName);
}

// An entry from the stage music hook settles the matter even if both its names are empty. The
// fixed tower names are tried only without an entry, and only for one game type; other scenes
// start no music here.
void AppMgr::PlaySceneMusic(const std::string& sceneName) {
    auto& h = hooks();
    if (auto music = h.stageMusic ? h.stageMusic(sceneName) : std::nullopt) {
        if (!music->first.empty() && h.playBGM) h.playBGM(music->first);
        if (!music->second.empty() && h.playEnv) h.playEnv(music->second);
        return;
    }
    if (config_->GameType != eGameType::DivazudeDevud) return;
    const char* bgm = nullptr;
    if (sceneName == "tower01")
        bgm = "BGM_FIELD_CINDRAL";
    else if (sceneName == "tower02")
        bgm = "BGM_FIELD_MARSHOFSHADOWS";
    else if (sceneName == "tower03")
        bgm = "BGM_FIELD_KARN";
    if (bgm && h.playBGM) h.playBGM(bgm);
}

void AppMgr::EndLoad() {
    // Async_ is empty when no load is under way, and then only the memory hook is called.
    if (Async_) Async_->SetAllowSceneActivation(true);
    Call(hooks().releaseMemory);
}

// ---------------------------------------------------------------- battle

void AppMgr::SetBattleAreaManager() {
    // One selection holds until the next Load clears the flag; calls in between change nothing.
    if (isBattleManagerSelected_) return;
    currentBattleManager_.Reset();
    auto& h = hooks();

    // A stored stage level of 2 gives 3. Without one, or at the integer limit where adding 1 would
    // overflow, the generator's level is used, raised to at least 1; with neither, the level stays
    // 0.
    int32_t level = 0;
    if (auto sel = Param(kSelectStageLevel); sel && *sel < std::numeric_limits<int32_t>::max()) {
        level = *sel + 1;
    } else if (auto gen = h.generatorStageLevel ? h.generatorStageLevel() : std::nullopt) {
        level = std::max(*gen, 1);
    }

    const eGameType type = config_->GameType;
    if (type != eGameType::ZyrQira2 && type != eGameType::DivazudeDevud) return;
    engine::Component* chosen = h.selectBattleArea ? h.selectBattleArea(level, type) : nullptr;
    // The flag stays false here, so a later call can try again.
    if (!chosen) {
        QLOG(Level2, " not find battlemanager stage level:{}", level);
        return;
    }
    currentBattleManager_ = chosen;
    isBattleManagerSelected_ = true;
    // Called last, so the hook already finds the new manager and the flag in place.
    Call(h.battleAreaSelected);
}

// Answers only after a selection. The result replaces the cached reference even when it is null.
engine::Component* AppMgr::GetBattleAreaManager() {
    if (!isBattleManagerSelected_) return nullptr;
    engine::Component* found = hooks().findBattleArea ? hooks().findBattleArea() : nullptr;
    currentBattleManager_ = found;
    return found;
}

// The cached manager serves as long as it is alive; otherwise each call searches again.
engine::Component* AppMgr::CURRENT_BATTLE_MANAGER() {
    if (engine::Component* c = currentBattleManager_.Get()) return c;
    return GetBattleAreaManager();
}

void AppMgr::CharacterPause(engine::Object* object) {
    if (!object) return;
    // The hook runs before the object is switched off, so it still meets the character in its
    // present state.
    if (hooks().pauseCharacter) hooks().pauseCharacter(object);
    object->SetActive(false);
}

void AppMgr::AllCharacterPause() { Call(hooks().pauseAllCharacters); }

// Without the status display no character is paused, but the pool is cleared either way.
void AppMgr::ClearCharacter() {
    if (CharacterStatusGui* gui = CharacterStatusGui::InstanceIfExists()) {
        CharacterPause(gui->myCtrlObject.Get());
        gui->myCtrlObject.Reset();
        AllCharacterPause();
    }
    Call(hooks().clearPoolDestroy);
}

int32_t AppMgr::GET_REMAIN_LOOP_NUM() const {
    // Missing values count as 0. The difference is taken in 64 bits, because two 32-bit extremes
    // could overflow, and then clamped. It can be negative: LoopNum 3 with LoopIndex 4 gives -1,
    // which is why Load tests for 0 or less.
    const int64_t num = Param(kLoopNum).value_or(0);
    const int64_t index = Param(kLoopIndex).value_or(0);
    return static_cast<int32_t>(std::clamp<int64_t>(num - index, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// ---------------------------------------------------------------- delayed call

engine::Routine AppMgr::Delay(float delay, std::function<void()> action) {
    co_await engine::WaitSeconds(delay);
    if (action) action();
}

// The action moves into the routine, so it outlives the caller's scope while it waits. Without a
// manager it is dropped and never runs.
void AppMgr::DelayCall(float delay, std::function<void()> action) {
    if (AppMgr* app = Instance()) app->StartRoutine(app->Delay(delay, std::move(action)));
}

// ---------------------------------------------------------------- log hook

void AppMgr::LogCallback(const std::string& /*condition*/, const std::string& stackTrace, LogType type) {
    // Only exceptions and asserts go on to the log, as a heading followed by the stack trace; the
    // message text itself is not written.
    if (!logHookRegistered_) return;
    const char* head = nullptr;
    if (type == LogType::Exception)
        head = "LogCallback Exception -----------------";
    else if (type == LogType::Assert)
        head = "LogCallback Error -----------------";
    if (!head) return;
    PushLog(head, eLogLevel::Level1);
    PushLog(stackTrace, eLogLevel::Level1);
}

}  // namespace quor
