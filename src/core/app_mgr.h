#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/config.h"
#include "core/config_types.h"
#include "core/f_scene_singleton.h"
#include "engine/async_operation.h"
#include "engine/engine_log.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace quor {

class ItemAnalysis;

// The app manager: configuration, current and previous scene type, scene switching with a held
// load, the keep list of objects that survive scene loads, the battle-area manager of the loaded
// game scene, and delayed calls. Created by the first code that asks for it; lives until quit.
class AppMgr : public FSceneSingleton<AppMgr> {
public:
    static constexpr const char* kClassName = "AppMgr";

    // Where the configuration comes from. The default reads the built-in resource
    // "System/Config" as JSON. On failure the loader returns nullopt with a message; the app
    // manager then runs with a default configuration and reports the message (ConfigError).
    using ConfigLoader = std::function<std::optional<Config>(std::string* error)>;
    static void SetConfigLoader(ConfigLoader loader);
    static std::optional<Config> LoadBuiltInConfig(std::string* error);

    // Calls into subsystems that plug in later. Every hook is optional; an absent hook means the
    // subsystem is not there (no sound manager, no pool, an empty parameter bag, ...).
    struct Hooks {
        // Sound (stop the music; play music or ambience by name, looping).
        std::function<void()> stopBGM;
        std::function<void(const std::string& name)> playBGM;
        std::function<void(const std::string& name)> playEnv;
        // The music of a stage scene from the stage table: (BackMusicName, BackEnvName), or
        // nullopt when no stage row names the scene.
        std::function<std::optional<std::pair<std::string, std::string>>(const std::string& scene)>
            stageMusic;
        // Work before a game (and lobby) load: clear the pool, collect the formulas.
        std::function<void()> clearPool;
        std::function<void()> collectFormulas;
        // Releases unreferenced memory and unloads unreferenced assets.
        std::function<void()> releaseMemory;
        // The parameter bag: read or write an int value by key name ("Dungeon_Win",
        // "LoopNum", "LoopIndex", "Select_StageLevel").
        std::function<std::optional<int32_t>(const std::string& key)> getParam;
        std::function<void(const std::string& key, int32_t value)> setParam;
        // Characters: pause one object; pause every character of the scene; destroy every pooled
        // object.
        std::function<void(engine::Object*)> pauseCharacter;
        std::function<void()> pauseAllCharacters;
        std::function<void()> clearPoolDestroy;
        // Battle-area selection (the battle-area manager is a component of the battle subsystem).
        // The stage level of the scene's player generator (nullopt when the scene has none);
        // the selection for a level and game type: activates the matching manager, deactivates
        // the others, runs its preload, tells the characters, and returns it (null when none
        // matched); the follow-up once one was chosen (HUD binding, the tower's stage popup);
        // the first battle-area manager of the scene whose object is active.
        std::function<std::optional<int32_t>()> generatorStageLevel;
        std::function<engine::Component*(int32_t stageLevel, eGameType type)> selectBattleArea;
        std::function<void()> battleAreaSelected;
        std::function<engine::Component*()> findBattleArea;
        // Prepare of every sequence controller below the UI root object.
        std::function<void(engine::Object* uiRoot)> prepareUiRoot;
        // Each frame (the escape-key polling of the screen framework).
        std::function<void()> onFrame;
        // The item upgrade planner with its requests bound to the connection manager; made at
        // the first ItemAnalysis() of an app manager.
        std::function<std::shared_ptr<quor::ItemAnalysis>()> makeItemAnalysis;
    };
    static Hooks& hooks();

    // --- configuration ---
    Config* ConfigData() const { return config_.get(); }
    const std::string& ConfigError() const { return configError_; }
    eResLoadType GetResLoadType() const;
    int32_t GetBasicAssetBundleCount() const;
    int32_t GetNoticeAssetBundleCount() const;
    std::string GetBasicAssetBundleName(int32_t index) const;
    std::string GetDataPath(const std::string& name, bool directNet) const;
    const std::string& PatchServerAddr() const { return PatchServerAddr_; }
    // The application's data folder (for the local bundle path); set by the composition root.
    static void SetDataPath(std::string path);

    // --- keep list ---
    void AddSaveObj(engine::Object* object);
    const std::vector<engine::Ref<engine::Object>>& listSaveObj() const { return listSaveObj_; }

    // --- scenes ---
    // Switches to the named scene: the load is held until basetime seconds of game time have
    // passed. A second call while a load runs is ignored (returns false).
    bool LoadScene(const std::string& strSceneName, SCENETYPE scene, float basetime);
    void EndLoad();
    void SetSceneType(SCENETYPE e);
    // Rewrites the previous scene type only (the free mode's way back to the lobby clears it).
    void SetBeForeSceneType(SCENETYPE e) { BeForeSceneType_ = e; }
    SCENETYPE SceneType() const { return SceneType_; }
    SCENETYPE BeForeSceneType() const { return BeForeSceneType_; }
    SCENETYPE LoadingSceneType() const { return LoadingSceneType_; }
    const engine::AsyncOperationPtr& Async() const { return Async_; }
    bool IsLoading() const { return loading_; }

    // --- battle ---
    void SetBattleAreaManager();
    // The battle-area manager as a component; the battle subsystem casts it to its own type.
    engine::Component* GetBattleAreaManager();
    engine::Component* CURRENT_BATTLE_MANAGER();
    bool IS_BATTLE_MANAGER_SELECTED() const { return isBattleManagerSelected_; }
    void CharacterPause(engine::Object* object);
    void AllCharacterPause();
    void ClearCharacter();
    int32_t GET_REMAIN_LOOP_NUM() const;

    // --- delayed call: after delay seconds of game time, run action (nothing for none) ---
    static void DelayCall(float delay, std::function<void()> action);

    // --- the engine's log hook ---
    // Registered as a listener of the engine's log (engine::EngineLog: exceptions caught at
    // component callbacks, routines and delayed calls) when the server type is SocketServer or
    // AlphaMOPIServer; removed at quit.
    using LogType = engine::EngineLog::Type;
    void LogCallback(const std::string& condition, const std::string& stackTrace, LogType type);
    bool LogHookRegistered() const { return logHookRegistered_; }

    // --- plain state ---
    // The item upgrade planner, made at the first call (Hooks::makeItemAnalysis; none without
    // it); its requests go to the connection manager.
    quor::ItemAnalysis* ItemAnalysis() const;
    bool FreeMode = false;
    engine::Ref<engine::Object> MyControlObject;
    bool isNoticeView_ = false;
    LoopMissionPopup loopMissionPopupState_ = LoopMissionPopup::NONE;
    int32_t totalBlowCount_ = 0;
    int32_t totalBlowDamage_ = 0;
    int32_t totalHitCount_ = 0;
    int32_t totalHitDamage_ = 0;

    // --- engine callbacks ---
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnAppQuit() override;
    void OnDestroyed() override;

private:
    engine::Routine Load(std::string strSceneName, SCENETYPE scene);
    engine::Routine Delay(float delay, std::function<void()> action);
    void SyncLogSwitches() const;
    void PlaySceneMusic(const std::string& sceneName);

    bool isBattleManagerSelected_ = false;
    engine::Ref<engine::Component> currentBattleManager_;
    std::string PatchServerAddr_;
    std::vector<engine::Ref<engine::Object>> listSaveObj_;
    std::shared_ptr<Config> config_;
    std::string configError_;
    SCENETYPE BeForeSceneType_ = SCENETYPE::NONE;
    SCENETYPE SceneType_ = SCENETYPE::NONE;
    SCENETYPE LoadingSceneType_ = SCENETYPE::NONE;
    engine::AsyncOperationPtr Async_;
    bool loading_ = false;
    bool logHookRegistered_ = false;
    int logListenerId_ = 0;
    void RemoveLogHook();
    mutable std::shared_ptr<quor::ItemAnalysis> itemAnalysis_;

public:
    AppMgr();
    ~AppMgr() override;
};

}  // namespace quor
