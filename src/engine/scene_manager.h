#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async_operation.h"

namespace engine {

class World;

enum class LoadSceneMode { kSingle, kAdditive };

// Scenes registered by name as builder functions that create their objects. Loads are
// asynchronous: the returned operation reaches progress 0.9 at the end of the frame of the
// request and holds there while AllowSceneActivation is false; the activation happens at the end
// of a frame (a single load first destroys every object that is not kept alive). Loads complete
// in request order.
class SceneManager {
public:
    static constexpr int kKeepAliveScene = -1;
    using Builder = std::function<void(World&)>;
    using LoadedHandler = std::function<void(const std::string& scene, LoadSceneMode mode)>;

    explicit SceneManager(World& world);

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;

    // An unknown scene gives an operation that is done at once with an error, and changes nothing.
    AsyncOperationPtr LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::kSingle);
    bool IsLoading() const { return !pending_.empty(); }

    const std::string& ActiveSceneName() const;
    int ActiveSceneId() const { return active_; }
    bool SetActiveScene(std::string_view name);
    std::vector<std::string> LoadedSceneNames() const;
    bool IsLoaded(std::string_view name) const;
    std::string SceneName(int id) const;

    int AddSceneLoadedHandler(LoadedHandler handler);
    void RemoveSceneLoadedHandler(int id);

    // Called by the world at the end of each frame.
    void ProcessPending();

private:
    struct Loaded {
        int id;
        std::string name;
    };
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        AsyncOperationPtr op;
    };

    World& world_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<Loaded> loaded_;
    std::vector<Pending> pending_;
    std::vector<std::pair<int, LoadedHandler>> handlers_;
    int active_ = 0;
    int next_id_ = 1;
    int next_handler_id_ = 1;
};

}  // namespace engine
